// Reading and writing the drill data file and the drill table file.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "pex/doc/pex_doc.h"
#include "pex/model/tests/test_support.h"
#include "pex/model/text_number.h"

namespace {

// Drives CPexDoc::Load and CPexDoc::Store on text held in memory, with the mode in App() choosing
// between the board and the drill table. Read clears the document and loads it, Written stores it
// and folds the line ends, and the tests compare the text, paths, flags and the message boxes
// recorded in msgs. Two tables of cases run through DataReader and DrillReader.
class FilesTest : public AppTest {
  protected:
    // A coordinate left out of an XY line comes from the last point read, and that point outlives
    // the document. Without the reset, first_y_after_start would take its X from whichever test
    // ran before it.
    FilesTest() { ReaderLastPoint() = {}; }

    // The mode is set before DeleteContents so that clearing and loading both run under it: with
    // FM_OPEN_DRILLS the board survives the pair, and with FM_OPEN_DATA the drill table does. The
    // result is that of Load.
    bool Read(const std::string& text, int mode = FM_NONE) {
        App().m_fileMode = mode;
        doc.DeleteContents();  // as the framework does before every read
        // After a successful read this path becomes m_dataPath or m_drillPath, depending on the
        // mode.
        StringLineReader in(text, "/boards/test.txt");
        const bool ok = doc.Load(in);
        App().m_fileMode = FM_NONE;
        return ok;
    }
    // The board or the drill table as written, with "\n" for each CR LF.
    std::string Written(int mode = FM_SAVE_DATA) {
        App().m_fileMode = mode;
        StringLineWriter out;
        doc.Store(out);
        App().m_fileMode = FM_NONE;
        std::string text = out.Text();
        std::string plain;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Matching the pair as a whole leaves a lone CR in the result, where a comparison will
            // show it. At the last character compare sees a shorter string and finds no match.
            if (text.compare(i, 2, "\r\n") == 0) {
                plain += '\n';
                ++i;
            } else {
                plain += text[i];
            }
        }
        return plain;
    }

    CPexDoc doc;
};

// ---------------------------------------------------------------- data file

struct DataCase {
    const char* name;
    std::string text;
    // Factor applied to X and Y before the range check and the truncation: 0.5 * 2.5 = 1.25 is
    // stored as 1.
    double coefficient;
    // Empty for a failed read, because a failure leaves no sets behind.
    const char* board;    // as written back
    const char* message;  // the one box expected, or nullptr
};

class DataReader : public FilesTest, public ::testing::WithParamInterface<DataCase> {};

// Load's result and the boxes must agree: success is silent, while failure shows one warning and
// leaves the board empty.
TEST_P(DataReader, ReadsOrReports) {
    const DataCase& c = GetParam();
    doc.m_coefficient = c.coefficient;
    const bool ok = Read(c.text);
    EXPECT_EQ(ok, c.message == nullptr);
    EXPECT_EQ(Written(), c.board);
    if (c.message == nullptr) {
        // gtest evaluates the streamed part on failure alone, so index 0 is not touched while the
        // list is empty.
        EXPECT_TRUE(msgs.m_boxes.empty()) << msgs.m_boxes[0].text;
    } else {
        // ASSERT ends the test on a wrong count, which keeps index 0 valid below.
        ASSERT_EQ(msgs.m_boxes.size(), 1u);
        EXPECT_EQ(msgs.m_boxes[0].text, c.message);
        EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Warning);
        EXPECT_TRUE(doc.m_pcb.IsEmpty());
    }
}

// Scaled coordinates from 0 to 100000 pass, so X100000 is accepted, while 60000 with coefficient 2
// gives 120000 and fails. Y300 after X100Y200 becomes the point 100, 300. T2.005 is read as tool 2
// but T1.5 is a format error. Repeated and empty sets are kept as they came. Lower-case xy lines,
// G90 and M30 are skipped, yet METRIC,TZ is reported. The garbage case passes its length, 8, so
// that the string keeps its final NUL.
INSTANTIATE_TEST_SUITE_P(
    Lines, DataReader,
    ::testing::Values(
        DataCase{"carried_x", "T1\nX100Y200\nY300\n", 1, "T1\nX00100Y00200\nX00100Y00300\n",
                 nullptr},
        DataCase{"first_y_after_start", "T1\nY300", 1, "T1\nX00000Y00300\n", nullptr},
        DataCase{"t_line_with_xy", "T1X00100Y00200", 1, "T1\nX00100Y00200\n", nullptr},
        DataCase{"decimals_truncate", "T1\nX1.9Y2.9\nX0025.40Y0002.54", 1,
                 "T1\nX00001Y00002\nX00025Y00002\n", nullptr},
        DataCase{"upper_limit", "T1\nX100000Y0", 1, "T1\nX100000Y00000\n", nullptr},
        DataCase{"coefficient", "T1\nX100Y0.5", 2.5, "T1\nX00250Y00001\n", nullptr},
        DataCase{"t_forms", "T 3\nX1Y1\nT07\nT2.005\nT-4\nT+1e1\n", 1,
                 "T3\nX00001Y00001\nT7\nT2\nT-4\nT10\n", nullptr},
        DataCase{"ignored_lines", "%\nx100y200\nG90\n\nM30\n", 1, "", nullptr},
        DataCase{"two_t5", "T5\nX1Y1\nT5\nX2Y2\n", 1, "T5\nX00001Y00001\nT5\nX00002Y00002\n",
                 nullptr},
        DataCase{"empty_set_stays", "T1\nT2\nX5Y5\n", 1, "T1\nT2\nX00005Y00005\n", nullptr},
        DataCase{"terminal_tool_form", "\r\nT1\r\nX01000Y01000\r\nT2\r\nX00500Y02000", 1,
                 "T1\nX01000Y01000\nT2\nX00500Y02000\n", nullptr},
        DataCase{"cr_only", "T1\rX100Y200\rX300Y400\r", 1, "T1\nX00100Y00200\nX00300Y00400\n",
                 nullptr},
        DataCase{"over_limit", "T1\nX100001Y0", 1, "",
                 "Hodnota mimo rozsah na řádku 2 :\n\nX100001Y0\n\nx koeficient 1.000000"},
        DataCase{"negative", "T1\nX-1Y5", 1, "",
                 "Hodnota mimo rozsah na řádku 2 :\n\nX-1Y5\n\nx koeficient 1.000000"},
        DataCase{"limit_after_coefficient", "T1\nX60000Y0", 2, "",
                 "Hodnota mimo rozsah na řádku 2 :\n\nX60000Y0\n\nx koeficient 2.000000"},
        DataCase{"nan_is_out_of_range", "T1\nXnanY5", 1, "",
                 "Hodnota mimo rozsah na řádku 2 :\n\nXnanY5\n\nx koeficient 1.000000"},
        DataCase{"metric_header", "METRIC,TZ", 1, "",
                 "Chybný formát dat na řádku 1 :\n\nMETRIC,TZ"},
        DataCase{"fractional_t_stops_before_xy", "T1\nX1Y1\nX2Y2\nT1.5X100Y100", 1, "",
                 "Chybný formát dat na řádku 4 :\n\nT1.5X100Y100"},
        DataCase{"t_without_number", "T1\nX1Y1\nT", 1, "", "Chybný formát dat na řádku 3 :\n\nT"},
        DataCase{"t_beyond_int", "T99999999999", 1, "",
                 "Chybný formát dat na řádku 1 :\n\nT99999999999"},
        DataCase{"t_infinite", "Tinf", 1, "", "Chybný formát dat na řádku 1 :\n\nTinf"},
        DataCase{"xy_without_numbers", "T1\nX Y\n", 1, "", "Chybný formát dat na řádku 2 :\n\nX Y"},
        DataCase{"xy_before_t", "X100Y100\nT1", 1, "", "Řádek XY před řádkem T"},
        DataCase{"garbage_bytes", std::string("T1\nX\xff\x01Y\0", 8), 1, "",
                 "Chybný formát dat na řádku 2 :\n\nX\xcb\x99\u2401Y\u2400"}),
    [](const auto& info) { return info.param.name; });

TEST_F(FilesTest, SuccessfulReadSetsPathBoundsAndColours) {
    // The table is filled before the read because loading the board looks up the radius and colour
    // of its sets there.
    doc.m_drills.AddDrill(1, 315);
    doc.m_dataModified = true;
    ASSERT_TRUE(Read("T1\nX100Y50\nX300Y70\nT9\nX200Y10\n", FM_OPEN_DATA));
    EXPECT_EQ(doc.m_dataPath, "/boards/test.txt");
    EXPECT_FALSE(doc.m_dataModified);
    EXPECT_EQ(
        std::vector<int>({doc.m_pcb.m_minX, doc.m_pcb.m_maxX, doc.m_pcb.m_minY, doc.m_pcb.m_maxY}),
        std::vector<int>({100, 300, 10, 70}));
    // 315 tenths of a mil halved in whole numbers: 157.5 is cut to 157.
    EXPECT_EQ(doc.m_pcb.GetAt(0)->m_radius, 157);
    EXPECT_EQ(doc.m_pcb.GetAt(1)->m_color, Settings().selColor);  // T9 not in the table
}

TEST_F(FilesTest, FailedReadClearsTheBoardAndItsPath) {
    struct Observer : IDocObserver {
        // A start value of -1 tells a missing call of SetZoomPane from one that passed 100.
        int zoomPane = -1;
        void SetZoomPane(int z) override { zoomPane = z; }
    } observer;
    doc.m_observer = &observer;
    doc.m_zoom = 400;
    doc.m_dataPath = "/old.txt";
    // This read succeeds because X5 borrows its Y from the line before. The next one stops at
    // T1.5, after a set and a hole have already been read, so there is something to clear.
    EXPECT_TRUE(Read("T1\nX1Y1\nX5"));
    EXPECT_FALSE(Read("T1\nX1Y1\nT1.5\nX2Y2"));
    EXPECT_TRUE(doc.m_pcb.IsEmpty());
    EXPECT_EQ(doc.m_dataPath, "");
    EXPECT_EQ(doc.m_zoom, 100);
    EXPECT_EQ(observer.zoomPane, 100);
    EXPECT_EQ(doc.m_curSet, nullptr);
}

TEST_F(FilesTest, LastPointCarriesOverToTheNextFile) {
    ASSERT_TRUE(Read("T1\nX700Y800"));
    ASSERT_TRUE(Read("T2\nY5"));
    EXPECT_EQ(Written(), "T2\nX00700Y00005\n");
    // A read that fails keeps what it read last as well.
    EXPECT_FALSE(Read("T1\nX900Y100001"));
    // X900 was remembered although its line was rejected for Y100001, so a lone Y1 lands at 900,
    // 1.
    ASSERT_TRUE(Read("T3\nY1"));
    EXPECT_EQ(Written(), "T3\nX00900Y00001\n");
}

// The bytes are checked with their CR LF, so the test uses its own writer instead of Written.
// Padding is to a width of five that includes the sign, so -5 becomes -0005, and longer values
// keep all their digits. A set without holes still writes its T line.
TEST_F(FilesTest, WritingIsByteExact) {
    CHoleSet* a = doc.m_pcb.AddSet(3);
    AddPoints(*a, {{1250, 300}, {5, 123456}, {-5, 10}, {0, 0}, {-123456, -1}});
    doc.m_pcb.AddSet(-2);
    CHoleSet* c = doc.m_pcb.AddSet(7);
    AddPoints(*c, {{INT_MIN, INT_MAX}});
    doc.m_dataModified = true;

    App().m_fileMode = FM_SAVE_DATA;
    StringLineWriter out;
    doc.Store(out);
    EXPECT_EQ(out.Text(),
              "T3\r\nX01250Y00300\r\nX00005Y123456\r\nX-0005Y00010\r\nX00000Y00000\r\n"
              "X-123456Y-0001\r\nT-2\r\nT7\r\nX-2147483648Y2147483647\r\n");
    EXPECT_FALSE(doc.m_dataModified);

    // The same text as the C library's "%05ld" for any value.
    std::mt19937 rng(5);
    for (int i = 0; i < 20000; ++i) {
        // The shift by 0 to 31 bits spreads the values over short and long numbers. Unshifted, few
        // would be short enough to need padding.
        const long v = static_cast<std::int32_t>(rng()) >> (rng() % 32);
        char mine[16], libc[16];
        // The returned length bounds the comparison, so no terminator is relied on. Sixteen bytes
        // hold the longest 32-bit value, which takes 11 characters.
        const int n = FormatPadded5(v, mine);
        std::snprintf(libc, sizeof libc, "%05ld", v);
        ASSERT_EQ(std::string(mine, n), libc);
    }
}

TEST_F(FilesTest, EmptyBoardWritesNothingAndOtherModesWriteNothing) {
    EXPECT_EQ(Written(), "");
    // With a hole on the board, empty output must come from the mode and not from an empty board.
    doc.m_pcb.AddSet(1)->AddHole(1, 1);
    EXPECT_EQ(Written(FM_NONE), "");
    EXPECT_EQ(Written(FM_OPEN_DATA), "");
}

// Coordinates stay within the range the reader accepts, since one value outside it would fail the
// whole read. The tool numbers run 0, 1, 2, 3, 0, 1, so tool 0 and repeated tools must come back
// as separate sets in the same order.
TEST_F(FilesTest, WrittenBoardReadsBackTheSame) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(0, 100000);
    for (int s = 0; s < 6; ++s) {
        CHoleSet* set = doc.m_pcb.AddSet(s % 4);
        for (int i = 0; i < 500; ++i) {
            set->AddHole(coord(rng), coord(rng));
        }
    }
    const std::string text = Written();
    doc.m_pcb.DeleteAll();
    ASSERT_TRUE(Read(text));
    EXPECT_EQ(Written(), text);
}

TEST_F(FilesTest, HugeLinesAndBinaryGarbageEndInAMessage) {
    std::string huge = "T1\nX" + std::string(3 << 20, '7') + "Y1\n";
    EXPECT_FALSE(Read(huge));  // 777... is far out of range
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    // Searching from position 0 tests the beginning alone, because the message goes on to quote
    // the line.
    EXPECT_EQ(msgs.m_boxes[0].text.rfind("Hodnota mimo rozsah na řádku 2", 0), 0u);

    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        std::string junk(static_cast<std::size_t>(rng() % 2000), '\0');
        for (char& ch : junk) {
            // The literal has 23 characters before its implicit terminator, counting the NUL and
            // 0xff, so the remainder reaches each of them.
            ch = static_cast<char>("TXYC0123456789.,- \n\r\t\x00\xff"[rng() % 23]);
        }
        // The results are ignored: random text may be accepted or refused, but the reader has to
        // return and still work for the plain read after the loop.
        Read(junk);
        Read(junk, FM_OPEN_DRILLS);
    }
    EXPECT_TRUE(Read("T1\nX1Y1"));
}

// ---------------------------------------------------------------- drill table

struct DrillCase {
    const char* name;
    const char* text;
    const char* table;                  // as written back; "" when the read fails
    // Checked besides the written table because whole mils hide differences: 315 and 320 both come
    // out as C32.
    std::vector<int> diameters;         // in tenths of a mil
    // Listed in the order shown. A successful read can have one too, the notice about replaced
    // commas.
    std::vector<std::string> messages;  // all boxes shown
};

class DrillReader : public FilesTest, public ::testing::WithParamInterface<DrillCase> {};

TEST_P(DrillReader, ReadsOrReports) {
    const DrillCase& c = GetParam();
    // The result is not checked here; a failure shows as an empty table together with an error
    // box.
    Read(c.text, FM_OPEN_DRILLS);
    std::vector<int> diameters;
    for (const CDrill& d : doc.m_drills) {
        diameters.push_back(d.m_diameter);
    }
    EXPECT_EQ(diameters, c.diameters);
    EXPECT_EQ(Written(FM_SAVE_DRILLS), c.table);
    EXPECT_EQ(msgs.Texts(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DrillReader,
    ::testing::Values(
        DrillCase{"mils_and_millimetres", "T1C32\nT2C0.8\n", "T1C32\nT2C32\n", {320, 315}, {}},
        DrillCase{"comma_notice",
                  "T2C0,8",
                  "T2C32\n",
                  {315},
                  {"Desetinné čárky nahrazeny tečkami :\n\nT2C0,8   ->  T2C0.8"}},
        DrillCase{"point_at_end_is_mils", "T3C1.", "T3C1\n", {10}, {}},
        DrillCase{"leading_point_is_mm", "T3C.8", "T3C32\n", {315}, {}},
        DrillCase{"blank_after_c_is_mils", "T3C 0.7", "T3C1\n", {6}, {}},
        DrillCase{"limits",
                  "T4C76.0\nT5C3000\nT 6 C-5\n",
                  "T4C2992\nT5C3000\nT6C-4\n",
                  {29921, 30000, -50},
                  {}},
        DrillCase{"other_lines_ignored", "t1c32\nT1\nC5\n%\nT7C5", "T7C5\n", {50}, {}},
        DrillCase{"too_large_mm",
                  "T4C76.5",
                  "",
                  {},
                  {"Příliš velký průměr vrtáku na řádku 1 :\n\nT4C76.5"}},
        DrillCase{"too_large_mils_line_7",
                  "T1C1\n\n\n\n\n\nT4C3001",
                  "",
                  {},
                  {"Příliš velký průměr vrtáku na řádku 7 :\n\nT4C3001"}},
        DrillCase{"below_float_range",
                  "T4C-1e39",
                  "",
                  {},
                  {"Příliš velký průměr vrtáku na řádku 1 :\n\nT4C-1e39"}},
        DrillCase{"duplicate",
                  "T1C32\nT2C40\nT1C40\nT3C5",
                  "",
                  {},
                  {"Duplicitní číslo vrtáku 1 :\n\nT1C40"}},
        DrillCase{"fractional_t", "T1.5C32", "", {}, {"Chybný formát dat na řádku 1 :\n\nT1.5C32"}},
        DrillCase{
            "c_without_number", "T1C32\nT2C", "", {}, {"Chybný formát dat na řádku 2 :\n\nT2C"}},
        DrillCase{"nan_diameter", "T1Cnan", "", {}, {"Chybný formát dat na řádku 1 :\n\nT1Cnan"}},
        DrillCase{"comma_then_error",
                  "T1,5C3",
                  "",
                  {},
                  {"Desetinné čárky nahrazeny tečkami :\n\nT1,5C3   ->  T1.5C3",
                   "Chybný formát dat na řádku 1 :\n\nT1.5C3"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(FilesTest, DrillTableReadColoursTheBoardAndAFailureKeepsTheColours) {
    ASSERT_TRUE(Read("T1\nX1Y1\nT2\nX2Y2\n"));
    doc.m_drillsModified = true;
    ASSERT_TRUE(Read("T1C0.8\n", FM_OPEN_DRILLS));
    EXPECT_EQ(doc.m_drillPath, "/boards/test.txt");
    EXPECT_FALSE(doc.m_drillsModified);
    EXPECT_EQ(doc.m_pcb.GetAt(0)->m_radius, 157);
    EXPECT_EQ(doc.m_pcb.GetAt(0)->m_color, Settings().holeColor);
    EXPECT_EQ(doc.m_pcb.GetAt(1)->m_color, Settings().selColor);

    // The repeated tool number empties the table, but the sets are not coloured again, so the
    // radius from the earlier table remains.
    EXPECT_FALSE(Read("T1C40\nT1C40\n", FM_OPEN_DRILLS));
    EXPECT_TRUE(doc.m_drills.IsEmpty());
    EXPECT_EQ(doc.m_drillPath, "");
    EXPECT_EQ(doc.m_pcb.GetCount(), 2u);  // the board stays, with its colours
    EXPECT_EQ(doc.m_pcb.GetAt(0)->m_radius, 157);
}

// Tenths are rounded to whole mils with halves going up: 315 is written as 32 and 314 as 31.
TEST_F(FilesTest, WritingDrillsClearsTheFlag) {
    doc.m_drills.AddDrill(1, 315);
    doc.m_drills.AddDrill(12, 314);
    doc.m_drillsModified = true;
    App().m_fileMode = FM_SAVE_DRILLS;
    StringLineWriter out;
    doc.Store(out);
    EXPECT_EQ(out.Text(), "T1C32\r\nT12C31\r\n");
    EXPECT_FALSE(doc.m_drillsModified);
}

// ---------------------------------------------------------------- caption

TEST(DriName, FromCaption) {
    EXPECT_EQ(DriNameFromTitle("board.txt - Pexora"), "board.dri");
    EXPECT_EQ(DriNameFromTitle("DESKA - Pexora"), "DESKA.dri");
    // The name is cut at the first dot, which gives v1.dri and not v1.2.dri.
    EXPECT_EQ(DriNameFromTitle("v1.2.txt"), "v1.dri");
    EXPECT_EQ(DriNameFromTitle("Untitled - Pexora"), std::nullopt);
    // With neither a dot nor the program's suffix, the text is not taken for a document name.
    EXPECT_EQ(DriNameFromTitle("board"), std::nullopt);
    EXPECT_EQ(DriNameFromTitle(""), std::nullopt);
}

}  // namespace
