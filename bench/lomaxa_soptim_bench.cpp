// The terminal tool's suboptimization against the plain walk (every later
// hole of a section compared with the place being filled, records of a
// linked list exchanged as it goes, built at -O2), file to file on boards
// of the maximum size: 30000 holes in one drill and in 20 drills, at random,
// on a 25-mil grid, drawn from a sparse 100-mil grid (equal distances and
// repeated holes everywhere) and with every hole about six times. Each run
// of the command is followed by a run of the plain walk on the same board,
// so that both are measured under the same load; the counter x_literal is
// the ratio of the two medians, cpu_wall the processor time of the command
// over its wall time. A last benchmark walks one line of holes with a gap.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/lomaxa_quiet_run.h"
#include "lomaxa/ops/suboptim.h"
#include "lomaxa/reference/literal.h"

namespace {

using lomaxa::boards::Kind;

double processSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Random:
            return "random";
        case Kind::Grid:
            return "25-mil grid";
        case Kind::SparseGrid:
            return "sparse 100-mil grid";
        case Kind::Duplicates:
            return "duplicates";
        case Kind::Falling:
            return "falling";
    }
    return "";
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void BM_soptim(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const int drills = static_cast<int>(state.range(1));
    const std::string& input = lomaxa::bench::boardFile(kind, drills);
    std::vector<double> times, literal;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double cpu0 = processSeconds();
        const double t = lomaxa::bench::runOnce(input, [](lomaxa::TLomax& app) { app.soptim(); });
        cpu += processSeconds() - cpu0;
        wall += t;
        state.SetIterationTime(t);
        times.push_back(t);
        state.PauseTiming();
        literal.push_back(lomaxa::bench::runOnce(input, &lomaxa::literal::soptim));
        state.ResumeTiming();
    }
    state.SetLabel(kindName(kind));
    state.counters["x_literal"] = median(times) / median(literal);
    state.counters["cpu_wall"] = cpu / wall;
}

// Arguments: the kind of board, the number of drills.
void boards(benchmark::internal::Benchmark* b) {
    for (int drills : {1, 20}) {
        for (Kind k : {Kind::Random, Kind::Grid, Kind::SparseGrid, Kind::Duplicates}) {
            b->Args({static_cast<int>(k), drills});
        }
    }
    b->ArgNames({"kind", "drills"})->UseManualTime()->Unit(benchmark::kMillisecond);
    b->Iterations(7);
}

// The walk alone on one line of 20000 holes a mil apart in two groups
// 10000 mils apart, the line along X and along Y: the search for the
// nearest hole grows along the line to cross the gap.
void BM_walkAlongALine(benchmark::State& state) {
    std::vector<lomaxa::suboptim::DAT> line;
    for (int i = 0; i < 20000; ++i) {
        const auto along = static_cast<std::uint16_t>(i < 10000 ? 100 + i : 10000 + i);
        line.push_back(state.range(0) == 0 ? lomaxa::suboptim::DAT{along, 500}
                                           : lomaxa::suboptim::DAT{500, along});
    }
    std::shuffle(line.begin(), line.end(), std::mt19937(7));
    for (auto _ : state) {
        std::vector<lomaxa::suboptim::DAT> walked = line;
        lomaxa::suboptim::walkSection(walked);
        benchmark::DoNotOptimize(walked.data());
    }
}

BENCHMARK(BM_soptim)->Apply(boards);
BENCHMARK(BM_walkAlongALine)->ArgName("alongY")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
