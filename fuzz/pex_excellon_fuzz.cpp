// The Excellon reader. The first byte of the input chooses the options (bit
// 0: drill slots as holes; bits 1-2: units given or not; bits 3-4: zeros
// given or not), the rest is the file. Besides crashes and hangs it checks
// that a refused file leaves nothing behind, that the report counts what is
// on the board, and that the board written back as Excellon reads back
// with the same holes in the same order.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "pex/files/excellon.h"
#include "pex/model/app_context.h"

using fuzzsupport::Check;

namespace {

std::vector<std::pair<int, int>> Points(const CPcb& board) {
    std::vector<std::pair<int, int>> v;
    for (const CHoleSet& s : board) {
        for (const CHole& h : s) {
            v.emplace_back(h.m_x, h.m_y);
        }
    }
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    const std::string_view file = fuzzsupport::AsText(data + 1, size - 1);

    RecordingMessages msgs;
    AppContextScope scope(&msgs);
    ExcellonOverrides overrides;
    overrides.slotsAsHoles = (flags & 1) != 0;
    if ((flags & 6) == 2) {
        overrides.units = ExcellonUnits::Inch;
    } else if ((flags & 6) == 4) {
        overrides.units = ExcellonUnits::Metric;
    }
    if ((flags & 24) == 8) {
        overrides.zeros = ExcellonZeros::LZ;
    } else if ((flags & 24) == 16) {
        overrides.zeros = ExcellonZeros::TZ;
    }

    CPcb board;
    CDrillSet drills;
    ExcellonReport report;
    const ExcellonRefusal refusal = ReadExcellon(file, overrides, nullptr, board, drills, report);
    Check(msgs.m_boxes.empty());
    if (refusal != ExcellonRefusal::None) {
        Check(board.IsEmpty() && drills.IsEmpty());
        return 0;
    }
    Check(report.holes == board.HoleCount());
    Check(report.drills == drills.GetCount());
    for (const CHoleSet& s : board) {
        Check(!s.IsEmpty());
    }
    for (const ExcellonWarning& w : report.warnings) {
        Check(!ExcellonWarningText(w, false).empty() && !ExcellonWarningText(w, true).empty());
    }
    (void)ExcellonReportBoxText(report, "fuzz.drl");

    for (bool inch : {false, true}) {
        StringLineWriter out;
        WriteExcellon(board, drills, inch, out);
        CPcb again;
        CDrillSet againDrills;
        ExcellonReport againReport;
        Check(ReadExcellon(out.Text(), {}, nullptr, again, againDrills, againReport) ==
              ExcellonRefusal::None);
        Check(Points(again) == Points(board));
    }
    return 0;
}
