/*
 * Opens and saves document files around the document's Load and Store hooks. Opening checks the
 * file before it empties the document, so a file that cannot be opened costs the user nothing.
 * Saving goes through a SafeFileWriter, and the document takes the new path only after the commit.
 */
#include "doc_files.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

#include "pex/model/app_context.h"

namespace {

void FileError(const char* what, const std::string& path, int errorNumber) {
    ShowMessage(std::string(what) + " " + PrintableText(path) + "\n" + std::strerror(errorNumber),
                MsgIcon::Error);
}

// Nothing of a file whose read broke off may remain.
void ClearWhatWasRead(CPexDoc& doc) {
    // The file mode tells which half of the document was being loaded; the other half is left
    // alone.
    if (App().m_fileMode == FM_OPEN_DRILLS) {
        doc.ClearDrills();
    } else {
        doc.ClearBoard();
    }
}

}  // namespace

std::string FullPath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    // If the path cannot be made absolute, it is returned as given.
    if (ec) {
        return path;
    }
    return p.lexically_normal().string();
}

bool IsCurrentDocument(const CPexDoc& doc, const std::string& path) {
    return !doc.m_pathName.empty() && doc.m_pathName == FullPath(path);
}

OpenStatus OpenDocumentFile(CPexDoc& doc, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        FileError("Nelze otevřít soubor", path, errno);
        return OpenStatus::CannotOpen;
    }
    // Only plain files: a directory, a device or a pipe would never end or
    // never start.
    struct stat st {};
    // Opening a directory for reading can succeed, so the type is checked on the open file itself.
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        std::fclose(file);
        FileError("Nelze otevřít soubor", path, e);
        return OpenStatus::CannotOpen;
    }
    const std::string full = FullPath(path);
    FileLineReader reader(file, full);
    // The old contents go only now, when no early return can follow that promises an unchanged
    // document.
    doc.DeleteContents();
    doc.m_pathName = full;
    if (st.st_size == 0) {
        return OpenStatus::Empty;
    }
    bool ok;
    try {
        ok = doc.Load(reader);
    } catch (const std::bad_alloc&) {
        ClearWhatWasRead(doc);
        ShowMessage("Nedostatek paměti pro soubor " + PrintableText(path), MsgIcon::Error);
        return OpenStatus::ReadFailed;
    }
    if (reader.Failed()) {
        ClearWhatWasRead(doc);
        FileError("Chyba při čtení souboru", path, reader.ErrorNumber());
        return OpenStatus::ReadFailed;
    }
    // When the hook itself returned false, what it loaded is not cleared here.
    return ok ? OpenStatus::Read : OpenStatus::ReadFailed;
}

bool SaveDocumentFile(CPexDoc& doc, const std::string& path) {
    // Kept because the hook may change these flags before it is known whether the save succeeds.
    const bool dataModified = doc.m_dataModified;
    const bool drillsModified = doc.m_drillsModified;
    SafeFileWriter writer(path);
    if (!writer.Failed()) {
        doc.Store(writer);
    }
    // Commit runs only if no write failed, so a broken output is not put in place.
    if (writer.Failed() || !writer.Commit()) {
        doc.m_dataModified = dataModified;
        doc.m_drillsModified = drillsModified;
        FileError("Nelze uložit soubor", path, writer.ErrorNumber());
        return false;
    }
    doc.m_pathName = FullPath(path);
    doc.SetModifiedFlag(false);
    return true;
}
