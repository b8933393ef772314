#pragma once
// Export for LPKF drilling machines: one file per hole set, named after the
// document's file with the drill diameter coded into the name, either as an
// LPKF drill file (".spl": XY lines in mils between "%" and "M30") or as an
// HPGL file (".plt": pen-up and pen-down moves in units of 0.005 mm). The
// holes are written from a copy of the board that is mirrored about the Y
// axis, has X and Y exchanged and may be shifted; the document is left as
// it was.

#include <string>
#include <vector>

#include "pex/files/lpkf_files.h"
#include "pex_doc.h"

class IOperationUi;

inline constexpr const char* kNoDataFileText = "Nelze zjistit název souboru s daty !";
inline constexpr const char* kLpkfDoneText = "Export souborů pro LPKF hotov";
inline constexpr const char* kHpglDoneText = "Export souborů HPGL pro LPKF hotov";

/// True when `path` may be written: no such file yet, or the user answers
/// Yes to overwriting it (the question box of every export).
bool MayOverwrite(const std::string& path);

/// The export: the transformed copy of the board (the shift dialog through
/// `ui`, preset 0, 0), then one file per hole set with holes, in board
/// order, asking before it overwrites a file. False when the document has
/// no path, when the shift would take a coordinate out of range or when a
/// file cannot be written (the box has been shown); nothing of the
/// document changes. The full paths of the files written are appended to
/// `written` when given.
bool ExportLpkf(CPexDoc& doc, bool hpgl, IOperationUi& ui,
                std::vector<std::string>* written = nullptr);

/// The menu commands LPKF (32837) and HPGL (32838): the export, then the
/// completion box when it ran to the end. Returns what the export returned.
bool OnExportCommand(CPexDoc& doc, bool hpgl, IOperationUi& ui,
                     std::vector<std::string>* written = nullptr);
