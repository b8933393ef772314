// ORBA conversion and the syntax check: whole output files, the progress
// box, the statistics dialog and every error code with its message.
#include "file_ops_fixture.h"

namespace lomaxa::test {
namespace {

// Runs the conversion and the syntax check on short drill files and compares the complete result:
// output bytes, windows, dialogs, message boxes and the proposed next input. A Board puts the
// drill file and its table in a temporary directory, runOn feeds the file name to one of these two
// commands and hands back the bench, and the test then reads both the bench and the directory.
// Tables of cases drive the parameterised tests, while limits, layouts and file failures have
// tests of their own. The batch tests go through batch() instead and check the printed text and
// the status.
const Command excell = [](TLomax& t) { t.excell(); };
const Command konsyn = [](TLomax& t) { t.konsyn(); };

// ---- Conversion -------------------------------------------------------------

struct ExcellCase {
    const char* what;
    const char* input;  // ORBA output, "\n" stored as CR LF
    // Bytes of DESKA.001 as stored, so CR LF is spelled out; the last line has no line break.
    const char* output;
    // Coordinate lines written, without the T lines; an input line read in two pieces adds 2.
    unsigned count;
};

// Short numbers are filled with zeros on the right to five digits: X0012 becomes 00120 and X1
// becomes 10000. The sign is not counted as a digit when filling, but takes one of the five places
// when written: -012 fills to 01200 and comes out as -1200. A T line is written only once
// coordinates follow it, which is why T01C0.80 followed by T01 leaves a single T1. In the long
// line, 18 characters stand before X3, so X3 falls into a later piece and takes its Y from the
// piece before.
const ExcellCase kExcell[] = {
    {"missing coordinate keeps the previous one", "T1\nX0012Y0034\nX0056\n",
     "T1\r\nX00120Y00340\r\nX00560Y00340", 2},
    {"a lone Y keeps X", "T1\nX1Y1\nY2\n", "T1\r\nX10000Y10000\r\nX10000Y20000", 2},
    {"T line followed by a T line is dropped", "T01C0.80\nT01\nX1Y1\n", "T1\r\nX10000Y10000", 1},
    {"coordinates before any T line start with an empty line", "X1Y1\nT2\nX2Y2\n",
     "\r\nX10000Y10000\r\nT2\r\nX20000Y20000", 2},
    {"a T line without a number is tool 0", "T2\nX1Y1\nTA\nX2\n",
     "T2\r\nX10000Y10000\r\nT0\r\nX20000Y10000", 2},
    {"T0 leaves its holes under the previous tool", "T1\nX1Y1\nT0\nX2Y2\n",
     "T1\r\nX10000Y10000\r\nX20000Y20000", 2},
    {"coordinates on a tool-change line are dropped", "T2X100Y100\nX1Y1\n", "T2\r\nX10000Y10000",
     1},
    {"a minus sign takes one of the five characters", "T1\nX-012Y00150\n", "T1\r\nX-1200Y00150", 1},
    {"X00150Y-02", "T1\nX00150Y-02\n", "T1\r\nX00150Y-2000", 1},
    {"headers, comments and M30 are dropped", "M48\nINCH,TZ\n%\nT1\nX1Y1\nM30\n",
     "T1\r\nX10000Y10000", 1},
    {"white space after the letter", "T1\nX 12Y 3\n", "T1\r\nX12000Y30000", 1},
    {"the first line's missing coordinate is 0", "T1\nY5\n", "T1\r\nX00000Y50000", 1},
    {"tool numbers are written as read, never wrapped", "T32767\nX1Y1\nT65537\nX2Y2\n",
     "T32767\r\nX10000Y10000\r\nT65537\r\nX20000Y20000", 2},
    {"a line longer than 14 characters is read in pieces", "T1\nX00001Y00002      X3\n",
     "T1\r\nX00001Y00002\r\nX30000Y00002", 2},
    {"empty input", "", "", 0},
};

class Excell : public ::testing::TestWithParam<ExcellCase> {};

TEST_P(Excell, WritesTheDrillDataFileAndShowsTheCountUntilOk) {
    const ExcellCase& c = GetParam();
    Board b(c.input);
    // The output is read below without closing it here, so a successful run must itself leave all
    // the bytes on disk.
    auto r = runOn(b, excell);
    EXPECT_EQ(b.out(), c.output);
    EXPECT_TRUE(r->ui.boxes.empty()) << r->ui.lastText();
    // Fatal on a mismatch, because the next line indexes the first window.
    ASSERT_EQ(r->ui.windows.size(), 1u);
    EXPECT_EQ(r->ui.windows[0], Lines{"Zpracovano souradnic : " + std::to_string(c.count)});
    EXPECT_EQ(r->app.inname, b.dir.path("DESKA.001")) << "the output is proposed next";
}

// A row added to kExcell becomes a test of its own without further code.
INSTANTIATE_TEST_SUITE_P(Cases, Excell, ::testing::ValuesIn(kExcell));

// Controls are compared in the order the form holds them, so reordering them fails the test as
// well as moving them. The 10 is the button's command number, and #count is the id of the text
// that starts as "0".
TEST(ExcellWindow, HasItsTitleRectangleAndControls) {
    EXPECT_EQ(layout(excellWindow()), (Lines{
                                          "\" Konverze souboru \" (20,4)-(60,11)",
                                          "button (15,4)-(25,6) \"~O~K\" 10 default",
                                          "static (7,2)-(29,3) \"Zpracovano souradnic : \"",
                                          "static (30,2)-(35,3) \"0\" #count",
                                      }));
}

TEST(ExcellLimits, StopsAfterTheLineOverTheLimitAndKeepsTheInputName) {
    std::string text = "T1\n";
    // One coordinate more than the maximum. The T line is not part of this count: all 30001
    // coordinates are expected in the output.
    for (int i = 0; i < 30001; ++i) {
        text += "X1Y1\n";
    }
    Board b(text);
    auto r = runOn(b, excell);
    EXPECT_EQ(r->ui.lastText(), "Soubor obsahuje prilis mnoho radku\nmaximum je 30000");
    EXPECT_TRUE(r->ui.windows.empty()) << "the box is not run";
    EXPECT_EQ(r->app.inname, b.in());
    // The stopped command can leave the output open; closing it puts the remaining bytes on disk
    // before the size is taken.
    r->app.outfile.close();
    // T1 takes 2 bytes, and each coordinate adds CR LF and 12 characters, 14 bytes, giving 420016
    // in total.
    EXPECT_EQ(b.out().size(), 2 + 30001 * 14u) << "the line over the limit is written";
}

TEST(ExcellLimits, ValuesBeyondFiveDigitsAreRefusedOthersWrittenWhole) {
    // Y5 fills to 50000, beyond the 16-bit range of the original arithmetic:
    // written as it is meant.
    Board wide("T1\nX3Y5\n");
    // The returned bench is dropped at the end of this statement, so it is gone before the file is
    // read.
    runOn(wide, excell);
    EXPECT_EQ(wide.out(), "T1\r\nX30000Y50000");

    // Seven digits cannot be filled to five. Unlike the line over the count limit, the refused
    // line is not written, and X2Y2 after it is not converted either.
    Board huge("T1\nX1Y1\nX1234567\nX2Y2\n");
    auto r = runOn(huge, excell);
    EXPECT_EQ(r->ui.lastText(), "Souradnice mimo limit !\nX1234567");
    EXPECT_TRUE(r->ui.windows.empty());
    EXPECT_EQ(r->app.inname, huge.in());
    r->app.outfile.close();
    EXPECT_EQ(huge.out(), "T1\r\nX10000Y10000");
}

// Uses the input of the first kExcell row, so the bytes can be compared with the interactive run.
// The window's text arrives on the output stream with a line break added.
TEST(ExcellBatch, PrintsTheBoxAndWritesTheSameBytes) {
    Board b("T1\nX0012Y0034\nX0056\n");
    BatchResult r = batch({"excell", b.in()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Zpracovano souradnic : 2\n");
    EXPECT_EQ(b.out(), "T1\r\nX00120Y00340\r\nX00560Y00340");
}

// ---- Syntax check -----------------------------------------------------------

TEST(Konsyn, GoodFileShowsTheStatisticsAndWritesNothing) {
    // One unit is a thousandth of an inch, so 100 shows as 2.54 mm. The path runs from the origin
    // to the hole and back: twice 223.6 is 447.2, shown as 447.
    Board b("T1\nX00100Y00200", kTable);
    auto r = runOn(b, konsyn);
    EXPECT_TRUE(r->ui.boxes.empty()) << r->ui.lastText();
    ASSERT_EQ(r->ui.dialogs.size(), 1u);
    EXPECT_EQ(formTextLines(r->ui.dialogs[0]), (Lines{
                                                   "Xmin = 100   = 2.54 mm",
                                                   "Xmax = 100   = 2.54 mm",
                                                   "Ymin = 200   = 5.08 mm",
                                                   "Ymax = 200   = 5.08 mm",
                                                   "Pocet vrtaku : 1",
                                                   "Pocet der    : 1",
                                                   "Delka trasy  : 447",
                                                   "T1       0.81 :     1",
                                               }));
    EXPECT_FALSE(b.dir.exists("DESKA.001"));
    EXPECT_EQ(r->app.inname, b.in()) << "the next command proposes the checked file";
    EXPECT_FALSE(r->app.infile.isOpen());
}

// Fills the form directly, so the values need not agree with each other: ymin is above ymax and
// the drill count does not match the listing. Lengths in mm show six significant digits (29999
// gives 761.975), and the path is cut to a whole number, not rounded.
TEST(Konsyn, StatisticsDialogLayout) {
    SyntaxStats s;
    s.xmin = 0;
    s.xmax = 30000;
    s.ymin = 29999;
    s.ymax = 12345;
    s.drills = 14;
    s.holes = 3;
    s.path = 1234.9;
    s.listing.assign(13, {});
    s.listing[0] = {1, 25};
    s.listing[1] = {9, 0};  // not in the table: the empty slot's -1
    s.listing[12] = {3, 30000};
    std::array<VRTAK, MAXVRT> table{};
    // Diameters are in tenths of a thousandth of an inch and are shown rounded up to hundredths of
    // a mm: 315 is 0.8001 mm and shows as 0.81, 1181 is 2.9997 mm and shows as 3.00.
    table[0] = {1, 315};
    table[1] = {3, 1181};
    EXPECT_EQ(layout(statisticsForm(s, table)),
              (Lines{
                  "\" Kontrola syntaxe O.K. \" (10,2)-(70,21)",
                  "button (25,16)-(35,18) \"~O~K\" 10 default",
                  "static (30,2)-(55,3) \"Xmin = 0     = 0 mm\"",
                  "static (30,4)-(55,5) \"Xmax = 30000 = 762 mm\"",
                  "static (30,6)-(55,7) \"Ymin = 29999 = 761.975 mm\"",
                  "static (30,8)-(55,9) \"Ymax = 12345 = 313.563 mm\"",
                  "static (30,10)-(55,11) \"Pocet vrtaku : 14\"",
                  "static (30,12)-(55,13) \"Pocet der    : 3\"",
                  "static (30,14)-(55,15) \"Delka trasy  : 1234\"",
                  "static (3,2)-(25,3) \"T1       0.81 :    25\"",
                  "static (3,3)-(25,4) \"T9       0.00 :     0\"",
                  "static (3,14)-(25,15) \"T3       3.00 : 30000\"",
                  "static (5,14)-(15,16) \"dalsi ...\"",
              }));
}

struct SyntaxCase {
    const char* what;
    const char* input;
    const char* message;  // box lines joined by "\n"
};

// The number after "Radek" counts T and X lines, including the bad one; a line with another first
// character is not counted, so "%" at the start reports 0. The empty line in the message comes
// from the line break kept with the quoted text, hence its absence in the last case. X00100Y0020
// passes the length check because its line break is the 12th character, and then fails as a digit
// of Y. T4294967297 is 2^32 + 1, which 32-bit arithmetic would turn into the existing drill 1.
const SyntaxCase kSyntax[] = {
    {"short X line", "T1\nX100Y200\n", "Radek 2 : X100Y200\n\nChybna delka radku"},
    {"long X line", "T1\nX00100Y002000\n", "Radek 2 : X00100Y002000\n\nChybna delka radku"},
    {"no Y at the 7th place", "T1\nX00100X00200\n",
     "Radek 2 : X00100X00200\n\nNa 7.pozici neni 'Y'"},
    {"letter in X", "T1\nX0010AY00200\n",
     "Radek 2 : X0010AY00200\n\nX-ova souradnice obsahuje nenumericky znak"},
    {"letter in Y", "T1\nX00100Y0020A\n",
     "Radek 2 : X00100Y0020A\n\nY-ova souradnice obsahuje nenumericky znak"},
    {"line break as the 12th character", "T1\nX00100Y0020\n",
     "Radek 2 : X00100Y0020\n\nY-ova souradnice obsahuje nenumericky znak"},
    {"Y line (not counted)", "T1\nY00100X00200\n",
     "Radek 1 : Y00100X00200\n\nChybny prvni znak radku"},
    {"percent sign", "%\nT1\n", "Radek 0 : %\n\nChybny prvni znak radku"},
    {"M30", "T1\nX00100Y00200\nM30\n", "Radek 2 : M30\n\nChybny prvni znak radku"},
    {"point after T", "T1.5\n", "Radek 1 : T1.5\n\nZa 'T' musi nasledovat cele kladne cislo"},
    {"blank line starting with a T after blanks", " T1\n",
     "Radek 0 :  T1\n\nZa 'T' musi nasledovat cele kladne cislo"},
    {"too long T line", "T123456789012\n",
     "Radek 1 : T123456789012\n\nPrilis mnoho znaku za pismenem T"},
    {"drill not in the table", "T1\nX00100Y00200\nT9\n",
     "Radek 3 : T9\n\nVrtak neni v souboru *.dri"},
    {"a huge T number does not wrap onto a drill", "T4294967297\n",
     "Radek 1 : T4294967297\n\nVrtak neni v souboru *.dri"},
    {"empty first line has no drill to repeat", "\nX00100Y00200\n",
     "Radek 0 : \n\nVrtak neni v souboru *.dri"},
    {"last line without a line break: no empty line", "T1\nX100",
     "Radek 2 : X100\nChybna delka radku"},
};

class Syntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(Syntax, FirstBadLineIsReportedWithItsCode) {
    const SyntaxCase& c = GetParam();
    // The default table knows only T1 to T4, which makes T9 an unknown drill.
    Board b(c.input);
    auto r = runOn(b, konsyn);
    // Exactly one box and no statistics: the check ends at the first bad line.
    ASSERT_EQ(r->ui.boxes.size(), 1u);
    EXPECT_EQ(r->ui.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(r->ui.lastText(), c.message);
    EXPECT_TRUE(r->ui.dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, Syntax, ::testing::ValuesIn(kSyntax));

TEST(Konsyn, AcceptedDrillLineForms) {
    // A diameter after C, blanks, 0xFF lines and an empty line after a T
    // line (one more drill with the same number and no holes, back to the
    // origin) all pass.
    Board b("T1C0.8\nX00100Y00200\n\nX00300Y00400\n\xFF\nT 2\nX00000Y00000");
    auto r = runOn(b, konsyn);
    ASSERT_TRUE(r->ui.boxes.empty()) << r->ui.lastText();
    Lines lines = formTextLines(r->ui.dialogs.at(0));
    EXPECT_EQ(lines[4], "Pocet vrtaku : 4");
    EXPECT_EQ(lines[5], "Pocet der    : 3");
    // 223.6 out and back, 500 out and back, nothing for the hole at 0,0.
    EXPECT_EQ(lines[6], "Delka trasy  : 1447");
    // Skips the seven summary lines. The empty line and the 0xFF line each start another T1
    // section, which gives the second and third rows; the hole at 300,400 belongs to the second.
    EXPECT_EQ(Lines(lines.begin() + 7, lines.end()), (Lines{
                                                         "T1       0.81 :     1",
                                                         "T1       0.81 :     1",
                                                         "T1       0.81 :     0",
                                                         "T2       1.01 :     1",
                                                     }));
}

TEST(Konsyn, FourteenDrillsShowThirteenRowsAndMore) {
    std::string dri, drl = "X00001Y00001\n";  // before any T line: counted, in no row
    // Every drill gets its own diameter and one hole, so a row paired with the wrong table entry
    // would show. With the hole before T1 and the extra one under T14 that makes 16 holes.
    for (int t = 1; t <= 14; ++t) {
        char line[64];
        std::snprintf(line, sizeof line, "T%d C%d\r\n", t, 10 * t);
        dri += line;
        std::snprintf(line, sizeof line, "T%d\nX00010Y00010\n", t);
        drl += line;
    }
    drl += "X00020Y00020\n";  // under T14: counted, in no row
    Board b(drl, dri);
    auto r = runOn(b, konsyn);
    ASSERT_TRUE(r->ui.boxes.empty()) << r->ui.lastText();
    Lines lines = formTextLines(r->ui.dialogs.at(0));
    ASSERT_EQ(lines.size(), 7u + 13u + 1u);
    EXPECT_EQ(lines[4], "Pocet vrtaku : 14");
    EXPECT_EQ(lines[5], "Pocet der    : 16");
    // 10 thousandths of an inch are 0.254 mm, rounded up to 0.26; for T13, 130 are 3.302 mm and
    // show as 3.31.
    EXPECT_EQ(lines[7], "T1       0.26 :     1");
    EXPECT_EQ(lines[19], "T13      3.31 :     1");
    EXPECT_EQ(lines[20], "dalsi ...");
}

TEST(Konsyn, CoordinateOverTheLimitIsFoundAfterTheLineChecks) {
    // The line has the right length, its Y in place and only digits, so nothing but the value is
    // wrong. The conversion has a wider range: it writes 50000 without an error.
    Board b("T1\nX30001Y00000\n");
    auto r = runOn(b, konsyn);
    EXPECT_EQ(r->ui.lastText(), "Souradnice mimo limit !\nX30001Y00000");
    EXPECT_TRUE(r->ui.dialogs.empty());
}

// Without a hole there are no extents to report, so the run ends with neither an error nor
// statistics.
TEST(Konsyn, FileWithoutHolesShowsNothing) {
    Board b("T1\n");
    auto r = runOn(b, konsyn);
    EXPECT_TRUE(r->ui.boxes.empty());
    EXPECT_TRUE(r->ui.dialogs.empty());
}

TEST(Konsyn, FileAndTableFailures) {
    {
        Board b("T1\nX00100Y00200\n");
        auto r = runOn(b.dir.path("NONE.DRL"), konsyn);
        EXPECT_EQ(r->ui.lastText(), "Soubor nelze otevrit");
    }
    {
        // A bare directory instead of a Board, since a Board would also write the drill table.
        TempDir dir;
        dir.write("A.DRL", "T1\r\n");
        auto r = runOn(dir.path("A.DRL"), konsyn);
        EXPECT_EQ(r->ui.lastText(), "Soubor *.dri nelze otevrit");
    }
    {
        // The table line has no C before the diameter; the message quotes the line as it stands.
        Board b("T1\nX00100Y00200\n", "T1 32\r\n");
        auto r = runOn(b, konsyn);
        EXPECT_EQ(r->ui.lastText(), "Chybny vrtak : T1 32");
    }
    {
        // An empty answer stands for a cancelled open dialog. runOn cannot express that, as it
        // supplies a file name, so the bench is set up by hand.
        Bench t;
        t.ui.openAnswers.push_back(std::nullopt);
        t.app.konsyn();
        EXPECT_TRUE(t.ui.boxes.empty());
    }
}

TEST(Konsyn, MoreThanThirtyThousandLinesStopWithTheLimitMessage) {
    std::string drl = "T1\n";
    // These 30000 lines alone do not exceed the maximum; the T1 line brings the file to 30001. The
    // syntax check thus counts lines, where the conversion counts coordinates.
    for (int i = 0; i < 30000; ++i) {
        drl += "X00001Y00001\n";
    }
    Board b(drl);
    auto r = runOn(b, konsyn);
    EXPECT_EQ(r->ui.lastText(), "Soubor obsahuje prilis mnoho radku\nmaximum je 30000");
}

TEST(KonsynBatch, PrintsTheStatisticsOrTheErrorWithItsStatus) {
    // The final line break, missing in the interactive test of the same hole, does not change the
    // statistics.
    Board good("T1\nX00100Y00200\n");
    BatchResult r = batch({"konsyn", good.in()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Xmin = 100   = 2.54 mm\nXmax = 100   = 2.54 mm\nYmin = 200   = 5.08 mm\n"
              "Ymax = 200   = 5.08 mm\nPocet vrtaku : 1\nPocet der    : 1\nDelka trasy  : 447\n"
              "T1       0.81 :     1\n");

    // A failed check gives status 1 and puts its message on the error stream, with a line break
    // added at the end.
    Board bad("T1\nX100Y200\n");
    r = batch({"konsyn", bad.in()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Radek 2 : X100Y200\n\nChybna delka radku\n");
}

}  // namespace
}  // namespace lomaxa::test
