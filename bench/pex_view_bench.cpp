// Repainting the editor's view of a board of 1,000,000 holes: the whole
// board at "fit all" into a 1920x1080 image, and a 1920x1080 window on it at
// 1000 % scrolled to the middle (what panning at high zoom repaints),
// against reading the same board from its drill data file and drill table.
// Prints both as a fraction of the read.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_report.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/app_context.h"
#include "pex/ui/doc_zoom.h"
#include "pex/ui/pex_view.h"

namespace {

constexpr int kHoles = 1000000;
constexpr int kSets = 20;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A panel of 1000 x 1000 holes on a 25-mil grid (25 x 25 inches), each hole
// a little off its grid point and given to one of twenty drills of 8 to 27
// mils at random, so that holes do not overlap even at high zoom.
const std::string& BoardText() {
    static const std::string text = [] {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> jitter(-3, 3), drill(0, kSets - 1);
        std::vector<std::string> sets(kSets);
        char buf[40];
        for (int i = 0; i < 1000; ++i) {
            for (int j = 0; j < 1000; ++j) {
                const int n = std::snprintf(buf, sizeof buf, "X%05dY%05d\r\n",
                                            100 + 25 * i + jitter(rng), 100 + 25 * j + jitter(rng));
                sets[static_cast<std::size_t>(drill(rng))].append(buf, static_cast<std::size_t>(n));
            }
        }
        std::string t;
        for (int s = 0; s < kSets; ++s) {
            t.append(buf,
                     static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "T%d\r\n", s + 1)));
            t += sets[static_cast<std::size_t>(s)];
        }
        return t;
    }();
    return text;
}

const std::string& DrillText() {
    static const std::string text = [] {
        std::string t;
        char buf[40];
        for (int s = 0; s < kSets; ++s) {
            t.append(buf, static_cast<std::size_t>(
                              std::snprintf(buf, sizeof buf, "T%dC%d\r\n", s + 1, 8 + s)));
        }
        return t;
    }();
    return text;
}

bool LoadBoard(CPexDoc& doc) {
    App().m_fileMode = FM_NONE;
    StringLineReader in(BoardText());
    const bool ok = doc.Load(in);
    App().m_fileMode = FM_OPEN_DRILLS;
    StringLineReader drills(DrillText());
    const bool dri = doc.Load(drills);
    App().m_fileMode = FM_NONE;
    return ok && dri;
}

void BM_ReadBoard(benchmark::State& state) {
    RecordingMessages msgs;
    AppContextScope scope(&msgs);
    for (auto _ : state) {
        CPexDoc doc;
        if (!LoadBoard(doc)) {
            state.SkipWithError("read failed");
            break;
        }
        state.PauseTiming();
        doc.m_pcb.DeleteAll();
        state.ResumeTiming();
    }
}

// The view of the board in an offscreen window of exactly 1920 x 1080
// client pixels, at fit-all or at `zoom` scrolled to the middle.
void Repaint(benchmark::State& state, int zoom) {
    RecordingMessages msgs;
    AppContextScope scope(&msgs);
    CPexDoc doc;
    if (!LoadBoard(doc)) {
        state.SkipWithError("read failed");
        return;
    }
    CPexView view(doc, nullptr);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(kWidth, kHeight);
    view.UpdateScrollSizes();
    if (zoom == 0) {
        OnZoomAll(doc, kWidth, kHeight);
    } else {
        doc.m_zoom = zoom;
        ApplyZoom(doc);
    }
    view.UpdateScrollSizes();
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 2);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        view.Render(image, image.rect());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["zoom"] = doc.m_zoom;
}

void BM_RepaintFitAll(benchmark::State& state) {
    Repaint(state, 0);
}

void BM_RepaintPanAt1000(benchmark::State& state) {
    Repaint(state, 1000);
}

BENCHMARK(BM_ReadBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFitAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintPanAt1000)->Unit(benchmark::kMillisecond);

}  // namespace

// After the table: each repaint as a multiple of reading the board.
int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv, [](const TimesReporter& t) {
        for (const char* name : {"BM_RepaintFitAll", "BM_RepaintPanAt1000"}) {
            t.PrintRatio(std::string(name) + " of " + std::to_string(kHoles) + " holes", name,
                         "BM_ReadBoard", "reading the board");
        }
    });
}
