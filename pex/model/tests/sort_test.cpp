// The fast serpentine sort gives exactly the order of the literal
// repeated-minimum algorithm, ties included.

#include <gtest/gtest.h>

#include <random>

#include "pex/model/hole_set.h"
#include "pex/reference/literal_sort.h"
#include "test_support.h"

namespace {

// Sorts random hole sets with CHoleSet::Sort and with the literal reference, and demands the same
// order from both. Each parameter fixes how many holes there may be and how densely their
// coordinates collide; 20 seeds and three axis letters are run for each. Addresses are compared,
// not coordinates, so holes at the same point must also keep the same order.
struct SortCase {
    const char* name;
    int count;
    int range;  // coordinates drawn from 0..range-1 ...
    int grid;   // ... times grid
};

class SortEquivalence : public AppTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortEquivalence, MatchesLiteralAlgorithm) {
    const SortCase& c = GetParam();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        for (char axis : {'x', 'y', 'X'}) {
            // Seeding again for each axis gives all three the same holes.
            std::mt19937 rng(seed * 7919u + static_cast<unsigned>(c.count));
            std::uniform_int_distribution<int> coord(0, c.range - 1);
            // The range starts at 0, so an empty set may be drawn too.
            std::uniform_int_distribution<int> size(0, c.count);
            CHoleSet set;
            const int n = size(rng);
            for (int i = 0; i < n; ++i) {
                // Every third seed shifts x by -1000 to bring in negative coordinates.
                set.AddHole(coord(rng) * c.grid - (seed % 3 == 0 ? 1000 : 0), coord(rng) * c.grid);
            }
            // Taken before set.Sort, so that both sorts start from insertion order. The comparison
            // relies on holes keeping their addresses while being sorted.
            literal::List expected;
            for (CHole& h : set) {
                expected.push_back(&h);
            }
            ASSERT_TRUE(literal::Sort(expected, axis));
            set.Sort(axis);
            literal::List actual;
            for (CHole& h : set) {
                actual.push_back(&h);
            }
            ASSERT_EQ(actual, expected) << c.name << " seed " << seed << " axis " << axis;
        }
    }
    EXPECT_TRUE(msgs.m_boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Boards, SortEquivalence,
                         ::testing::Values(SortCase{"random", 300, 100000, 1},
                                           SortCase{"grid", 400, 30, 100},
                                           SortCase{"duplicates", 300, 4, 50},
                                           SortCase{"one_column", 100, 1, 1},
                                           SortCase{"tiny", 5, 3, 1}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
