// Hole editing by double click: the holes under the mouse, the choice and
// parameters dialogs' rules, and what the edits do to the document.

#include "ops/hole_edit.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <random>

#include "test_support.h"

namespace {

// The hit list as the board-level search builds it when called again and
// again with the pair it returned.
std::vector<HoleHit> RepeatedFindNear(const CPcb& pcb, int x, int y) {
    std::vector<HoleHit> hits;
    CHoleSet* set = nullptr;
    CHole* hole = nullptr;
    // FindNear takes the last pair back by reference and goes on from there, so two null pointers
    // start a new search and false ends it. The loop relies on every true result moving the pair
    // forward.
    while (pcb.FindNear(x, y, set, hole)) {
        hits.push_back({set, hole});
    }
    return hits;
}

class HoleEditTest : public AppTest {};

// Compares the two hit lists element by element, so order and repeated positions count as well as
// membership. The fixed seed makes a failing round, whose number is printed, repeatable with the
// same standard library.
TEST_F(HoleEditTest, OnePassFindsWhatTheRepeatedSearchFinds) {
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        CPcb pcb;
        // Spread 5 puts all holes at 0,0, because coord / 10 * 10 is 0 for 0 to 5. Spread 60
        // leaves seven values per axis, so the 100 holes share 49 points and duplicates are
        // certain. Spread 400 gives 41 values per axis and a much looser board.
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
        // The tolerance belongs to the class CHole and not to one board, so it is set once before
        // both searches and they work with the same value, 0 to 4.
        CHole::SetPickTolerance(round % 5);
        const int x = coord(rng), y = coord(rng);
        EXPECT_EQ(CollectNearHoles(pcb, x, y), RepeatedFindNear(pcb, x, y)) << round;
    }
}

TEST(HoleEditRules, ToleranceAndAtoi) {
    // Pixels become thousandths of an inch: 3 * 1000 / 96 = 31.25 gives 31, and 50 * 1000 / 4800 =
    // 10.4 gives 10. Zero pixels stay zero.
    EXPECT_EQ(PickToleranceMils(3, 96), 31);
    EXPECT_EQ(PickToleranceMils(3, 1), 3000);
    EXPECT_EQ(PickToleranceMils(50, 4800), 10);
    EXPECT_EQ(PickToleranceMils(0, 96), 0);

    // Text as a user may leave it in an edit box: leading blanks and a sign are accepted, reading
    // stops at the first character that is not a digit, text without a number gives 0, and values
    // beyond 32 bits stop at the nearest limit.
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
    // Both references are used after the second AddSet, so adding a set must leave the earlier
    // ones where they are.
    CHoleSet& t3 = *pcb.AddSet(3);
    CHoleSet& t12 = *pcb.AddSet(12);
    CHole& a = *t3.AddHole(150, 20);
    // A negative and a six-digit coordinate test the padding: the sign counts towards the five
    // places, giving -0005, while 123456 is wider than the field and is shown whole.
    CHole& b = *t12.AddHole(-5, 123456);
    CDrillSet drills;
    // Tool 3 alone gets a drill. Its 400 is shown as 40, a tenth of the stored value, and tool 12
    // without a drill shows a question mark.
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
    // Lines count from 0, so with two hits index 2 is just past the end and is refused, while
    // index 1 is accepted and stores the second hit in m_chosen.
    EXPECT_FALSE(dlg.OnDoubleClickLine(2));
    EXPECT_TRUE(dlg.OnDoubleClickLine(1));
    EXPECT_EQ(dlg.m_chosen, (HoleHit{&t12, &b}));
}

TEST(HoleEditRules, ParametersDialogShowsAndReadsTheHole) {
    AppContextScope scope;
    CPcb pcb;
    pcb.AddSet(1);
    CHoleSet& own = *pcb.AddSet(2);
    CHole& hole = *own.AddHole(150, -20);
    hole.Select(true);
    CDrillSet drills;

    HoleParamsDlgRules dlg(pcb, drills, own, hole);
    dlg.OnInitDialog();
    // Each set has a line with its tool, its diameter or a question mark, and its number of holes.
    // The empty first set is listed too, so a line's index equals the set's position on the board,
    // and m_setIndex is 1 for the second set.
    EXPECT_EQ(dlg.m_lines,
              (std::vector<std::string>{" T1\t     ?           0", " T2\t     ?           1"}));
    EXPECT_EQ(dlg.m_setIndex, 1);
    EXPECT_EQ(dlg.m_textX, "00150");
    EXPECT_EQ(dlg.m_textY, "-0020");
    EXPECT_TRUE(dlg.m_selected);
    EXPECT_FALSE(dlg.m_delete);
    dlg.m_textX = "0042";
    // Text that is not a number does not keep the dialog open: OnOK accepts it and the coordinate
    // becomes 0.
    dlg.m_textY = "junk";
    EXPECT_EQ(dlg.OnOK().outcome, DlgOutcome::Accept);
    EXPECT_EQ(dlg.m_x, 42);
    EXPECT_EQ(dlg.m_y, 0);

    // This set is not on the board, so OnInitDialog cannot find it among the lines and the
    // selection falls back to the first one.
    CHoleSet stranger;
    HoleParamsDlgRules lost(pcb, drills, stranger, hole);
    lost.OnInitDialog();
    EXPECT_EQ(lost.m_setIndex, 0);
}

// Plays the two dialogs from scripts and counts the repaints.
class ScriptedHoleUi : public IHoleEditUi {
  public:
    // Each dialog call uses up one step from the front of its queue, and an empty queue means
    // Cancel. A choice step calls the dialog's own handler and returns its result. A parameters
    // step just fills in fields, and OnOK then reads them.
    std::deque<std::function<bool(HoleChoiceDlgRules&)>> choice;
    std::deque<std::function<bool(HoleParamsDlgRules&)>> params;
    std::vector<std::vector<std::string>> choiceLines;
    int paramsShown = 0;
    int repaints = 0;

    bool RunHoleChoiceDlg(HoleChoiceDlgRules& dlg) override {
        // Recorded before the queue is looked at, so a choice that ends in Cancel is counted as
        // shown too.
        choiceLines.push_back(dlg.m_lines);
        if (choice.empty()) {
            return false;
        }
        auto step = std::move(choice.front());
        choice.pop_front();
        return step(dlg);
    }
    bool RunHoleParamsDlg(HoleParamsDlgRules& dlg) override {
        ++paramsShown;
        if (params.empty()) {
            return false;
        }
        auto step = std::move(params.front());
        params.pop_front();
        if (!step(dlg)) {
            return false;
        }
        // A step returning true stands for pressing OK, so the texts it left go through the real
        // OnOK, and its outcome decides the result.
        return dlg.OnOK().outcome == DlgOutcome::Accept;
    }
    void InvalidateView() override { ++repaints; }
};

class DoubleClickTest : public AppTest {
  protected:
    DoubleClickTest() {
        // Two overlapping holes of different sets at 1000,1000 and one far away.
        first = doc.m_pcb.AddSet(1);
        second = doc.m_pcb.AddSet(2);
        first->AddHole(1000, 1000);
        first->AddHole(5000, 5000);
        second->AddHole(1010, 1000);
        // Tool 2 is left without a drill, so the choice list shows both forms of the diameter: 315
        // as 31, with the fraction dropped, and a question mark.
        doc.m_drills.AddDrill(1, 315);
        doc.m_pcb.CalcBounds();
    }
    HoleEditResult Click(int x, int y) { return OnHoleDoubleClick(doc, x, y, 96, ui); }

    CPexDoc doc;
    CHoleSet* first;
    CHoleSet* second;
    ScriptedHoleUi ui;
};

TEST_F(DoubleClickTest, OverlappingHolesAreOfferedInBoardOrder) {
    ui.choice.push_back([](HoleChoiceDlgRules& d) { return d.OnDoubleClickLine(1); });
    ui.params.push_back([](HoleParamsDlgRules& d) {
        d.m_selected = true;
        return true;
    });
    EXPECT_EQ(Click(1005, 1000), HoleEditResult::Changed);
    ASSERT_EQ(ui.choiceLines.size(), 1u);
    EXPECT_EQ(ui.choiceLines[0], (std::vector<std::string>{"X01000 Y01000  T1         31",
                                                           "X01010 Y01000  T2           ?"}));
    EXPECT_TRUE(second->GetHead()->IsSelected());
    EXPECT_FALSE(first->GetHead()->IsSelected());
    EXPECT_EQ(ui.repaints, 1);
    // Selecting a hole counts as a change and repaints the view, but it leaves both modified flags
    // clear.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.m_dataModified);
    EXPECT_EQ(CHole::PickTolerance(), 31);  // 3 pixels at 96 pixels per inch
}

TEST_F(DoubleClickTest, CancellingTheChoiceOpensNothingAndKeepsTheBounds) {
    doc.m_pcb.m_maxX = 99999;  // stale bounds show whether they were recomputed
    EXPECT_EQ(Click(1005, 1000), HoleEditResult::Nothing);
    EXPECT_EQ(ui.paramsShown, 0);
    EXPECT_EQ(doc.m_pcb.m_maxX, 99999);

    EXPECT_EQ(Click(3000, 3000), HoleEditResult::Nothing);  // nothing near
    // The one recorded list is still that of the first click: with no hole near, neither dialog is
    // shown.
    EXPECT_TRUE(ui.choiceLines.size() == 1 && ui.paramsShown == 0);

    // The click is 20 units off, within the tolerance of 31. No step is queued, so the parameters
    // dialog is cancelled, yet the bounds are computed afresh: m_maxX drops from 99999 to 5000.
    // Cancelling the choice above left them stale.
    EXPECT_EQ(Click(5000, 5020), HoleEditResult::Cancelled);  // one hole: no choice
    EXPECT_EQ(ui.paramsShown, 1);
    EXPECT_EQ(doc.m_pcb.m_maxX, 5000);
    EXPECT_EQ(ui.repaints, 0);
}

TEST_F(DoubleClickTest, PositionAndSetChangesWithoutModifying) {
    ui.params.push_back([](HoleParamsDlgRules& d) {
        d.m_textX = "06000";
        d.m_textY = "07000";
        d.m_setIndex = 1;
        return true;
    });
    // Kept to show that the same CHole object changes sets: it is taken out of the first one and
    // appended at the tail of the second, not copied.
    CHole* moved = first->GetTail();
    EXPECT_EQ(Click(5000, 5000), HoleEditResult::Changed);
    EXPECT_EQ(Points(*first), (std::vector<XY>{{1000, 1000}}));
    EXPECT_EQ(Points(*second), (std::vector<XY>{{1010, 1000}, {6000, 7000}}));
    EXPECT_EQ(second->GetTail(), moved);
    EXPECT_EQ(doc.m_pcb.m_maxX, 6000);
    EXPECT_EQ(doc.m_pcb.m_maxY, 7000);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.m_dataModified);

    ui.params.push_back([](HoleParamsDlgRules&) { return true; });  // OK as it is
    // The hole is found at its new place, and confirming the same values reports Unchanged. The
    // repaint count stays at 1, left over from the move.
    EXPECT_EQ(Click(6000, 7000), HoleEditResult::Unchanged);
    EXPECT_EQ(ui.repaints, 1);
}

TEST_F(DoubleClickTest, DeletingMarksModifiedAndTakesNoUndoCopy) {
    ui.params.push_back([](HoleParamsDlgRules& d) {
        d.m_delete = true;
        d.m_textX = "1";  // ignored when deleting
        return true;
    });
    EXPECT_EQ(Click(5000, 5000), HoleEditResult::Deleted);
    EXPECT_EQ(Points(*first), (std::vector<XY>{{1000, 1000}}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.m_dataModified);
    // With the hole at 5000 gone, the largest x is that of the second set's hole, so the bounds
    // must have been recomputed after the deletion.
    EXPECT_EQ(doc.m_pcb.m_maxX, 1010);
    EXPECT_EQ(ui.repaints, 1);
    EXPECT_TRUE(doc.m_undo.IsEmpty());  // undo cannot bring the hole back
}

TEST_F(DoubleClickTest, EmptyBoardDoesNothing) {
    CPexDoc empty;
    EXPECT_EQ(OnHoleDoubleClick(empty, 0, 0, 96, ui), HoleEditResult::Nothing);
    EXPECT_EQ(ui.paramsShown, 0);
}

}  // namespace
