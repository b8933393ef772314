// The board both export benchmarks write: 1,000,000 random holes in ten
// sets, each set with a drill of its own.
#pragma once

#include <random>

#include "pex/doc/pex_doc.h"

constexpr int kHoles = 1000000;
constexpr int kSets = 10;

inline void FillBoard(CPexDoc& doc) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 100000);
    for (int s = 0; s < kSets; ++s) {
        CHoleSet& set = *doc.m_pcb.AddSet(s + 1);
        for (int i = 0; i < kHoles / kSets; ++i) {
            set.AddHole(coord(rng), coord(rng));
        }
        doc.m_drills.AddDrill(s + 1, 300 + 100 * s);
    }
    doc.m_pcb.CalcBounds();
}
