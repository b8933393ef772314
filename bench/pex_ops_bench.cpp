// The editor's long board operations on big boards, each against the
// document work it is measured by: suboptimization and the duplicate check
// of 1,000,000 holes in 20 sets (random, grid-aligned, duplicate-heavy)
// against reading that board, and panelization of a 10,000-hole board
// into 10 x 10 motifs against writing the result. Prints the ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/app_context.h"
#include "pex/ops/duplicates.h"
#include "pex/ops/operation_ui.h"
#include "pex/ops/panel.h"
#include "pex/ops/subopt.h"
#include "pex/reference/board_gen.h"

namespace {

// Both sides of a ratio use the same sizes, so changing kHoles or kSets shifts an operation and
// its yardstick together. A panel holds 10,000 x 10 x 10 = 1,000,000 holes, the same count as the
// big boards.
constexpr std::size_t kHoles = 1000000;
constexpr int kSets = 20;
constexpr std::uint32_t kDistance = 10;
constexpr std::size_t kPanelHoles = 10000;
constexpr int kMotifs = 10;

// One generated board in two forms: the text that BM_Read parses and the model that the operations
// copy. Both come from the same points, so the ratios compare work on identical holes.
struct BigBoard {
    std::string text;
    CPcb pcb;
};

// Builds each kind on its first request and keeps it until the process exits. Callers fetch it
// before their timing loop, so generation is not measured. The board is shared between benchmarks
// and must stay unmodified.
BigBoard& Board(gen::Kind kind) {
    static std::map<gen::Kind, std::unique_ptr<BigBoard>> boards;
    std::unique_ptr<BigBoard>& b = boards[kind];
    if (!b) {
        b = std::make_unique<BigBoard>();
        const gen::Board points = gen::Make(kind, kHoles, kSets, 2024);
        b->text = gen::Text(points);
        gen::Fill(b->pcb, points);
    }
    return *b;
}

gen::Kind KindOf(const benchmark::State& state) {
    return static_cast<gen::Kind>(state.range(0));
}

void BM_Read(benchmark::State& state) {
    const std::string& text = Board(KindOf(state)).text;
    RecordingMessages msgs;
    AppContextScope scope(&msgs);
    for (auto _ : state) {
        CPexDoc doc;
        // The file mode is application-wide state rather than an argument of Load, so it is set
        // before the load.
        App().m_fileMode = FM_NONE;
        StringLineReader in(text);
        // The hole count is checked as well as the result, because a partial read would give too
        // short a baseline. After SkipWithError the loop must be left at once.
        if (!doc.Load(in) || doc.m_pcb.HoleCount() != kHoles) {
            state.SkipWithError("read failed");
            break;
        }
        state.PauseTiming();
        // Emptying the board while the clock is stopped keeps the release of a million holes out
        // of the read time; the document's destructor then runs timed, on an empty board.
        doc.m_pcb.DeleteAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kHoles));
}

void BM_Suboptimize(benchmark::State& state) {
    const CPcb& source = Board(KindOf(state)).pcb;
    RecordingMessages msgs;
    AppContextScope scope(&msgs);
    QuietOperationUi ui;
    for (auto _ : state) {
        state.PauseTiming();
        // Every pass needs a fresh copy, since the operation changes the board in place and a
        // second pass would start from its result. Holding it by pointer lets reset() free it
        // while timing is paused; a local object would be destroyed after timing resumes.
        auto pcb = std::make_unique<CPcb>();
        pcb->Copy(source);
        state.ResumeTiming();
        Suboptimize(*pcb, ui);
        state.PauseTiming();
        pcb.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kHoles));
}

void BM_Duplicates(benchmark::State& state) {
    const CPcb& source = Board(KindOf(state)).pcb;
    RecordingMessages msgs;
    AppContextScope scope(&msgs);
    QuietOperationUi ui;
    SilentDupSearchProgress progress;
    std::int64_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pcb = std::make_unique<CPcb>();
        pcb->Copy(source);
        state.ResumeTiming();
        pcb->ClearSelection(false);
        // The search removes what it finds, so repeating it on the same board would measure a
        // different job. The counter shows the last pass's figure.
        found = SearchDuplicates(*pcb, kDistance, true, &progress, &ui).found;
        state.PauseTiming();
        pcb.reset();
        state.ResumeTiming();
    }
    state.counters["found"] = static_cast<double>(found);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kHoles));
}

// Built once, on first use. BM_Panelize first asks for it while timing is paused, and
// BM_WritePanel before its loop.
const CPcb& PanelSource() {
    static const std::unique_ptr<CPcb> pcb = [] {
        auto p = std::make_unique<CPcb>();
        gen::Fill(*p, gen::Make(gen::Kind::Random, kPanelHoles, kSets, 7));
        return p;
    }();
    return *pcb;
}

void Panelized(CPcb& pcb) {
    // The pitch is the board's width plus a gap of 500: a board from x = 0 to 10000 gives 10500.
    // It serves both axes, so the vertical pitch also follows the width. The stored bounds must be
    // current on entry.
    const int step = pcb.m_maxX - pcb.m_minX + 500;
    PanelizeBy(pcb, kMotifs, kMotifs, step, step);
}

void BM_Panelize(benchmark::State& state) {
    RecordingMessages msgs;
    AppContextScope scope(&msgs);
    for (auto _ : state) {
        state.PauseTiming();
        auto pcb = std::make_unique<CPcb>();
        pcb->Copy(PanelSource());
        state.ResumeTiming();
        Panelized(*pcb);
        state.PauseTiming();
        pcb.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPanelHoles * kMotifs * kMotifs);
}

void BM_WritePanel(benchmark::State& state) {
    RecordingMessages msgs;
    AppContextScope scope(&msgs);
    CPexDoc doc;
    doc.m_pcb.Copy(PanelSource());
    // The panel is built once outside the loop, so only storing is timed.
    Panelized(doc.m_pcb);
    App().m_fileMode = FM_SAVE_DATA;
    for (auto _ : state) {
        // A new writer for each pass keeps the text from piling up across iterations.
        StringLineWriter out;
        doc.Store(out);
        benchmark::DoNotOptimize(out.Text().data());
    }
    state.SetItemsProcessed(state.iterations() * kPanelHoles * kMotifs * kMotifs);
}

void Kinds(benchmark::internal::Benchmark* b) {
    for (gen::Kind k : {gen::Kind::Random, gen::Kind::Grid, gen::Kind::Duplicates}) {
        b->Arg(static_cast<int>(k));
    }
    // The argument name becomes part of the reported name, as in "BM_Read/board:0", which main
    // rebuilds to look up the times. Renaming it here alone would break that lookup.
    b->ArgName("board")->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Read)->Apply(Kinds);
BENCHMARK(BM_Suboptimize)->Apply(Kinds);
BENCHMARK(BM_Duplicates)->Apply(Kinds);
BENCHMARK(BM_Panelize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePanel)->Unit(benchmark::kMillisecond);

}  // namespace

// After the table: each operation's time as a multiple of the document work
// it is measured by.
int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const TimesReporter& t) {
        for (gen::Kind k : {gen::Kind::Random, gen::Kind::Grid, gen::Kind::Duplicates}) {
            const std::string arg = "/board:" + std::to_string(static_cast<int>(k));
            t.PrintRatio(std::string("suboptimization, ") + gen::Name(k) + " board",
                         "BM_Suboptimize" + arg, "BM_Read" + arg, "reading it", 5);
            t.PrintRatio(std::string("duplicate check, ") + gen::Name(k) + " board",
                         "BM_Duplicates" + arg, "BM_Read" + arg, "reading it", 5);
        }
        // These two benchmarks take no argument, so their names carry no board suffix.
        t.PrintRatio("panelization 10 x 10", "BM_Panelize", "BM_WritePanel", "writing the result",
                     2);
    });
}
