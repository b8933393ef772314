// The terminal tool's duplicate check, distance check and suboptimization
// on boards of the maximum size (30000 holes; one drill and 20 drills;
// random, grid-aligned and duplicate-heavy), each beside the swap command,
// one streaming pass over the same file. The counter x_zmenxy is the time of
// the command divided by the time of the swap on the same board, run in
// turn with it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/lomaxa_boards.h"
#include "ops/suboptim.h"
#include "shell/lomax.h"
#include "tv/scripted.h"

namespace {

namespace fs = std::filesystem;
using lomaxa::boards::Kind;

// Answers every dialog as `lomaxa run` does with no values given: the input,
// the output, yes to overwriting, the dialogs' initial values.
class QuietUi : public lomaxa::UserInterface {
  public:
    QuietUi(std::string in, std::string out) : in_(std::move(in)), out_(std::move(out)) {}
    void message(lomaxa::BoxKind, std::string_view) override {}
    bool fileDialog(lomaxa::FileDialogKind kind, std::string& name) override {
        name = kind == lomaxa::FileDialogKind::Open ? in_ : out_;
        return true;
    }
    bool confirmOverwrite(const std::string&) override { return true; }
    tv::Command dialog(const lomaxa::Form&, lomaxa::Record&) override { return tv::cmOK; }
    std::unique_ptr<lomaxa::ProgressWindow> window(const lomaxa::Form&) override {
        return std::make_unique<Window>();
    }
    void showCells(const tv::CellGrid&) override {}

  private:
    struct Window : lomaxa::ProgressWindow {
        void setText(std::string_view, std::string) override {}
        tv::Command run() override { return tv::cmOK; }
    };
    std::string in_, out_;
};

// One board file per kind and drill count, written once into a private
// directory that is removed at exit.
const std::string& boardFile(Kind kind, int drills) {
    static const fs::path dir = [] {
        char name[48];
        std::snprintf(name, sizeof name, "lomaxa-bench-%ld", static_cast<long>(getpid()));
        fs::path d = fs::temp_directory_path() / name;
        fs::create_directories(d);
        return d;
    }();
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup;
    static std::map<std::pair<int, int>, std::string> files;
    auto key = std::make_pair(static_cast<int>(kind), drills);
    auto it = files.find(key);
    if (it == files.end()) {
        char name[32];
        std::snprintf(name, sizeof name, "B%d_%d", key.first, drills);
        const std::string base = (dir / name).string();
        std::ofstream(base + ".DRL", std::ios::binary)
            << lomaxa::boards::drillFile(kind, 30000, drills, 1);
        std::ofstream(base + ".dri", std::ios::binary) << lomaxa::boards::drillTable(drills);
        it = files.emplace(key, base + ".DRL").first;
    }
    return it->second;
}

using Command = void (lomaxa::TLomax::*)();

double runOnce(const std::string& input, Command command) {
    QuietUi ui(input, input + ".OUT");
    tv::NullDriver driver;
    lomaxa::TLomax app(driver, &ui);
    const auto t0 = std::chrono::steady_clock::now();
    (app.*command)();
    app.outfile.close();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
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
void BM_soptim(benchmark::State& s) {
    runCommand(s, &lomaxa::TLomax::soptim);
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

BENCHMARK(BM_walkAlongALine)->ArgName("alongY")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_zmenxy)->Apply(boards);
BENCHMARK(BM_duplic)->Apply(boards);
BENCHMARK(BM_distan)->Apply(boards);
BENCHMARK(BM_soptim)->Apply(boards);

}  // namespace

BENCHMARK_MAIN();
