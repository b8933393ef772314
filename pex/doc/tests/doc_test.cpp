// The document: clearing, undo and the edit-command protocol, the prompt for
// unsaved changes, command enabling, the coefficient dialog's rules, and the
// framework's open and save of real files.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>

#include "pex/dialogs/coef_dlg.h"
#include "pex/doc/doc_commands.h"
#include "pex/doc/doc_files.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/tests/test_support.h"

namespace {

// Gives each test a document with one set T1 of three holes, one drill and both paths filled in.
// The x values 30, 10, 20 are out of order on purpose, so that a sort, or an undo of it, shows in
// the order of the points.
class DocTest : public AppTest {
  protected:
    DocTest() {
        // The reader's last point lives outside the document, so it is reset here to keep one
        // test's reads from reaching into the next.
        ReaderLastPoint() = {};
        CHoleSet* s = doc.m_pcb.AddSet(1);
        AddPoints(*s, {{30, 1}, {10, 2}, {20, 3}});
        // The diameter 315 appears as C32 in the drill table file that SavingFiles checks.
        doc.m_drills.AddDrill(1, 315);
        doc.m_drillPath = "/b/board.dri";
        doc.m_dataPath = "/b/board.txt";
    }
    // Binary mode here and in Spit keeps "\r\n" as it is, so the tests can compare line ends byte
    // for byte.
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Spit(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    CPexDoc doc;
};

TEST_F(DocTest, DeleteContentsEmptiesWhatTheFileModeReplaces) {
    struct Case {
        int mode;
        bool boardKept, drillsKept;
    } cases[] = {
        {FM_NONE, false, false},
        {FM_OPEN_DATA, false, true},
        {FM_OPEN_DRILLS, true, false},
    };
    // Each case fills a new document, since DeleteContents destroys what the next case needs. The
    // undo copy is expected to share the fate of the board: kept with FM_OPEN_DRILLS, emptied
    // otherwise.
    for (const Case& c : cases) {
        CPexDoc d;
        d.m_pcb.AddSet(1);
        d.m_undo.AddSet(1);
        d.m_drills.AddDrill(1, 1);
        d.m_drillPath = "x.dri";
        App().m_fileMode = c.mode;
        d.DeleteContents();
        EXPECT_EQ(!d.m_pcb.IsEmpty(), c.boardKept) << c.mode;
        EXPECT_EQ(!d.m_undo.IsEmpty(), c.boardKept) << c.mode;
        EXPECT_EQ(!d.m_drills.IsEmpty(), c.drillsKept) << c.mode;
        EXPECT_EQ(d.m_drillPath.empty(), !c.drillsKept) << c.mode;
    }
}

TEST_F(DocTest, UndoRestoresTheBoardOnceWithoutSelection) {
    // The selection is made before the edit, so it is on the board when the undo copy is taken;
    // its absence after the undo shows that the copy does not carry it over.
    doc.m_pcb.GetAt(0)->GetAt(0)->Select(true);
    ASSERT_TRUE(doc.RunEditCommand([](CPcb& pcb) {
        pcb.GetAt(0)->Sort('x');
        return true;
    }));
    EXPECT_EQ(Points(*doc.m_pcb.GetAt(0)), (std::vector<XY>{{10, 2}, {20, 3}, {30, 1}}));
    EXPECT_EQ(doc.m_pcb.m_minX, 10);  // E
    EXPECT_TRUE(doc.m_dataModified);  // M
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(CanUndo(doc));

    // Cleared by hand so that the later check proves that OnEditUndo sets the flag itself and does
    // not just inherit it from the edit.
    doc.m_dataModified = false;
    doc.OnEditUndo();
    EXPECT_EQ(Points(*doc.m_pcb.GetAt(0)), (std::vector<XY>{{30, 1}, {10, 2}, {20, 3}}));
    EXPECT_FALSE(doc.m_pcb.AnySelected());
    EXPECT_TRUE(doc.m_dataModified);
    // The undo used up the copy, so neither the test function nor the menu command offers another
    // one.
    EXPECT_FALSE(CanUndo(doc));
    EXPECT_FALSE(IsCommandEnabled(doc, cmd::kEditUndo));
}

TEST_F(DocTest, CancelledEditKeepsOnlyTheUndoCopy) {
    unsigned views = 0;
    // A local struct cannot use the test's local variables directly, so the count of repaints is
    // reached through a pointer that has to be set before the first call.
    struct Observer : IDocObserver {
        unsigned* n;
        void UpdateAllViews() override { ++*n; }
    } observer;
    observer.n = &views;
    doc.m_observer = &observer;
    // The steps default to EDIT_ALL, yet a false result stops after U: the undo copy exists, while
    // the flag and the views stay untouched.
    EXPECT_FALSE(doc.RunEditCommand([](CPcb&) { return false; }));
    EXPECT_TRUE(CanUndo(doc));
    EXPECT_FALSE(doc.m_dataModified);
    EXPECT_EQ(views, 0u);
    // Clearing the selection: U, op, V only.
    doc.RunEditCommand(
        [](CPcb& pcb) {
            pcb.ClearSelection(false);
            return true;
        },
        EDIT_UNDO | EDIT_VIEWS);
    // The count goes from 0 to 1 through this second command alone, and the flag stays false
    // because EDIT_MODIFIED was not among its steps.
    EXPECT_EQ(views, 1u);
    EXPECT_FALSE(doc.m_dataModified);
}

TEST_F(DocTest, NewDocumentEmptiesEverything) {
    doc.TakeUndoCopy();
    // All flags and paths that OnNewDocument has to reset are given a value first, as the checks
    // would otherwise pass without any work done.
    doc.m_dataModified = doc.m_drillsModified = true;
    doc.m_pathName = "/b/board.txt";
    doc.OnNewDocument();
    EXPECT_TRUE(doc.m_pcb.IsEmpty());
    EXPECT_TRUE(doc.m_undo.IsEmpty());
    EXPECT_TRUE(doc.m_drills.IsEmpty());
    EXPECT_FALSE(doc.m_dataModified || doc.m_drillsModified || doc.IsModified());
    EXPECT_EQ(doc.m_pathName, "");
    EXPECT_EQ(doc.m_dataPath, "");
}

TEST_F(DocTest, SaveModifiedAsksAboutWhatTheCommandReplaces) {
    // `asked` lists the expected boxes in order. With FM_OPEN_DRILLS a changed board raises no
    // question because it stays loaded, and the same holds for a changed drill table with
    // FM_OPEN_DATA.
    struct Case {
        int mode;
        bool data, drills;
        std::vector<std::string> asked;
    } cases[] = {
        {FM_NONE,
         true,
         true,
         {"Uložit změněný soubor /b/board.txt ?", "Uložit změněný soubor /b/board.dri ?"}},
        {FM_OPEN_DRILLS, true, false, {}},
        {FM_OPEN_DRILLS, true, true, {"Uložit změněný soubor /b/board.dri ?"}},
        {FM_OPEN_DATA, false, true, {}},
    };
    for (const Case& c : cases) {
        RecordingMessages rec;
        App().m_messages = &rec;
        // Two No answers are enough for the longest case, and No lets the command go on, so the
        // result is true even without save commands.
        rec.m_answers = {MsgAnswer::No, MsgAnswer::No};
        doc.m_dataModified = c.data;
        doc.m_drillsModified = c.drills;
        App().m_fileMode = c.mode;
        EXPECT_TRUE(doc.SaveModified({}, {}));
        EXPECT_EQ(rec.Texts(), c.asked);
        for (const auto& box : rec.m_boxes) {
            EXPECT_EQ(box.icon, MsgIcon::Question);
            EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
        }
    }
    App().m_fileMode = FM_NONE;
    // Each `rec` is gone when its pass of the loop ends, so the context must point at the
    // fixture's recorder again before the next box is shown.
    App().m_messages = &msgs;
    int savedData = 0, savedDrills = 0;
    doc.m_dataModified = doc.m_drillsModified = true;
    // Yes saves the board and moves on to the drill table, where Cancel stops the command: one
    // data save, no drill save, result false.
    msgs.m_answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
    const auto saveData = [&] {
        ++savedData;
        return true;
    };
    const auto saveDrills = [&] {
        ++savedDrills;
        return true;
    };
    EXPECT_FALSE(doc.SaveModified(saveData, saveDrills));
    EXPECT_EQ(savedData, 1);
    EXPECT_EQ(savedDrills, 0);

    // A Yes whose save did not happen drops the command without asking on.
    msgs.m_boxes.clear();
    msgs.m_answers = {MsgAnswer::Yes};
    EXPECT_FALSE(doc.SaveModified([] { return false; }, saveDrills));
    EXPECT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(savedDrills, 0);

    // Files without a path are named as the title bar names the document.
    msgs.m_boxes.clear();
    msgs.m_answers = {MsgAnswer::No, MsgAnswer::No};
    // With both paths empty the title takes their place, so the two boxes carry the same text.
    doc.m_dataPath.clear();
    doc.m_drillPath.clear();
    EXPECT_TRUE(doc.SaveModified({}, {}, "Untitled"));
    EXPECT_EQ(msgs.Texts(), (std::vector<std::string>{"Uložit změněný soubor Untitled ?",
                                                      "Uložit změněný soubor Untitled ?"}));
}

TEST_F(DocTest, CommandEnabling) {
    // Three stages of content are compared: no set at all, one set without holes, and the
    // fixture's document with holes, a drill and a selected hole.
    CPexDoc empty;
    CPexDoc oneEmptySet;
    oneEmptySet.m_pcb.AddSet(1);
    doc.m_pcb.GetAt(0)->GetAt(0)->Select(true);
    // The three flags are the expected answers for these documents in that order. Excellon export
    // is enabled as soon as a set exists, whereas the LPKF and G-code exports need the full
    // document. Undo is off in all three because no undo copy has been taken.
    struct Case {
        int command;
        bool empty, oneEmptySet, full;
    } cases[] = {
        {cmd::kFileSave, false, true, true},
        {32777, false, true, true},
        {32786, false, true, true},
        {cmd::kInformation, false, true, true},
        {32788, false, false, true},
        {cmd::kExportLpkf, false, false, true},
        {cmd::kExportGcode, false, false, true},
        {cmd::kClearSelection, false, false, true},
        {cmd::kSaveDrills, false, false, true},
        {cmd::kEditUndo, false, false, false},
        {cmd::kImport, true, true, true},
        {cmd::kExportExcellon, false, true, true},
        {cmd::kFileOpen, true, true, true},
        {cmd::kParameters, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCommandEnabled(empty, c.command), c.empty) << c.command;
        EXPECT_EQ(IsCommandEnabled(oneEmptySet, c.command), c.oneEmptySet) << c.command;
        EXPECT_EQ(IsCommandEnabled(doc, c.command), c.full) << c.command;
    }
    // Only the selection changes between the loop and this check, so the hole count cannot be what
    // turns the command off.
    doc.m_pcb.ClearSelection(false);
    EXPECT_FALSE(IsCommandEnabled(doc, cmd::kDeleteSelected));
}

TEST(CoefDlg, OkRules) {
    // Both a dot and a comma are accepted as the decimal sign, but just one of them per number.
    // Signs, blanks, exponents and a value of zero are refused.
    struct Case {
        const char* text;
        double value;  // 0: refused
    } cases[] = {
        {"1.0", 1.0}, {".5", 0.5}, {"2,5", 2.5}, {"5.", 5.0}, {"0.001", 0.001},
        {"1.0.0", 0}, {"0", 0},    {"-1", 0},    {" 1", 0},   {"", 0},
        {".", 0},     {"1e3", 0},  {"0.0", 0},   {"2,5,", 0},
    };
    for (const Case& c : cases) {
        // value_or(0) maps a refusal to 0, which lets one column of the table hold accepted values
        // and refusals alike.
        std::optional<double> k = CoefficientFromText(c.text);
        EXPECT_EQ(k.value_or(0), c.value) << c.text;
    }
    RecordingMessages msgs;
    // This test has no fixture, so it installs its own message recorder for the box that OnOK
    // shows.
    AppContextScope scope(&msgs);
    CoefDlgRules dlg;
    EXPECT_EQ(dlg.m_text, "1.0");
    dlg.m_text = "1.0.0";
    EXPECT_FALSE(dlg.OnOK());
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(msgs.m_boxes[0].text, "Chybný koeficient");
    EXPECT_EQ(msgs.m_boxes[0].caption, "Chyba");
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Warning);
    // The same dialog object is used again after the refusal, as when the user corrects the text
    // and presses OK once more.
    dlg.m_text = "2,5";
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.m_coefficient, 2.5);
}

TEST_F(DocTest, FileOpenAsksForTheCoefficient) {
    int asked = 0;
    // Starting from 3 tells a reset to 1.0 apart from a coefficient that was never touched.
    doc.m_coefficient = 3;
    doc.m_coefficientDialog = [&]() -> std::optional<double> {
        ++asked;
        return std::nullopt;  // Cancel: read with 1.0
    };
    App().m_fileMode = FM_OPEN_DATA;
    StringLineReader in("T1\nX10Y10");
    ASSERT_TRUE(doc.Load(in));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc.m_coefficient, 1.0);
    doc.m_coefficientDialog = [] { return std::optional<double>(2.0); };
    StringLineReader again("T1\nX10Y10");
    // Load does not empty the board by itself, so the test does; the first hole of the first set
    // is then the one just read, with x = 10 * 2.0 = 20.
    doc.m_pcb.DeleteAll();
    ASSERT_TRUE(doc.Load(again));
    EXPECT_EQ(doc.m_pcb.GetAt(0)->GetAt(0)->m_x, 20);
    // Other modes keep the coefficient and ask nothing.
    App().m_fileMode = FM_NONE;
    StringLineReader third("T1\nX10Y10");
    doc.m_pcb.DeleteAll();
    // Any call of this dialog fails the test. The 2.0 from the read before must still apply, so
    // X10 gives 20 again.
    doc.m_coefficientDialog = [&] {
        ADD_FAILURE();
        return std::optional<double>();
    };
    ASSERT_TRUE(doc.Load(third));
    EXPECT_EQ(doc.m_pcb.GetAt(0)->GetAt(0)->m_x, 20);
}

TEST_F(DocTest, OpeningFiles) {
    TempDir dir;
    const std::string board = dir.File("board.txt");
    const std::string empty = dir.File("empty.txt");
    Spit(board, "T1\r\nX00100Y00200\r\n");
    Spit(empty, "");

    // Cannot open: the document is untouched, the message names the file.
    EXPECT_EQ(OpenDocumentFile(doc, dir.File("missing.txt")), OpenStatus::CannotOpen);
    // A directory is refused just like a missing file, with a box of its own; the three holes of
    // the fixture must survive both attempts.
    EXPECT_EQ(OpenDocumentFile(doc, dir.Path().string()), OpenStatus::CannotOpen);
    ASSERT_EQ(msgs.m_boxes.size(), 2u);
    EXPECT_NE(msgs.m_boxes[0].text.find(dir.File("missing.txt")), std::string::npos);
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Error);
    EXPECT_EQ(doc.m_pcb.HoleCount(), 3u);

    ASSERT_EQ(OpenDocumentFile(doc, board), OpenStatus::Read);
    EXPECT_EQ(doc.m_dataPath, board);
    EXPECT_EQ(doc.m_pathName, board);
    EXPECT_TRUE(doc.m_drills.IsEmpty());  // opened as from the command line
    // The other spelling of the path names the same file and must be recognised as the current
    // document.
    EXPECT_TRUE(IsCurrentDocument(doc, dir.File("./board.txt")));

    // An empty file still becomes the document's file: the old board goes and m_pathName is set,
    // but m_dataPath stays empty because no data were read.
    EXPECT_EQ(OpenDocumentFile(doc, empty), OpenStatus::Empty);
    EXPECT_TRUE(doc.m_pcb.IsEmpty());
    EXPECT_EQ(doc.m_dataPath, "");
    EXPECT_EQ(doc.m_pathName, empty);

    // The second point is refused for its x of 100001. The valid X1Y1 before it does not survive
    // either, since ReadLines clears the board and m_dataPath on the first error.
    Spit(board, "T1\r\nX1Y1\r\nX100001Y1\r\n");
    EXPECT_EQ(OpenDocumentFile(doc, board), OpenStatus::ReadFailed);
    EXPECT_EQ(doc.m_pathName, board);  // recorded all the same
    EXPECT_EQ(doc.m_dataPath, "");
}

TEST_F(DocTest, SavingFiles) {
    TempDir dir;
    const std::string target = dir.File("out.txt");
    Spit(target, "old contents");
    // An unusual mode is set so that the check with stat can tell whether the replaced file keeps
    // the permissions of the old one.
    chmod(target.c_str(), 0640);
    doc.m_dataModified = true;
    doc.SetModifiedFlag(true);

    App().m_fileMode = FM_SAVE_DATA;
    ASSERT_TRUE(SaveDocumentFile(doc, target));
    // Coordinates are padded to five digits, lines end in "\r\n", and the holes keep their order
    // in the set instead of being sorted.
    EXPECT_EQ(Slurp(target), "T1\r\nX00030Y00001\r\nX00010Y00002\r\nX00020Y00003\r\n");
    EXPECT_FALSE(doc.m_dataModified);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_pathName, target);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // Through a link the file it points to is replaced and the link stays.
    const std::string link = dir.File("link.txt");
    std::filesystem::create_symlink(target, link);
    App().m_fileMode = FM_SAVE_DRILLS;
    ASSERT_TRUE(SaveDocumentFile(doc, link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Read through the target, not the link: the board saved above has been replaced there by the
    // drill table.
    EXPECT_EQ(Slurp(target), "T1C32\r\n");

    // A save that fails keeps the flags, so the changes are still asked about.
    doc.m_dataModified = true;
    App().m_fileMode = FM_SAVE_DATA;
    // The directory does not exist, so the save cannot begin; the flag and the single box are
    // checked next.
    EXPECT_FALSE(SaveDocumentFile(doc, dir.File("no/such/dir/out.txt")));
    EXPECT_TRUE(doc.m_dataModified);
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_NE(msgs.m_boxes[0].text.find("no/such/dir/out.txt"), std::string::npos);
    // Just out.txt and link.txt remain, so neither the good saves nor the failed one left a
    // temporary file in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
    App().m_fileMode = FM_NONE;
}

}  // namespace
