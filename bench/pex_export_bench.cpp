// The editor's LPKF and HPGL export of a board of 1,000,000 holes in ten
// sets (files written to a temporary folder), the information dialog's
// figures of the same board, and the hole search of a double click: one
// pass over the board against the board-level search called again and
// again, on a board where many holes lie under the mouse.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "pex/dialogs/hole_edit.h"
#include "pex/dialogs/inspect.h"
#include "pex/doc/export.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/app_context.h"
#include "pex/ops/operation_ui.h"
#include "pex_export_board.h"

namespace {

void BM_Export(benchmark::State& state) {
    const bool hpgl = state.range(0) != 0;
    RecordingMessages msgs;
    msgs.m_answers.assign(1000000, MsgAnswer::Yes);  // overwrite every round
    AppContextScope scope(&msgs);
    CPexDoc doc;
    FillBoard(doc);
    const auto dir =
        std::filesystem::temp_directory_path() / ("pex_export_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    doc.m_pathName = (dir / "board.txt").string();
    QuietOperationUi ui;
    for (auto _ : state) {
        if (!ExportLpkf(doc, hpgl, ui)) {
            state.SkipWithError("export failed");
            break;
        }
    }
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * kHoles);
}
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->ArgNames({"hpgl"})->Unit(benchmark::kMillisecond);

void BM_InfoFigures(benchmark::State& state) {
    AppContextScope scope;
    CPexDoc doc;
    FillBoard(doc);
    for (auto _ : state) {
        InfoDlgRules dlg(doc.m_pcb, doc.m_drills, "board.txt");
        dlg.OnInitDialog();
        dlg.OnUnits(InfoDlgRules::kMetric);
        benchmark::DoNotOptimize(dlg.m_fields);
    }
}
BENCHMARK(BM_InfoFigures)->Unit(benchmark::kMillisecond);

// A set of 100000 holes with `stacked` of them at the point clicked.
void StackedBoard(CPcb& pcb, int stacked) {
    CHoleSet& set = *pcb.AddSet(1);
    for (int i = 0; i < 100000; ++i) {
        if (i % (100000 / stacked) == 0) {
            set.AddHole(5000, 5000);
        } else {
            set.AddHole(i % 1000 * 100, i / 1000 * 100 + 20000);
        }
    }
}

void BM_PickOnePass(benchmark::State& state) {
    AppContextScope scope;
    CPcb pcb;
    StackedBoard(pcb, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(CollectNearHoles(pcb, 5000, 5000));
    }
}
BENCHMARK(BM_PickOnePass)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PickRepeatedSearch(benchmark::State& state) {
    AppContextScope scope;
    CPcb pcb;
    StackedBoard(pcb, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<HoleHit> hits;
        CHoleSet* set = nullptr;
        CHole* hole = nullptr;
        while (pcb.FindNear(5000, 5000, set, hole)) {
            hits.push_back({set, hole});
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PickRepeatedSearch)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
