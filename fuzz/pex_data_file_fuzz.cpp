// The editor's drill data reader. The first line of the input is what the
// user types into the coefficient dialog of File Open (a refused text reads
// with 1.0, as Cancel does); the rest is the file. Besides crashes it checks
// that a failed read leaves an empty board after one warning, and that a
// board read successfully writes a file that reads back to the same board.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "pex/dialogs/coef_dlg.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/app_context.h"
#include "pex_harness.h"

using fuzzsupport::Check;

namespace {

bool SameBoard(const CPcb& a, const CPcb& b) {
    if (a.GetCount() != b.GetCount()) {
        return false;
    }
    for (std::size_t i = 0; i < a.GetCount(); ++i) {
        const CHoleSet& sa = *a.GetAt(i);
        const CHoleSet& sb = *b.GetAt(i);
        if (sa.m_tNumber != sb.m_tNumber || sa.GetCount() != sb.GetCount()) {
            return false;
        }
        for (std::size_t j = 0; j < sa.GetCount(); ++j) {
            if (sa.GetAt(j)->m_x != sb.GetAt(j)->m_x || sa.GetAt(j)->m_y != sb.GetAt(j)->m_y) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzsupport::AsText(data, size);
    const std::size_t newline = input.find('\n');
    const std::string coefficientText(input.substr(0, newline));
    const std::string file(newline == std::string_view::npos ? std::string_view{}
                                                             : input.substr(newline + 1));

    RecordingMessages msgs;
    AppContextScope scope(&msgs);
    ReaderLastPoint() = {};  // every run starts as a fresh program

    CPexDoc doc;
    doc.m_coefficientDialog = [&] { return CoefficientFromText(coefficientText); };
    App().m_fileMode = FM_OPEN_DATA;
    StringLineReader reader(file, "/fuzz/board.txt");
    if (!doc.Load(reader)) {
        Check(doc.m_pcb.IsEmpty() && doc.m_dataPath.empty());
        Check(msgs.m_boxes.size() == 1 && msgs.m_boxes[0].icon == MsgIcon::Warning);
        return 0;
    }
    Check(msgs.m_boxes.empty());

    CPexDoc again;
    Check(fuzzsupport::StoreAndLoad(doc, FM_SAVE_DATA, again, FM_NONE));
    Check(SameBoard(doc.m_pcb, again.m_pcb));
    return 0;
}
