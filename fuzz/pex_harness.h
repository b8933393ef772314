// The editor's document as the fuzz harnesses drive it.
#pragma once

#include "pex/doc/pex_doc.h"
#include "pex/files/line_io.h"
#include "pex/model/app_context.h"

namespace fuzzsupport {

/// Writes `doc` with the file mode `save` and reads what it wrote into
/// `again` with the mode `open`; whether that read succeeded.
inline bool StoreAndLoad(CPexDoc& doc, FileMode save, CPexDoc& again, FileMode open) {
    App().m_fileMode = save;
    StringLineWriter writer;
    doc.Store(writer);
    App().m_fileMode = open;
    StringLineReader back(writer.Text());
    return again.Load(back);
}

}  // namespace fuzzsupport
