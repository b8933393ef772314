// The drilling order that suboptimization gives one drill section: a greedy
// nearest-neighbour walk from the origin over the section's list of holes.
#pragma once

#include <cstdint>
#include <vector>

namespace lomaxa::suboptim {

// One hole of a section, in mils.
struct DAT {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    friend bool operator==(const DAT&, const DAT&) = default;
};

// Reorders the section in place. Place by place from the first, the hole
// standing in the place is compared with every later one in list order and
// exchanged with any that is strictly nearer to the previous hole (the origin
// for the first place), so holes change places as they are compared and a tie
// goes to the hole that stands first in the list at that moment.
//
// Where the list order decides nothing, that is where no place has two
// different coordinates at the smallest distance, the result is the plain
// nearest-neighbour walk, which a grid of the waiting holes gives in about
// n log n steps (nearest_hole_grid.h). Otherwise the exchanges are made as
// described (every later hole compared with the place being filled), eight
// or four holes at a time where the processor allows.
void walkSection(std::vector<DAT>& section);

// The code that makes the exchanges: the fastest the processor has, or one
// named (tests and benchmarks). All give the same order.
enum class Kernel {
    Best,
    Plain,    // one hole at a time
    Vector4,  // SSE2, four holes at a time
    Vector8,  // AVX2, eight holes at a time
};
bool kernelAvailable(Kernel kernel);

// The exchanges as described, for every section (what walkSection falls
// back to; exposed for tests and benchmarks). A kernel the processor lacks
// is replaced by the plain one.
void walkByExchanges(std::vector<DAT>& section, Kernel kernel = Kernel::Best);

}  // namespace lomaxa::suboptim
