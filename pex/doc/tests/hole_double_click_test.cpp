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

std::vector<std::vector<XY>> BoardPoints(const CPcb& pcb) {
    std::vector<std::vector<XY>> sets;
    for (const CHoleSet& set : pcb) {
        sets.push_back(Points(set));
    }
    return sets;
}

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

TEST_F(DoubleClickTest, PositionAndSetChanges) {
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
}

// Every change made in the parameters dialog is an edit: the document is
// modified (so New, Open and exit ask) and undo brings the board back.
TEST_F(DoubleClickTest, EveryChangeMarksModifiedAndCanBeUndone) {
    struct Case {
        const char* name;
        std::function<void(HoleParamsDlgRules&)> edit;
        HoleEditResult result;
        int maxX;  // the bounds after the edit
    } cases[] = {
        {"select", [](HoleParamsDlgRules& d) { d.m_selected = true; }, HoleEditResult::Changed,
         5000},
        {"move", [](HoleParamsDlgRules& d) { d.m_textX = "4000"; }, HoleEditResult::Changed, 4000},
        {"set", [](HoleParamsDlgRules& d) { d.m_setIndex = 1; }, HoleEditResult::Changed, 5000},
        {"delete", [](HoleParamsDlgRules& d) { d.m_delete = true; }, HoleEditResult::Deleted, 1010},
    };
    for (const Case& c : cases) {
        CPexDoc d;
        AddPoints(*d.m_pcb.AddSet(1), {{1000, 1000}, {5000, 5000}});
        AddPoints(*d.m_pcb.AddSet(2), {{1010, 1000}});
        d.m_pcb.CalcBounds();
        const std::vector<std::vector<XY>> before = BoardPoints(d.m_pcb);
        ui.params.push_back([&](HoleParamsDlgRules& p) {
            c.edit(p);
            return true;
        });
        EXPECT_EQ(OnHoleDoubleClick(d, 5000, 5000, 96, ui), c.result) << c.name;
        EXPECT_EQ(d.m_pcb.m_maxX, c.maxX) << c.name;
        EXPECT_TRUE(d.IsModified()) << c.name;
        EXPECT_TRUE(d.m_dataModified) << c.name;
        EXPECT_EQ(BoardPoints(d.m_undo), before) << c.name;
        d.OnEditUndo();
        EXPECT_EQ(BoardPoints(d.m_pcb), before) << c.name;
        EXPECT_EQ(d.m_pcb.m_maxX, 5000) << c.name;
    }

    // OK without a change is no edit: nothing modified, the older undo copy kept.
    doc.m_undo.AddSet(99);
    ui.params.push_back([](HoleParamsDlgRules&) { return true; });
    EXPECT_EQ(Click(5000, 5000), HoleEditResult::Unchanged);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.m_dataModified);
    EXPECT_EQ(doc.m_undo.GetHead()->m_tNumber, 99);
}

TEST_F(DoubleClickTest, EmptyBoardDoesNothing) {
    CPexDoc empty;
    EXPECT_EQ(OnHoleDoubleClick(empty, 0, 0, 96, ui), HoleEditResult::Nothing);
    EXPECT_EQ(ui.paramsShown, 0);
}

}  // namespace
