// The terminal tool's duplicate check and distance check on boards of the
// maximum size (30000 holes; one drill and 20 drills; random, grid-aligned
// and duplicate-heavy), each beside the swap command,
// one streaming pass over the same file. The counter x_zmenxy is the time of
// the command divided by the time of the swap on the same board, run in
// turn with it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lomaxa_quiet_run.h"

namespace {

using lomaxa::bench::boardFile;
using lomaxa::boards::Kind;
using Command = void (lomaxa::TLomax::*)();

double runOnce(const std::string& input, Command command) {
    return lomaxa::bench::runOnce(input, [&](lomaxa::TLomax& app) { (app.*command)(); });
}

// The command timed, each run followed by an untimed swap on the same board,
// so that both are measured under the same load: on a shared machine the
// speed of a core can halve and come back within seconds. x_zmenxy is the
// ratio of the two medians.
void runCommand(benchmark::State& state, Command command) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const int drills = static_cast<int>(state.range(1));
    const std::string& input = boardFile(kind, drills);
    std::vector<double> times, swaps;
    for (auto _ : state) {
        const double t = runOnce(input, command);
        state.SetIterationTime(t);
        times.push_back(t);
        state.PauseTiming();
        swaps.push_back(runOnce(input, &lomaxa::TLomax::zmenxy));
        state.ResumeTiming();
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        const std::size_t m = v.size() / 2;
        return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
    };
    state.counters["x_zmenxy"] = median(times) / median(swaps);
}

void BM_zmenxy(benchmark::State& s) {
    runCommand(s, &lomaxa::TLomax::zmenxy);
}
void BM_duplic(benchmark::State& s) {
    runCommand(s, &lomaxa::TLomax::duplic);
}
void BM_distan(benchmark::State& s) {
    runCommand(s, &lomaxa::TLomax::distan);
}

// Arguments: the kind of board, the number of drills.
void boards(benchmark::internal::Benchmark* b) {
    for (Kind k : {Kind::Random, Kind::Grid, Kind::Duplicates}) {
        for (int drills : {1, 20}) {
            b->Args({static_cast<int>(k), drills});
        }
    }
    b->ArgNames({"kind", "drills"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_zmenxy)->Apply(boards);
BENCHMARK(BM_duplic)->Apply(boards);
BENCHMARK(BM_distan)->Apply(boards);

}  // namespace

BENCHMARK_MAIN();
