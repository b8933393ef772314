#pragma once
// The application framework's part in opening and saving document files:
// it opens the file, empties the document, calls the document's hook with
// the application's current file mode, and reports what the file system
// refused. The Qt editor and the batch front end both use it.

#include <string>

#include "pex_doc.h"

enum class OpenStatus {
    CannotOpen,  ///< the file could not be opened; the document is unchanged
    Empty,       ///< a 0-byte file: the document was emptied, the hook not called
    ReadFailed,  ///< the hook stopped on an error in the file (already shown)
    Read,        ///< read successfully
};

/// The full path of a file as the framework records it (absolute, no "." or "..").
std::string FullPath(const std::string& path);

/// True when `path` is the file the document last opened or saved; the
/// framework's open does nothing then.
bool IsCurrentDocument(const CPexDoc& doc, const std::string& path);

/// Opens `path` as a document file: DeleteContents, then the load hook
/// (not for a 0-byte file). The framework records the file as the
/// document's file even when the read stops on an error. Files that cannot
/// be opened or read, and running out of memory, get a message box naming
/// the file. The prompt for unsaved changes is the caller's (SaveModified).
OpenStatus OpenDocumentFile(CPexDoc& doc, const std::string& path);

/// Saves through the store hook into `path` without ever leaving a partly
/// written file in its place. On success the file becomes the document's
/// file and the document is not modified; on failure a message names the
/// file and the modified flags stay as they were.
bool SaveDocumentFile(CPexDoc& doc, const std::string& path);
