#pragma once
// Export for LPKF drilling machines: one file per hole set, named after the
// document's file with the drill diameter coded into the name, either as an
// LPKF drill file (".spl": XY lines in mils between "%" and "M30") or as an
// HPGL file (".plt": pen-up and pen-down moves in units of 0.005 mm). The
// holes are written from a copy of the board that is mirrored about the Y
// axis, has X and Y exchanged and may be shifted; the document is left as
// it was.

#include <cstdint>
#include <string>
#include <vector>

#include "files/line_io.h"
#include "files/pex_doc.h"

class IOperationUi;

inline constexpr const char* kNoDataFileText = "Nelze zjistit název souboru s daty !";
inline constexpr const char* kLpkfDoneText = "Export souborů pro LPKF hotov";
inline constexpr const char* kHpglDoneText = "Export souborů HPGL pro LPKF hotov";

/// The path without its extension: everything before the last '.', unless
/// there is none or a folder separator ('/' or '\') comes after it.
std::string ExportBase(const std::string& path);
/// The file code of a drill diameter (tenths of a mil): the diameter in
/// hundredths of a millimetre rounded to a tenth of a millimetre, so 0.8 mm
/// gives 80 and 1.0 mm gives 100.
int ExportFileCode(int diameter);
/// base + "D%03d" of the code + ".plt" (HPGL) or ".spl".
std::string ExportFileName(const std::string& base, int code, bool hpgl);
/// A coordinate in mils as HPGL units of 0.005 mm: X * 5.08 + 0.499 with
/// both constants in single precision, truncated toward zero.
std::int64_t HpglUnits(std::int32_t mils);

/// The LPKF drill file of one hole set: "%", one "X%05ldY%05ld" line per
/// hole in drilling order, "M30", each line ended by CR LF.
void WriteLpkfFile(const CHoleSet& set, LineWriter& out);
/// The HPGL file of one hole set (at least one hole): "IN;", "SP1;", "LT;",
/// a pen-up and a pen-down move to each hole, a last pen-up move to the
/// last hole, "SP0;", each line ended by CR LF.
void WriteHpglFile(const CHoleSet& set, LineWriter& out);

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
