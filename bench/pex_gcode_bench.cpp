// The editor's G-code export of a board of 1,000,000 holes in ten sets
// against its LPKF export of the same board (both write their files to a
// temporary folder and answer every box with its first button), for each
// firmware profile, with and without pecks.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_report.h"
#include "pex/doc/export.h"
#include "pex/doc/gcode_export.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/app_context.h"
#include "pex/ops/operation_ui.h"
#include "pex_export_board.h"

namespace {

// OK to the last check, Yes to overwriting.
class FirstButtonMessages : public IMessages {
  public:
    MsgAnswer Show(const std::string&, const std::string&, MsgIcon, MsgButtons buttons) override {
        return FirstButton(buttons);
    }
};

// A board in a folder of its own, removed at the end.
struct BenchDoc {
    BenchDoc() {
        FillBoard(doc);
        dir = std::filesystem::temp_directory_path() /
              ("pex_gcode_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        doc.m_pathName = (dir / "board.txt").string();
    }
    ~BenchDoc() { std::filesystem::remove_all(dir); }

    FirstButtonMessages msgs;
    AppContextScope scope{&msgs};
    CPexDoc doc;
    std::filesystem::path dir;
};

void BM_LpkfExport(benchmark::State& state) {
    BenchDoc b;
    QuietOperationUi ui;
    for (auto _ : state) {
        if (!ExportLpkf(b.doc, false, ui)) {
            state.SkipWithError("export failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kHoles);
}
BENCHMARK(BM_LpkfExport)->Unit(benchmark::kMillisecond);

void BM_GcodeExport(benchmark::State& state) {
    BenchDoc b;
    CSettings settings;
    settings.gcodeProfile = static_cast<int>(state.range(0));
    settings.gcodePeck = state.range(1) != 0 ? 0.6 : 0;
    for (auto _ : state) {
        if (!ExportGcode(b.doc, settings)) {
            state.SkipWithError("export failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kHoles);
}
BENCHMARK(BM_GcodeExport)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"profile", "peck"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const TimesReporter& t) {
        for (const int profile : {0, 1, 2}) {
            for (const int peck : {0, 1}) {
                const std::string name = "BM_GcodeExport/profile:" + std::to_string(profile) +
                                         "/peck:" + std::to_string(peck);
                t.PrintRatio(std::string("G-code export, ") +
                                 GcodeProfileName(static_cast<GcodeProfile>(profile)) +
                                 (peck != 0 ? ", pecks" : ""),
                             name, "BM_LpkfExport", "LPKF export", 3);
            }
        }
    });
}
