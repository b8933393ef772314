// Panelization: the dialog's OK rules in their order, the short-step
// question, the unit conversion and the order of the copies.

#include <climits>

#include "ops_test_support.h"
#include "pex/ops/coord_guard.h"
#include "pex/ops/panel.h"
#include "pex/reference/board_gen.h"

namespace {

using PanelTest = OpsTest;
using P = PanelDlgRules;

// The rows fix which rule wins when several are broken. A negative step is reported before a
// negative count, even when the count is in X and the step in Y, and two zero steps are reported
// before zero counts. Where both axes break the same rule, X gets the focus. The short-step
// question starts below 400 for unit 0 and below 1000 for unit 1.
TEST_F(PanelTest, OkRulesRefuseInOrderWithTheirField) {
    struct Case {
        int countX, stepX, countY, stepY, units;
        DlgOutcome outcome;
        const char* text;
        int focus;
    } cases[] = {
        {2, -1, 2, -1, 0, DlgOutcome::Refuse, P::kNegativeStep, P::IDC_STEP_X},
        {-1, 500, 2, -1, 0, DlgOutcome::Refuse, P::kNegativeStep, P::IDC_STEP_Y},
        {-1, 500, -2, 500, 0, DlgOutcome::Refuse, P::kNegativeCount, P::IDC_COUNT_X},
        {2, 500, -2, 0, 0, DlgOutcome::Refuse, P::kNegativeCount, P::IDC_COUNT_Y},
        {1, 0, 1, 0, 0, DlgOutcome::Refuse, P::kBothStepsZero, P::IDC_STEP_X},
        {0, 0, 0, 0, 0, DlgOutcome::Refuse, P::kBothStepsZero, P::IDC_STEP_X},
        {2, 0, 2, 500, 0, DlgOutcome::Refuse, P::kZeroStepOneMotif, P::IDC_STEP_X},
        {2, 500, 3, 0, 0, DlgOutcome::Refuse, P::kZeroStepOneMotif, P::IDC_STEP_Y},
        {1, 500, 2, 500, 0, DlgOutcome::Refuse, P::kOneMotifZeroStep, P::IDC_STEP_X},
        {2, 500, 1, 500, 0, DlgOutcome::Refuse, P::kOneMotifZeroStep, P::IDC_STEP_Y},
        {0, 500, 2, 500, 0, DlgOutcome::Refuse, P::kZeroCount, P::IDC_COUNT_X},
        {2, 500, 0, 500, 0, DlgOutcome::Refuse, P::kZeroCount, P::IDC_COUNT_Y},
        {2, 300, 1, 0, 0, DlgOutcome::Ask, P::kShortStep, P::IDC_STEP_X},
        {2, 400, 2, 399, 0, DlgOutcome::Ask, P::kShortStep, P::IDC_STEP_Y},
        {2, 300, 2, 300, 0, DlgOutcome::Ask, P::kShortStep, P::IDC_STEP_X},
        {2, 999, 1, 0, 1, DlgOutcome::Ask, P::kShortStep, P::IDC_STEP_X},
        {1, 0, 2, 999, 1, DlgOutcome::Ask, P::kShortStep, P::IDC_STEP_Y},
        {2, 1000, 1, 0, 1, DlgOutcome::Accept, "", 0},
        {2, 400, 1, 0, 0, DlgOutcome::Accept, "", 0},
        {1, 0, 5, 2000, 0, DlgOutcome::Accept, "", 0},
    };
    CPcb empty;
    for (const Case& c : cases) {
        // A new dialog per row keeps one case from influencing the next. All five fields are then
        // overwritten, so the preset taken from the empty board plays no part.
        P dlg(empty);
        dlg.m_countX = c.countX;
        dlg.m_stepX = c.stepX;
        dlg.m_countY = c.countY;
        dlg.m_stepY = c.stepY;
        dlg.m_units = c.units;
        const DlgVerdict v = dlg.OnOK();
        const std::string where = std::to_string(c.countX) + "x" + std::to_string(c.stepX) + " " +
                                  std::to_string(c.countY) + "x" + std::to_string(c.stepY);
        EXPECT_EQ(v.outcome, c.outcome) << where;
        EXPECT_EQ(v.text, c.text) << where;
        EXPECT_EQ(v.focus, c.focus) << where;
        // A refusal shows a warning, a question shows the question icon, and an accepted dialog
        // has no icon, no text and no focus.
        EXPECT_EQ(v.icon, c.outcome == DlgOutcome::Refuse ? MsgIcon::Warning
                          : c.outcome == DlgOutcome::Ask  ? MsgIcon::Question
                                                          : MsgIcon::None)
            << where;
    }
}

// The steps come from the bounds: 600 - 100 = 500 and 250 - 50 = 200. One motif with a non-zero
// step is not allowed, so pressing OK without changing anything is refused, with X reported first.
TEST_F(PanelTest, PresetIsOneMotifWithTheExtentAsStepAndIsRefused) {
    CPcb pcb;
    MakeBoard(pcb, {{{100, 50}, {600, 250}}});
    P dlg(pcb);
    EXPECT_EQ(dlg.m_countX, 1);
    EXPECT_EQ(dlg.m_countY, 1);
    EXPECT_EQ(dlg.m_stepX, 500);
    EXPECT_EQ(dlg.m_stepY, 200);
    EXPECT_EQ(dlg.m_units, 0);
    const DlgVerdict v = dlg.OnOK();
    EXPECT_EQ(v.text, P::kOneMotifZeroStep);
    EXPECT_EQ(v.focus, P::IDC_STEP_X);
}

TEST_F(PanelTest, ShortStepQuestionDecidesAndNoReturnsToTheField) {
    CPcb pcb;
    MakeBoard(pcb, {{{0, 0}}});
    auto shortStep = [](P& d) {
        d.m_countX = 2;
        d.m_stepX = 300;
        d.m_countY = 1;
        d.m_stepY = 0;
        return true;
    };
    // The same entry is queued twice because the answer No reopens the dialog. The second time the
    // answer is Yes and the copy is made.
    ui.panel = {shortStep, shortStep};
    msgs.m_answers = {MsgAnswer::No, MsgAnswer::Yes};
    Panelize(pcb, ui);
    EXPECT_EQ(msgs.Texts(), (std::vector<std::string>(2, P::kShortStep)));
    EXPECT_EQ(msgs.m_boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Question);
    // The focus moves once, for the No. The Yes goes straight on to the copying.
    EXPECT_EQ(ui.focuses, std::vector<int>{P::IDC_STEP_X});
    EXPECT_EQ(Points(*pcb.GetHead()), (std::vector<XY>{{0, 0}, {300, 0}}));
}

// Each source hole in turn gets its 3 * 2 - 1 = 5 copies appended behind the existing holes, with
// i outermost, j innermost and the pair (0, 0) skipped. The first set grows from 4 to 4 + 4 * 5 =
// 24. Copies of the first hole take indices 4 to 8, and those of the second begin at 9.
TEST_F(PanelTest, CopiesFollowTheSourceHolesSetBySet) {
    CPcb pcb;
    MakeBoard(pcb, {{{10, 20}, {30, 40}, {50, 60}, {70, 80}}, {}, {{1, 1}}});
    ui.panel.push_back([](P& d) {
        d.m_countX = 3;
        d.m_stepX = 1500;
        d.m_countY = 2;
        d.m_stepY = 1000;
        return true;
    });
    // The selected hole is also a source, so this shows whether its flag leaks into the copies
    // made from it.
    pcb.GetHead()->GetHead()->Select(true);
    Panelize(pcb, ui);
    const CHoleSet& first = *pcb.GetHead();
    ASSERT_EQ(first.GetCount(), 24u);
    const std::vector<XY> points = Points(first);
    EXPECT_EQ(points[4], (XY{10, 1020}));        // i = 0, j = 1
    EXPECT_EQ(points[5], (XY{1510, 20}));        // i = 1, j = 0
    EXPECT_EQ(points[8], (XY{3010, 1020}));      // i = 2, j = 1
    EXPECT_EQ(points[9], (XY{30, 1040}));        // the second source hole's first copy
    EXPECT_TRUE(first.GetHead()->IsSelected());  // existing holes keep their flags
    EXPECT_FALSE(first.GetAt(4)->IsSelected());
    // A set without holes has nothing to copy and stays in its place, so the following set keeps
    // its index.
    EXPECT_TRUE(pcb.GetAt(1)->IsEmpty());
    EXPECT_EQ(pcb.GetAt(2)->GetCount(), 6u);
}

// Unit 1 is divided by 2.54 and rounded to the nearest mil: 1000 gives 393.7, so 394, and 2540
// gives exactly 1000. That first value is below 400 mils, yet a step of 1000 in unit 1 passes the
// short-step rule without a question, so that limit applies to the number as entered.
TEST_F(PanelTest, StepsInHundredthsOfAMillimetreBecomeMils) {
    struct Case {
        int entered, mils;
    } cases[] = {{1000, 394}, {2540, 1000}, {0, 0}};
    CPcb empty;
    for (const Case& c : cases) {
        P dlg(empty);
        dlg.m_stepX = dlg.m_stepY = c.entered;
        dlg.m_units = 1;
        EXPECT_EQ(dlg.StepXMils(), c.mils);
        EXPECT_EQ(dlg.StepYMils(), c.mils);
        // Changing the unit only changes how the entered number is read. The stored step stays as
        // typed and is now taken as mils.
        dlg.m_units = 0;
        EXPECT_EQ(dlg.StepXMils(), c.entered);
    }
}

// The copy in the first set would fit at x = 2000, but the one in the second would land 1000 past
// the largest int. One such copy refuses the whole operation, so the first set must not have grown
// either.
TEST_F(PanelTest, CopiesBeyondThirtyTwoBitsAreRefusedWhole) {
    CPcb pcb;
    MakeBoard(pcb, {{{0, 0}}, {{INT_MAX - 1000, 0}}});
    EXPECT_FALSE(PanelizeBy(pcb, 2, 1, 2000, 0));
    EXPECT_EQ(pcb.HoleCount(), 2u);
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>{kCoordOverflowText});
}

TEST_F(PanelTest, CopiesAreThoseOfTheLiteralMethod) {
    for (gen::Kind kind : {gen::Kind::Random, gen::Kind::Duplicates}) {
        CPcb pcb;
        gen::Fill(pcb, gen::Make(kind, 500, 4, 7));
        // The plain board is taken before the call below, which appends to this one in place.
        literal::Board expected = ToLiteral(pcb);
        literal::Panelize(expected, 4, 3, 1200, 900);
        ASSERT_TRUE(PanelizeBy(pcb, 4, 3, 1200, 900));
        // Compares the order and the flags of the holes as well as their positions, so copies in
        // the right places but in another sequence would fail.
        EXPECT_EQ(ToLiteral(pcb), expected) << gen::Name(kind);
    }
}

}  // namespace
