// The duplicate check and the deletion: the report's layout and counters,
// both deletion modes, reports that do not fit the file, files with other
// lines, and the check against its plain form on full-size boards.
#include "lomaxa/ops/duplicates.h"
#include "lomaxa/reference/literal.h"
#include "ops_fixtures.h"

namespace lomaxa::test {
namespace {

// The lines are numbered from 1, drill lines included: T1 is 1, the holes under it 2 to 4, T2 is 5
// and the last hole 6. The tests of damaged and foreign reports rely on these numbers.
const char* const kExample =
    "T1\r\nX00010Y00010\r\nX00020Y00020\r\nX00010Y00010\r\nT2\r\nX00010Y00010";
// A group is an empty line, the coordinate, and one entry for each occurrence, the first one
// included: the line number padded to six characters, then the drill line above the hole.
const char* const kExampleReport = "\r\nX00010Y00010\r\n2     T1\r\n4     T1\r\n6     T2\r\n";

TEST(DuplicateCheck, WritesTheReportAndShowsItsCounters) {
    Board b(kExample);
    BatchResult r = batch({"duplic", b.in()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(b.read("DESKA.DUP"), kExampleReport);
    // Of the four holes one position repeats, and the total of 3 counts all its occurrences, not
    // just the two surplus ones.
    EXPECT_EQ(r.out,
              "Zpracovano souradnic   : 4     100 %\n"
              "Duplicitnich souradnic : 1\n"
              "Celkem duplicit        : 3\n");

    // The report is not proposed as the next input.
    CommandBench t;
    t.ui.openAnswers.push_back(b.in());
    // The batch run above has already written DESKA.DUP, so the command asks before replacing it.
    t.ui.overwriteAnswers.push_back(true);
    t.app.duplic();
    EXPECT_EQ(t.app.inname, b.in());
    ASSERT_EQ(t.ui.windows.size(), 1u);
    // The counters appear in a window that stays on the desktop, not in a message box.
    EXPECT_EQ(t.ui.boxes.size(), 0u);
}

struct ReportCase {
    const char* what;
    const char* drl;
    const char* report;
};

// In the third case the two T1 lines take numbers 1 and 2 and the hole 3; T2 and T3 together take
// only number 4, under the name T3, so the last hole is 5. M48, the Y line, the empty line and M30
// take none. In the fourth case the holes above T1 are 1 and 2, T1 is 3 and the hole under it 4.
const ReportCase kReports[] = {
    {"no duplicates: an empty report", "T1\r\nX00001Y00001\r\nX00002Y00002", ""},
    {"groups in the order of their first occurrences, repeats in file order",
     "T1\r\nX00005Y00005\r\nX00007Y00007\r\nT2\r\nX00007Y00007\r\nX00005Y00005\r\nX00007Y00007",
     "\r\nX00005Y00005\r\n2     T1\r\n6     T2\r\n"
     "\r\nX00007Y00007\r\n3     T1\r\n5     T2\r\n7     T2\r\n"},
    {"only X lines and drill lines that head coordinates are numbered",
     "M48\r\nT1\r\nY00004\r\nT1\r\nX00001Y00001\r\n\r\nT2\r\nT3\r\nX00001Y00001\r\nM30",
     "\r\nX00001Y00001\r\n3     T1\r\n5     T3\r\n"},
    {"holes above every drill line get an entry line of their own",
     "X00003Y00003\r\nX00003Y00003\r\nT1\r\nX00003Y00003",
     "\r\nX00003Y00003\r\n1     \r\n2     \r\n4     T1\r\n"},
    {"a long drill line is kept whole", "T12 C0.8 DRILL\r\nX00002Y00002\r\nX00002Y00002",
     "\r\nX00002Y00002\r\n2     T12 C0.8 DRILL\r\n3     T12 C0.8 DRILL\r\n"},
};

TEST(DuplicateCheck, ReportLayouts) {
    for (const ReportCase& c : kReports) {
        Board b(c.drl);
        BatchResult r = batch({"duplic", b.in()});
        EXPECT_EQ(r.status, 0) << c.what << r.err;
        EXPECT_EQ(b.read("DESKA.DUP"), c.report) << c.what;
    }
    Board none(kReports[0].drl);
    EXPECT_EQ(batch({"duplic", none.in()}).out,
              "Zpracovano souradnic   : 2     100 %\n"
              "Duplicitnich souradnic : 0\n"
              "Celkem duplicit        : 0\n");
}

TEST(DuplicateCheck, BadLineEndsTheCheckWithAnEmptyReport) {
    // The first two holes are duplicates, but the bad line after them ends the check before any
    // group is written; neither the report nor the counters show a partial result.
    Board b("T1\r\nX00001Y00001\r\nX00001Y00001\r\nX00001Y30001\r\n");
    BatchResult r = batch({"duplic", b.in()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Souradnice mimo limit !\nX00001Y30001\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(b.read("DESKA.DUP"), "");
}

// deldup after duplic, in the given mode: the output and what was shown.
BatchResult deleteDuplicates(const Board& b, const char* mode) {
    // The --yes answers the overwrite question: a second call on the same board finds the report
    // and the output of the first.
    EXPECT_EQ(batch({"duplic", b.in(), "--yes"}).status, 0);
    return batch({"deldup", b.in(), "--yes", std::string("data=") + mode});
}

TEST(DuplicateDeletion, ModeZeroKeepsTheFirstInEachDrillModeOneOnlyTheFirst) {
    Board b(kExample);
    BatchResult r = deleteDuplicates(b, "0");
    EXPECT_EQ(r.status, 0) << r.err;
    // The count is of numbered lines, so the two drill lines are in it beside the four holes.
    EXPECT_EQ(r.out, "Zpracovano 6 souradnic.\n");
    EXPECT_EQ(b.read("DESKA.001"), "T1\r\nX00010Y00010\r\nX00020Y00020\r\nT2\r\nX00010Y00010");

    r = deleteDuplicates(b, "V");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(b.read("DESKA.001"), "T1\r\nX00010Y00010\r\nX00020Y00020\r\nT2\r\n");
}

TEST(DuplicateDeletion, OtherLinesNeverShiftWhatIsDropped) {
    // A header, a Y line, an empty line and M30 are copied; the numbering of
    // the report counts none of them.
    Board b("M48\r\nT1\r\nX00001Y00001\r\nY00009\r\nX00001Y00001\r\n\r\nX00002Y00002\r\nM30\r\n");
    // The report lists the repeated hole as number 3 although it is the fifth line of the file: T1
    // is 1 and the two equal holes are 2 and 3. Deletion has to count the same way, or it would
    // drop the Y line or a wrong hole.
    BatchResult r = deleteDuplicates(b, "1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(b.read("DESKA.001"),
              "M48\r\nT1\r\nX00001Y00001\r\nY00009\r\n\r\nX00002Y00002\r\nM30\r\n");

    // A drill line with a NUL is printed up to it; its entries still end
    // their lines and the deletion finds them.
    Board nul(std::string("T1\0x\r\nX00001Y00001\r\nX00001Y00001", 32));
    r = deleteDuplicates(nul, "0");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nul.read("DESKA.DUP"), "\r\nX00001Y00001\r\n2     T1\r\n3     T1\r\n");
    // The explicit lengths are needed because a plain literal would end at the NUL. The deletion
    // copies the drill line whole, NUL and x included, although the report shows only T1: 6 bytes
    // for it and 14 for the hole.
    EXPECT_EQ(nul.read("DESKA.001"), std::string("T1\0x\r\nX00001Y00001\r\n", 20));

    Board above("X00003Y00003\r\nX00003Y00003\r\nT1\r\nX00003Y00003");
    // Holes above the first drill line form a section of their own: the second of them is dropped,
    // while the equal hole under T1 is the first of its drill and stays.
    r = deleteDuplicates(above, "0");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(above.read("DESKA.001"), "X00003Y00003\r\nT1\r\nX00003Y00003");
}

TEST(DuplicateDeletion, WithoutAReportNothingIsWritten) {
    Board b(kExample);
    CommandBench t;
    t.ui.openAnswers.push_back(b.in());
    t.app.deldup();
    EXPECT_EQ(t.ui.lastText(), "Nelze najit soubor " + b.dir.path("DESKA.DUP"));
    EXPECT_EQ(t.app.inname, b.in());
    // The output is still open when the command gives up, so it is closed before it is read.
    t.app.outfile.close();
    EXPECT_EQ(b.read("DESKA.001"), "");
}

struct BadReport {
    const char* what;
    const char* report;
    const char* message;  // the message's second line
};

// A number followed by a colon in a message is a line of the report itself, counted from 1 with
// the empty line that opens a group. In the third case a letter O stands in place of a zero; in
// the last but one, entry 4 is found in both groups.
const BadReport kBadReports[] = {
    {"cut in the middle of a line", "\r\nX00010Y00010\r\n2     T1\r\n4     T",
     "radek 4: neukonceny radek"},
    {"an occurrence without a coordinate line", "2     T1\r\n4     T1\r\n",
     "radek 1: chybny radek vyskytu"},
    {"a coordinate line that is not one", "\r\nX0001OY00010\r\n2     T1\r\n4     T1\r\n",
     "radek 2: chybna souradnice"},
    {"a coordinate with a single occurrence", "\r\nX00010Y00010\r\n2     T1\r\n",
     "radek 3: neuplna posledni souradnice"},
    {"a drill text that is not one", "\r\nX00010Y00010\r\n2     T1\r\n4     M30\r\n",
     "radek 4: chybny radek vyskytu"},
    {"a line listed twice",
     "\r\nX00010Y00010\r\n2     T1\r\n4     T1\r\n\r\nX00010Y00010\r\n4     T1\r\n6     T2\r\n",
     "radek 4 je uveden dvakrat"},
    {"binary garbage", "\x01\x02\xff\r\n", "radek 1: chybny radek vyskytu"},
};

TEST(DuplicateDeletion, DamagedReportIsRefusedBeforeAnythingIsWritten) {
    for (const BadReport& c : kBadReports) {
        Board b(kExample);
        // Takes the place of a real report; the drill file is intact, so the refusal can come only
        // from the report's own form.
        b.dir.write("DESKA.DUP", c.report);
        BatchResult r = batch({"deldup", b.in()});
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.err, "Soubor " + b.dir.path("DESKA.DUP") + " je poskozen\n" + c.message + "\n")
            << c.what;
        EXPECT_EQ(b.read("DESKA.001"), "") << c.what;
    }
}

TEST(DuplicateDeletion, ReportOfAnotherFileIsRefused) {
    struct Case {
        const char* what;
        const char* drl;
        const char* detail;
    };
    // The report is well formed here but describes kExample, so each listed line is looked up in
    // the drill file by number, coordinate and drill. The first one that differs is named: a moved
    // hole at 4, T3 in place of T2 at 6, a file that ends before 6, and a hole pushed down from 2.
    const Case cases[] = {
        {"a hole moved", "T1\r\nX00010Y00010\r\nX00020Y00020\r\nX00011Y00010\r\nT2\r\nX00010Y00010",
         "radek 4 neni X00010Y00010 pod T1"},
        {"another drill",
         "T1\r\nX00010Y00010\r\nX00020Y00020\r\nX00010Y00010\r\nT3\r\nX00010Y00010",
         "radek 6 neni X00010Y00010 pod T2"},
        {"a shorter file", "T1\r\nX00010Y00010\r\nX00020Y00020\r\nX00010Y00010",
         "radek 6 neni X00010Y00010 pod T2"},
        {"lines inserted", "T1\r\nX00001Y00001\r\nX00010Y00010\r\nX00020Y00020\r\nX00010Y00010",
         "radek 2 neni X00010Y00010 pod T1"},
    };
    for (const Case& c : cases) {
        Board b(c.drl);
        b.dir.write("DESKA.DUP", kExampleReport);
        BatchResult r = batch({"deldup", b.in(), "data=1"});
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.err, "Soubor " + b.dir.path("DESKA.DUP") + "\nneodpovida souboru " + b.in() +
                             "\n" + c.detail + "\nSpustte znovu kontrolu duplicit.\n")
            << c.what;
        EXPECT_EQ(b.read("DESKA.001"), "") << c.what;
    }
}

TEST(DuplicateDeletion, ModeDialogLayout) {
    Board b(kExample);
    ASSERT_EQ(batch({"duplic", b.in()}).status, 0);
    CommandBench t;
    t.ui.openAnswers.push_back(b.in());
    t.app.deldup();
    ASSERT_EQ(t.ui.dialogs.size(), 1u);
    const Form& f = t.ui.dialogs[0];
    EXPECT_EQ(f.title, "Mazani duplicit");
    EXPECT_EQ(f.bounds, (tv::Rect{20, 2, 60, 12}));
    ASSERT_EQ(t.ui.records.size(), 1u);
    const Field* data = t.ui.records[0].find("data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->items, (std::vector<std::string>{"~J~en v ramci jednoho vrtaku",
                                                     "~V~ datech vsech vrtaku"}));
    // The proposed choice is the first, deletion within each drill.
    EXPECT_EQ(data->choice, 0u);
}

// The mode dialog has no Cancel: closed by Esc it still deletes in the
// mode the user chose.
TEST(DuplicateDeletion, EscKeepsTheChosenMode) {
    // Each mode gets a fresh board, so neither run meets files left by the other and no overwrite
    // question comes up.
    auto deleted = [](const char* mode) {
        Board b(kExample);
        EXPECT_EQ(batch({"duplic", b.in()}).status, 0);
        EXPECT_EQ(batch({"deldup", b.in(), std::string("data=") + mode}).status, 0);
        return b.read("DESKA.001");
    };
    const std::string allDrills = deleted("1");
    // If both modes gave the same file, the final comparison could not tell which one Esc had
    // kept.
    ASSERT_NE(allDrills, deleted("0"));

    Board b(kExample);
    ASSERT_EQ(batch({"duplic", b.in()}).status, 0);
    WorkingDir wd(b.dir.path());
    Session s;
    s.driver.key(tv::altKey('v')).type("m").type("DESKA.DRL\n").key(tv::kbEnter);
    s.driver.then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Mazani duplicit")) << d.screenText();
    });
    // Down moves from the proposed first choice to the second, Esc closes the dialog, Enter the
    // closing message, and Alt+X leaves the program.
    s.driver.key(tv::kbDown).key(tv::kbEsc).key(tv::kbEnter).key(tv::kbAltX);
    EXPECT_TRUE(s.run());
    EXPECT_EQ(b.read("DESKA.001"), allDrills);
}

// The check and the deletion against their plain forms: the same bytes, the
// same messages, the same final window.
class PlainForms : public ::testing::TestWithParam<std::tuple<boards::Kind, int>> {};

// The check has to run before the loop, because the deletion reads the DESKA.DUP it leaves. Each
// form writes its result under its own name, and both modes are compared on the same board and the
// same report.
TEST_P(PlainForms, CheckAndDeletionMatchTheirPlainForms) {
    const auto [kind, drills] = GetParam();
    Board b(boards::drillFile(kind, 30000, drills, 3));
    Outcome plain = runCommand(b, &literal::duplic, "PLAIN.DUP");
    Outcome fast = runCommand(
        b, [](TLomax& t) { t.duplic(); }, "DESKA.DUP");
    EXPECT_EQ(fast, plain);
    for (const char* mode : {"0", "1"}) {
        Outcome del = runCommand(b, [](TLomax& t) { t.deldup(); }, "FAST.001", {{"data", mode}});
        Outcome delPlain = runCommand(b, &literal::deldup, "PLAIN.001", {{"data", mode}});
        EXPECT_EQ(del, delPlain) << "mode " << mode;
    }
}

// Three kinds of board, each with 1 and with 20 drills: with a single drill both modes have the
// same duplicates to remove, with 20 they can differ.
INSTANTIATE_TEST_SUITE_P(Boards, PlainForms,
                         ::testing::Combine(::testing::Values(boards::Kind::Random,
                                                              boards::Kind::Grid,
                                                              boards::Kind::Duplicates),
                                            ::testing::Values(1, 20)));

TEST(DuplicateCheck, EndingsMatchThePlainForm) {
    // The first file fails at its first hole, the second at a fraction after two pairs of
    // duplicates were read, and the third runs to its end past a drill line without holes and an
    // M30 with a hole below it.
    const char* files[] = {
        "T1\r\nX30001Y00000\r\nX00001Y00001",
        "T1\r\nX00001Y00001\r\nX00001Y00001\r\nX00002Y00002\r\nX00002Y00002\r\nX1.5Y2\r\n",
        "T1\r\nX00001Y00001\r\nT2\r\nT3\r\nX00001Y00001\r\nM30\r\nX00001Y00001",
    };
    for (const char* drl : files) {
        Board b(drl);
        EXPECT_EQ(runCommand(
                      b, [](TLomax& t) { t.duplic(); }, "DESKA.DUP"),
                  runCommand(b, &literal::duplic, "PLAIN.DUP"))
            << drl;
    }
}

}  // namespace
}  // namespace lomaxa::test
