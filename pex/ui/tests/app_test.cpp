// The editor as a user drives it: start-up with a file, File Open with the
// coefficient and the automatic drill table, the prompt for unsaved
// changes, saving, undo, command enabling, the recent files and the
// settings kept between runs.

#include <sys/stat.h>

#include "pex/doc/doc_commands.h"
#include "pex/doc/doc_files.h"
#include "pex/ui/command_table.h"
#include "ui_test_support.h"

namespace {

using ::testing::ElementsAre;

// The exact text of the prompt, so comparing it also checks which file the prompt names.
std::string Prompt(const std::string& path) {
    return "Uložit změněný soubor " + path + " ?";
}

// Adds a small board with known coordinates and two ways to make the document dirty. The tests
// queue answers in msgs and dialogs before they run a command, then look at the boxes and requests
// recorded there and at the document.
class AppTest : public EditorTest {
  protected:
    /// A small board of its own: two sets, three holes.
    std::string SmallBoard(const std::string& name = "small.txt") {
        // Hole 0 of the first set, at 1000,2000, lies behind its neighbour at 500,500 in both X
        // and Y. Sorting either way therefore swaps the two, and a look at hole 0 tells whether
        // the set was sorted.
        WriteAll(dir.File(name), "T1\r\nX01000Y02000\r\nX00500Y00500\r\nT2\r\nX03000Y01000\r\n");
        return dir.File(name);
    }
    /// Marks the holes (or the drills) as changed, as an edit would.
    void ChangeData() {
        // The sort changes the order but not the number of holes, so tests can still count on
        // three. It marks the data as changed even when the board is already sorted, which
        // SaveAsMakesTheNewFileTheOneTheNextSaveWrites relies on.
        Doc().RunEditCommand([](CPcb& pcb) {
            pcb.ForEachSet([](CHoleSet& s) { s.Sort('y'); });
            return true;
        });
    }
    void ChangeDrills() {
        // Adding to the table directly raises no prompt, as ClearAllWithoutChangesAsksNothing
        // shows, so the flags are set by hand.
        Doc().m_drills.AddDrill(77, 100);
        Doc().m_drillsModified = true;
        Doc().SetModifiedFlag(true);
    }
};

TEST_F(AppTest, CommandLineOpensTheBoardWithoutDialogs) {
    const std::string board = CopySample();
    Start({board});
    EXPECT_EQ(Doc().m_pcb.GetCount(), 6u);
    EXPECT_EQ(Doc().m_pcb.HoleCount(), 347u);
    EXPECT_EQ(Doc().m_dataPath, board);
    // The sample comes with board.dri beside the board. This test does not turn on autoDriLoad, so
    // that table stays unread.
    EXPECT_TRUE(Doc().m_drills.IsEmpty());
    EXPECT_EQ(dialogs.coefficientShown, 0);
    EXPECT_EQ(Frame().Caption(), "board.txt - Pexora");
    EXPECT_EQ(Frame().PaneText(2), "  100 %");
    EXPECT_THAT(app->RecentFiles(), ElementsAre(board));
    EXPECT_TRUE(msgs.m_boxes.empty());
}

TEST_F(AppTest, KeyIndicatorsShowTheLocksThatAreOn) {
    Start();
    for (int pane : {3, 4, 5}) {
        EXPECT_EQ(Frame().PaneText(pane), "") << pane;  // offscreen: nothing known
    }
    LockKeyState keys{true, false, true};
    // The source captures keys by reference, so a later change of keys is seen at the next
    // refresh. Setting the source refreshes the panes at once: the checks below come without a
    // call of UpdateLockPanes.
    Frame().SetLockKeySource([&keys]() -> std::optional<LockKeyState> { return keys; });
    EXPECT_EQ(Frame().PaneText(3), "CAP");
    EXPECT_EQ(Frame().PaneText(4), "");
    EXPECT_EQ(Frame().PaneText(5), "SCRL");
    keys = {false, true, false};
    Frame().UpdateLockPanes();
    EXPECT_EQ(Frame().PaneText(3), "");
    EXPECT_EQ(Frame().PaneText(4), "NUM");
    EXPECT_EQ(Frame().PaneText(5), "");
    // NUM was on just before, so the empty pane shows that an unknown state is displayed like a
    // lock that is off.
    Frame().SetLockKeySource([]() -> std::optional<LockKeyState> { return std::nullopt; });
    EXPECT_EQ(Frame().PaneText(4), "");
}

TEST_F(AppTest, StartUpFailsOnAFileThatCannotBeOpened) {
    // Created by hand so that the result of InitInstance can be checked: a missing file must make
    // it false and show one error box.
    app = std::make_unique<CPexApp>(PexAppOptions{&settings, &msgs, &dialogs});
    EXPECT_FALSE(app->InitInstance({dir.File("missing.txt")}, false));
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Error);
}

TEST_F(AppTest, StartUpWithoutAFileIsANewDocument) {
    Start();
    EXPECT_EQ(Frame().Caption(), "Untitled - Pexora");
    EXPECT_TRUE(Doc().m_pcb.IsEmpty());
    EXPECT_EQ(Frame().PaneText(1), "100000,100000");
}

TEST_F(AppTest, FileOpenReadsWithTheCoefficientAndLoadsTheDrillTable) {
    // A value out of range counts as on; SettingsAndRecentFilesLastFromRunToRun checks that 7 is
    // taken as 1.
    settings.setValue("Params/autoDriLoad", 7);
    const std::string board = CopySample();
    Start();
    dialogs.openAnswers = {board};
    dialogs.coefficientAnswers = {2.0};
    ASSERT_TRUE(Run(cmd::kFileOpen));

    EXPECT_EQ(dialogs.openRequests[0].filter, kAllFilesFilter);
    EXPECT_EQ(dialogs.coefficientShown, 1);
    EXPECT_EQ(Doc().m_coefficient, 2.0);
    const CHole& first = *Doc().m_pcb.GetAt(0)->GetAt(0);
    EXPECT_EQ(first.m_x, 900);
    EXPECT_EQ(first.m_y, 700);
    // The drill table beside it came too, and the caption still names the board.
    EXPECT_EQ(Doc().m_drills.GetCount(), 6u);
    EXPECT_EQ(Doc().m_drillPath, dir.File("board.dri"));
    // The path name follows the file read last, here the drill table, while the caption stays with
    // the board. This is why opening board.dri again further down counts as opening the current
    // file.
    EXPECT_EQ(Doc().m_pathName, dir.File("board.dri"));
    EXPECT_EQ(Frame().Caption(), "board.txt - Pexora");
    EXPECT_EQ(App().m_fileMode, FM_NONE);
    // Known drills take the hole colour.
    EXPECT_EQ(Doc().m_pcb.GetAt(0)->m_color, Settings().holeColor);
    EXPECT_TRUE(msgs.m_boxes.empty());

    // Open drill table proposes the board's drill table; opening the file
    // that is the document's current one does nothing.
    dialogs.openAnswers = {dir.File("board.dri")};
    // Makes a reload visible: the six drills become seven, and reading the file again would bring
    // back six. The unsaved change would also raise a prompt if the command went as far as
    // replacing the table.
    ChangeDrills();
    ASSERT_TRUE(Run(cmd::kOpenDrills));
    EXPECT_EQ(dialogs.openRequests[1].filter, kDrillFilesFilter);
    EXPECT_EQ(dialogs.openRequests[1].preset, "board.dri");
    EXPECT_EQ(Doc().m_drills.GetCount(), 7u);
    EXPECT_TRUE(msgs.m_boxes.empty());
}

TEST_F(AppTest, AMissingDrillTableKeepsTheOneLoadedBefore) {
    settings.setValue("Params/autoDriLoad", 1);
    const std::string board = SmallBoard();
    Start();
    // Stands for a table loaded earlier. There is no small.dri, so the automatic load fails with a
    // message and this one drill must survive.
    Doc().m_drills.AddDrill(1, 320);
    dialogs.openAnswers = {board};
    ASSERT_TRUE(Run(cmd::kFileOpen));
    ASSERT_EQ(msgs.m_boxes.size(), 1u);  // the file that cannot be opened
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Error);
    EXPECT_EQ(Doc().m_drills.GetCount(), 1u);
    // Unlike after a successful load, the path name stays with the board, because no drill table
    // was read after it.
    EXPECT_EQ(Doc().m_pathName, board);
    EXPECT_EQ(Frame().Caption(), "small.txt - Pexora");
}

TEST_F(AppTest, CancelledCoefficientReadsWithOne) {
    const std::string board = SmallBoard();
    Start();
    // No coefficient answer is queued, so the dialog counts as cancelled and X01000 stays 1000.
    dialogs.openAnswers = {board};
    ASSERT_TRUE(Run(cmd::kFileOpen));
    EXPECT_EQ(dialogs.coefficientShown, 1);
    EXPECT_EQ(Doc().m_coefficient, 1.0);
    EXPECT_EQ(Doc().m_pcb.GetAt(0)->GetAt(0)->m_x, 1000);
}

TEST_F(AppTest, AnEmptyFileEmptiesTheDocumentWithoutReadingIt) {
    WriteAll(dir.File("empty.txt"), "");
    // Starts with a loaded board, so that an empty document afterwards is the work of the command.
    Start({SmallBoard()});
    dialogs.openAnswers = {dir.File("empty.txt")};
    ASSERT_TRUE(Run(cmd::kFileOpen));
    EXPECT_EQ(dialogs.coefficientShown, 0);
    EXPECT_TRUE(Doc().m_pcb.IsEmpty());
    // Nothing was read, so there is no data path, although the caption already names the chosen
    // file.
    EXPECT_EQ(Doc().m_dataPath, "");
    EXPECT_EQ(Frame().Caption(), "empty.txt - Pexora");
}

TEST_F(AppTest, UndoRestoresTheOrderBeforeTheSort) {
    Start({SmallBoard()});
    EXPECT_FALSE(Frame().IsEnabled(cmd::kEditUndo));
    ASSERT_TRUE(Run(cmd::kSortX));
    EXPECT_EQ(Doc().m_pcb.GetAt(0)->GetAt(0)->m_x, 500);
    EXPECT_TRUE(Doc().m_dataModified);
    ASSERT_TRUE(Run(cmd::kEditUndo));
    EXPECT_EQ(Doc().m_pcb.GetAt(0)->GetAt(0)->m_x, 1000);
    // Undo is a change too: the holes are back in the order of the file, yet the data still counts
    // as modified.
    EXPECT_TRUE(Doc().m_dataModified);
    // The sort left one copy and the first undo used it up, so the command is refused again.
    EXPECT_FALSE(Run(cmd::kEditUndo));
}

// The prompt for unsaved changes: which command asks about what, and what
// each answer does.
TEST_F(AppTest, DeleteSelectedAsksFirstAndClearSelectionIsNoChange) {
    Start({SmallBoard()});
    Doc().m_drills.AddDrill(1, 320);
    EXPECT_FALSE(Run(cmd::kDeleteSelected));  // nothing selected
    Doc().m_pcb.GetAt(0)->GetAt(0)->Select(true);
    // One answer for each run. After No the hole is still there and still selected, so the second
    // run can ask about it again and delete it without a new selection, taking the count from 3 to
    // 2.
    msgs.m_answers = {MsgAnswer::No, MsgAnswer::Yes};
    ASSERT_TRUE(Run(cmd::kDeleteSelected));
    EXPECT_EQ(Doc().m_pcb.HoleCount(), 3u);
    ASSERT_TRUE(Run(cmd::kDeleteSelected));
    EXPECT_EQ(Doc().m_pcb.HoleCount(), 2u);
    EXPECT_THAT(msgs.Texts(), ElementsAre("Opravdu smazat všechny vybrané díry ?",
                                          "Opravdu smazat všechny vybrané díry ?"));
    EXPECT_TRUE(Doc().m_dataModified);
    // Undo brings the hole back, not its selection.
    ASSERT_TRUE(Run(cmd::kEditUndo));
    EXPECT_EQ(Doc().m_pcb.HoleCount(), 3u);
    EXPECT_FALSE(Doc().m_pcb.AnySelected());
}

// Each row runs the editor from a fresh start: it changes the data, the drills or both, gives one
// command and compares the prompts, the save dialogs, the files written and the document with the
// row.
TEST_F(AppTest, PromptForUnsavedChanges) {
    struct Case {
        const char* name;
        int command;
        // What is changed before the command runs.
        bool data, drills;
        std::vector<MsgAnswer> answers;
        // File names inside the test's folder; nullopt stands for a cancelled save dialog.
        std::vector<std::optional<std::string>> saveAs;  // answers of the save dialog
        int prompts;
        // A cancelled prompt and a cancelled save both stop the command.
        bool goesOn;  // the command went on
        int saves;    // files written
    } cases[] = {
        {"new, No", cmd::kFileNew, true, false, {MsgAnswer::No}, {}, 1, true, 0},
        {"new, Cancel", cmd::kFileNew, true, false, {MsgAnswer::Cancel}, {}, 1, false, 0},
        {"new, Yes, saved",
         cmd::kFileNew,
         true,
         false,
         {MsgAnswer::Yes},
         {"saved.txt"},
         1,
         true,
         1},
        {"new, Yes, save cancelled",
         cmd::kFileNew,
         true,
         false,
         {MsgAnswer::Yes},
         {std::nullopt},
         1,
         false,
         0},
        {"new asks about both",
         cmd::kFileNew,
         true,
         true,
         {MsgAnswer::No, MsgAnswer::No},
         {},
         2,
         true,
         0},
        {"new, drills saved",
         cmd::kFileNew,
         false,
         true,
         {MsgAnswer::Yes},
         {"saved.dri"},
         1,
         true,
         1},
        {"open data asks only about data", cmd::kFileOpen, false, true, {}, {}, 0, true, 0},
        {"open data, Cancel", cmd::kFileOpen, true, true, {MsgAnswer::Cancel}, {}, 1, false, 0},
        {"open drills asks only about drills", cmd::kOpenDrills, true, false, {}, {}, 0, true, 0},
        {"open drills, drills changed",
         cmd::kOpenDrills,
         true,
         true,
         {MsgAnswer::No},
         {},
         1,
         true,
         0},
        {"open drills, Yes, save cancelled",
         cmd::kOpenDrills,
         false,
         true,
         {MsgAnswer::Yes},
         {std::nullopt},
         1,
         false,
         0},
        {"open drills, Yes, saved",
         cmd::kOpenDrills,
         false,
         true,
         {MsgAnswer::Yes},
         {"saved.dri"},
         1,
         true,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files are written anew for each row, so no row depends on what an earlier one left
        // in them.
        const std::string other = SmallBoard("other.txt");
        WriteAll(dir.File("other.dri"), "T1C20\r\n");
        const std::string board = SmallBoard();
        Start({board});
        // Without a queued answer the file is read with coefficient 1.
        dialogs.coefficientAnswers.clear();
        if (c.data) {
            ChangeData();
        }
        if (c.drills) {
            ChangeDrills();
        }
        msgs.m_boxes.clear();
        msgs.m_answers.assign(c.answers.begin(), c.answers.end());
        dialogs.saveRequests.clear();
        for (const auto& s : c.saveAs) {
            // Appended and not assigned, so each row must use up its answers; the count of save
            // requests below checks that it asked as often as expected.
            dialogs.saveAnswers.push_back(s ? std::optional(dir.File(*s)) : std::nullopt);
        }
        dialogs.openAnswers = {c.command == cmd::kOpenDrills ? dir.File("other.dri") : other};
        // True even in the rows where the user cancels: the result says that the command was
        // carried out, not that it went on. What really happened is read from the document below.
        ASSERT_TRUE(Run(c.command));

        EXPECT_EQ(static_cast<int>(msgs.m_boxes.size()), c.prompts);
        for (const auto& box : msgs.m_boxes) {
            EXPECT_EQ(box.icon, MsgIcon::Question);
            EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
        }
        // One dialog for each file written, and one more where the save itself was cancelled.
        // "new, Yes, save cancelled" writes nothing, did not go on and has an answer queued: 0 + 1
        // = 1. "new, Cancel" has none queued: 0 + 0 = 0.
        EXPECT_EQ(static_cast<int>(dialogs.saveRequests.size()),
                  c.saves + (c.goesOn ? 0 : (c.saveAs.empty() ? 0 : 1)));
        int written = 0;
        for (const char* f : {"saved.txt", "saved.dri"}) {
            written += std::filesystem::exists(dir.File(f)) ? 1 : 0;
        }
        EXPECT_EQ(written, c.saves);
        bool wentOn = false;
        // Each command leaves a trace of its own: an emptied board, the path of the other board,
        // or the path of the other drill table.
        switch (c.command) {
            case cmd::kFileNew:
                wentOn = Doc().m_pcb.IsEmpty();
                break;
            case cmd::kFileOpen:
                wentOn = Doc().m_pathName == other;
                break;
            case cmd::kOpenDrills:
                wentOn = Doc().m_drillPath == dir.File("other.dri");
                EXPECT_EQ(Doc().m_pcb.HoleCount(), 3u);  // the board stays
                break;
        }
        EXPECT_EQ(wentOn, c.goesOn);
        if (!c.goesOn) {
            // Nothing was lost.
            EXPECT_EQ(Doc().m_dataModified, c.data);
            EXPECT_EQ(Doc().m_drillsModified, c.drills);
        }
        // The application goes before the next row starts its own, and the saved files are removed
        // so that the next count of written files starts from zero.
        app.reset();
        std::filesystem::remove(dir.File("saved.txt"));
        std::filesystem::remove(dir.File("saved.dri"));
    }
}

TEST_F(AppTest, YesDuringFileOpenSavesThenOpensWithTheCoefficientKeepingTheDrills) {
    const std::string board = SmallBoard();
    const std::string other = SmallBoard("other.txt");
    Start({board});
    // Added without the flags, so the drills raise no prompt; the count of one at the end shows
    // that File Open kept them.
    Doc().m_drills.AddDrill(1, 320);
    ChangeData();
    msgs.m_answers = {MsgAnswer::Yes};
    dialogs.openAnswers = {other};
    dialogs.saveAnswers = {dir.File("saved.txt")};
    dialogs.coefficientAnswers = {1.5};
    // The order: the prompt and its save, then the document emptied, then
    // the read with its coefficient dialog.
    bool emptiedFirst = false;
    // The order can be seen only from inside the coefficient dialog; once the command is over,
    // each of its steps is done. At this point one prompt has been shown, the board is empty and
    // saved.txt exists. Had the board been emptied before the save, the text of saved.txt checked
    // below would lack its holes.
    dialogs.onCoefficient = [&] {
        emptiedFirst = msgs.m_boxes.size() == 1 && Doc().m_pcb.IsEmpty() &&
                       std::filesystem::exists(dir.File("saved.txt"));
    };
    ASSERT_TRUE(Run(cmd::kFileOpen));
    EXPECT_TRUE(emptiedFirst);
    EXPECT_THAT(msgs.Texts(), ElementsAre(Prompt(board)));
    // Saving from the prompt asks for a name even though the board has a file of its own, and
    // proposes that file.
    EXPECT_EQ(dialogs.saveRequests[0].preset, board);
    // The sorted board went to the new file ...
    EXPECT_EQ(ReadAll(dir.File("saved.txt")),
              "T1\r\nX00500Y00500\r\nX01000Y02000\r\nT2\r\nX03000Y01000\r\n");
    // ... and the chosen file was read with its coefficient, drills kept.
    EXPECT_EQ(Doc().m_pathName, other);
    EXPECT_EQ(Doc().m_coefficient, 1.5);
    // 1000 in the file times 1.5.
    EXPECT_EQ(Doc().m_pcb.GetAt(0)->GetAt(0)->m_x, 1500);
    EXPECT_EQ(Doc().m_drills.GetCount(), 1u);
    EXPECT_FALSE(Doc().m_dataModified);
}

TEST_F(AppTest, ExitAsksAboutBothAndCancelKeepsTheWindow) {
    Start({SmallBoard()});
    ChangeData();
    ChangeDrills();
    // No to the first prompt does not close the window by itself: Cancel at the second still keeps
    // it open.
    msgs.m_answers = {MsgAnswer::No, MsgAnswer::Cancel};
    EXPECT_FALSE(Frame().close());
    EXPECT_EQ(msgs.m_boxes.size(), 2u);
    EXPECT_TRUE(Frame().isVisible());
    // Closing again starts the questions afresh, and No to both lets the window go.
    msgs.m_answers = {MsgAnswer::No, MsgAnswer::No};
    EXPECT_TRUE(Frame().close());
}

TEST_F(AppTest, SaveAsMakesTheNewFileTheOneTheNextSaveWrites) {
    const std::string board = SmallBoard();
    Start({board});
    ChangeData();
    dialogs.saveAnswers = {dir.File("copy.txt")};
    ASSERT_TRUE(Run(cmd::kFileSaveAs));
    EXPECT_EQ(Doc().m_dataPath, dir.File("copy.txt"));
    EXPECT_EQ(Frame().Caption(), "copy.txt - Pexora");
    // Taken after Save As, so the comparison below covers the second save.
    const std::string original = ReadAll(board);

    // The holes are already in order, so this raises the flag without altering the text that the
    // save writes.
    ChangeData();
    ASSERT_TRUE(Run(cmd::kFileSave));
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);  // no dialog for the second save
    EXPECT_EQ(ReadAll(board), original);         // the file read stays as it was
    EXPECT_EQ(ReadAll(dir.File("copy.txt")),
              "T1\r\nX00500Y00500\r\nX01000Y02000\r\nT2\r\nX03000Y01000\r\n");
    // The prompt names the file the user saved last.
    ChangeData();
    msgs.m_answers = {MsgAnswer::Cancel};
    ASSERT_TRUE(Run(cmd::kFileNew));
    EXPECT_THAT(msgs.Texts(), ElementsAre(Prompt(dir.File("copy.txt"))));
}

TEST_F(AppTest, SaveAsksForANameOnlyWhenItMust) {
    Start({SmallBoard()});
    // The board's own file: written without a dialog.
    ASSERT_TRUE(Run(cmd::kFileSave));
    EXPECT_TRUE(dialogs.saveRequests.empty());
    // Read-only: the dialog, preset with the path.
    chmod(dir.File("small.txt").c_str(), 0444);
    // A user with enough rights, such as root, can write to the file in spite of its mode. Save
    // would then need no dialog, so the check is skipped.
    if (::access(dir.File("small.txt").c_str(), W_OK) != 0) {
        ASSERT_TRUE(Run(cmd::kFileSave));
        ASSERT_EQ(dialogs.saveRequests.size(), 1u);
        EXPECT_EQ(dialogs.saveRequests[0].preset, dir.File("small.txt"));
    }
}

TEST_F(AppTest, DrillTableSaveKeepsTheCaptionAndRemembersTheFile) {
    const std::string board = SmallBoard();
    Start({board});
    Doc().m_drills.AddDrill(1, 315);
    dialogs.saveAnswers = {dir.File("small.dri")};
    ASSERT_TRUE(Run(cmd::kSaveDrills));  // no drill table file yet: asks
    // The size is stored in tenths of the unit written: 315 becomes 31.5 and is rounded to 32,
    // where cutting it off would give 31.
    EXPECT_EQ(ReadAll(dir.File("small.dri")), "T1C32\r\n");
    EXPECT_EQ(Doc().m_drillPath, dir.File("small.dri"));
    EXPECT_EQ(Frame().Caption(), "small.txt - Pexora");
    ASSERT_TRUE(Run(cmd::kSaveDrills));  // now it does not
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
}

TEST_F(AppTest, OpeningTheCurrentFileAgainDoesNothing) {
    const std::string board = SmallBoard();
    Start({board});
    // With unsaved data a real reopening would raise the prompt and lose the change, so the
    // absence of both shows that the command stopped early.
    ChangeData();
    dialogs.openAnswers = {board};
    ASSERT_TRUE(Run(cmd::kFileOpen));
    EXPECT_TRUE(msgs.m_boxes.empty());
    EXPECT_TRUE(Doc().m_dataModified);
    EXPECT_EQ(dialogs.coefficientShown, 0);
}

TEST_F(AppTest, ClearAllWithoutChangesAsksNothing) {
    Start({SmallBoard()});
    // The drill is in the table but no flag is set, so the document has something to clear and
    // still nothing to ask about.
    Doc().m_drills.AddDrill(1, 315);
    ASSERT_TRUE(Run(cmd::kFileNew));
    EXPECT_TRUE(msgs.m_boxes.empty());
    EXPECT_TRUE(Doc().m_pcb.IsEmpty());
    EXPECT_TRUE(Doc().m_drills.IsEmpty());
    EXPECT_EQ(Frame().Caption(), "Untitled - Pexora");
}

TEST_F(AppTest, CommandEnabling) {
    Start();
    struct Case {
        int id;
        // One column for each state of the document. The states build on one another, so each
        // column describes everything added up to that point.
        bool empty, board, drills, selected, undo;
    } cases[] = {
        {cmd::kFileNew, true, true, true, true, true},
        {cmd::kFileOpen, true, true, true, true, true},
        {cmd::kFileSave, false, true, true, true, true},
        {cmd::kFileSaveAs, false, true, true, true, true},
        {cmd::kImport, true, true, true, true, true},
        {cmd::kExportExcellon, false, true, true, true, true},
        {cmd::kFilePrint, false, false, false, false, false},
        {cmd::kOpenDrills, true, true, true, true, true},
        {cmd::kSaveDrills, false, false, true, true, true},
        {cmd::kSaveDrillsAs, false, false, true, true, true},
        {cmd::kEditUndo, false, false, false, false, true},
        {cmd::kSortX, false, true, true, true, true},
        {cmd::kMirrorY, false, true, true, true, true},
        {cmd::kUnifyDrills, false, false, true, true, true},
        {cmd::kClearSelection, false, false, false, true, true},
        {cmd::kDeleteSelected, false, false, false, true, true},
        {cmd::kZoomDialog, true, true, true, true, true},
        {cmd::kZoomAll, true, true, true, true, true},
        {cmd::kAppAbout, true, true, true, true, true},
        {cmd::kAppExit, true, true, true, true, true},
    };
    // The pointer to member picks the column, so one table serves all five states.
    const auto check = [&](bool Case::*column, const char* state) {
        for (const Case& c : cases) {
            EXPECT_EQ(Frame().IsEnabled(c.id), c.*column) << c.id << " " << state;
            // IsEnabled is asked directly, while the menu action is checked after this refresh;
            // both must agree with the table.
            Frame().UpdateCommandUI();
            EXPECT_EQ(Frame().Action(c.id)->isEnabled(), c.*column) << c.id << " " << state;
        }
    };
    // The order of the calls from here on matters: nothing is taken away between them, so a state
    // moved up would be checked with the wrong contents.
    check(&Case::empty, "empty");
    Doc().m_pcb.AddSet(1);  // one empty set counts
    check(&Case::board, "board");
    Doc().m_drills.AddDrill(1, 100);
    check(&Case::drills, "drills");
    Doc().m_pcb.GetAt(0)->AddHole(1, 1)->Select(true);
    check(&Case::selected, "selected");
    // Makes undo available without an edit, which could disturb the selection the other rows
    // depend on.
    Doc().TakeUndoCopy();
    check(&Case::undo, "undo");
}

TEST_F(AppTest, RecentFilesReopenWithTheLastCoefficientAndEmptyTheDrills) {
    const std::string a = SmallBoard("a.txt"), b = SmallBoard("b.txt");
    Start();
    dialogs.openAnswers = {a, b};
    // Each File Open takes the next answer: a.txt is read with 3, b.txt with 2.
    dialogs.coefficientAnswers = {3.0, 2.0};
    ASSERT_TRUE(Run(cmd::kFileOpen));
    ASSERT_TRUE(Run(cmd::kFileOpen));
    EXPECT_THAT(app->RecentFiles(), ElementsAre(b, a));
    // Entries count from zero in the command id and from one in the menu text, so kFileMru1 + 1 is
    // the entry marked 2.
    EXPECT_EQ(Frame().Action(cmd::kFileMru1 + 1)->text().toStdString(), "&2 " + a);
    Doc().m_drills.AddDrill(1, 100);
    ASSERT_TRUE(Run(cmd::kFileMru1 + 1));
    EXPECT_EQ(Doc().m_pathName, a);
    EXPECT_EQ(Doc().m_pcb.GetAt(0)->GetAt(0)->m_x, 2000);  // coefficient 2 of the last File Open
    EXPECT_TRUE(Doc().m_drills.IsEmpty());
    // Still the two dialogs of the File Opens: a recent file is read without asking.
    EXPECT_EQ(dialogs.coefficientShown, 2);
    EXPECT_THAT(app->RecentFiles(), ElementsAre(a, b));

    // At most four, the oldest dropped; a file that is gone leaves the list.
    for (const char* n : {"c.txt", "d.txt", "e.txt"}) {
        ASSERT_TRUE(app->OpenDocumentFile(SmallBoard(n)));
    }
    // Reopening a.txt moved it ahead of b.txt. Three more files make five, and b.txt, now the
    // oldest, falls off.
    EXPECT_THAT(app->RecentFiles(),
                ElementsAre(dir.File("e.txt"), dir.File("d.txt"), dir.File("c.txt"), a));
    std::filesystem::remove(dir.File("d.txt"));
    msgs.m_boxes.clear();
    // The second entry is d.txt, just removed. The command still counts as carried out; the
    // failure shows as one message and the loss of the entry.
    ASSERT_TRUE(Run(cmd::kFileMru1 + 1));
    EXPECT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_THAT(app->RecentFiles(), ElementsAre(dir.File("e.txt"), dir.File("c.txt"), a));
}

TEST_F(AppTest, ADrillTableInTheRecentFilesOpensAsADrillTable) {
    const std::string board = CopySample(), dri = dir.File("board.dri");
    Start({board});
    dialogs.openAnswers = {dri};
    ASSERT_TRUE(Run(cmd::kOpenDrills));
    const std::string small = SmallBoard();
    // Opening a board this way empties the drills, so the six counted below can come only from the
    // recent file.
    ASSERT_TRUE(app->OpenDocumentFile(small));
    ASSERT_THAT(app->RecentFiles(), ElementsAre(small, dri, board));
    ASSERT_TRUE(Doc().m_drills.IsEmpty());
    ASSERT_TRUE(Run(cmd::kFileMru1 + 1));
    EXPECT_TRUE(msgs.m_boxes.empty());
    EXPECT_EQ(Doc().m_drills.GetCount(), 6u);
    EXPECT_EQ(Doc().m_drillPath, dri);
    EXPECT_EQ(Doc().m_pcb.HoleCount(), 3u);  // the board stays
    EXPECT_EQ(Frame().Caption(), "small.txt - Pexora");
}

TEST_F(AppTest, CommandLineAndRecentFilesReadTheDrillTableBesideTheBoard) {
    settings.setValue("Params/autoDriLoad", 1);
    const std::string board = CopySample(), dri = dir.File("board.dri");
    Start({board});
    EXPECT_EQ(Doc().m_drills.GetCount(), 6u);
    EXPECT_EQ(Doc().m_drillPath, dri);
    EXPECT_EQ(Frame().Caption(), "board.txt - Pexora");
    // There is no small.dri beside this board. On this way in, that passes without a message, as
    // the check for boxes below confirms, whereas File Open reports it in
    // AMissingDrillTableKeepsTheOneLoadedBefore.
    ASSERT_TRUE(app->OpenDocumentFile(SmallBoard()));
    ASSERT_TRUE(Doc().m_drills.IsEmpty());
    ASSERT_TRUE(Run(cmd::kFileMru1 + 2));  // board.txt, after small.txt and board.dri
    EXPECT_EQ(Doc().m_pcb.HoleCount(), 347u);
    EXPECT_EQ(Doc().m_drills.GetCount(), 6u);
    EXPECT_TRUE(msgs.m_boxes.empty());

    // Named on the command line, the drill table is read whatever the setting.
    settings.setValue("Params/autoDriLoad", 0);
    Start({board, dri});
    EXPECT_EQ(Doc().m_drills.GetCount(), 6u);
    EXPECT_EQ(Doc().m_pcb.GetAt(0)->m_color, Settings().holeColor);
    EXPECT_EQ(Frame().Caption(), "board.txt - Pexora");
    EXPECT_TRUE(msgs.m_boxes.empty());
}

TEST_F(AppTest, SettingsAndRecentFilesLastFromRunToRun) {
    // Each channel is limited to 0 to 255: 300 becomes 255, -5 becomes 0 and 128 stays. The values
    // are set before Start because the editor reads them as it starts.
    settings.setValue("Params/selColor", "300,-5,128");
    settings.setValue("Params/autoDriLoad", 7);
    settings.setValue("Params/runCount", 4);
    settings.setValue("Params/drillBits", "0.6 0.8");
    const std::string board = SmallBoard();
    Start({board});
    EXPECT_EQ(Settings().selColor, MakeColor(255, 0, 128));
    EXPECT_EQ(Settings().autoDriLoad, 1);
    EXPECT_EQ(Settings().drillBits, "0.6 0.8");
    // The settings must be written before the file is looked at below; the run count has then gone
    // from 4 to 5.
    app->ExitInstance();
    app.reset();

    QSettings again(QString::fromStdString(dir.File("pex.ini")), QSettings::IniFormat);
    EXPECT_EQ(again.value("Params/selColor").toString(), "255,0,128");
    EXPECT_EQ(again.value("Params/autoDriLoad").toInt(), 1);
    EXPECT_EQ(again.value("Params/runCount").toInt(), 5);
    // Not set by this test: defaults are written out along with the values that were given.
    EXPECT_EQ(again.value("Params/backColor").toString(), "192,192,192");
    EXPECT_EQ(again.value("Params/vicinity").toInt(), 3);
    EXPECT_EQ(again.value("Recent File List/File1").toString().toStdString(), board);
    again.beginGroup("Params");
    // The twelve of the editor, the twelve of the G-code export and the unit
    // of the Excellon export.
    EXPECT_EQ(again.value("gcodeDepth").toString(), "-1.8");
    EXPECT_EQ(again.value("drillBits").toString(), "0.6 0.8");
    // 12 + 12 + 1 = 25. A new setting in this group has to raise the number; the recent files have
    // a group of their own and do not count.
    EXPECT_EQ(again.childKeys().size(), 25);
}

TEST_F(AppTest, AboutBox) {
    Start();
    ASSERT_TRUE(Run(cmd::kAppAbout));
    EXPECT_EQ(dialogs.aboutShown, 1);
}

}  // namespace
