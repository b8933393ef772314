// The "Úpr&avy" commands through the document: which take the undo copy,
// which recompute the bounds, update the views and mark the document
// modified (also after a cancelled dialog), which empty the undo copy and
// mark the drill table changed, and when each is enabled.

#include "pex/doc/edit_commands.h"
#include "pex/doc/doc_commands.h"
#include "pex/ops/tests/ops_test_support.h"

namespace {

// Counts the refreshes a document asks for, so a test can tell whether a command reached its
// update step without any real view.
struct CountingObserver : IDocObserver {
    int updates = 0;
    void UpdateAllViews() override { ++updates; }
};

// Fixture with two sets and three holes. The first set lists X 300 before X 100, so a sort by X
// has something to change, and (100, 200) occurs in both sets. The commands object works on doc
// itself: tests alter doc directly and the next Run or IsEnabled sees the change.
class EditCommandsTest : public OpsTest {
  protected:
    EditCommandsTest() {
        MakeBoard(doc.m_pcb, {{{300, 400}, {100, 200}}, {{100, 200}}});
        doc.m_drills.AddDrill(1, 315);
        doc.m_drills.AddDrill(2, 1181);
        doc.m_observer = &views;
    }
    CPexDoc doc;
    CountingObserver views;
    CEditCommands commands{doc, ui};
};

TEST_F(EditCommandsTest, StepsOfEveryCommandWithItsDialogCancelled) {
    struct Case {
        int id;
        // For undoCopy, false means that the old copy is emptied, not that it is left alone. The
        // modified flag covers both IsModified and m_dataModified, which must agree here.
        bool undoCopy, bounds, views, modified, drillsModified;
    } cases[] = {
        {ID_EDIT_SORT_X, true, true, true, true, false},
        {ID_EDIT_SORT_Y, true, true, true, true, false},
        {ID_EDIT_SUBOPTIMIZE, true, false, true, true, false},
        {ID_EDIT_OPTIMIZE_PATH, true, false, true, true, false},
        {ID_EDIT_SWAP_XY, true, true, true, true, false},
        {ID_EDIT_SHIFT, true, true, true, true, false},
        {ID_EDIT_MIRROR_X, true, true, true, true, false},
        {ID_EDIT_MIRROR_Y, true, true, true, true, false},
        {ID_EDIT_CORRECT_SIZE, true, true, true, true, false},
        {ID_EDIT_PANELIZE, true, true, true, true, false},
        {ID_EDIT_DUPLICATES, true, true, true, true, false},
        {ID_EDIT_CONTROL_HOLES, true, true, true, true, false},
        {ID_EDIT_ORDER_NUMBER, true, true, true, true, false},
        {ID_EDIT_UNIFY_DRILLS, false, true, true, true, true},
        {ID_EDIT_PREDRILL, false, true, true, true, true},
        {ID_EDIT_CLEAR_SELECTION, true, false, true, false, false},
    };
    // Each row gets its own document, observer and dialogs, so flags or an undo copy left by one
    // command cannot satisfy the expectations of the next.
    for (const Case& c : cases) {
        CPexDoc d;
        MakeBoard(d.m_pcb, {{{300, 400}, {100, 200}}});
        d.m_drills.AddDrill(1, 315);
        // Number 99 separates three outcomes: a new copy holds set 1, an emptied copy holds
        // nothing, and an untouched one would still hold set 99.
        d.m_undo.AddSet(99);             // an older undo copy
        d.m_pcb.GetHead()->m_minX = -1;  // a stale bound that E replaces
        CountingObserver v;
        d.m_observer = &v;
        ScriptedUi cancelAll;  // every dialog cancelled
        CEditCommands cmds(d, cancelAll);
        // True means that the id was handled, not that the board changed: it is returned here even
        // though every dialog is cancelled.
        ASSERT_TRUE(cmds.Run(c.id));
        const bool tookCopy = d.m_undo.GetCount() == 1 && d.m_undo.GetHead()->m_tNumber == 1;
        EXPECT_EQ(tookCopy, c.undoCopy) << c.id;
        // A false tookCopy could also mean that set 99 is still there, so the rows without an undo
        // copy must show that it is really empty.
        if (!c.undoCopy) {
            EXPECT_TRUE(d.m_undo.IsEmpty()) << c.id;
        }
        // The board's smallest X is 100, so -1 can survive only when the bounds were not computed
        // again.
        EXPECT_EQ(d.m_pcb.GetHead()->m_minX != -1, c.bounds) << c.id;
        EXPECT_EQ(v.updates > 0, c.views) << c.id;
        EXPECT_EQ(d.IsModified(), c.modified) << c.id;
        EXPECT_EQ(d.m_dataModified, c.modified) << c.id;
        EXPECT_EQ(d.m_drillsModified, c.drillsModified) << c.id;
    }
}

TEST_F(EditCommandsTest, UndoCopyHoldsTheBoardBeforeTheCommand) {
    const auto before = BoardPoints(doc.m_pcb);
    commands.Run(ID_EDIT_SORT_X);
    EXPECT_EQ(BoardPoints(doc.m_undo), before);
    // Shows that the sort really moved something: (300, 400), (100, 200) becomes (100, 200), (300,
    // 400). Without this, the undo check below could pass on a command that did nothing.
    EXPECT_NE(BoardPoints(doc.m_pcb), before);
    EXPECT_TRUE(commands.IsEnabled(ID_EDIT_UNDO));
    commands.Run(ID_EDIT_UNDO);
    EXPECT_EQ(BoardPoints(doc.m_pcb), before);
    // Undo uses up its copy, so it cannot be run twice in a row.
    EXPECT_FALSE(commands.IsEnabled(ID_EDIT_UNDO));
}

TEST_F(EditCommandsTest, PathOptimisationShortensThePathAndIsUndone) {
    CPexDoc d;
    // The holes alternate between the left end (X 0 to 40) and the right end (X 260 to 300), so
    // the listed order crosses the board at nearly every step. Visiting one end and then the other
    // needs a single crossing, which leaves plenty to gain in a short run.
    MakeBoard(d.m_pcb, {{{0, 10},
                         {300, 0},
                         {10, 0},
                         {290, 5},
                         {20, 20},
                         {280, 30},
                         {30, 0},
                         {270, 0},
                         {40, 10},
                         {260, 10}}});
    const auto before = BoardPoints(d.m_pcb);
    const std::int64_t length = d.m_pcb.PathLength();
    // Accepts the dialog with a time of 1, which keeps the test short.
    ui.pathOpt.push_back([](PathOptDlgRules& dlg) {
        dlg.m_seconds = 1;
        return true;
    });
    CEditCommands cmds(d, ui);
    cmds.Run(ID_EDIT_OPTIMIZE_PATH);
    EXPECT_LT(d.m_pcb.PathLength(), length);
    EXPECT_TRUE(d.m_dataModified);
    // Must stop the test when nothing was logged, because back() on an empty vector is undefined.
    ASSERT_FALSE(ui.pathOptLog->lengths.empty());
    // The last length shown to the user has to be that of the path actually stored in the board.
    EXPECT_EQ(ui.pathOptLog->lengths.back(), d.m_pcb.PathLength());
    cmds.Run(ID_EDIT_UNDO);
    EXPECT_EQ(BoardPoints(d.m_pcb), before);
}

TEST_F(EditCommandsTest, ClearSelectionIsUndoneWithoutTheSelection) {
    doc.m_pcb.GetHead()->GetHead()->Select(true);
    // Cleared first so that the check after the command shows it does not set the flag: a
    // selection is not part of the data to be saved.
    doc.m_dataModified = false;
    ASSERT_TRUE(commands.IsEnabled(ID_EDIT_CLEAR_SELECTION));
    commands.Run(ID_EDIT_CLEAR_SELECTION);
    EXPECT_FALSE(doc.m_pcb.AnySelected());
    EXPECT_FALSE(doc.m_dataModified);
    EXPECT_FALSE(commands.IsEnabled(ID_EDIT_CLEAR_SELECTION));
    commands.Run(ID_EDIT_UNDO);
    // Undo brings back all three holes, but the hole selected at the start stays unselected.
    EXPECT_FALSE(doc.m_pcb.AnySelected());
    EXPECT_EQ(doc.m_pcb.HoleCount(), 3u);
}

TEST_F(EditCommandsTest, DeleteSelectedAsksFirstAndKeepsTheBounds) {
    doc.m_pcb.CalcBounds();
    doc.m_pcb.GetHead()->GetHead()->Select(true);  // (300, 400): the extent's corner
    // One answer is queued for two questions; the second finds the list used up and counts as Yes.
    msgs.m_answers = {MsgAnswer::No};
    commands.Run(ID_EDIT_DELETE_SELECTED);
    EXPECT_EQ(doc.m_pcb.HoleCount(), 3u);
    EXPECT_TRUE(doc.m_undo.IsEmpty());  // No: not even the undo copy
    EXPECT_FALSE(doc.IsModified());
    commands.Run(ID_EDIT_DELETE_SELECTED);  // Yes
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>(2, "Opravdu smazat všechny vybrané díry ?"));
    EXPECT_EQ(msgs.m_boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::None);
    EXPECT_EQ(doc.m_pcb.HoleCount(), 2u);
    // The largest X left is 100, yet the bound stays at 300 from the CalcBounds above.
    EXPECT_EQ(doc.m_pcb.m_maxX, 300);  // not recomputed
    // Three holes in the copy against two on the board: it is taken after the Yes but before the
    // deletion.
    EXPECT_EQ(doc.m_undo.HoleCount(), 3u);
    EXPECT_TRUE(doc.m_dataModified);
}

TEST_F(EditCommandsTest, SuboptimizationGivesTheSetsTheirStandardColours) {
    doc.m_pcb.GetHead()->SetColor(MakeColor(1, 2, 3));
    doc.m_pcb.GetAt(1)->m_tNumber = 5;  // not in the drill table
    commands.Run(ID_EDIT_SUBOPTIMIZE);
    // Set 1 has a drill, so its own colour gives way to the hole colour and its radius becomes 315
    // / 2 = 157, rounded down. Set 5 has no drill and gets the selection colour instead.
    EXPECT_EQ(doc.m_pcb.GetHead()->m_color, Settings().holeColor);
    EXPECT_EQ(doc.m_pcb.GetHead()->m_radius, 157);
    EXPECT_EQ(doc.m_pcb.GetAt(1)->m_color, Settings().selColor);
    EXPECT_EQ(Points(*doc.m_pcb.GetHead()), (std::vector<XY>{{100, 200}, {300, 400}}));
}

TEST_F(EditCommandsTest, UnificationLosesUndoAndColoursTheRebuiltSets) {
    // Makes an undo copy first, so that its loss through the unification can be seen.
    commands.Run(ID_EDIT_SORT_X);
    ASSERT_TRUE(commands.IsEnabled(ID_EDIT_UNDO));
    commands.Run(ID_EDIT_UNIFY_DRILLS);
    EXPECT_FALSE(commands.IsEnabled(ID_EDIT_UNDO));
    // The set was number 1 with a drill of 315, which is 0.80 mm. It is now number 80, while the
    // radius is still half of 315.
    EXPECT_EQ(doc.m_pcb.GetHead()->m_tNumber, 80);
    EXPECT_EQ(doc.m_pcb.GetHead()->m_radius, 157);
    EXPECT_EQ(doc.m_drills.GetCount(), 2u);
    EXPECT_TRUE(doc.m_drillsModified);
}

TEST_F(EditCommandsTest, EnablingFollowsTheBoardTheDrillsAndTheSelection) {
    struct Case {
        int id;
        // The columns stand for the fixture's document, noDrills and empty, in that order.
        // Clearing the selection is off in all three because no hole is selected.
        bool withDrills, withoutDrills, emptyBoard;
    } cases[] = {
        {ID_EDIT_SORT_X, true, true, false},        {ID_EDIT_SUBOPTIMIZE, true, true, false},
        {ID_EDIT_OPTIMIZE_PATH, true, true, false}, {ID_EDIT_PANELIZE, true, true, false},
        {ID_EDIT_DUPLICATES, true, true, false},    {ID_EDIT_CONTROL_HOLES, true, false, false},
        {ID_EDIT_UNIFY_DRILLS, true, false, false}, {ID_EDIT_ORDER_NUMBER, true, false, false},
        {ID_EDIT_PREDRILL, true, false, false},     {ID_EDIT_CLEAR_SELECTION, false, false, false},
    };
    CPexDoc noDrills;
    // A single set without holes is enough to enable the commands that need a board but no drills.
    MakeBoard(noDrills.m_pcb, {{}});
    CPexDoc empty;
    // The drill is there so that a disabled command can be put down to the missing board alone.
    empty.m_drills.AddDrill(1, 1);
    for (const Case& c : cases) {
        EXPECT_EQ(commands.IsEnabled(c.id), c.withDrills) << c.id;
        EXPECT_EQ(CEditCommands(noDrills, ui).IsEnabled(c.id), c.withoutDrills) << c.id;
        EXPECT_EQ(CEditCommands(empty, ui).IsEnabled(c.id), c.emptyBoard) << c.id;
    }
    EXPECT_TRUE(CEditCommands::Handles(ID_EDIT_PREDRILL));
    EXPECT_FALSE(CEditCommands::Handles(32787));
    EXPECT_FALSE(commands.Run(32787));
}

TEST_F(EditCommandsTest, OutOfMemoryEndsTheCommandWithAMessage) {
    ui.panel.push_back([](PanelDlgRules& d) {
        // Each count still fits an int, but the copies asked for are 2000000000 squared, far more
        // than memory can hold.
        d.m_countX = d.m_countY = 2000000000;
        d.m_stepX = d.m_stepY = 1;
        return true;
    });
    msgs.m_answers = {MsgAnswer::Yes};  // the short-step question
    commands.Run(ID_EDIT_PANELIZE);
    EXPECT_EQ(msgs.Texts().back(), kOutOfMemoryText);
    // The failed command must leave the three original holes and none of the copies.
    EXPECT_EQ(doc.m_pcb.HoleCount(), 3u);
}

}  // namespace
