// Hole editing by double click: the dialogs played from scripts, and what
// the edits do to the document.

#include "pex/doc/hole_double_click.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "pex/model/tests/test_support.h"

namespace {

// Plays the two dialogs from scripts and counts the repaints.
class ScriptedHoleUi : public IHoleEditUi {
  public:
    std::deque<std::function<bool(HoleChoiceDlgRules&)>> choice;
    std::deque<std::function<bool(HoleParamsDlgRules&)>> params;
    std::vector<std::vector<std::string>> choiceLines;
    int paramsShown = 0;
    int repaints = 0;

    bool RunHoleChoiceDlg(HoleChoiceDlgRules& dlg) override {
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
    EXPECT_TRUE(ui.choiceLines.size() == 1 && ui.paramsShown == 0);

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
