// Importing an Excellon file of 1,000,000 holes (metric, decimal
// coordinates, as CAD tools write them today) against reading the same
// holes from a drill data file through the editor's document. Prints the
// ratio.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench_report.h"
#include "pex/doc/pex_doc.h"
#include "pex/files/excellon.h"
#include "pex/model/app_context.h"

namespace {

constexpr int kHoles = 1000000;
constexpr int kSets = 10;

struct Texts {
    std::string excellon;
    std::string dataFile;
};

// One board of ten drills, holes anywhere on the range a drill data file
// holds, written both ways.
const Texts& BoardTexts() {
    static const Texts texts = [] {
        RecordingMessages msgs;
        AppContextScope scope(&msgs);
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> coord(0, 100000);
        CPexDoc doc;
        for (int s = 0; s < kSets; ++s) {
            doc.m_drills.AddDrill(s + 1, 300 + 40 * s);
            CHoleSet* set = doc.m_pcb.AddSet(s + 1);
            for (int i = 0; i < kHoles / kSets; ++i) {
                set->AddHole(coord(rng), coord(rng));
            }
        }
        Texts t;
        StringLineWriter excellon;
        WriteExcellon(doc.m_pcb, doc.m_drills, false, excellon);
        t.excellon = excellon.Text();
        StringLineWriter data;
        doc.WriteData(data);
        t.dataFile = data.Text();
        return t;
    }();
    return texts;
}

void BM_ExcellonImport(benchmark::State& state) {
    const std::string& text = BoardTexts().excellon;
    RecordingMessages msgs;
    AppContextScope scope(&msgs);
    for (auto _ : state) {
        CPcb board;
        CDrillSet drills;
        ExcellonReport report;
        if (ReadExcellon(text, {}, nullptr, board, drills, report) != ExcellonRefusal::None ||
            report.holes != static_cast<std::size_t>(kHoles)) {
            state.SkipWithError("import failed");
            break;
        }
        state.PauseTiming();  // freeing the board is not part of reading
        board.DeleteAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kHoles);
}

void BM_DataFileRead(benchmark::State& state) {
    const std::string& text = BoardTexts().dataFile;
    RecordingMessages msgs;
    AppContextScope scope(&msgs);
    for (auto _ : state) {
        CPexDoc doc;
        App().m_fileMode = FM_NONE;
        StringLineReader in(text);
        if (!doc.Load(in) || doc.m_pcb.HoleCount() != static_cast<std::size_t>(kHoles)) {
            state.SkipWithError("read failed");
            break;
        }
        state.PauseTiming();
        doc.m_pcb.DeleteAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kHoles);
}

BENCHMARK(BM_ExcellonImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataFileRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const TimesReporter& t) {
        t.PrintRatio("Excellon import of " + std::to_string(kHoles) + " holes", "BM_ExcellonImport",
                     "BM_DataFileRead", "the drill data file", 3);
    });
}
