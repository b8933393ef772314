// Sorting, swapping, shifting, mirroring and size correction, with the
// rules of the shift and size correction dialogs.

#include <climits>

#include "ops_test_support.h"
#include "pex/ops/coord_guard.h"
#include "pex/ops/transforms.h"

namespace {

using TransformsTest = OpsTest;

// The serpentine goes up the first column of equal x and down the next: x 10 gives y 1, 3, 5, then
// x 20 gives 9 before 1. Sets are sorted separately, and no hole moves between them.
TEST_F(TransformsTest, SortAllGivesEverySetItsSerpentineOrder) {
    CPcb pcb;
    MakeBoard(pcb, {{{10, 5}, {10, 1}, {20, 1}, {20, 9}, {30, 4}, {10, 3}}, {{5, 2}, {1, 2}}});
    SortAll(pcb, 'x');
    EXPECT_EQ(BoardPoints(pcb),
              (std::vector<std::vector<XY>>{{{10, 1}, {10, 3}, {10, 5}, {20, 9}, {20, 1}, {30, 4}},
                                            {{1, 2}, {5, 2}}}));
}

// The exchange changes no sign: (-3, 4) becomes (4, -3).
TEST_F(TransformsTest, SwapExchangesXAndYOfEveryHole) {
    CPcb pcb;
    MakeBoard(pcb, {{{1, 2}, {-3, 4}}, {{5, 6}}});
    SwapXY(pcb);
    EXPECT_EQ(BoardPoints(pcb), (std::vector<std::vector<XY>>{{{2, 1}, {4, -3}}, {{6, 5}}}));
}

// The lowest x and the lowest y come from different holes, 1000 from the first and 500 from the
// second, so the offset is (-1000, -500) and neither hole lands on the origin itself.
TEST_F(TransformsTest, ShiftProposesTheOffsetThatMovesTheCornerToTheOrigin) {
    CPcb pcb;
    MakeBoard(pcb, {{{1000, 700}, {3000, 500}}});
    ui.shift.push_back([](ShiftDlgRules& d) {
        EXPECT_EQ(d.m_x, -1000);
        EXPECT_EQ(d.m_y, -500);
        EXPECT_EQ(d.m_units, 0);
        return true;
    });
    Shift(pcb, NO_PRESET, NO_PRESET, ui);
    EXPECT_EQ(Points(*pcb.GetHead()), (std::vector<XY>{{0, 200}, {2000, 0}}));
}

// A preset of 0 counts as given, because only NO_PRESET makes Shift derive an offset from the
// board. The step returns false, which the scripted UI treats as Cancel, so Shift returns before
// it moves a hole.
TEST_F(TransformsTest, ShiftKeepsGivenPresetsAndCancelChangesNothing) {
    CPcb pcb;
    MakeBoard(pcb, {{{1000, 700}}});
    ui.shift.push_back([](ShiftDlgRules& d) {
        EXPECT_EQ(d.m_x, 0);
        EXPECT_EQ(d.m_y, -700);  // only X was preset
        return false;
    });
    Shift(pcb, 0, NO_PRESET, ui);
    EXPECT_EQ(Points(*pcb.GetHead()), (std::vector<XY>{{1000, 700}}));
}

TEST_F(TransformsTest, ShiftInHundredthsOfAMillimetreIsConvertedOnOk) {
    struct Case {
        int entered;
        int mils;
    } cases[] = {{100, 39}, {-100, -38}, {254, 100}, {0, 0}, {1, 0}, {-1, 0}};
    for (const Case& c : cases) {
        ShiftDlgRules dlg(c.entered, c.entered);
        dlg.m_units = 1;
        EXPECT_EQ(dlg.OnOK().outcome, DlgOutcome::Accept);
        EXPECT_EQ(dlg.m_x, c.mils) << c.entered;
        EXPECT_EQ(dlg.m_y, c.mils) << c.entered;
        EXPECT_EQ(dlg.m_units, 0);
        // Mils stay as they are.
        ShiftDlgRules mils(c.entered, c.entered);
        mils.OnOK();
        EXPECT_EQ(mils.m_x, c.entered);
    }
}

TEST_F(TransformsTest, MirrorsUseTheStoredExtentAndTwiceGiveTheStart) {
    CPcb pcb;
    MakeBoard(pcb, {{{10, 100}, {20, 250}}, {{70, 900}}});
    // Stored y runs from 100 to 900, so y becomes 1000 - y and 250 turns into 750. The same sum
    // serves the second call, because mirroring maps the extent onto itself.
    MirrorX(pcb);
    EXPECT_EQ(BoardPoints(pcb),
              (std::vector<std::vector<XY>>{{{10, 900}, {20, 750}}, {{70, 100}}}));
    MirrorX(pcb);
    EXPECT_EQ(BoardPoints(pcb),
              (std::vector<std::vector<XY>>{{{10, 100}, {20, 250}}, {{70, 900}}}));
    MirrorY(pcb);
    EXPECT_EQ(BoardPoints(pcb),
              (std::vector<std::vector<XY>>{{{70, 100}, {60, 250}}, {{10, 900}}}));
    // The extent as stored, not as the holes are now.
    pcb.m_minX = 0;
    pcb.m_maxX = 100;
    // The sum is now 0 + 100, so the current x values 70, 60 and 10 become 30, 40 and 90.
    MirrorY(pcb);
    EXPECT_EQ(BoardPoints(pcb),
              (std::vector<std::vector<XY>>{{{30, 100}, {40, 250}}, {{90, 900}}}));
}

// OnOK strips these blanks, so the opening text can be accepted untouched.
TEST_F(TransformsTest, CorrectionDialogOpensWithTwoBlanksBeforeOneHundred) {
    CorrectionDlgRules dlg;
    EXPECT_EQ(dlg.m_textX, "  100.00");
    EXPECT_EQ(dlg.m_textY, "  100.00");
}

// The number is read from the start of the text, then a separate check looks at all its
// characters. So 1.2.3 passes as 1.2, while 12a and 1e2 read as nonzero but fall to 0 on the
// letter. X is refused before Y, and a refused Y leaves the X of 100 in place.
TEST_F(TransformsTest, CorrectionTextsAreCleanedCheckedAndRefusedInOrder) {
    struct Case {
        const char* x;
        const char* y;
        DlgOutcome outcome;
        int focus;
        float percentX;
        const char* cleanedX;
    } cases[] = {
        {"  99,5  ", "100", DlgOutcome::Accept, 0, 99.5f, "99.5"},
        {"1.2.3", "100", DlgOutcome::Accept, 0, 1.2f, "1.2.3"},
        {"\t50 ", "100", DlgOutcome::Accept, 0, 50.0f, "50"},
        {"12a", "100", DlgOutcome::Refuse, CorrectionDlgRules::IDC_PERCENT_X, 0, "12a"},
        {"-50", "100", DlgOutcome::Refuse, CorrectionDlgRules::IDC_PERCENT_X, 0, "-50"},
        {"0", "100", DlgOutcome::Refuse, CorrectionDlgRules::IDC_PERCENT_X, 0, "0"},
        {"", "100", DlgOutcome::Refuse, CorrectionDlgRules::IDC_PERCENT_X, 0, ""},
        {"1e2", "100", DlgOutcome::Refuse, CorrectionDlgRules::IDC_PERCENT_X, 0, "1e2"},
        {"100", " 0,0 ", DlgOutcome::Refuse, CorrectionDlgRules::IDC_PERCENT_Y, 100.0f, "100"},
        {"abc", "xyz", DlgOutcome::Refuse, CorrectionDlgRules::IDC_PERCENT_X, 0, "abc"},
    };
    for (const Case& c : cases) {
        CorrectionDlgRules dlg;
        dlg.m_textX = c.x;
        dlg.m_textY = c.y;
        const DlgVerdict v = dlg.OnOK();
        EXPECT_EQ(v.outcome, c.outcome) << c.x << " " << c.y;
        EXPECT_EQ(dlg.m_textX, c.cleanedX);
        EXPECT_FLOAT_EQ(dlg.m_percentX, c.percentX) << c.x;
        if (v.outcome == DlgOutcome::Refuse) {
            EXPECT_EQ(v.text, "Nesprávně zadaná hodnota");
            EXPECT_EQ(v.icon, MsgIcon::Warning);
            EXPECT_EQ(v.focus, c.focus) << c.x << " " << c.y;
        }
    }
}

// Both steps act on the same dialog object. Without the second step the script would run out after
// the refusal, which counts as Cancel, and the board would stay as it was.
TEST_F(TransformsTest, RefusedCorrectionStaysOpenWithTheWarningUntilAccepted) {
    CPcb pcb;
    MakeBoard(pcb, {{{1001, 1000}, {-5, 7}}});
    ui.correction.push_back([](CorrectionDlgRules& d) {
        d.m_textY = "12a";
        return true;
    });
    ui.correction.push_back([](CorrectionDlgRules& d) {
        EXPECT_EQ(d.m_textY, "12a");  // the cleaned text is back in the field
        d.m_textX = "50";
        d.m_textY = "100";
        return true;
    });
    CorrectSize(pcb, ui);
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>{"Nesprávně zadaná hodnota"});
    EXPECT_EQ(ui.focuses, std::vector<int>{CorrectionDlgRules::IDC_PERCENT_Y});
    // 1001 * 0.5 + 0.5 = 501.0; -5 * 0.5 + 0.5 = -2.0.
    EXPECT_EQ(Points(*pcb.GetHead()), (std::vector<XY>{{501, 1000}, {-2, 7}}));
}

// The product plus 0.5 is cut toward zero, so a negative value can move even at 100 percent: -5
// gives -4.5 and then -4. At 99.5 percent, 1000 gives 995.5 and then 995.
TEST_F(TransformsTest, ScalingRoundsHalfUpAboutTheOrigin) {
    struct Case {
        float px, py;
        XY in, out;
    } cases[] = {
        {100, 100, {1234, 0}, {1234, 0}},   {100, 100, {-5, 3}, {-4, 3}},
        {50, 100, {1001, 1}, {501, 1}},     {50, 100, {1000, 1}, {500, 1}},
        {99.5f, 200, {1000, 7}, {995, 14}}, {150, 33.3f, {3, 1000}, {5, 333}},
    };
    for (const Case& c : cases) {
        CPcb pcb;
        MakeBoard(pcb, {{c.in}});
        EXPECT_TRUE(ScaleBy(pcb, c.px, c.py));
        EXPECT_EQ(Points(*pcb.GetHead()), std::vector<XY>{c.out}) << c.px << " " << c.py;
    }
}

// The hole at (0, 0) would fit after each refused call, yet it must stay put because INT_MAX - 5 +
// 10 does not fit for its neighbour.
TEST_F(TransformsTest, ResultsBeyondThirtyTwoBitsChangeNothing) {
    CPcb pcb;
    MakeBoard(pcb, {{{0, 0}, {INT_MAX - 5, 10}}});
    const auto before = BoardPoints(pcb);
    EXPECT_FALSE(ShiftBy(pcb, 10, 0));
    EXPECT_FALSE(ScaleBy(pcb, 200, 100));
    EXPECT_FALSE(ScaleBy(pcb, 1e38f, 100));
    EXPECT_EQ(BoardPoints(pcb), before);
    // One message per refused call, not one per hole.
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>(3, kCoordOverflowText));
    // A result of exactly INT_MAX still fits.
    EXPECT_TRUE(ShiftBy(pcb, 5, -10));
    EXPECT_EQ(Points(*pcb.GetHead()), (std::vector<XY>{{5, -10}, {INT_MAX, 0}}));
}

}  // namespace
