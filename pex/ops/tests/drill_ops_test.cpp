// Drill unification (rounding in both steps, merging, idempotence, its
// refusals) and pre-drilling (the dialog's defaults and buttons).

#include "pex/ops/drill_ops.h"
#include "ops_test_support.h"

namespace {

using DrillOpsTest = OpsTest;

// Flattens the table to (T number, diameter) pairs in table order, so one comparison checks both
// contents and sequence.
std::vector<std::pair<int, int>> Drills(const CDrillSet& drills) {
    std::vector<std::pair<int, int>> v;
    for (const CDrill& d : drills) {
        v.emplace_back(d.m_tNumber, d.m_diameter);
    }
    return v;
}

std::vector<int> TNumbers(const CPcb& pcb) {
    std::vector<int> v;
    for (const CHoleSet& s : pcb) {
        v.push_back(s.m_tNumber);
    }
    return v;
}

// Diameters are in tenths of a mil and numbers in hundredths of a millimetre. With setting 0 the
// rows land on multiples of 5: 323 is 0.820 mm and goes down to 80, 327 is 0.831 mm and goes up to
// 85. With setting 1 they land on multiples of 10, so 1000 (2.54 mm) gives 250 instead of 255.
// Setting 7 gives the same result for 295 as setting 1, and a negative diameter gives 0.
TEST_F(DrillOpsTest, UnificationRoundsToTheStepInBothSettings) {
    struct Case {
        int diameter, unifround;
        long long number, newDiameter;
    } cases[] = {
        {315, 0, 80, 315}, {323, 0, 80, 315},   {327, 0, 85, 335},    {1000, 0, 255, 1004},
        {295, 1, 80, 315}, {1000, 1, 250, 984}, {2540, 1, 650, 2559}, {0, 0, 0, 0},
        {295, 7, 80, 315}, {-40, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnifiedNumber(c.diameter, c.unifround), c.number) << c.diameter;
        // Starts from the expected number, not from the result above, so each conversion fails on
        // its own. 80 is 0.80 mm, or 314.96 tenths of a mil, hence 315.
        EXPECT_EQ(UnifiedDiameter(c.number), c.newDiameter) << c.diameter;
    }
}

// T1 (315) and T2 (323) both become 80, so the third set's hole joins the first set behind its own
// holes, and T5 stays as 255. The table starts in the order 2, 1, 5 and ends with one entry for
// each new number.
TEST_F(DrillOpsTest, UnificationMergesSetsOfOneNumberAndRebuildsTheTable) {
    CPcb pcb;
    MakeBoard(pcb, {{{1, 1}, {2, 2}}, {{3, 3}}, {{4, 4}}});
    pcb.GetAt(0)->m_tNumber = 1;
    pcb.GetAt(1)->m_tNumber = 5;
    pcb.GetAt(2)->m_tNumber = 2;
    CDrillSet drills;
    drills.AddDrill(2, 323);  // 0.82 mm
    drills.AddDrill(1, 315);  // 0.80 mm
    drills.AddDrill(5, 1000);
    UnifyDrills(pcb, &drills, 0);
    EXPECT_EQ(TNumbers(pcb), (std::vector<int>{80, 255}));
    EXPECT_EQ(BoardPoints(pcb), (std::vector<std::vector<XY>>{{{1, 1}, {2, 2}, {4, 4}}, {{3, 3}}}));
    EXPECT_EQ(Drills(drills), (std::vector<std::pair<int, int>>{{80, 315}, {255, 1004}}));
    // Once unified, unifying again changes nothing.
    for (int unifround : {0, 1}) {
        CPcb again;
        MakeBoard(again, {{{1, 1}}, {{2, 2}}});
        CDrillSet table;
        table.AddDrill(1, 1000);
        table.AddDrill(2, 327);
        // The first pass writes rounded diameters back to the table, and the second has to reach
        // the same numbers from them: with setting 0, 1000 becomes 1004, which must again give
        // 255.
        UnifyDrills(again, &table, unifround);
        const auto board = BoardPoints(again);
        const auto numbers = TNumbers(again);
        const auto drillList = Drills(table);
        UnifyDrills(again, &table, unifround);
        EXPECT_EQ(BoardPoints(again), board);
        EXPECT_EQ(TNumbers(again), numbers);
        EXPECT_EQ(Drills(table), drillList);
    }
}

// Four refusals in turn: a set whose drill is missing, no table, an empty table and an empty
// board. In the first case T1 does have a drill, so numbers still reading 1 and 7 show that the
// check comes before any renaming.
TEST_F(DrillOpsTest, UnificationRefusesWithoutChangingAnything) {
    CPcb pcb;
    MakeBoard(pcb, {{{1, 1}}, {{2, 2}}});
    pcb.GetAt(1)->m_tNumber = 7;
    CDrillSet drills;
    drills.AddDrill(1, 315);
    UnifyDrills(pcb, &drills, 0);
    UnifyDrills(pcb, nullptr, 0);
    CDrillSet none;
    UnifyDrills(pcb, &none, 0);
    CPcb empty;
    UnifyDrills(empty, &drills, 0);
    EXPECT_EQ(msgs.Texts(),
              (std::vector<std::string>{"Vrták T7 není definován, operace nebude provedena.",
                                        "Nejsou načteny vrtáky, operace nebude provedena",
                                        "Nejsou načteny vrtáky, operace nebude provedena",
                                        "Nejsou načteny žádné diry, operace nebude provedena"}));
    for (const RecordingMessages::Box& b : msgs.m_boxes) {
        EXPECT_EQ(b.icon, MsgIcon::Warning);
    }
    EXPECT_EQ(TNumbers(pcb), (std::vector<int>{1, 7}));
    EXPECT_EQ(Drills(drills), (std::vector<std::pair<int, int>>{{1, 315}}));
}

// Five holes in four sets. T1 sits exactly on 0.80 mm, T2 just above it, T3 is the large one with
// two holes, and T4 has no drill in the table, which gives the "?" lines.
class PredrillTest : public DrillOpsTest {
  protected:
    PredrillTest() {
        MakeBoard(pcb, {{{1, 1}}, {{2, 2}}, {{3, 3}, {4, 4}}, {{5, 5}}});
        for (int i = 0; i < 4; ++i) {
            pcb.GetAt(static_cast<std::size_t>(i))->m_tNumber = i + 1;
        }
        drills.AddDrill(1, 315);   // 0.80 mm
        drills.AddDrill(2, 394);   // 1.00 mm
        drills.AddDrill(3, 1181);  // 3.00 mm
    }
    CPcb pcb;
    CDrillSet drills;
};

// T1 at 0.80 does not count as above 0.80, so T2 is the default pre-drill, and T3 is the one set
// listed for pre-drilling.
TEST_F(PredrillTest, DefaultsPreDrillTheLargeSetsWithTheSmallestDrillAboveZeroEight) {
    PredrillDlgRules dlg(pcb, &drills);
    EXPECT_EQ(dlg.m_used,
              (std::vector<std::string>{" T1\t0.80", " T2\t1.00", " T3\t3.00", " T4\t?"}));
    EXPECT_EQ(dlg.m_toPredrill, std::vector<std::string>{" T3\t3.00"});
    EXPECT_EQ(dlg.m_predrillLine, " T2          1.00");
    EXPECT_EQ(dlg.m_usedSelected, 0);
    EXPECT_EQ(dlg.m_toPredrillSelected, 0);

    ui.predrill.push_back(PressOkAsIs<PredrillDlgRules>);
    Predrill(pcb, &drills, ui);
    EXPECT_EQ(Points(*pcb.GetAt(1)), (std::vector<XY>{{2, 2}, {3, 3}, {4, 4}}));
    // The two T3 holes are copied into T2 and also stay in T3, so 5 holes become 7.
    EXPECT_EQ(pcb.HoleCount(), 7u);
    EXPECT_TRUE(msgs.m_boxes.empty());
}

// The selections are list indices, with -1 for none. Each step builds on the state the previous
// one left, so their order matters.
TEST_F(PredrillTest, ButtonsChooseThePreDrillAndTheSetsToPreDrill) {
    PredrillDlgRules dlg(pcb, &drills);
    dlg.m_usedSelected = 0;
    dlg.OnAdd();
    dlg.OnAdd();  // twice: added once
    EXPECT_EQ(dlg.m_toPredrill, (std::vector<std::string>{" T3\t3.00", " T1\t0.80"}));
    dlg.m_toPredrillSelected = -1;
    dlg.m_usedSelected = 2;
    dlg.OnAdd();  // already there: selected instead
    EXPECT_EQ(dlg.m_toPredrill.size(), 2u);
    EXPECT_EQ(dlg.m_toPredrillSelected, 0);
    dlg.OnRemove();
    // Removing the selected T3 line also clears the selection, which makes the next OnRemove do
    // nothing.
    EXPECT_EQ(dlg.m_toPredrill, std::vector<std::string>{" T1\t0.80"});
    EXPECT_EQ(dlg.m_toPredrillSelected, -1);
    dlg.OnRemove();  // nothing selected: nothing removed
    EXPECT_EQ(dlg.m_toPredrill.size(), 1u);
    dlg.m_usedSelected = 3;
    // A set without a known diameter can still be chosen as the pre-drill; with no selection the
    // earlier choice stays.
    dlg.OnSetPredrill();
    EXPECT_EQ(dlg.m_predrillLine, " T4          ?");
    dlg.m_usedSelected = -1;
    dlg.OnSetPredrill();
    EXPECT_EQ(dlg.m_predrillLine, " T4          ?");
    dlg.OnOK();
    ASSERT_TRUE(dlg.m_collection);
    // T1 is the last line left in the list, so the collection holds its single hole.
    EXPECT_EQ(Points(*dlg.m_collection), (std::vector<XY>{{1, 1}}));
}

// With T1 at 0.80 as the sole drill, no set qualifies as pre-drill and none as large. Pressing OK
// then reports the missing set and adds no holes.
TEST_F(PredrillTest, WithoutAPreDrillSetNothingIsAdded) {
    CDrillSet small;
    small.AddDrill(1, 315);
    PredrillDlgRules dlg(pcb, &small);
    EXPECT_EQ(dlg.m_predrillLine, "?");
    EXPECT_TRUE(dlg.m_toPredrill.empty());
    EXPECT_EQ(dlg.m_toPredrillSelected, -1);
    ui.predrill.push_back(PressOkAsIs<PredrillDlgRules>);
    Predrill(pcb, &small, ui);
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>{"Sada der nenalezena !"});
    EXPECT_EQ(pcb.HoleCount(), 5u);
    // Cancel: nothing at all.
    Predrill(pcb, &drills, ui);
    // No answer is queued for this second call, so the dialog counts as cancelled: the one box is
    // from the call before.
    EXPECT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(pcb.HoleCount(), 5u);
}

// Both T3 lines have the same text, so the cases check that a line stands for its own set and not
// for its text or T number. Removing the first line, for instance, leaves just {6, 6} to join T2's
// own {2, 2}.
TEST_F(PredrillTest, EachListedSetOfOneTNumberIsPreDrilledOnce) {
    // A second set T3 after T4: the list shows a line for each T3 set, and
    // each line brings its own set's holes into the pre-drill set T2.
    AddPoints(*pcb.AddSet(3), {{6, 6}});
    struct Case {
        const char* name;
        std::function<void(PredrillDlgRules&)> press;
        std::vector<XY> predrill;
    } cases[] = {
        {"defaults", [](PredrillDlgRules&) {}, {{2, 2}, {3, 3}, {4, 4}, {6, 6}}},
        {"first line removed",
         [](PredrillDlgRules& d) {
             d.m_toPredrillSelected = 0;
             d.OnRemove();
         },
         {{2, 2}, {6, 6}}},
        {"second set added again",
         [](PredrillDlgRules& d) {
             d.m_usedSelected = 4;
             d.OnAdd();
             // The second T3 is already listed, so OnAdd selects its line, index 1, and not the
             // first line with equal text.
             EXPECT_EQ(d.m_toPredrillSelected, 1);
         },
         {{2, 2}, {3, 3}, {4, 4}, {6, 6}}},
        {"second set alone",
         [](PredrillDlgRules& d) {
             d.ClearToPredrill();
             d.m_usedSelected = 4;
             d.OnAdd();
             d.OnAdd();
         },
         {{2, 2}, {6, 6}}},
    };
    for (const Case& c : cases) {
        CPcb board;
        // Pre-drilling adds holes to the board, so each case works on a fresh copy.
        board.Copy(pcb);
        PredrillDlgRules dlg(board, &drills);
        EXPECT_EQ(dlg.m_toPredrill, (std::vector<std::string>{" T3\t3.00", " T3\t3.00"}));
        // Predrill passes its own dialog to this callback, so the buttons act on d; dlg above
        // serves to check the default list.
        ui.predrill.push_back([&](PredrillDlgRules& d) {
            c.press(d);
            return d.OnOK().outcome == DlgOutcome::Accept;
        });
        Predrill(board, &drills, ui);
        EXPECT_EQ(Points(*board.GetAt(1)), c.predrill) << c.name;
        EXPECT_EQ(Points(*board.GetAt(4)), (std::vector<XY>{{6, 6}})) << c.name;
    }
}

}  // namespace
