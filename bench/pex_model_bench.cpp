// The board model on a 1,000,000-hole board: the serpentine sort, the undo
// copy, the bounds and the pick search that every edit or click runs.

#include <benchmark/benchmark.h>

#include <random>

#include "pex/model/app_context.h"
#include "pex/model/pcb.h"

namespace {

constexpr int kHoles = 1000000;

// Holes on a 10-mil grid, so columns and rows hold many equal coordinates.
void FillBoard(CPcb& pcb, int sets) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 10000);
    for (int s = 0; s < sets; ++s) {
        CHoleSet* set = pcb.AddSet(s + 1);
        set->Items().reserve(kHoles / sets);
        for (int i = 0; i < kHoles / sets; ++i) {
            set->AddHole(coord(rng) * 10, coord(rng) * 10);
        }
    }
}

void BM_SortOneMillion(benchmark::State& state) {
    AppContextScope scope;
    CPcb pcb;
    FillBoard(pcb, 1);
    char axis = 'x';
    for (auto _ : state) {
        pcb.GetHead()->Sort(axis);
        axis = axis == 'x' ? 'y' : 'x';  // never sorted already
    }
    state.SetItemsProcessed(state.iterations() * kHoles);
}

void BM_UndoCopy(benchmark::State& state) {
    AppContextScope scope;
    CPcb pcb;
    FillBoard(pcb, 10);
    for (auto _ : state) {
        CPcb undo;
        undo.Copy(pcb);
        benchmark::DoNotOptimize(undo.GetHead());
        state.PauseTiming();
        undo.DeleteAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kHoles);
}

void BM_CalcBounds(benchmark::State& state) {
    AppContextScope scope;
    CPcb pcb;
    FillBoard(pcb, 10);
    for (auto _ : state) {
        pcb.CalcBounds();
        benchmark::DoNotOptimize(pcb.m_maxX);
    }
    state.SetItemsProcessed(state.iterations() * kHoles);
}

void BM_FindAllNear(benchmark::State& state) {
    AppContextScope scope;
    CPcb pcb;
    FillBoard(pcb, 10);
    for (auto _ : state) {
        CHoleSet* set = nullptr;
        CHole* hole = nullptr;
        int found = 0;
        while (pcb.FindNear(50000, 50000, set, hole)) {
            ++found;
        }
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_SortOneMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcBounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAllNear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
