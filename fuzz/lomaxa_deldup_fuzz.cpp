// The terminal tool's deletion of duplicates (Mazani duplicit) and its
// reader of the duplicate report. The first byte of the input picks the
// deletion mode; the rest is the drill data file DESKA.DRL, then, after a
// line "%%DUP", the report DESKA.DUP (and after a line "%%DRI" in the drill
// data part, its drill table). The report is read once on its own, where
// the lines to drop must be ascending, mode 1 must drop exactly the repeats
// the report lists and mode 0 some of them; then the command runs on the
// files.
#include <algorithm>
#include <cstdint>
#include <set>

#include "fuzz_support.h"
#include "lomaxa/ops/duplicates.h"
#include "lomaxa_files.h"
#include "lomaxa_harness.h"

using fuzzsupport::Check;

namespace {

void CheckReport(const std::string& text) {
    namespace dup = lomaxa::duplicates;
    const dup::Report report = dup::parseReport(text);
    if (!report.ok()) {
        return;
    }
    const std::vector<std::uint32_t> sameDrill = dup::linesToDrop(report, 0);
    const std::vector<std::uint32_t> all = dup::linesToDrop(report, 1);
    Check(std::is_sorted(sameDrill.begin(), sameDrill.end()));
    Check(std::is_sorted(all.begin(), all.end()));
    Check(std::includes(all.begin(), all.end(), sameDrill.begin(), sameDrill.end()));
    std::multiset<std::uint32_t> repeats;
    for (const dup::Group& g : report.groups) {
        Check(g.occurrences.size() >= 2);
        for (std::size_t i = 1; i < g.occurrences.size(); ++i) {
            repeats.insert(g.occurrences[i].line);
        }
    }
    Check(all.size() == repeats.size());
    Check(std::equal(all.begin(), all.end(), repeats.begin()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string mode = data[0] % 2 == 0 ? "0" : "1";
    const std::string_view rest = fuzzsupport::AsText(data + 1, size - 1);
    constexpr std::string_view kReportSeparator = "%%DUP\n";
    const std::size_t at = rest.find(kReportSeparator);
    const std::string report(at == std::string_view::npos
                                 ? std::string_view{}
                                 : rest.substr(at + kReportSeparator.size()));
    CheckReport(report);

    const fuzzsupport::ToolFiles files = fuzzsupport::WriteToolFiles(rest.substr(0, at));
    if (at != std::string_view::npos) {
        fuzzsupport::ScratchDir::Get().Write("DESKA.DUP", report);
    }
    fuzzsupport::QuietTool tool(files.input, files.output, {{"data", mode}});
    tool.app.dispatch(lomaxa::cmvM);
    return 0;
}
