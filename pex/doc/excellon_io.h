#pragma once
// Excellon in and out of the document: Import (32774) reads an Excellon
// file into a new board and drill table, which then behave like those of a
// drill data file not yet saved; "&Export" > "&Excellon" writes the board
// as NAME.drl beside the document's file.

#include <string>

#include "pex/files/excellon.h"
#include "pex_doc.h"

inline constexpr const char* kExcellonFilter =
    "Excellon (*.drl *.xln *.exc *.ncd *.drd *.txt)|*.drl;*.xln;*.exc;*.ncd;*.drd;*.txt|"
    "All Files (*.*)|*.*||";
inline constexpr const char* kExcellonDoneText = "Export souboru Excellon hotov";
/// Ends the report box of Import, whose Yes opens the format dialog.
inline constexpr const char* kCorrectFormatText = "\n\nOpravit formát souboru ?";

enum class ImportStatus {
    CannotOpen,  ///< the file could not be read (the box has been shown); nothing changed
    Refused,     ///< not an Excellon file; nothing changed
    Imported,
};

/// Reads `path` as Excellon with the side file beside it, if any. On
/// success the board, the undo copy and the drill table are replaced, the
/// sets get their colours and radii, the document's file is the Excellon
/// file (exports go beside it) while no drill data file or drill table is
/// remembered (so Save asks for a name), and both are marked modified.
ImportStatus ImportExcellon(CPexDoc& doc, const std::string& path,
                            const ExcellonOverrides& overrides, ExcellonReport& report,
                            ExcellonRefusal& refusal);

/// The name Export Excellon writes: the document's file without its
/// extension, plus ".drl".
std::string ExcellonExportName(const CPexDoc& doc);

enum class ExportResult {
    Written,
    Kept,    ///< the file exists and the user keeps it
    Failed,  ///< the document has no file, or the file cannot be written (the box has been shown)
};

/// Export Excellon: NAME.drl in millimetres, or inches when `inch`; asks
/// before it overwrites. The name written is stored in `written` when given.
ExportResult ExportExcellon(CPexDoc& doc, bool inch, std::string* written = nullptr);

/// The menu command: the export, then the completion box when the file
/// was written.
ExportResult OnExportExcellonCommand(CPexDoc& doc, bool inch);
