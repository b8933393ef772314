// Control holes and the order number: the rows in all orientations, the
// glyphs' hole positions, and the order-number dialog's rules.

#include "pex/ops/marking.h"
#include "ops_test_support.h"

namespace {

using MarkingTest = OpsTest;
using O = OrderNumberDlgRules;

// Set number k, counted from zero, gets one hole at k times the spacing from the start point.
// Orientations 0 to 3 run along +x, +y, -x and -y. For orientation 1 with spacing 400, y goes 200,
// 600, 1000 while x stays 100. A negative spacing reverses the direction: -50 along +x gives 100,
// 50, 0.
TEST_F(MarkingTest, ControlHoleRowRunsOneHolePerSetInEveryOrientation) {
    struct Case {
        int orientation;
        int spacing;
        std::vector<XY> holes;
    } cases[] = {
        {0, 400, {{100, 200}, {500, 200}, {900, 200}}},
        {1, 400, {{100, 200}, {100, 600}, {100, 1000}}},
        {2, 400, {{100, 200}, {-300, 200}, {-700, 200}}},
        {3, 400, {{100, 200}, {100, -200}, {100, -600}}},
        {0, -50, {{100, 200}, {50, 200}, {0, 200}}},
    };
    for (const Case& c : cases) {
        CPcb pcb;
        // The empty middle set matters: it must receive its hole and take its place in the row
        // like the others.
        MakeBoard(pcb, {{{1, 1}}, {}, {{2, 2}, {3, 3}}});
        ui.controlHoles.push_back([&](ControlHolesDlgRules& d) {
            // The script runs once per case, so these checks also show that the values entered in
            // one pass do not carry over into the next dialog.
            EXPECT_EQ(d.m_x, 0);
            EXPECT_EQ(d.m_y, 0);
            EXPECT_EQ(d.m_orientation, 0);
            EXPECT_EQ(d.m_spacing, 400);
            d.m_x = 100;
            d.m_y = 200;
            d.m_orientation = c.orientation;
            d.m_spacing = c.spacing;
            return true;
        });
        AddControlHoles(pcb, ui);
        std::vector<XY> added;
        for (const CHoleSet& set : pcb) {
            // The control hole is appended, so it is the tail of its set. In the set that was
            // empty it is the only hole.
            added.push_back({set.GetTail()->m_x, set.GetTail()->m_y});
            EXPECT_FALSE(set.GetTail()->IsSelected());
        }
        EXPECT_EQ(added, c.holes) << c.orientation;
        // Three holes from the start plus one for each of the three sets.
        EXPECT_EQ(pcb.HoleCount(), 6u);
    }
}

// Places the text in a fresh board whose single set, T 7, already holds one hole, and returns only
// the holes the text added, in the order they were added.
std::vector<XY> TextHoles(const std::string& text, int x, int y, int orientation) {
    CPcb pcb;
    pcb.AddSet(7)->AddHole(-1, -1);
    EXPECT_TRUE(AddOrderNumberText(pcb, text, x, y, orientation, 7));
    std::vector<XY> holes = Points(*pcb.GetHead());
    holes.erase(holes.begin());  // the set's own hole stays first
    return holes;
}

// Glyph dots sit on a grid where 10 units become 36 in board coordinates, a factor of 3.6. The
// first dot of the 1, at (0, 20), lands at (1000, 1072), and its top dot, at (20, 40), lands at
// (1072, 1144).
TEST_F(MarkingTest, GlyphDotsBecomeHolesTurnedAboutTheCorner) {
    EXPECT_EQ(TextHoles("1", 1000, 1000, 0), (std::vector<XY>{{1000, 1072},
                                                              {1036, 1108},
                                                              {1072, 1144},
                                                              {1072, 1108},
                                                              {1072, 1072},
                                                              {1072, 1036},
                                                              {1072, 1000}}));
    // A grid coordinate of 3 gives 3 * 3.6 = 10.8, and the fraction is cut off rather than rounded
    // to 11.
    EXPECT_EQ(TextHoles("V", 0, 0, 0)[1], (XY{10, 108}));  // 10.8 truncated
    // The dot (10, 20) of the digit 2 is u = 36, v = 72 in each orientation.
    struct Case {
        // With the corner at (x, y), orientation 0 puts a dot at (x + u, y + v), 1 at (x - v, y +
        // u), 2 at (x - u, y - v) and 3 at (x + v, y - u). For orientation 1 and u = v = 72 that
        // is (928, 1072).
        int orientation;
        XY first;  // dot (0, 30): u = 0, v = 108
        XY fifth;  // dot (20, 20): u = 72, v = 72
        XY sixth;  // dot (10, 10): u = 36, v = 36
    } cases[] = {
        {0, {1000, 1108}, {1072, 1072}, {1036, 1036}},
        {1, {892, 1000}, {928, 1072}, {964, 1036}},
        {2, {1000, 892}, {928, 928}, {964, 964}},
        {3, {1108, 1000}, {1072, 928}, {1036, 964}},
    };
    for (const Case& c : cases) {
        const std::vector<XY> holes = TextHoles("2", 1000, 1000, c.orientation);
        // The count is a hard requirement because the lines below index into the list.
        ASSERT_EQ(holes.size(), 10u);
        EXPECT_EQ(holes[0], c.first) << c.orientation;
        EXPECT_EQ(holes[4], c.fifth) << c.orientation;
        EXPECT_EQ(holes[5], c.sixth) << c.orientation;
    }
    // The 2 at 90 degrees: its dot (10, 0) lands at (1000, 1036).
    EXPECT_EQ(TextHoles("2", 1000, 1000, 1)[7], (XY{1000, 1036}));
}

TEST_F(MarkingTest, ABlankTakesItsPositionAndAddsNothing) {
    const std::vector<XY> holes = TextHoles("2 5", 0, 0, 0);
    // Ten holes for the 2, none for the blank and twelve for the 5, so index 10 is the first hole
    // of the 5.
    ASSERT_EQ(holes.size(), 22u);
    EXPECT_EQ(holes[10], (XY{432, 0}));  // the 5 starts at position 2: 2 * 216
}

// The 19 characters here are the ones that have a shape. The grand total catches a dot lost from
// or added to any glyph, even when that glyph stays within the limits checked in the loop.
TEST_F(MarkingTest, EveryGlyphHasItsDotsOnTheGrid) {
    std::size_t total = 0;
    for (char c : std::string("0123456789PMHFELOVZ")) {
        const auto dots = HoleFont::Glyph(c);
        EXPECT_FALSE(dots.empty()) << c;
        EXPECT_LE(dots.size(), 13u) << c;
        for (const HoleDot& d : dots) {
            EXPECT_TRUE(d.gx >= 0 && d.gx <= 30 && d.gy >= 0 && d.gy <= 40) << c;
        }
        total += dots.size();
    }
    EXPECT_EQ(total, 195u);
    // An unsupported letter and a blank look the same at this level. The dialog's OK rule is what
    // tells them apart.
    EXPECT_TRUE(HoleFont::Glyph('A').empty());
    EXPECT_TRUE(HoleFont::Glyph(' ').empty());
}

// Lines follow the board's order of sets, not the T numbers, so T12 comes before T3. The diameters
// fit a factor of 0.00254: 315 gives 0.8001, shown as 0.80, and 11811 gives 29.99994, shown as
// 30.00. T3 has no entry in the drill set and shows a question mark. A board without sets selects
// nothing, index -1.
TEST_F(MarkingTest, OrderNumberDialogListsTheSetsWithTheirDiameters) {
    CPcb pcb;
    MakeBoard(pcb, {{}, {}, {}});
    pcb.GetAt(1)->m_tNumber = 12;
    pcb.GetAt(2)->m_tNumber = 3;
    CDrillSet drills;
    drills.AddDrill(1, 315);
    drills.AddDrill(12, 11811);
    O dlg(pcb, &drills);
    EXPECT_EQ(dlg.m_lines, (std::vector<std::string>{" T1\t0.80", " T12\t30.00", " T3\t?"}));
    EXPECT_EQ(dlg.m_selected, 0);
    EXPECT_EQ(O(CPcb(), &drills).m_selected, -1);
}

// An empty text or a negative coordinate ends as Cancel with the T number still 0. The character
// check comes after the T number is taken from the selected line, which is why the refused "A"
// already carries 12. With no line selected, the text is still accepted, with T number 0.
TEST_F(MarkingTest, OrderNumberOkRules) {
    struct Case {
        std::string typed;
        int x, y, selected;
        DlgOutcome outcome;
        int t;
    } cases[] = {
        {"pmh", 0, 0, 1, DlgOutcome::Accept, 12}, {"2025 FEL", 10, 20, 0, DlgOutcome::Accept, 1},
        {"", 10, 20, 0, DlgOutcome::Cancel, 0},   {"12", -1, 20, 0, DlgOutcome::Cancel, 0},
        {"12", 10, -1, 0, DlgOutcome::Cancel, 0}, {"A", 0, 0, 1, DlgOutcome::Refuse, 12},
        {"1-2", 0, 0, 0, DlgOutcome::Refuse, 1},  {"12", 0, 0, -1, DlgOutcome::Accept, 0},
    };
    CPcb pcb;
    MakeBoard(pcb, {{}, {}});
    pcb.GetAt(1)->m_tNumber = 12;
    for (const Case& c : cases) {
        O dlg(pcb, nullptr);
        dlg.m_text = O::Typed(c.typed);
        dlg.m_x = c.x;
        dlg.m_y = c.y;
        dlg.m_selected = c.selected;
        const DlgVerdict v = dlg.OnOK();
        EXPECT_EQ(v.outcome, c.outcome) << c.typed;
        EXPECT_EQ(dlg.m_t, c.t) << c.typed;
        if (v.outcome == DlgOutcome::Refuse) {
            EXPECT_EQ(v.text, "Lze zadat pouze znaky P,M,H,F,E,L,O,V,Z, mezery a cisla !");
            EXPECT_TRUE(v.beep);
            EXPECT_EQ(v.focus, O::IDC_TEXT);
        }
    }
    EXPECT_EQ(O::Typed("pmh2z"), "PMH2Z");
}

TEST_F(MarkingTest, OrderNumberGoesIntoTheChosenSetOnly) {
    CPcb pcb;
    MakeBoard(pcb, {{{5, 5}}, {{6, 6}}});
    pcb.GetAt(1)->m_tNumber = 9;
    // The first answer is refused, so the dialog comes back for the second script. That script
    // does not touch the selection, so the hole counts below also prove that the choice of the
    // second set survives the refusal.
    ui.orderNumber.push_back([](O& d) {
        d.m_text = std::string(1, 'a');  // refused, with the beep
        d.m_selected = 1;
        return true;
    });
    ui.orderNumber.push_back([](O& d) {
        d.m_text = std::string(1, '1');
        d.m_x = 1000;
        d.m_y = 1000;
        return true;
    });
    AddOrderNumber(pcb, nullptr, ui);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(pcb.GetAt(0)->GetCount(), 1u);
    // The set's own hole plus the seven dots of the digit 1. The last dot, (20, 0) on the grid,
    // lands at (1072, 1000).
    EXPECT_EQ(pcb.GetAt(1)->GetCount(), 8u);
    EXPECT_EQ((XY{pcb.GetAt(1)->GetTail()->m_x, pcb.GetAt(1)->GetTail()->m_y}), (XY{1072, 1000}));
    // No set with the T number: nothing, silently.
    EXPECT_TRUE(AddOrderNumberText(pcb, "8", 0, 0, 0, 4));
    EXPECT_EQ(pcb.HoleCount(), 9u);
}

}  // namespace
