// The rules of hole editing by double click: the holes under the mouse,
// the choice and parameters dialogs' rules.

#include "pex/dialogs/hole_edit.h"

#include <gtest/gtest.h>

#include <random>

#include "pex/model/tests/test_support.h"

namespace {

// The hit list as the board-level search builds it when called again and
// again with the pair it returned.
std::vector<HoleHit> RepeatedFindNear(const CPcb& pcb, int x, int y) {
    // The pair starts null and is handed back on each turn, so every call goes on from the last
    // hit; the loop ends when the search returns false.
    std::vector<HoleHit> hits;
    CHoleSet* set = nullptr;
    CHole* hole = nullptr;
    while (pcb.FindNear(x, y, set, hole)) {
        hits.push_back({set, hole});
    }
    return hits;
}

class HoleEditTest : public AppTest {};

TEST_F(HoleEditTest, OnePassFindsWhatTheRepeatedSearchFinds) {
    // The fixed seed repeats the same boards on each run with the same library, so a failing round
    // can be reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        CPcb pcb;
        // Coordinates are cut down to tens below. Spread 5 therefore puts all holes at the origin,
        // 60 leaves 7 values per axis with many duplicates, and 400 leaves 41.
        const int spread = round % 3 == 0 ? 5 : round % 3 == 1 ? 60 : 400;
        std::uniform_int_distribution<int> coord(0, spread);
        std::uniform_int_distribution<int> radius(0, 4000);
        for (int s = 0; s < 4; ++s) {
            CHoleSet& set = *pcb.AddSet(s);
            set.m_radius = radius(rng);
            for (int i = 0; i < 25; ++i) {
                set.AddHole(coord(rng) / 10 * 10, coord(rng) / 10 * 10);  // grid, duplicates
            }
        }
        pcb.AddSet(9);  // an empty set among them
        // The tolerance is static, shared by all holes, so it is set before either search runs.
        CHole::SetPickTolerance(round % 5);
        const int x = coord(rng), y = coord(rng);
        // Vector equality makes the order of the hits count as well.
        EXPECT_EQ(CollectNearHoles(pcb, x, y), RepeatedFindNear(pcb, x, y)) << round;
    }
}

TEST(HoleEditRules, ToleranceAndAtoi) {
    // 3 * 1000 / 96 is 31.25 and 50 * 1000 / 4800 is about 10.4; both lose the fraction.
    EXPECT_EQ(PickToleranceMils(3, 96), 31);
    EXPECT_EQ(PickToleranceMils(3, 1), 3000);
    EXPECT_EQ(PickToleranceMils(50, 4800), 10);
    EXPECT_EQ(PickToleranceMils(0, 96), 0);

    // Leading blanks and a sign are accepted, reading stops at the first other character, and
    // overflow clamps to the 32-bit limits. The lowest value is written as a subtraction because
    // 2147483648 does not fit an int literal.
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {{"00150", 150},
                 {"  -0010", -10},
                 {"+7x", 7},
                 {"", 0},
                 {"abc", 0},
                 {"12 34", 12},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(AtoiValue(c.text), c.value) << c.text;
    }
}

TEST(HoleEditRules, ChoiceLinesLineUpTheDiameters) {
    AppContextScope scope;
    CPcb pcb;
    CHoleSet& t3 = *pcb.AddSet(3);
    CHoleSet& t12 = *pcb.AddSet(12);
    CHole& a = *t3.AddHole(150, 20);
    CHole& b = *t12.AddHole(-5, 123456);
    CDrillSet drills;
    // T12 gets no drill, which brings out the "?" line.
    drills.AddDrill(3, 400);

    // 40 right-aligned in W(40, 7) + 2 * W(3, 4) = 5 + 6 = 11.
    EXPECT_EQ(HoleChoiceLine(t3, a, drills), "X00150 Y00020  T3         40");
    // "?" in 6 + 2 * W(12, 4) = 10.
    EXPECT_EQ(HoleChoiceLine(t12, b, drills), "X-0005 Y123456  T12         ?");

    std::vector<HoleHit> hits = {{&t3, &a}, {&t12, &b}};
    HoleChoiceDlgRules dlg(hits, drills);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_lines.size(), 2u);
    EXPECT_EQ(dlg.m_selected, 0);
    // With two lines, index 2 is just past the end.
    EXPECT_FALSE(dlg.OnDoubleClickLine(2));
    EXPECT_TRUE(dlg.OnDoubleClickLine(1));
    EXPECT_EQ(dlg.m_chosen, (HoleHit{&t12, &b}));
}

TEST(HoleEditRules, ParametersDialogShowsAndReadsTheHole) {
    AppContextScope scope;
    CPcb pcb;
    // An empty set ahead of the hole's own makes the expected index 1, distinct from the fallback
    // 0 tested last.
    pcb.AddSet(1);
    CHoleSet& own = *pcb.AddSet(2);
    CHole& hole = *own.AddHole(150, -20);
    hole.Select(true);
    CDrillSet drills;

    HoleParamsDlgRules dlg(pcb, drills, own, hole);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_lines,
              (std::vector<std::string>{" T1\t     ?           0", " T2\t     ?           1"}));
    EXPECT_EQ(dlg.m_setIndex, 1);
    EXPECT_EQ(dlg.m_textX, "00150");
    EXPECT_EQ(dlg.m_textY, "-0020");
    EXPECT_TRUE(dlg.m_selected);
    EXPECT_FALSE(dlg.m_delete);
    // Leading zeros still read as decimal, and text without a number becomes 0 instead of a
    // refusal.
    dlg.m_textX = "0042";
    dlg.m_textY = "junk";
    EXPECT_EQ(dlg.OnOK().outcome, DlgOutcome::Accept);
    EXPECT_EQ(dlg.m_x, 42);
    EXPECT_EQ(dlg.m_y, 0);

    CHoleSet stranger;
    HoleParamsDlgRules lost(pcb, drills, stranger, hole);
    lost.OnInitDialog();
    EXPECT_EQ(lost.m_setIndex, 0);
}

}  // namespace
