// The helpers the menu commands share: DOS text files, the output name
// rule, the drill table loader, coordinate parsing, extremes, T lines,
// the line counter and the closing message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "lomaxa/tests/support/support.h"

namespace lomaxa::test {
namespace {

// ---- DosFile ------------------------------------------------------------------

TEST(DosFile, ReadsCrLfAsOneLineBreakAndLongLinesInPieces) {
    TempDir dir;
    dir.write("a.txt", "T1\r\nX0012345678901234\r\nY\r\rZ\r\n");
    DosFile f;
    ASSERT_TRUE(f.open(dir.path("a.txt"), "rt"));
    std::string l;
    std::vector<std::string> got;
    // The limit counts the characters returned, with a line break as one: X0012345678901234 comes
    // as two pieces of 8 and the rest "4\n". A CR is dropped only directly before LF, so the two
    // lone ones after Y stay.
    while (f.gets(l, 8)) {
        got.push_back(l);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"T1\n", "X0012345", "67890123", "4\n", "Y\r\rZ\n"}));
}

TEST(DosFile, CtrlZEndsTheTextAndNulBytesPassThrough) {
    TempDir dir;
    // The length 9 is given because the text holds a NUL; it ends after the CR behind D. The
    // literal is split because \x1AD would be read as one hexadecimal escape.
    dir.write("z.txt", std::string("A\0B\r\nC\x1A"
                                   "D\r\n",
                                   9));
    DosFile f;
    ASSERT_TRUE(f.open(dir.path("z.txt"), "rt"));
    std::string l;
    ASSERT_TRUE(f.gets(l, 100));
    EXPECT_EQ(l, std::string("A\0B\n", 4));
    ASSERT_TRUE(f.gets(l, 100));
    // The last line comes back without a break, and D behind the Ctrl-Z is never delivered.
    EXPECT_EQ(l, "C");
    EXPECT_FALSE(f.gets(l, 100));
}

TEST(DosFile, TellAndSeekReturnToALineAcrossBuffers) {
    TempDir dir;
    std::string text;
    // The file grows to 1,688,890 bytes, so that the saved position lies far behind the place
    // where reading ends up.
    for (int i = 0; i < 200000; ++i) {
        text += 'X';
        text += std::to_string(i);
        text += "\r\n";
    }
    dir.write("big.txt", text);
    DosFile f;
    ASSERT_TRUE(f.open(dir.path("big.txt"), "rt"));
    std::string l;
    for (int i = 0; i < 150000; ++i) {
        f.gets(l, 29);
    }
    // Lines X0 to X149999 have been read, so this position is the start of X150000.
    long pos = f.tell();
    f.gets(l, 29);
    EXPECT_EQ(l, "X150000\n");
    // Reading on to the end checks that seek also works after gets has reported the end of the
    // file.
    while (f.gets(l, 29)) {
    }
    ASSERT_TRUE(f.seek(pos));
    f.gets(l, 29);
    EXPECT_EQ(l, "X150000\n");
    f.rewind();
    f.gets(l, 29);
    EXPECT_EQ(l, "X0\n");
}

TEST(DosFile, WritesCrLfAndCountsBytes) {
    TempDir dir;
    DosFile f;
    ASSERT_TRUE(f.open(dir.path("o.txt"), "wt"));
    f.printf("\nX%05uY%05u", 100u, 2000u);
    // The break counts as the two bytes CR LF, plus 12 for X00100Y02000.
    EXPECT_EQ(f.written(), 14);
    // puts adds no line break of its own: T1 is the end of the file.
    f.puts("\nT1");
    EXPECT_TRUE(f.close());
    EXPECT_EQ(dir.read("o.txt"), "\r\nX00100Y02000\r\nT1");
}

TEST(DosFile, RefusesDirectoriesAndMissingFiles) {
    TempDir dir;
    DosFile f;
    EXPECT_FALSE(f.open(dir.path(), "rt"));
    EXPECT_FALSE(f.open(dir.path("missing"), "rt"));
    EXPECT_FALSE(f.open(dir.path(), "wt"));
    EXPECT_FALSE(f.open(dir.path("no/such/dir/x"), "wt"));
}

// ---- Output names ---------------------------------------------------------------

TEST(OutputName, NumberedExtensionRule) {
    // The number at the start of the extension is raised by one and padded to three digits: 12x
    // gives 013, DRL gives 001, and 999 grows to 1000. A dot in a directory name is no extension,
    // and a given extension may come with or without its dot.
    struct Case {
        const char* input;
        const char* ext;
        const char* proposed;
    } cases[] = {
        {"/b/DESKA.DRL", "", "/b/DESKA.001"},    {"/b/DESKA.001", "", "/b/DESKA.002"},
        {"/b/DESKA.009", "", "/b/DESKA.010"},    {"/b/DESKA.999", "", "/b/DESKA.1000"},
        {"/b/DESKA", "", "/b/DESKA.001"},        {"/b/DESKA.DRL", "DUP", "/b/DESKA.DUP"},
        {"/b/DESKA.007", "PCB", "/b/DESKA.PCB"}, {"DESKA.12x", "", "DESKA.013"},
        {"/a.b/DESKA", "", "/a.b/DESKA.001"},    {"/b/DESKA.001", ".DIS", "/b/DESKA.DIS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TLomax::proposeOutput(c.input, c.ext), c.proposed) << c.input;
    }
}

TEST(OutputName, DrillTableBesideTheInputInAnyLetterCase) {
    TempDir dir;
    dir.write("A.DRL", "");
    EXPECT_EQ(TLomax::driPath(dir.path("A.DRL")), dir.path("A.dri"));
    // The three steps build on each other: no table gives the plain .dri name, A.DRI alone is
    // taken, and an exact A.dri wins once both exist. This needs a file system that tells letter
    // case apart.
    dir.write("A.DRI", "");
    EXPECT_EQ(TLomax::driPath(dir.path("A.DRL")), dir.path("A.DRI"));
    dir.write("A.dri", "");
    EXPECT_EQ(TLomax::driPath(dir.path("A.DRL")), dir.path("A.dri"));
}

// ---- Drill table ------------------------------------------------------------------

struct DriResult {
    bool ok;
    std::vector<VRTAK> drills;
    std::string message;
};

// Runs the loader alone, without get_io and its dialogs: the table is opened here because readDri
// reads from the open drifile.
DriResult loadDri(const std::string& text) {
    TempDir dir;
    dir.write("t.dri", text);
    Bench b;
    EXPECT_TRUE(b.app.drifile.open(dir.path("t.dri"), "rt"));
    DriResult r;
    r.ok = b.app.readDri();
    for (const VRTAK& v : b.app.m_vrtak) {
        // Slots are filled from the front, so the first one with -1 ends the table; a full table
        // ends with the array instead.
        if (v.cislo < 0) {
            break;
        }
        r.drills.push_back(v);
    }
    if (!b.ui.boxes.empty()) {
        r.message = b.ui.boxes.back().text;
    }
    return r;
}

TEST(DrillTable, MillimetresWithCommaOrPointAndMils) {
    // 0.8 mm / 25.4 is 31.496 mil, or 314.96 tenths, rounded to 315. Comma and point are equal,
    // and the blank before C is optional.
    for (const char* line : {"T1 C0,8\r\n", "T1 C0.8\r\n", "T1C0.8\r\n"}) {
        DriResult r = loadDri(line);
        ASSERT_TRUE(r.ok) << line;
        ASSERT_EQ(r.drills.size(), 1u);
        EXPECT_EQ(r.drills[0].cislo, 1);
        EXPECT_EQ(r.drills[0].prumer, 315) << line;
    }
    // A diameter without comma or point is in mils, so C32 becomes 320 tenths. Comment lines and
    // empty lines take no slot.
    DriResult mils = loadDri("; comment\r\nT7 C32\r\n\r\nT12 C 45\r\n");
    ASSERT_TRUE(mils.ok);
    ASSERT_EQ(mils.drills.size(), 2u);
    EXPECT_EQ(mils.drills[0].prumer, 320);
    EXPECT_EQ(mils.drills[1].cislo, 12);
    EXPECT_EQ(mils.drills[1].prumer, 450);
}

TEST(DrillTable, RejectedLinesNameTheLineCentred) {
    // Number and diameter must be positive and fit 16 bits, and the number must be whole. C300.0
    // is 300 mm, or about 118110 tenths of a mil, far above 32767.
    for (const char* line : {"T1.5 C32\r\n", "T-1 C32\r\n", "T1 C0\r\n", "T1 32\r\n", "TA C5\r\n",
                             "T1 C-3\r\n", "T99999 C5\r\n", "T1 C300.0\r\n"}) {
        DriResult r = loadDri(std::string("T2 C10\r\n") + line);
        EXPECT_FALSE(r.ok) << line;
        std::string asRead(line);
        // The message quotes the line as text mode delivers it, with CR LF read as a single line
        // break.
        asRead.replace(asRead.size() - 2, 2, "\n");
        // The literal is split because the C of Chybny is a hexadecimal digit and would become
        // part of the escape.
        EXPECT_EQ(r.message, std::string("\x03"
                                         "Chybny vrtak : ")
                                 .append(asRead));
        // Only T2 from the line before the bad one is there; the rejected line must not take a
        // slot.
        ASSERT_EQ(r.drills.size(), 1u) << "slots stored before the error stay";
    }
}

TEST(DrillTable, ThirtyOneDrillsLoadTheThirtySecondFails) {
    std::string text;
    // The drills get 11 to 41 mils, all valid, so only their number can make the load fail.
    for (int i = 1; i <= 31; ++i) {
        text += 'T';
        text += std::to_string(i);
        text += " C";
        text += std::to_string(10 + i);
        text += "\r\n";
    }
    DriResult ok = loadDri(text);
    EXPECT_TRUE(ok.ok);
    // 31 of the 32 slots are used, so a table that loads keeps an empty slot as its end mark.
    EXPECT_EQ(ok.drills.size(), 31u);
    EXPECT_TRUE(ok.message.empty());

    DriResult full = loadDri(text + "T32 C50\r\n");
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.message, "Prilis mnoho vrtaku v souboru *.dri : T32 C50\n");
    // The 32nd drill is stored before the load fails, which leaves no empty slot at all.
    EXPECT_EQ(full.drills.size(), 32u);
}

TEST(DrillTable, BinaryGarbageAndHugeLinesDoNotCrash) {
    std::string junk;
    for (int i = 0; i < 300000; ++i) {
        // 131 is odd, so every run of 256 steps yields each byte value once, NUL and line breaks
        // included.
        junk += static_cast<char>((i * 131) % 256);
    }
    std::replace(junk.begin(), junk.end(), '\x1A', '\x1B');  // no early end of text
    // The two million T characters have no line break, so the loader must also cope with a line
    // far longer than its read limit.
    DriResult r = loadDri(junk + std::string(2'000'000, 'T'));
    EXPECT_FALSE(r.ok);
}

// ---- Coordinate parsing -------------------------------------------------------------

TEST(Scan, UnsignedFormRangeAndWholeNumbers) {
    struct Case {
        const char* line;
        bool ok;
        unsigned x, y;
    } cases[] = {
        {"X30000Y30000\n", true, 30000, 30000},
        {"X30001Y00000\n", false, 0, 0},
        {"X12.5Y100\n", false, 0, 0},
        {"X00100Y02000\n", true, 100, 2000},
        {"X00100\n", true, 100, 0},
        {"X-0001Y00000\n", false, 0, 0},
        {"XABC\n", true, 0, 0},
        {"X1e3Y2\n", true, 1000, 2},
    };
    for (const Case& c : cases) {
        Bench b;
        // Starting from 7 shows that both values are always written: 0 for a missing Y, for X
        // without a number and for a rejected line. The limit 30000 itself is accepted, and 1e3 is
        // read as a floating-point number.
        std::uint16_t x = 7, y = 7;
        EXPECT_EQ(b.app.scanxy(c.line, x, y), c.ok) << c.line;
        EXPECT_EQ(x, c.x) << c.line;
        EXPECT_EQ(y, c.y) << c.line;
        if (!c.ok) {
            ASSERT_EQ(b.ui.boxes.size(), 1u);
            EXPECT_EQ(b.ui.boxes[0].kind, BoxKind::Error);
            // The box shows the rejected line below the heading, and each of the two lines carries
            // its own centring mark.
            EXPECT_EQ(b.ui.boxes[0].text,
                      centred(std::string("Souradnice mimo limit !\n").append(c.line)));
        } else {
            EXPECT_TRUE(b.ui.boxes.empty());
        }
    }
}

TEST(Scan, SignedFormKindsAndLimit) {
    struct Case {
        const char* line;
        double limit;
        char kind;
        int x, y;
        bool message;
    } cases[] = {
        {"X-0500Y00300\n", 0, 'z', -500, 300, false},
        {"X00200\n", 0, 'x', 200, 0, false},
        {"Y00100\n", 0, 'y', 0, 100, false},
        {"X1 junk Y5\n", 0, 'z', 1, 5, false},
        {"T1\n", 0, '0', 0, 0, false},
        {"X100000Y0\n", 99999, '0', 0, 0, true},
        {"X99999Y-99999\n", 99999, 'z', 99999, -99999, false},
        {"X1.5Y0\n", 99999, '0', 0, 0, true},
        {"X1e300Y0\n", 0, 'z', 2147483647, 0, false},
    };
    for (const Case& c : cases) {
        Bench b;
        std::int32_t x = 7, y = 7;
        // A line without coordinates and a rejected one both return '0' with zeros; only the
        // message box tells them apart. A limit is inclusive and also demands whole numbers, while
        // without one 1e300 saturates at the largest 32-bit value.
        EXPECT_EQ(b.app.scanxy(c.line, x, y, c.limit), c.kind) << c.line;
        EXPECT_EQ(x, c.x) << c.line;
        EXPECT_EQ(y, c.y) << c.line;
        EXPECT_EQ(b.ui.boxes.size(), c.message ? 1u : 0u) << c.line;
    }
}

TEST(Scan, OrbaFieldsFillTrailingZeros) {
    struct Case {
        const char* line;
        bool found;
        int x, y;
    } cases[] = {
        {"X12Y3\n", true, 12000, 30000},
        {"X00150Y-02\n", true, 150, -2000},
        {"Y2\n", true, -1, 20000},
        {"M30\n", false, -1, -1},
        {"T2X100Y100\n", true, 10000, 10000},
        {"X -012\n", true, -1200, -1},
        {"X\n", true, 0, -1},
        {"X123456789012345678901\n", true, 2147483647, -1},
    };
    for (const Case& c : cases) {
        // Starting from -1 tells a kept value from a read 0. Fields are filled up to five digits:
        // 12 becomes 12000, -02 becomes -2000, and a lone X counts as found with the value 0.
        std::int32_t x = -1, y = -1;
        EXPECT_EQ(readXYLine(c.line, x, y), c.found) << c.line;
        EXPECT_EQ(x, c.x) << c.line;
        EXPECT_EQ(y, c.y) << c.line;
    }
    std::int16_t sx = 0, sy = 0;
    EXPECT_TRUE(readXYLine("Y5", sx, sy));
    // The single digit 5 stands for 50000, which does not fit 16 bits.
    EXPECT_EQ(sy, 32767) << "values beyond 16 bits saturate";
}

// ---- File helpers on an open operation ---------------------------------------------------

struct Opened {
    // dir is declared before b, so b and its open files are destroyed first and the directory
    // last.
    TempDir dir;
    Bench b;
    explicit Opened(const std::string& input) {
        dir.write("IN.DRL", input);
        // These are EXPECT checks because the fatal ASSERT form cannot be used in a constructor.
        EXPECT_TRUE(b.app.infile.open(dir.path("IN.DRL"), "rt"));
        EXPECT_TRUE(b.app.outfile.open(dir.path("OUT.001"), "wt"));
    }
};

TEST(Limits, UnsignedCountsXLinesAndReportsBadOnes) {
    Opened o(dos("T1\nX00100Y02000\nY00005\nX05000Y00300\nM30\n"));
    std::uint16_t x0, y0, x1, y1;
    // Only lines with an X count: Y00005 is skipped, so the smallest Y is 300 and not 5.
    EXPECT_EQ(o.b.app.limits(x0, y0, x1, y1), 2);
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({100, 300, 5000, 2000}));
    std::string l;
    // limits reads to the end of the input, so it has to go back to the start for the command's
    // own pass.
    ASSERT_TRUE(o.b.app.infile.gets(l, 15));
    EXPECT_EQ(l, "T1\n") << "rewound";

    Opened none(dos("T1\nM30\n"));
    EXPECT_EQ(none.b.app.limits(x0, y0, x1, y1), 0);
    EXPECT_TRUE(none.b.ui.boxes.empty());

    Opened bad(dos("X00100Y00100\nX30001Y00000\n"));
    // A bad line also gives 0, as an input without X lines does, but after an error box.
    EXPECT_EQ(bad.b.app.limits(x0, y0, x1, y1), 0);
    EXPECT_EQ(bad.b.ui.errors(), 1);
}

TEST(Limits, SignedTakesXAndYLinesSeparately) {
    Opened o(dos("X-0500Y00300\nY09000\nX00200\nT1\n"));
    std::int32_t x0, y0, x1, y1;
    // Each axis uses only the lines that name it. X00200 has no Y and must not pull the smallest Y
    // down to 0, yet all three lines are counted.
    EXPECT_EQ(o.b.app.limits(x0, y0, x1, y1), 3);
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({-500, 300, 200, 9000}));
    Opened none(dos("T1\n"));
    EXPECT_EQ(none.b.app.limits(x0, y0, x1, y1), 0);
}

TEST(Counter, StopsAboveThirtyThousand) {
    Bench b;
    std::uint16_t n = 29999;
    // Reaching 30000 is still allowed; the next call makes 30001, shows the message and returns
    // true.
    EXPECT_FALSE(b.app.inc(n));
    EXPECT_EQ(n, 30000);
    EXPECT_TRUE(b.ui.boxes.empty());
    EXPECT_TRUE(b.app.inc(n));
    ASSERT_EQ(b.ui.boxes.size(), 1u);
    EXPECT_EQ(b.ui.boxes[0].lines(),
              (std::vector<std::string>{"Soubor obsahuje prilis mnoho radku", "maximum je 30000"}));
    // The square is formed in double, because for the largest 16-bit value, 65535, it would no
    // longer fit a 32-bit int.
    EXPECT_DOUBLE_EQ(TLomax::moc(30000), 9e8);
}

TEST(TLines, FirstTLineHasNoLineBreakBeforeIt) {
    Opened o("");
    // tisk_t drops the line's own break and writes one in front unless the output is still empty,
    // so T lines and coordinate lines join without blank lines between them.
    o.b.app.tisk_t("T1\n");
    o.b.app.outfile.printf("\nX%05uY%05u", 1u, 2u);
    o.b.app.tisk_t("T2\n");
    o.b.app.tisk_t("T3");
    o.b.app.outfile.close();
    EXPECT_EQ(o.dir.read("OUT.001"), "T1\r\nX00001Y00002\r\nT2\r\nT3");
}

TEST(TLines, ShortTLinesWithoutCoordinatesBetweenStayApart) {
    Opened o("");
    o.b.app.tisk_t("T1\n");
    // Only the two bytes of T1 have been written so far, yet T2 must already get its break.
    o.b.app.tisk_t("T2\n");
    o.b.app.outfile.printf("\nX%05uY%05u", 1u, 2u);
    o.b.app.outfile.close();
    EXPECT_EQ(o.dir.read("OUT.001"), "T1\r\nT2\r\nX00001Y00002");
}

TEST(TLines, OnlyTLinesFollowedByCoordinatesAreKept) {
    Opened o(dos("T1\nX00001Y00001\nT2\nT3\n\nT4\nY00005\nT5"));
    std::vector<std::pair<std::string, bool>> got;
    std::string l;
    while (o.b.app.infile.gets(l, 15)) {
        // empty_T looks ahead from the current position and must return there, or the loop would
        // miss lines. T2 is empty because T3 follows, T3 because only a blank line comes before
        // T4, and T5 because the file ends; the Y line keeps T4.
        got.emplace_back(l, o.b.app.empty_T(l));
    }
    std::vector<std::pair<std::string, bool>> want = {
        {"T1\n", false}, {"X00001Y00001\n", false}, {"T2\n", true},      {"T3\n", true},
        {"\n", true},    {"T4\n", false},           {"Y00005\n", false}, {"T5", true}};
    EXPECT_EQ(got, want);
}

TEST(EndMessage, ChainsTheOutputUnlessItIsADistanceReport) {
    struct Case {
        const char* out;
        bool chained;
    } cases[] = {{"OUT.001", true}, {"OUT.DIS", false}, {"out.dis", false}, {"ODISK.001", false}};
    for (const Case& c : cases) {
        TempDir dir;
        Bench b;
        b.app.inname = dir.path("IN.DRL");
        b.app.outname = dir.path(c.out);
        ASSERT_TRUE(b.app.outfile.open(b.app.outname, "wt"));
        b.app.radek = 12;
        b.app.endmsg();
        // Only the extension decides, in either letter case: ODISK.001 contains DIS in its name
        // and is still chained.
        EXPECT_EQ(b.app.inname, c.chained ? b.app.outname : dir.path("IN.DRL")) << c.out;
        EXPECT_FALSE(b.app.outfile.isOpen());
        EXPECT_EQ(b.ui.lastText(), "Zpracovano 12 souradnic.");
    }
    // A directory of the path that contains "dis" does not stop the chain.
    TempDir dir;
    std::filesystem::create_directory(dir.path("disk"));
    Bench b;
    b.app.outname = dir.path("disk/OUT.001");
    ASSERT_TRUE(b.app.outfile.open(b.app.outname, "wt"));
    // The extra text has 60 characters and is cut to 50: the sentence with its blank takes 20,
    // which leaves 30 of the 40 digits.
    b.app.endmsg(std::string_view("Soubor je bez chyb. 0123456789012345678901234567890123456789"));
    EXPECT_EQ(b.app.inname, b.app.outname);
    EXPECT_EQ(b.ui.boxes.back().lines(),
              (std::vector<std::string>{"Zpracovano 0 souradnic.",
                                        "Soubor je bez chyb. 012345678901234567890123456789"}));
}

}  // namespace
}  // namespace lomaxa::test
