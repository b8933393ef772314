// Drill path optimisation on generated boards of 1,000 to 1,000,000 holes:
// rows of pins on a 100-mil grid, random holes, and tight clusters. Every
// board starts from the walk; the table after the benchmarks gives the
// walk's path, the optimised path and the time the optimiser took. The
// million-hole boards also run in 20 sets with a 30 s budget. Strongly
// clustered boards of a few thousand holes, whose best tours nobody knows,
// are held against a lower bound of every closed tour through them.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_report.h"
#include "pex/model/pcb.h"
#include "pex/ops/path_optimizer.h"
#include "pex/ops/subopt.h"
#include "pex/reference/clustered_boards.h"
#include "pex/reference/tour_bound.h"

namespace {

enum class Kind { Rows, Random, Clusters };

const char* Name(Kind k) {
    return k == Kind::Rows ? "rows" : k == Kind::Random ? "random" : "clusters";
}

using gen::Pt;

// Each hole's drill is drawn at random, so every set spans the board.
gen::Board MakeBoard(Kind kind, std::size_t holes, int sets) {
    std::mt19937 rng(2026);
    gen::Board board(static_cast<std::size_t>(sets));
    std::uniform_int_distribution<int> set(0, sets - 1);
    auto add = [&](int x, int y) { board[static_cast<std::size_t>(set(rng))].push_back({x, y}); };
    const double n = static_cast<double>(holes);
    switch (kind) {
        case Kind::Rows: {
            // Parts with two rows of 4 to 20 pins, 100 mils apart along a
            // row and 300 mils across, placed on the 100-mil grid.
            const int cells = static_cast<int>(std::sqrt(3 * n)) + 10;
            std::uniform_int_distribution<int> cell(0, cells - 1);
            std::uniform_int_distribution<int> pins(4, 20);
            std::uniform_int_distribution<int> coin(0, 1);
            std::size_t made = 0;
            while (made < holes) {
                const int x0 = 100 * cell(rng), y0 = 100 * cell(rng);
                const int k = pins(rng);
                const bool across = coin(rng) == 1;
                for (int row = 0; row < 2 && made < holes; ++row) {
                    for (int i = 0; i < k && made < holes; ++i, ++made) {
                        const int along = 100 * i, side = 300 * row;
                        add(across ? x0 + along : x0 + side, across ? y0 + side : y0 + along);
                    }
                }
            }
            break;
        }
        case Kind::Random: {
            std::uniform_int_distribution<int> coord(0, static_cast<int>(60 * std::sqrt(n)) + 100);
            for (std::size_t i = 0; i < holes; ++i) {
                add(coord(rng), coord(rng));
            }
            break;
        }
        case Kind::Clusters: {
            // Clusters of about 50 holes a few tens of mils apart, far
            // from each other.
            const int extent = static_cast<int>(200 * std::sqrt(n)) + 1000;
            std::uniform_int_distribution<int> coord(500, extent);
            std::normal_distribution<double> spread(0, 40);
            std::vector<Pt> centres(holes / 50 + 1);
            for (Pt& c : centres) {
                c = {coord(rng), coord(rng)};
            }
            std::uniform_int_distribution<std::size_t> pick(0, centres.size() - 1);
            for (std::size_t i = 0; i < holes; ++i) {
                const Pt c = centres[pick(rng)];
                add(c.x + static_cast<int>(std::lround(spread(rng))),
                    c.y + static_cast<int>(std::lround(spread(rng))));
            }
            break;
        }
    }
    return board;
}

// The board with every set in the order of the walk.
void Walked(CPcb& pcb, const gen::Board& board) {
    gen::Fill(pcb, board);
    for (CHoleSet& set : pcb) {
        ReorderSet(set, WalkOrder(set));
    }
}

struct Row {
    std::string what;
    std::int64_t walk;
    std::int64_t optimised;
    double seconds;
};
std::vector<Row> g_rows;

// Arguments: kind, holes, sets, budget in seconds.
void BM_OptimizePath(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const std::size_t holes = static_cast<std::size_t>(state.range(1));
    const int sets = static_cast<int>(state.range(2));
    const double budget = static_cast<double>(state.range(3));
    const gen::Board board = MakeBoard(kind, holes, sets);
    for (auto _ : state) {
        state.PauseTiming();
        CPcb pcb;
        Walked(pcb, board);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const PathOptSummary summary = OptimizePath(pcb, PathOptOptions{budget, 1});
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["walk"] = static_cast<double>(summary.before);
        state.counters["optimised"] = static_cast<double>(summary.after);
        char what[96];
        std::snprintf(what, sizeof what, "%s, %zu holes in %d set%s, %g s", Name(kind), holes, sets,
                      sets == 1 ? "" : "s", budget);
        g_rows.push_back({what, summary.before, summary.after, seconds});
    }
}

void Boards(benchmark::internal::Benchmark* b) {
    for (int kind = 0; kind < 3; ++kind) {
        for (std::int64_t holes : {1000, 10000, 100000, 1000000}) {
            b->Args({kind, holes, 1, 2});
        }
        b->Args({kind, 1000000, 20, 30});
    }
    b->ArgNames({"board", "holes", "sets", "budget"})
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
}

BENCHMARK(BM_OptimizePath)->Apply(Boards);

struct BoundRow {
    std::string what;
    std::size_t holes;
    std::int64_t bound;
    std::int64_t path;
    double seconds;
};
std::vector<BoundRow> g_boundRows;

// Arguments: kind of clustered board, holes. The default budget; the path
// through the holes (no leg from the origin) and the bound in whole-number
// legs.
void BM_OptimizeClustered(benchmark::State& state) {
    const gen::Clustered kind = static_cast<gen::Clustered>(state.range(0));
    const std::vector<gen::Pt> holes =
        gen::MakeClustered(kind, static_cast<std::size_t>(state.range(1)), 7);
    for (auto _ : state) {
        state.PauseTiming();
        CPcb pcb;
        gen::Fill(pcb, {holes});
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        OptimizePath(pcb, PathOptOptions{});
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        std::vector<gen::Pt> after;
        for (const CHole& h : *pcb.GetHead()) {
            after.push_back({h.m_x, h.m_y});
        }
        const std::int64_t path = bound::OpenPath(after);
        const std::int64_t tourBound = bound::HeldKarpBound(holes, bound::ClosedTour(after));
        state.ResumeTiming();
        state.counters["bound"] = static_cast<double>(tourBound);
        state.counters["optimised"] = static_cast<double>(path);
        g_boundRows.push_back({gen::Name(kind), holes.size(), tourBound, path, seconds});
    }
}

BENCHMARK(BM_OptimizeClustered)
    ->ArgsProduct({{0, 1, 2, 3}, {1000, 3000}})
    ->ArgNames({"kind", "holes"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const TimesReporter&) {
        std::printf("\n%-42s %14s %14s %8s %8s\n", "board, budget", "walk", "optimised", "shorter",
                    "time");
        for (const Row& r : g_rows) {
            std::printf(
                "%-42s %14lld %14lld %7.1f%% %7.2fs\n", r.what.c_str(),
                static_cast<long long>(r.walk), static_cast<long long>(r.optimised),
                100.0 * (1.0 - static_cast<double>(r.optimised) / static_cast<double>(r.walk)),
                r.seconds);
        }
        std::printf("\n%-12s %7s %10s %10s %8s %8s\n", "clustered", "holes", "tour bound",
                    "optimised", "above", "time");
        for (const BoundRow& r : g_boundRows) {
            std::printf("%-12s %7zu %10lld %10lld %7.2f%% %7.2fs\n", r.what.c_str(), r.holes,
                        static_cast<long long>(r.bound), static_cast<long long>(r.path),
                        100.0 * (static_cast<double>(r.path) / static_cast<double>(r.bound) - 1),
                        r.seconds);
        }
    });
}
