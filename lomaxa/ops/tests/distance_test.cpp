// The distance check: the close-pair rule, the report's layout and verdict,
// the refused negative distance, its endings, and the check against its
// plain form on full-size boards.
#include "lomaxa/ops/distance.h"
#include "lomaxa/reference/literal.h"
#include "ops_fixtures.h"

namespace lomaxa::test {
namespace {

// Two holes under one drill, the first fixed at 1000,1000, so a case's distance is measured from
// there. The coordinates are padded to five digits, and the last line has no line end.
std::string twoHoles(int x2, int y2) {
    char text[64];
    std::snprintf(text, sizeof text, "T1\r\nX01000Y01000\r\nX%05dY%05d", x2, y2);
    return text;
}

TEST(DistanceCheck, ClosePairsByTheTruncatedDistance) {
    struct Case {
        int x, y;
        const char* dv;
        bool close;
    };
    // The root is cut to a whole number before it is compared, so a pair is close while dx*dx +
    // dy*dy stays below (dv + 1) squared. For 40 that bound is 1681: offsets 40 and 8 give 1664
    // and are close, 29 and 29 give 1682 and are not.
    const Case cases[] = {
        {1030, 1020, "40", true},   // sqrt(1300) = 36.06
        {1040, 1000, "40", true},   // exactly 40
        {1040, 1008, "40", true},   // 40.79 truncates to 40
        {1029, 1029, "40", false},  // 41.01 truncates to 41
        {1000, 1041, "40", false},
        {1000, 1000, "0", true},  // identical holes are close at any distance
        {1001, 1000, "0", false},
        {1003, 1004, "5", true},
        {4000, 5000, "abc", false},  // not a number: 0
    };
    for (const Case& c : cases) {
        Board b(twoHoles(c.x, c.y));
        BatchResult r = batch({"distan", b.in(), std::string("dv=") + c.dv});
        // Close holes are a finding, not a failure: the status is 0 with either verdict.
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.close ? "Zpracovano 2 souradnic.\nSoubor obsahuje chyby!\n"
                                 : "Zpracovano 2 souradnic.\nSoubor je bez chyb.\n")
            << c.x << "," << c.y << " at " << c.dv;
        // Without a close pair the report has not even its heading line.
        EXPECT_EQ(b.read("DESKA.DIS").empty(), !c.close);
    }
    // The same rule at the largest differences, where the sum of squares reaches 1800000000. Its
    // root is 42426.4, so 42426 is the smallest distance at which the last pair is close.
    EXPECT_TRUE(distance::isClose(28284, 28284, 40000));
    EXPECT_FALSE(distance::isClose(30000, 30000, 42425));  // 42426.4
    EXPECT_TRUE(distance::isClose(30000, 30000, 42426));
}

TEST(DistanceCheck, WritesTheReportAndKeepsTheDrillFileProposed) {
    Board b("T1\r\nX01000Y01000\r\nT2\r\nX01030Y01020");
    CommandBench t;
    t.ui.openAnswers.push_back(b.in());
    t.app.distan();
    // The holes are 36.06 apart, within the proposed 40, and are compared although they belong to
    // different drills. The number after the drill counts holes through the whole file and does
    // not restart at T2.
    EXPECT_EQ(
        b.read("DESKA.DIS"),
        "Kontrola der do vzdalenosti 40 miles\r\n\r\nX01000Y01000  T1 1\r\n- X01030Y01020  T2 2");
    EXPECT_EQ(t.ui.lastText(), "Zpracovano 2 souradnic.\nSoubor obsahuje chyby!");
    EXPECT_EQ(t.app.inname, b.in());
    ASSERT_EQ(t.ui.dialogs.size(), 1u);
    EXPECT_EQ(t.ui.dialogs[0].title, "Nastaveni vzdalenosti");
    EXPECT_EQ(t.ui.dialogs[0].bounds, (tv::Rect{15, 5, 65, 13}));
    EXPECT_EQ(t.ui.records[0].text("dv"), "40");
}

TEST(DistanceCheck, GroupsUnderTheEarlierHole) {
    // Holes 2 and 3 are close to hole 1 and are listed in its group; each
    // has a group of its own too, for the close holes after it; hole 5 is
    // close to none.
    Board b(
        "T1\r\nX01000Y01000\r\nX01010Y01000\r\nM30\r\nT2\r\nX01000Y01020\r\nX01000Y01045\r\n"
        "X05000Y05000");
    // Hole 1 is 10 from hole 2 and 20 from hole 3; holes 2 and 3 are 22.36 apart, and holes 3 and
    // 4 exactly 25. Hole 4 heads no group, since its only close hole comes before it. M30 takes no
    // hole number.
    BatchResult r = batch({"distan", b.in(), "dv=25"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(b.read("DESKA.DIS"),
              "Kontrola der do vzdalenosti 25 miles"
              "\r\n\r\nX01000Y01000  T1 1\r\n- X01010Y01000  T1 2\r\n- X01000Y01020  T2 3"
              "\r\n\r\nX01010Y01000  T1 2\r\n- X01000Y01020  T2 3"
              "\r\n\r\nX01000Y01020  T2 3\r\n- X01000Y01045  T2 4");
    EXPECT_EQ(r.out, "Zpracovano 5 souradnic.\nSoubor obsahuje chyby!\n");
}

TEST(DistanceCheck, NegativeDistanceIsRefused) {
    const Form f = distance::distanceDialog();
    Record dv = records::DV();
    for (const char* text : {"-1", " -40", "-99"}) {
        dv.setText("dv", text);
        const OkVerdict v = f.okRule(dv);
        EXPECT_FALSE(v.accept) << text;
        // The leading \x03 centres the text in a Turbo Vision message box; the batch run below
        // prints the message without it.
        EXPECT_EQ(v.message, "\x03Vzdalenost nesmi byt zaporna.");
        EXPECT_EQ(v.focus, "dv");
    }
    // Only a value below zero is refused. "-0" is zero, and a text that is no number counts as 0,
    // as "abc" does in the cases of the first test.
    for (const char* text : {"0", "-0", "40", "99999", "", "x"}) {
        dv.setText("dv", text);
        EXPECT_TRUE(f.okRule(dv).accept) << text;
    }

    Board b(twoHoles(9000, 9000));
    BatchResult r = batch({"distan", b.in(), "dv=-5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Vzdalenost nesmi byt zaporna.\n");
    EXPECT_EQ(b.read("DESKA.DIS"), "");
}

TEST(DistanceCheck, TheDialogStaysOpenAfterANegativeDistance) {
    Board b(twoHoles(1000, 1100));
    WorkingDir wd(b.dir.path());
    Session s;
    s.driver.key(tv::altKey('v')).type("o").type("DESKA.DRL\n").key(tv::kbEnter);
    s.driver.type("-5").key(tv::kbEnter).then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Vzdalenost nesmi byt zaporna.")) << d.screenText();
    });
    // The box closes and the dialog, still open, takes a new distance.
    s.driver.key(tv::kbEnter)
        .key(tv::kbCtrlY)
        .type("100")
        .key(tv::kbEnter)
        .then([](tv::ScriptedDriver& d) {
            EXPECT_TRUE(d.screenContains("Soubor obsahuje chyby!")) << d.screenText();
        });
    s.driver.key(tv::kbEnter).key(tv::kbAltX);
    EXPECT_TRUE(s.run());
    // The holes are exactly 100 apart, so the second answer yields a report. The 38 characters are
    // its heading with the new distance and the first byte of the line end.
    EXPECT_EQ(b.read("DESKA.DIS").substr(0, 38), "Kontrola der do vzdalenosti 100 miles\r");
}

TEST(DistanceCheck, CancelClosesEverythingAndWritesNothing) {
    // Identical holes are close at any accepted distance, so an empty report can come only from
    // the cancel.
    Board b(twoHoles(1000, 1000));
    CommandBench t;
    t.ui.openAnswers.push_back(b.in());
    t.ui.dialogResult = tv::cmCancel;
    t.app.distan();
    EXPECT_TRUE(t.ui.boxes.empty());
    EXPECT_FALSE(t.app.outfile.isOpen());
    EXPECT_FALSE(t.app.infile.isOpen());
    EXPECT_EQ(b.read("DESKA.DIS"), "");
}

Command distanCommand() {
    return [](TLomax& t) { t.distan(); };
}

// Holds the command to its plain form where a file ends or breaks off in an unusual way: a
// coordinate out of limits, a fraction after close holes were already found, holes above the first
// drill line, and a board of 30001 where PlainForm asks for 30000.
TEST(DistanceCheck, EndingsMatchThePlainForm) {
    std::string many = boards::drillFile(boards::Kind::Duplicates, 30001, 2, 9);
    const std::string files[] = {
        "T1\r\nX30001Y00000\r\nX00001Y00001",
        "T1\r\nX00001Y00001\r\nX00002Y00002\r\nX00001Y00003\r\nX1.5Y2\r\nX00001Y00001",
        "X00001Y00001\r\nT1\r\nX00001Y00001\r\nT2\r\nT3\r\nX00001Y00002\r\nM30",
        many,
    };
    for (const std::string& drl : files) {
        Board b(drl);
        Outcome fast = runCommand(b, distanCommand(), "DESKA.DIS");
        // Each form writes to a file of its own, so neither result can overwrite the other before
        // they are compared.
        EXPECT_EQ(fast, runCommand(b, &literal::distan, "PLAIN.DIS")) << drl.substr(0, 60);
        // Two silent runs would compare equal too; this makes sure the command did show a message.
        EXPECT_FALSE(fast.boxes.empty());
    }
}

// The parameters are the kind of board, the number of drills, and the distance as text, the way it
// is typed into the dialog.
class PlainForm : public ::testing::TestWithParam<std::tuple<boards::Kind, int, const char*>> {};

TEST_P(PlainForm, CheckMatchesThePlainForm) {
    const auto [kind, drills, dv] = GetParam();
    Board b(boards::drillFile(kind, 30000, drills, 4));
    Outcome fast = runCommand(b, distanCommand(), "DESKA.DIS", {{"dv", dv}});
    Outcome plain = runCommand(b, &literal::distan, "PLAIN.DIS", {{"dv", dv}});
    EXPECT_EQ(fast, plain);
    // Guards against an empty comparison: the heading alone is under 40 bytes, so a report this
    // long must hold groups.
    EXPECT_GT(fast.output.size(), 1000u) << "the board has close holes";
}

// With distance 0 only identical holes are reported, because two different whole-number positions
// are at least 1 apart.
INSTANTIATE_TEST_SUITE_P(Boards, PlainForm,
                         ::testing::Values(std::make_tuple(boards::Kind::Random, 1, "150"),
                                           std::make_tuple(boards::Kind::Random, 20, "40"),
                                           std::make_tuple(boards::Kind::Grid, 1, "40"),
                                           std::make_tuple(boards::Kind::Grid, 20, "25"),
                                           std::make_tuple(boards::Kind::Duplicates, 1, "0"),
                                           std::make_tuple(boards::Kind::Duplicates, 20, "90")));

}  // namespace
}  // namespace lomaxa::test
