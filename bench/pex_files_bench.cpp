// Reading and writing a drill data file of 1,000,000 holes through the
// editor's document, against a plain baseline that only splits the lines
// and converts the numbers with strtol and snprintf. Prints the ratio.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_report.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/app_context.h"

namespace {

// kHoles has to divide evenly by kSets: each section gets 1000000 / 10 = 100000 holes, and the
// item counts below rely on the sum being kHoles.
constexpr int kHoles = 1000000;
constexpr int kSets = 10;

// A board as the editor writes it: ten drills, holes anywhere on the
// 100000-mil range the reader accepts.
const std::string& BoardText() {
    static const std::string text = [] {
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> coord(0, 100000);
        std::string t;
        // A line such as X01234Y56789 with its \r\n takes 14 bytes, so 15 per hole leaves room for
        // the T lines and for the rare coordinate 100000 with its sixth digit.
        t.reserve(static_cast<std::size_t>(kHoles) * 15);
        char buf[40];
        for (int s = 0; s < kSets; ++s) {
            // snprintf runs while the arguments are evaluated, so buf is filled before append
            // copies from it.
            t.append(buf,
                     static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "T%d\r\n", s + 1)));
            for (int i = 0; i < kHoles / kSets; ++i) {
                t.append(buf, static_cast<std::size_t>(std::snprintf(
                                  buf, sizeof buf, "X%05dY%05d\r\n", coord(rng), coord(rng))));
            }
        }
        return t;
    }();
    return text;
}

void BM_PexReadWrite(benchmark::State& state) {
    const std::string& text = BoardText();
    RecordingMessages msgs;
    AppContextScope scope(&msgs);
    for (auto _ : state) {
        CPexDoc doc;
        // Needed in each iteration, since the store below leaves the mode at FM_SAVE_DATA.
        App().m_fileMode = FM_NONE;
        StringLineReader in(text);
        if (!doc.Load(in)) {
            state.SkipWithError("read failed");
            break;
        }
        App().m_fileMode = FM_SAVE_DATA;
        StringLineWriter out;
        doc.Store(out);
        // Only the lengths are compared, which costs next to nothing inside the timed part.
        if (out.Text().size() != text.size()) {
            state.SkipWithError("written text differs");
            break;
        }
        benchmark::DoNotOptimize(out.Text().data());
        state.PauseTiming();  // freeing the board is not part of reading or writing
        // doc itself is destroyed after the clock runs again, so its holes have to be freed here.
        doc.m_pcb.DeleteAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kHoles);
}

void BM_BaselineReadWrite(benchmark::State& state) {
    const std::string& text = BoardText();
    for (auto _ : state) {
        std::vector<std::pair<long, long>> holes;
        std::vector<std::pair<std::size_t, long>> tLines;  // (hole index, T number)
        const char* p = text.c_str();
        const char* end = p + text.size();
        std::string line;
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
            const char* stop = nl != nullptr ? nl : end;
            // The copy drops the \r and gives strchr a string that ends with the line; in the
            // whole text it could find the Y of a later one.
            line.assign(p, stop[-1] == '\r' ? stop - 1 : stop);
            p = stop + 1;
            const char* s = line.c_str();
            if (s[0] == 'T') {
                // holes.size() is the index of the next hole to come: T1 is kept as (0, 1), T2 as
                // (100000, 2).
                tLines.emplace_back(holes.size(), std::strtol(s + 1, nullptr, 10));
            } else if (const char* y = std::strchr(s, 'Y'); s[0] == 'X' && y != nullptr) {
                holes.emplace_back(std::strtol(s + 1, nullptr, 10),
                                   std::strtol(y + 1, nullptr, 10));
            }
        }
        std::string out;
        char buf[40];
        std::size_t t = 0;
        for (std::size_t i = 0; i < holes.size(); ++i) {
            // A loop rather than an if, because sections without holes would give several T lines
            // the same index.
            while (t < tLines.size() && tLines[t].first == i) {
                out.append(buf, static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "T%ld\r\n",
                                                                       tLines[t++].second)));
            }
            out.append(buf,
                       static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "X%05ldY%05ld\r\n",
                                                              holes[i].first, holes[i].second)));
        }
        if (out.size() != text.size()) {
            state.SkipWithError("written text differs");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kHoles);
}

// Registered without arguments, so the reported names are the plain function names that main looks
// up.
BENCHMARK(BM_PexReadWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineReadWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const TimesReporter& t) {
        // Times of 300 ms and 200 ms would print 1.50 x the plain baseline (target <= 2). The
        // target is only printed and does not affect the exit code; if a filter leaves out either
        // benchmark, no line appears.
        t.PrintRatio("read+write of " + std::to_string(kHoles) + " holes", "BM_PexReadWrite",
                     "BM_BaselineReadWrite", "the plain baseline", 2);
    });
}
