// `pex --batch --do`: operations applied in order to the file read and
// saved, values refused by the dialogs' rules, questions answered by
// --yes, commands that are not available, and the progress figures.

#include <gtest/gtest.h>

#include <fstream>

#include "batch_run.h"
#include "pex/batch/batch.h"
#include "pex/model/tests/test_support.h"

namespace {

class BatchOpsTest : public ::testing::Test {
  protected:
    // Members are constructed before this body, so dir is ready for Write. Tests that need another
    // board overwrite b.txt or b.dri before they call Run.
    BatchOpsTest() {
        Write("b.txt", "T1\r\nX00300Y00100\r\nX00100Y00200\r\nT2\r\nX00100Y00200\r\n");
        Write("b.dri", "T1 C0.8\r\nT2 C3.0\r\n");
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir.File(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir.File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The board and its drill table go in front, so args holds only the options a test is about.
    BatchRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {dir.File("b.txt"), "--dri", dir.File("b.dri")});
        return Batch(args);
    }
    TempDir dir;
};

TEST_F(BatchOpsTest, OperationsRunInOrderBeforeTheFilesAreWritten) {
    // The lone comma in shift=, leaves both values empty, so the dialog's starting values apply
    // and move the lowest X and Y to 0. A distance of 0 in duplicates finds only holes on the same
    // point. In control-holes, 90 lines the holes up along Y: the first at (1000, 0), the second
    // 50 mils further at (1000, 50).
    const BatchRun r =
        Run({"--do", "sort-x", "--do", "shift=,", "--do", "mirror-x", "--do", "duplicates=0,remove",
             "--do", "control-holes=1000,0,90,50", "--save", dir.File("out.txt")});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_EQ(r.err, "");
    // Sorted: (100,200), (300,100); shifted to the origin: (0,100), (200,0);
    // mirrored about X: (0,0), (200,100); the second set's (0,0) is the
    // duplicate of the first set's hole; then one control hole per set.
    EXPECT_EQ(Read("out.txt"),
              "T1\r\nX00000Y00000\r\nX00200Y00100\r\nX01000Y00000\r\nT2\r\nX01000Y00050\r\n");
    EXPECT_NE(r.out.find("Hledání duplicit: Celkový počet děr v souboru 3, Počet zkontrolovaných "
                         "děr 3, Počet nalezených duplicit 1\n"),
              std::string::npos)
        << r.out;
}

// The form is checked apart from the values. shift=1 lacks a value and is a usage error;
// shift=1x,2 has the right form, so it reaches the dialog's own rule and ends as a failed run.
TEST_F(BatchOpsTest, RefusedValuesEndTheRunWithTheDialogsMessage) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"--do", "panelize=2,1,300,0"}, kBatchFailed, "Posuv meší než 10 mm ! Pokračovat ?\n"},
        {{"--do", "panelize=1,1,0,0"}, kBatchFailed, "Alespoň jeden posuv musí být nenulový !\n"},
        {{"--do", "panelize=2,1,0,100"},
         kBatchFailed,
         "Při nulovém posuvu musí být jen jeden motiv !\n"},
        {{"--do", "shift=1x,2"}, kBatchFailed, "Zadejte celé číslo.\n"},
        {{"--do", "duplicates=-1"}, kBatchFailed, "Zadejte kladné celé číslo.\n"},
        {{"--do", "correct=12a,100"}, kBatchFailed, "Nesprávně zadaná hodnota\n"},
        {{"--do", "order-number=AB,0,0,0,1"},
         kBatchFailed,
         "Lze zadat pouze znaky P,M,H,F,E,L,O,V,Z, mezery a cisla !\n"},
        {{"--do", "delete-selected"},
         kBatchFailed,
         "pex: --do delete-selected: not available: no hole is selected\n"},
        {{"--do", "duplicates=300", "--do", "delete-selected"},
         kBatchFailed,
         "Opravdu smazat všechny vybrané díry ?\n"},
        {{"--do", "undo"},
         kBatchFailed,
         "pex: --do undo: not available: there is nothing to undo\n"},
        {{"--do", "predrill=7"}, kBatchFailed, "pex: --do predrill=7: no hole set T7\n"},
        {{"--do", "optimize=0"}, kBatchFailed, "Zadejte celé číslo mezi 1 a 600.\n"},
        {{"--do", "optimize=601"}, kBatchFailed, "Zadejte celé číslo mezi 1 a 600.\n"},
        {{"--do", "optimize=2s"},
         kBatchUsage,
         "pex: --do optimize=2s: SECONDS is a whole number of seconds\nTry 'pex --help'.\n"},
        {{"--do", "shift=1"},
         kBatchUsage,
         "pex: --do shift=1: the form is shift=DX,DY[,UNITS]\nTry 'pex --help'.\n"},
        {{"--do", "turn"},
         kBatchUsage,
         "pex: --do: unknown operation turn (see pex --help)\nTry 'pex --help'.\n"},
        {{"--do", "control-holes=0,0,45,400"},
         kBatchUsage,
         "pex: --do control-holes=0,0,45,400: ORIENTATION is 0, 90, 180 or 270\n"
         "Try 'pex --help'.\n"},
    };
    // A step of 300 mils is 7.62 mm, which is why the first case raises the question about 10 mm.
    // delete-selected gets as far as its question only after duplicates=300, which selects holes;
    // alone it is not available.
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Adding --save to each case shows that a stopped run writes no file. The failure messages
        // use c.args, because args now ends with the path.
        args.insert(args.end(), {"--save", dir.File("never.txt")});
        const BatchRun r = Run(args);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_EQ(r.err, c.err) << c.args.back();
        EXPECT_FALSE(std::ifstream(dir.File("never.txt")).good()) << c.args.back();
    }
}

TEST_F(BatchOpsTest, PathOptimisationPrintsThePathBeforeAndAfter) {
    // From the origin: 10 + 300 + 290 + 290 mils; the shortest order 10 + 14 + 290 + 10.
    Write("p.txt", "T1\r\nX00000Y00010\r\nX00300Y00000\r\nX00010Y00000\r\nX00300Y00010\r\n");
    // The operation must reach the same shortest order with and without a time value. It runs
    // without a drill table, and the lengths are printed in whole mils: the 324.1 of the best path
    // appears as 324.
    for (const char* op : {"optimize", "optimize=1"}) {
        const BatchRun r = Batch({dir.File("p.txt"), "--do", op, "--save", dir.File("out.txt")});
        ASSERT_EQ(r.status, kBatchOk) << r.err;
        EXPECT_NE(r.out.find("Path optimisation: path length before 890, after 324\n"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(Read("out.txt"),
                  "T1\r\nX00000Y00010\r\nX00010Y00000\r\nX00300Y00000\r\nX00300Y00010\r\n");
    }
}

// The 2 by 1 panel doubles the board to six holes. The copy at (600, 100) is 224 mils from its
// nearest neighbour (400, 200), more than 150, and stays. T2 loses both its holes but keeps its
// line in the file.
TEST_F(BatchOpsTest, YesAnswersTheQuestions) {
    BatchRun r = Run({"--yes", "--do", "panelize=2,1,300,0", "--do", "duplicates=150", "--do",
                      "delete-selected", "--save", dir.File("out.txt")});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    // A question answered by --yes is still printed, but on standard output; unanswered, it goes
    // to standard error and ends the run.
    EXPECT_NE(r.out.find("Posuv meší než 10 mm ! Pokračovat ?\n"), std::string::npos);
    EXPECT_NE(r.out.find("Opravdu smazat všechny vybrané díry ?\n"), std::string::npos);
    // The copy (400,200) lies 141 mils from (300,100), the second set's
    // holes repeat (100,200) and that copy: three duplicates deleted.
    EXPECT_EQ(Read("out.txt"), "T1\r\nX00300Y00100\r\nX00100Y00200\r\nX00600Y00100\r\nT2\r\n");
}

TEST_F(BatchOpsTest, DrillOperationsRebuildTheTableAndUndoIsGone) {
    // T1 starts with two holes and T2 with one; pre-drilling adds one to T2, hence the 4 holes
    // that suboptimize counts. unify then numbers each set by its diameter in hundredths of a
    // millimetre: 0.8 gives T80 and 3.0 gives T300.
    BatchRun r = Run({"--do", "predrill", "--do", "suboptimize", "--do", "unify=0.10", "--save",
                      dir.File("out.txt"), "--save-dri", dir.File("out.dri")});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_NE(
        r.out.find("Suboptimalizace: Celkový počet děr v souboru 4, Počet zpracovaných děr 4\n"),
        std::string::npos)
        << r.out;
    // The only drill above 0.8 mm is the 3.0 mm one, so pre-drilling copies
    // its hole into its own set; unification renumbers both sets.
    EXPECT_EQ(Read("out.txt"),
              "T80\r\nX00100Y00200\r\nX00300Y00100\r\nT300\r\nX00100Y00200\r\nX00100Y00200\r\n");
    // The undo is refused although an operation ran before it, because a finished unify leaves
    // nothing to undo.
    r = Run({"--do", "unify", "--do", "undo"});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_EQ(r.err, "pex: --do undo: not available: there is nothing to undo\n");
}

// predrill=2:1+3 adds the holes of T1 and T3 to T2. A number stands for both sets that carry it,
// and naming it twice adds no hole twice.
TEST_F(BatchOpsTest, PreDrillingTakesEverySetOfANamedNumberOnce) {
    Write("b.txt",
          "T2\r\nX00001Y00001\r\nT3\r\nX00003Y00003\r\nT1\r\nX00005Y00005\r\n"
          "T3\r\nX00007Y00007\r\n");
    Write("b.dri", "T1 C0.8\r\nT2 C1.0\r\nT3 C3.0\r\n");
    // The sets that the holes are taken from keep them, so this tail is the same in each case.
    const std::string rest = "T3\r\nX00003Y00003\r\nT1\r\nX00005Y00005\r\nT3\r\nX00007Y00007\r\n";
    struct Case {
        const char* op;
        const char* predrilled;  // the holes of T2 after its own
    } cases[] = {
        {"predrill", "X00003Y00003\r\nX00007Y00007\r\n"},
        {"predrill=2:3", "X00003Y00003\r\nX00007Y00007\r\n"},
        {"predrill=2:3+3", "X00003Y00003\r\nX00007Y00007\r\n"},
        {"predrill=2:1+3", "X00005Y00005\r\nX00003Y00003\r\nX00007Y00007\r\n"},
        {"predrill=2:1", "X00005Y00005\r\n"},
    };
    // With no values, T2 at 1.0 mm takes the holes of T3 but not that of T1, whose 0.8 mm is not
    // above the limit. In 2:1+3, T1's hole comes first although a T3 set stands before it in the
    // file.
    for (const Case& c : cases) {
        const BatchRun r = Run({"--do", c.op, "--save", dir.File("out.txt")});
        ASSERT_EQ(r.status, kBatchOk) << c.op << r.err;
        EXPECT_EQ(Read("out.txt"), "T2\r\nX00001Y00001\r\n" + std::string(c.predrilled) + rest)
            << c.op;
    }
}

TEST_F(BatchOpsTest, WarningsOfAnOperationFailTheRun) {
    Write("b.dri", "T1 C0.8\r\n");  // T2 has no drill
    // One set without a drill stops unify for the whole board, and the warning alone gives the
    // failing status.
    const BatchRun r = Run({"--do", "unify"});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_EQ(r.err, "Vrták T2 není definován, operace nebude provedena.\n");
}

TEST_F(BatchOpsTest, HelpListsEveryOperation) {
    const std::string help = PexHelp();
    for (const char* form :
         {"sort-x", "sort-y", "swap", "shift=DX,DY[,UNITS]", "mirror-x", "mirror-y",
          "correct=PX,PY", "suboptimize", "optimize[=SECONDS]", "panelize=CX,CY,SX,SY[,UNITS]",
          "duplicates=D[,remove]", "control-holes=X,Y,ORIENTATION,SPACING",
          "order-number=TEXT,X,Y,ORIENTATION,T", "unify", "predrill", "clear-selection",
          "delete-selected", "undo"}) {
        // The two leading spaces tie the match to a listed form, so the same word in running text
        // doesn't count. The end is left open, so a form may go on with values, as predrill=2:3
        // and unify=0.10 are also accepted.
        EXPECT_NE(help.find(std::string("  ") + form), std::string::npos) << form;
    }
    EXPECT_NE(help.find("--do OPERATION"), std::string::npos);
}

}  // namespace
