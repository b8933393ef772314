// Multiple copy, shift and mirror: dialogs, whole output files, the
// carried coordinates of the shift and every early end.
#include "file_ops_fixture.h"
#include "lomaxa/ops/records.h"

namespace lomaxa::test {
namespace {

const Command m_copy = [](TLomax& t) { t.m_copy(); };
const Command posuv = [](TLomax& t) { t.posuv(); };
// xy_rot takes its axis as a letter, so each direction gets a Command of its own here; the Mirror
// cases further down pass the letter from their table instead.
const Command xrot = [](TLomax& t) { t.xy_rot('x'); };
const Command yrot = [](TLomax& t) { t.xy_rot('y'); };

// An early end: the message, the input not chained, what was written kept.
void expectEarlyEnd(Bench& r, const Board& b, const std::string& message,
                    const std::string& written) {
    EXPECT_EQ(r.ui.lastText(), message);
    EXPECT_EQ(r.app.inname, b.in());
    // An early return can leave outfile open, so it is closed here to get any text still in its
    // buffer onto the disk before the file is read back.
    r.app.outfile.close();
    EXPECT_EQ(b.out(), written);
}

// ---- Multiple copy ----------------------------------------------------------

TEST(CopyDialog, LayoutRecordAndRule) {
    EXPECT_EQ(layout(copyForm()), (Lines{
                                      "\" Nasobna kopie \" (20,4)-(60,17)",
                                      "label (4,2)-(25,3) \"Posuv ve smeru osy X\" -> cdx",
                                      "input (27,2)-(35,3) cdx",
                                      "label (4,4)-(25,5) \"Pocet kopii v ose X\" -> ccx",
                                      "input (27,4)-(33,5) ccx",
                                      "label (4,6)-(25,7) \"Posuv ve smeru osy Y\" -> cdy",
                                      "input (27,6)-(35,7) cdy",
                                      "label (4,8)-(25,9) \"Pocet kopii v ose Y\" -> ccy",
                                      "input (27,8)-(33,9) ccy",
                                      "button (8,10)-(18,12) \"~O~K\" 10 default",
                                      "button (22,10)-(32,12) \"~C~ancel\" 11",
                                  }));
    // The record keeps its fields in another order than the dialog shows them. That is harmless as
    // long as form and copyParams both go by field name.
    EXPECT_EQ(fields(records::KD()), (Lines{"ccx 4 ''", "cdy 6 ''", "ccy 4 ''", "cdx 6 ''"}));
    Record r = records::KD();
    // The counts are read from the front of the text: "2x" gives 2 because reading stops at the x,
    // and the blank in front of " 3" is skipped.
    r.setText("ccx", "2x");
    r.setText("ccy", " 3");
    r.setText("cdx", "-1000");
    r.setText("cdy", "99999");  // kept whole, not wrapped to 16 bits
    CopyParams p = copyParams(r);
    EXPECT_EQ(p.cx, 2);
    EXPECT_EQ(p.cy, 3);
    EXPECT_EQ(p.dx, -1000);
    EXPECT_EQ(p.dy, 99999);
    // An empty field reads as 0, so a dialog confirmed without typing anything asks for no copies
    // at all.
    EXPECT_EQ(copyParams(records::KD()).cx, 0);
}

// Counts and distances are texts because they are typed into the dialog's fields. The name in what
// serves the reader of the table; the test does not look at it.
struct CopyCase {
    const char* what;
    const char *ccx, *ccy, *cdx, *cdy;
    const char* input;
    const char* output;
};

// The counts include the hole itself: 2 by 3 gives six lines, not seven. The inner loop runs over
// Y, so X01000 gets Y 2000, 2500 and 3000 before X02000 starts. The lone Y00009 in the second case
// vanishes because m_copy looks only at X and T lines. In the last case 535 + 65000 lands exactly
// on 65535, the largest value still written.
const CopyCase kCopyCases[] = {
    {"grid column by column", "2", "3", "1000", "500", "T1\nX01000Y02000\n",
     "T1\r\nX01000Y02000\r\nX01000Y02500\r\nX01000Y03000\r\nX02000Y02000\r\nX02000Y02500\r\n"
     "X02000Y03000"},
    {"counts 1 reproduce the holes", "1", "1", "700", "700",
     "T1\nX00001Y00002\nY00009\nT2\nX00003Y00004\n", "T1\r\nX00001Y00002\r\nT2\r\nX00003Y00004"},
    {"count 0 writes only the T line", "0", "5", "10", "10", "T1\nX00001Y00002\nX00003Y00004\n",
     "T1"},
    {"results up to 65535 are written", "2", "1", "65000", "0", "T1\nX00535Y00000\n",
     "T1\r\nX00535Y00000\r\nX65535Y00000"},
};

class Copy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(Copy, WritesEveryHoleWithItsCopies) {
    const CopyCase& c = GetParam();
    Board b(c.input);
    auto r = runOn(b, m_copy, {{"ccx", c.ccx}, {"ccy", c.ccy}, {"cdx", c.cdx}, {"cdy", c.cdy}});
    EXPECT_EQ(b.out(), c.output);
    EXPECT_EQ(r->ui.errors(), 0) << r->ui.lastText();
    // After a normal end the output has become the input of the next command, which is what
    // expectEarlyEnd checks has not happened.
    EXPECT_EQ(r->app.inname, b.dir.path("DESKA.001"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Copy, ::testing::ValuesIn(kCopyCases));

// 10000 holes with 3 copies each fill the 30000 lines exactly, so the first copy of hole 10001 is
// the one refused.
TEST(Copy, EveryCopyCountsAgainstTheLimit) {
    std::string drl = "T1\n";
    for (int i = 0; i < 10001; ++i) {
        drl += "X00001Y00001\n";
    }
    Board b(drl);
    auto r = runOn(b, m_copy, {{"ccx", "3"}, {"ccy", "1"}, {"cdx", "1"}, {"cdy", "0"}});
    EXPECT_EQ(r->ui.lastText(), "Soubor obsahuje prilis mnoho radku\nmaximum je 30000");
    r->app.outfile.close();
    // "T1" takes 2 bytes, and each hole 14: CR and LF plus the 12 characters of X00001Y00001. The
    // lines before the refused one all stay in the file.
    EXPECT_EQ(b.out().size(), 2 + 30000 * 14u);
}

// The first copy is the hole itself and is written; the second would be 1000 - 2000 = -1000. The
// message shows the computed value without zero filling, and the second hole of the input is no
// longer reached. The field cdy is left empty and counts as 0.
TEST(Copy, ResultsThatWouldWrapAroundEndTheCommand) {
    Board below("T1\nX01000Y02000\nX03000Y02000\n");
    auto r = runOn(below, m_copy, {{"ccx", "2"}, {"ccy", "1"}, {"cdx", "-2000"}});
    expectEarlyEnd(*r, below, "Vysledna souradnice mimo rozsah < 0, 65535 >\nX-1000Y2000",
                   "T1\r\nX01000Y02000");

    // The same at the upper end: 30000 + 3 * 9000 = 57000 still fits, while the fifth copy at
    // 30000 + 4 * 9000 = 66000 does not.
    Board above("T1\nX30000Y30000\n");
    r = runOn(above, m_copy, {{"ccx", "1"}, {"ccy", "5"}, {"cdy", "9000"}});
    expectEarlyEnd(*r, above, "Vysledna souradnice mimo rozsah < 0, 65535 >\nX30000Y66000",
                   "T1\r\nX30000Y30000\r\nX30000Y39000\r\nX30000Y48000\r\nX30000Y57000");
}

// The bad line is met only after the first hole has been written, so that hole stays. The message
// quotes the line as it stands in the input.
TEST(Copy, BadCoordinateAndCancel) {
    Board bad("T1\nX00001Y00002\nX12.5Y100\n");
    auto r = runOn(bad, m_copy, {{"ccx", "1"}, {"ccy", "1"}});
    expectEarlyEnd(*r, bad, "Souradnice mimo limit !\nX12.5Y100", "T1\r\nX00001Y00002");

    Board b("T1\nX00001Y00002\n");
    // get_io comes before the dialog, so on Cancel the output already exists and is empty; no
    // message is shown.
    r = runOn(b, m_copy, {}, tv::cmCancel);
    expectEarlyEnd(*r, b, "", "");
}

// ---- Shift ------------------------------------------------------------------

TEST(ShiftDialog, LayoutRecordProposalAndLimits) {
    // The form adds Cancel before OK, the other way round than the copy dialog, and the layout
    // lists them in that order.
    EXPECT_EQ(layout(shiftForm()), (Lines{
                                       "\"Posuv souradnic\" (20,5)-(60,14)",
                                       "label (2,2)-(23,3) \"Posuv ve smeru osy X\" -> cdx",
                                       "input (25,2)-(37,3) cdx",
                                       "label (2,4)-(23,5) \"Posuv ve smeru osy Y\" -> cdy",
                                       "input (25,4)-(37,5) cdy",
                                       "button (22,6)-(32,8) \"~C~ancel\" 11",
                                       "button (8,6)-(18,8) \"~O~K\" 10 default",
                                   }));
    EXPECT_EQ(fields(records::DD()), (Lines{"cdx 10 ''", "cdy 10 ''"}));
    // The proposal is the negated minimum, the vector that brings the lowest value on each axis to
    // 0.
    EXPECT_EQ(fields(shiftProposal(500, -300)), (Lines{"cdx 10 '-500'", "cdy 10 '300'"}));
    // No value on an axis (the extent's start value): nothing to move.
    EXPECT_EQ(fields(shiftProposal(2147483647, 0)), (Lines{"cdx 10 '0'", "cdy 10 '0'"}));

    // The shifts are 64 bits wide because the sums leave the 32-bit range when an axis still has
    // its start values, as in the last check of this test.
    struct Case {
        long long dx, dy;
        bool ok;
    };
    // Extent X 500..8000, Y 300..6000.
    const Case cases[] = {
        {-500, -300, true},  {-100499, 0, true}, {-100500, 0, false},
        {91999, 0, true},    {92000, 0, false},  {0, -100299, true},
        {0, -100300, false}, {0, 93999, true},   {0, 94000, false},
    };
    // The pairs stand on either side of the limit of 99999: 500 - 100499 = -99999 passes and one
    // less fails; 8000 + 91999 = 99999 passes and one more fails. The lower limit is tested on the
    // minimum, the upper on the maximum.
    for (const Case& c : cases) {
        EXPECT_EQ(shiftWithinLimits(500, 300, 8000, 6000, {c.dx, c.dy}), c.ok)
            << c.dx << " " << c.dy;
    }
    // An axis without values passes whatever the shift.
    EXPECT_TRUE(shiftWithinLimits(2147483647, 300, -2147483647, 6000, {-2000000000, 0}));
}

// X01000 has no Y and takes 6000 from the hole before it, giving 500 and 5700 after the shift.
// Y00400 then takes X 1000 from that line, which gives 500 and 100. The M30 line is dropped and
// not counted.
TEST(Shift, AcceptingTheProposalMovesTheBoardToTheOrigin) {
    Board b("T1\nX00500Y00300\nX08000Y06000\nM30\nT2\nX01000\nY00400\n");
    auto r = runOn(b, posuv);
    // This must stop the test on failure, since the next line reads the first record.
    ASSERT_EQ(r->ui.records.size(), 1u);
    EXPECT_EQ(fields(r->ui.records[0]), (Lines{"cdx 10 '-500'", "cdy 10 '-300'"}));
    EXPECT_EQ(b.out(), "T1\r\nX00000Y00000\r\nX07500Y05700\r\nT2\r\nX00500Y05700\r\nX00500Y00100");
    EXPECT_EQ(r->ui.lastText(), "Zpracovano 4 souradnic.");
    EXPECT_EQ(r->app.inname, b.dir.path("DESKA.001"));
}

TEST(Shift, SignedOutputCarriedValuesAndLimits) {
    Board neg("T1\nX00500Y00300\n");
    // 500 - 1000 gives -500, and the sign takes one of the five places, hence X-0500.
    runOn(neg, posuv, {{"cdx", "-1000"}, {"cdy", "0"}});
    EXPECT_EQ(neg.out(), "T1\r\nX-0500Y00300");

    // The first line gives only Y: X comes from the last shift run.
    Board first("T1\nY00100\nX00200Y00300\n");
    // The run above left prev_x at 500, the value before its shift, so the lone Y00100 comes out
    // as X 501, Y 101. The two runs must stay in this order.
    runOn(first, posuv, {{"cdx", "1"}, {"cdy", "1"}});
    EXPECT_EQ(first.out(), "T1\r\nX00501Y00101\r\nX00201Y00301");

    Board far("T1\nX00500Y00300\nX08000Y06000\n");
    // 8000 + 92000 = 100000 is one too many. posuv closes both files itself on this way out, so
    // the output can be read without closing it first.
    auto r = runOn(far, posuv, {{"cdx", "92000"}, {"cdy", "0"}});
    EXPECT_EQ(r->ui.lastText(), "Posuv mimo limity !");
    EXPECT_FALSE(r->app.infile.isOpen());
    EXPECT_FALSE(r->app.outfile.isOpen());
    EXPECT_EQ(r->app.inname, far.in());
    EXPECT_EQ(far.out(), "");
}

// Without any coordinate limits returns 0 and posuv ends before it shows the dialog, so there is
// neither a box nor a dialog to find.
TEST(Shift, NoCoordinatesOrCancelLeaveAnEmptyOutput) {
    Board none("T1\nM30\n");
    auto r = runOn(none, posuv);
    EXPECT_TRUE(r->ui.boxes.empty());
    EXPECT_TRUE(r->ui.dialogs.empty());
    r->app.outfile.close();
    EXPECT_EQ(none.out(), "");

    Board b("T1\nX00500Y00300\n");
    r = runOn(b, posuv, {}, tv::cmCancel);
    expectEarlyEnd(*r, b, "", "");
}

// ---- Mirror -----------------------------------------------------------------

struct MirrorCase {
    const char* what;
    char osa;
    const char* input;
    const char* output;
};

// A mirrored value is minimum plus maximum minus the old value. In the first case the extent is
// 100 to 1000 over both drills together, so 400 becomes 1100 - 400 = 700. In the last case Y00005
// must not count towards the extent either: with 10 to 20 the first hole goes to 30 - 10 = 20,
// with 5 it would go to 15.
const MirrorCase kMirrorCases[] = {
    {"x mirrors X within its extent, Y unchanged", 'x',
     "T1\nX00100Y00005\nX00400Y00007\nT2\nX01000Y00009\n",
     "T1\r\nX01000Y00005\r\nX00700Y00007\r\nT2\r\nX00100Y00009"},
    {"y mirrors Y, X unchanged", 'y', "T1\nX00001Y00000\nX00002Y03000\n",
     "T1\r\nX00001Y03000\r\nX00002Y00000"},
    {"upper-case axis letter", 'X', "T1\nX00100Y00005\nX00400Y00007\n",
     "T1\r\nX00400Y00005\r\nX00100Y00007"},
    {"Y lines and other lines are dropped", 'y', "M48\nT1\nX00001Y00010\nY00005\nX00001Y00020\n",
     "T1\r\nX00001Y00020\r\nX00001Y00010"},
};

class Mirror : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(Mirror, WritesTheMirroredFile) {
    const MirrorCase& c = GetParam();
    Board b(c.input);
    char osa = c.osa;
    auto r = runOn(b, [osa](TLomax& t) { t.xy_rot(osa); });
    EXPECT_EQ(b.out(), c.output);
    // Only the start of the message is compared, as the number after it differs from case to case.
    EXPECT_EQ(r->ui.lastText().substr(0, 11), "Zpracovano ");
}

INSTANTIATE_TEST_SUITE_P(Cases, Mirror, ::testing::ValuesIn(kMirrorCases));

// A lone Y line is no hole for the mirror, so this board has no extent and the command ends
// without a message.
TEST(Mirror, NoHolesOrABadCoordinateEndWithoutTheCount) {
    Board none("T1\nY00005\n");
    auto r = runOn(none, xrot);
    EXPECT_TRUE(r->ui.boxes.empty());
    r->app.outfile.close();
    EXPECT_EQ(none.out(), "");

    // 30000 is the largest coordinate accepted on input, so Y30001 is just beyond it.
    Board bad("T1\nX00001Y00002\nX00001Y30001\n");
    r = runOn(bad, yrot);
    EXPECT_EQ(r->ui.lastText(), "Souradnice mimo limit !\nX00001Y30001");
    EXPECT_EQ(r->app.inname, bad.in());
}

TEST(TransformBatch, EveryCommandRunsWithoutATerminal) {
    Board b("T1\nX00500Y00300\nX08000Y06000\n");
    struct Case {
        std::vector<std::string> args;
        // The count is what the closing message reports. It defaults to the two holes of the
        // board; m_copy needs 4, because it counts the copies it writes.
        const char* output;
        int count = 2;
    };
    // Options replace single fields and leave the others as the dialog would offer them: posuv
    // with only dy=100 still moves X by the proposed -500, while Y goes from 300 to 400.
    const Case cases[] = {
        {{"m_copy", b.in(), "cx=2", "cy=1", "dx=100"},
         "T1\r\nX00500Y00300\r\nX00600Y00300\r\nX08000Y06000\r\nX08100Y06000",
         4},
        {{"posuv", b.in()}, "T1\r\nX00000Y00000\r\nX07500Y05700"},
        {{"posuv", b.in(), "dy=100"}, "T1\r\nX00000Y00400\r\nX07500Y06100"},
        {{"xrot", b.in()}, "T1\r\nX08000Y00300\r\nX00500Y06000"},
        {{"yrot", b.in()}, "T1\r\nX00500Y06000\r\nX08000Y00300"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The output name and --yes go in behind the command and the input, ahead of the options.
        // Each round writes to the same OUT.
        args.insert(args.begin() + 2, {b.dir.path("OUT"), "--yes"});
        BatchResult r = batch(args);
        EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.out, "Zpracovano " + std::to_string(c.count) + " souradnic.\n") << c.args[0];
        EXPECT_EQ(b.dir.read("OUT"), c.output) << c.args[0];
    }
}

}  // namespace
}  // namespace lomaxa::test
