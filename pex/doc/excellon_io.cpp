/*
 * Imports an Excellon drill file into the document and exports the board as one. An import is read
 * into a separate board and drill table first, and the document is replaced only when the reader
 * accepts the whole text. An export takes its name from the document's path and leaves the path
 * and the modified flags alone.
 */
#include "excellon_io.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "doc_files.h"
#include "export.h"
#include "pex/files/lpkf_files.h"
#include "pex/model/app_context.h"

namespace {

void FileError(const char* what, const std::string& path, int errorNumber) {
    ShowMessage(std::string(what) + " " + PrintableText(path) + "\n" + std::strerror(errorNumber),
                MsgIcon::Error);
}

// The whole of a plain file; false (after the framework's message) when it
// cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        FileError("Nelze otevřít soubor", path, errno);
        return false;
    }
    struct stat st {};
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        std::fclose(file);
        FileError("Nelze otevřít soubor", path, e);
        return false;
    }
    text.clear();
    char buf[1 << 16];
    std::size_t n;
    // A short read is not yet an error; the loop ends at zero bytes, and ferror then tells a
    // failure from the end of the file.
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) {
        text.append(buf, n);
    }
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may overwrite errno.
    const int e = errno;
    std::fclose(file);
    if (failed) {
        FileError("Nelze otevřít soubor", path, e);
        return false;
    }
    return true;
}

}  // namespace

ImportStatus ImportExcellon(CPexDoc& doc, const std::string& path,
                            const ExcellonOverrides& overrides, ExcellonReport& report,
                            ExcellonRefusal& refusal) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        return ImportStatus::CannotOpen;
    }
    const std::optional<ExcellonSideFile> side = FindExcellonSideFile(path);
    CPcb board;
    CDrillSet drills;
    // The side file is optional; a null pointer tells the reader that there is none.
    refusal = ReadExcellon(text, overrides, side ? &*side : nullptr, board, drills, report);
    if (refusal != ExcellonRefusal::None) {
        return ImportStatus::Refused;
    }
    doc.ClearBoard();
    // The undo copy belongs to the replaced board, so it is emptied too and the import cannot be
    // undone.
    doc.m_undo.DeleteAll();
    doc.ClearDrills();
    doc.m_pcb.AddTail(board);
    doc.m_pcb.CalcBounds();
    doc.m_drills.AddTail(drills);
    // Needs both the new sets and the new drills in place, and comes before the views are updated.
    doc.m_pcb.UpdateDrillInfo(&doc.m_drills);
    doc.m_pathName = FullPath(path);
    // Nothing imported has been saved as a document yet, so both halves count as modified.
    doc.m_dataModified = true;
    doc.m_drillsModified = true;
    doc.SetModifiedFlag(true);
    doc.UpdateAllViews();
    return ImportStatus::Imported;
}

std::string ExcellonExportName(const CPexDoc& doc) {
    return ExportBase(doc.m_pathName) + ".drl";
}

ExportResult ExportExcellon(CPexDoc& doc, bool inch, std::string* written) {
    // Without a path there is no base for the export name.
    if (doc.m_pathName.empty()) {
        ShowMessage(kNoDataFileText, MsgIcon::Error);
        return ExportResult::Failed;
    }
    const std::string name = ExcellonExportName(doc);
    // Kept means that the existing file was left as it is, which is not an error.
    if (!MayOverwrite(name)) {
        return ExportResult::Kept;
    }
    SafeFileWriter writer(name);
    if (!writer.Failed()) {
        WriteExcellon(doc.m_pcb, doc.m_drills, inch, writer);
    }
    if (writer.Failed() || !writer.Commit()) {
        FileError("Nelze uložit soubor", name, writer.ErrorNumber());
        return ExportResult::Failed;
    }
    if (written != nullptr) {
        *written = name;
    }
    return ExportResult::Written;
}

ExportResult OnExportExcellonCommand(CPexDoc& doc, bool inch) {
    const ExportResult result = ExportExcellon(doc, inch);
    // Only a written file is announced here; ExportExcellon shows its failures itself.
    if (result == ExportResult::Written) {
        ShowMessage(kExcellonDoneText, MsgIcon::Information);
    }
    return result;
}
