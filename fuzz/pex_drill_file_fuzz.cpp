// The editor's drill table reader. Besides crashes it checks that a failed
// read leaves an empty table and ends on a warning that is not the comma
// notice, and that a table read successfully writes a file that reads back
// with the same T numbers in the same order.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/app_context.h"
#include "pex_harness.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RecordingMessages msgs;
    AppContextScope scope(&msgs);

    CPexDoc doc;
    App().m_fileMode = FM_OPEN_DRILLS;
    StringLineReader reader(std::string(fuzzsupport::AsText(data, size)), "/fuzz/board.dri");
    if (!doc.Load(reader)) {
        Check(doc.m_drills.IsEmpty() && doc.m_drillPath.empty());
        Check(!msgs.m_boxes.empty());
        Check(msgs.m_boxes.back().text.rfind("Desetinné čárky", 0) == std::string::npos);
        return 0;
    }

    CPexDoc again;
    Check(fuzzsupport::StoreAndLoad(doc, FM_SAVE_DRILLS, again, FM_OPEN_DRILLS));
    Check(again.m_drills.GetCount() == doc.m_drills.GetCount());
    for (std::size_t i = 0; i < doc.m_drills.GetCount(); ++i) {
        Check(again.m_drills.GetAt(i)->m_tNumber == doc.m_drills.GetAt(i)->m_tNumber);
    }
    return 0;
}
