// What the editor's progress windows cost the long operations they show:
// suboptimization and the duplicate check (D = 10, removing) of 1,000,000
// holes in 20 sets (random, grid-aligned, duplicate-heavy), once with a
// window that ignores every update and once with the Qt windows and beep
// of the editor. Prints the windows' share of each run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
#include "pex/model/app_context.h"
#include "pex/ops/duplicates.h"
#include "pex/ops/subopt.h"
#include "pex/ops/tests/scripted_ui.h"
#include "pex/reference/board_gen.h"
#include "pex/ui/progress_windows.h"
#include "pex/ui/qt_operation_ui.h"

namespace {

constexpr std::size_t kHoles = 1000000;
constexpr int kSets = 20;
constexpr std::uint32_t kDistance = 10;

const CPcb& Board(gen::Kind kind) {
    static std::map<gen::Kind, std::unique_ptr<CPcb>> boards;
    std::unique_ptr<CPcb>& b = boards[kind];
    if (!b) {
        b = std::make_unique<CPcb>();
        gen::Fill(*b, gen::Make(kind, kHoles, kSets, 2024));
    }
    return *b;
}

gen::Kind KindOf(const benchmark::State& state) {
    return static_cast<gen::Kind>(state.range(0));
}

// Runs `op` on a fresh copy of the board, timing only the operation.
template <class Op>
void OnCopies(benchmark::State& state, Op&& op) {
    const CPcb& source = Board(KindOf(state));
    RecordingMessages msgs;
    AppContextScope scope(&msgs);
    for (auto _ : state) {
        state.PauseTiming();
        auto pcb = std::make_unique<CPcb>();
        pcb->Copy(source);
        state.ResumeTiming();
        op(*pcb);
        state.PauseTiming();
        pcb.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kHoles));
}

void BM_SuboptQuiet(benchmark::State& state) {
    ScriptedUi ui;  // its windows only remember the last figures
    OnCopies(state, [&](CPcb& pcb) { Suboptimize(pcb, ui); });
}

void BM_SuboptWindow(benchmark::State& state) {
    QtOperationUi ui(nullptr);
    OnCopies(state, [&](CPcb& pcb) { Suboptimize(pcb, ui); });
}

void BM_DupQuiet(benchmark::State& state) {
    ScriptedUi ui;
    OnCopies(state, [&](CPcb& pcb) {
        std::unique_ptr<IDupSearchProgress> window = ui.OpenDupSearchProgress();
        SearchDuplicates(pcb, kDistance, true, window.get(), &ui);
    });
}

void BM_DupWindow(benchmark::State& state) {
    QtOperationUi ui(nullptr);
    OnCopies(state, [&](CPcb& pcb) {
        std::unique_ptr<IDupSearchProgress> window = ui.OpenDupSearchProgress();
        SearchDuplicates(pcb, kDistance, true, window.get(), &ui);
    });
}

void Kinds(benchmark::internal::Benchmark* b) {
    for (gen::Kind k : {gen::Kind::Random, gen::Kind::Grid, gen::Kind::Duplicates}) {
        b->Arg(static_cast<int>(k));
    }
    b->ArgName("board")->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SuboptQuiet)->Apply(Kinds);
BENCHMARK(BM_SuboptWindow)->Apply(Kinds);
BENCHMARK(BM_DupQuiet)->Apply(Kinds);
BENCHMARK(BM_DupWindow)->Apply(Kinds);

}  // namespace

// After the table: what the window adds to each operation.
int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv, [](const TimesReporter& t) {
        for (const char* op : {"Subopt", "Dup"}) {
            for (const char* board : {"0", "1", "2"}) {
                const std::string suffix = std::string("/board:") + board;
                const auto quiet = t.Time(std::string("BM_") + op + "Quiet" + suffix);
                const auto window = t.Time(std::string("BM_") + op + "Window" + suffix);
                if (quiet && window && *quiet > 0) {
                    std::printf("%s, %s board: the window adds %.1f %%\n", op,
                                gen::Name(static_cast<gen::Kind>(board[0] - '0')),
                                100.0 * (*window - *quiet) / *quiet);
                }
            }
        }
    });
}
