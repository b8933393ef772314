// The Excellon reader on small texts: how it decides the number format and
// who decided it, the commands it reads, what it warns about and what it
// refuses; and the writer, whose files read back to the same board.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "excellon_support.h"

namespace {

using U = ExcellonUnits;
using Z = ExcellonZeros;
using S = FormatSource;

// ---------------------------------------------------------------- format

struct FormatCase {
    // It becomes the suffix of the generated test's name, so it must be unique within the list and
    // hold only letters, digits and underscores.
    const char* name;
    std::string text;
    U units;
    S unitsSource;
    int integers, decimals;
    S digitsSource;
    Z zeros;
    S zerosSource;
    // The first hole in board order, in thousandths of an inch. It proves that the decided format
    // was also applied to the numbers: 25.679 mm has to arrive as 1011.
    Hole first;
    ExcellonOverrides overrides = {};
    // When empty, the test passes a null pointer, and the reader must decide from the text and the
    // overrides alone.
    std::optional<ExcellonSideFile> side = {};
};

// Joins the shared Import helper and message scope with a parameter, so that every row of the
// table runs as a test of its own with a fresh fixture.
class ExcellonFormat : public ExcellonTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ExcellonFormat, DecidesEachPartAndSaysWhereFrom) {
    const FormatCase& c = GetParam();
    // The pointer leads into the test parameter, which outlives the call. The refusal is asserted
    // next because a refused text has no format worth comparing.
    auto r = Import(c.text, c.overrides, c.side ? &*c.side : nullptr);
    ASSERT_EQ(r->refusal, ExcellonRefusal::None);
    const ExcellonReport& rep = r->report;
    ExpectFormat(rep, c.units, c.unitsSource, c.integers, c.decimals, c.digitsSource, c.zeros,
                 c.zerosSource);
    // Has to stop the test when there are no holes, since the next line indexes the first one.
    ASSERT_FALSE(Holes(r->board).empty());
    EXPECT_EQ(Holes(r->board)[0], c.first);
}

// Builds the side file through its own parser, so the case covers the parsing as well. Leading
// zeros suppressed means trailing zeros kept, which the reader calls TZ. With five decimals
// X125000 is 1.25 inch, or 1250 on the board.
ExcellonSideFile SideFile25() {
    return ParseExcellonSideFile(
        "Enhanced-Excellon\n"
        "INTEGER-PLACES              2\n"
        "DECIMAL-PLACES              5\n"
        "COORDINATES                 ABSOLUTE\n"
        "OUTPUT-UNITS                ENGLISH\n"
        "SUPPRESS-LEAD-ZEROES        YES\n"
        "SUPPRESS-TRAIL-ZEROES       NO\n");
}

// Sets units, both digit counts and zeros, so that no part is left for the header to decide. The
// case using it has INCH,TZ in its text; with these values X02500 is filled up on the right to
// 025.000 mm, which gives 984.
ExcellonOverrides MetricLz33() {
    ExcellonOverrides o;
    o.units = U::Metric;
    o.integerDigits = 3;
    o.decimalDigits = 3;
    o.zeros = Z::LZ;
    return o;
}

// The rows go through the sources a part can come from. LZ numbers are filled up on the right:
// X0152 at 2:3 is 01.520 inch, so 1520. TZ numbers are filled up on the left: X9250 at 2:4 is
// 0.9250 inch, so 925. In the row with several FILE_FORMAT comments, Y00159755 has eight digits,
// which 4:3 cannot hold, so 4:4 stands. Where INCH and METRIC both appear, neither counts and the
// 0.8 tool size points to millimetres. M71 in the body still counts as the header.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExcellonFormat,
    ::testing::Values(
        FormatCase{"header_pattern",
                   "M48\nMETRIC,TZ,000.000\nT1C0.8\n%\nT1\nX25679Y9449\nM30\n",
                   U::Metric,
                   S::Header,
                   3,
                   3,
                   S::Header,
                   Z::TZ,
                   S::Header,
                   {1, 1011, 372}},
        FormatCase{
            "digits_from_comment_leading_zeros_kept",
            "M48\n;FILE_FORMAT=2:3\nINCH,LZ\nT1C0.012\n%\nT1\nX0152Y00455\nX03035Y0166\nM30\n",
            U::Inch,
            S::Header,
            2,
            3,
            S::Comment,
            Z::LZ,
            S::Header,
            {1, 1520, 455}},
        FormatCase{"zeros_from_format_comment",
                   "M48\n; FORMAT={3:3/ absolute / metric / suppress leading zeros}\nMETRIC\n"
                   "T1C0.8\n%\nT1\nX12700Y-2540\nX1000Y1000\nM30\n",
                   U::Metric,
                   S::Header,
                   3,
                   3,
                   S::Comment,
                   Z::TZ,
                   S::Comment,
                   {1, 500, -100}},
        FormatCase{"leading_zeros_seen_in_the_numbers",
                   "M48\nINCH\nT1C0.02\n%\nT1\nX+026814Y+011188\nX+004500Y+010937\nM30\n",
                   U::Inch,
                   S::Header,
                   2,
                   4,
                   S::Inferred,
                   Z::LZ,
                   S::Inferred,
                   {1, 2681, 1119}},
        FormatCase{"trailing_zeros_seen_in_the_numbers",
                   "M48\nINCH\nT1C0.02\n%\nT1\nX9250Y4064\nX20800Y16064\nM30\n",
                   U::Inch,
                   S::Header,
                   2,
                   4,
                   S::Inferred,
                   Z::TZ,
                   S::Inferred,
                   {1, 925, 406}},
        FormatCase{"millimetres_from_the_tool_sizes",
                   "M48\nT1C0.8\nT2C1.0\n%\nT1\nX10.0Y20.0\nM30\n",
                   U::Metric,
                   S::Inferred,
                   3,
                   3,
                   S::Inferred,
                   Z::Decimal,
                   S::Inferred,
                   {1, 394, 787}},
        FormatCase{"inches_from_the_tool_sizes",
                   "M48\nT1C0.032\n%\nT1\nX1.5Y0.25\nM30\n",
                   U::Inch,
                   S::Inferred,
                   2,
                   4,
                   S::Inferred,
                   Z::Decimal,
                   S::Inferred,
                   {1, 1500, 250}},
        FormatCase{"side_file",
                   "M48\nT1C0.01\n%\nT1\nX125000Y25000\nM30\n",
                   U::Inch,
                   S::SideFile,
                   2,
                   5,
                   S::SideFile,
                   Z::TZ,
                   S::SideFile,
                   {1, 1250, 250},
                   {},
                   SideFile25()},
        FormatCase{"comment_that_cannot_hold_the_numbers_is_passed_over",
                   "M48\n;FILE_FORMAT=4:4\n;FILE_FORMAT = 4 : garbage\n;FILE_FORMAT=4:3\n"
                   "METRIC,LZ\nT1C0.2\n%\nT1\nX002365Y00159755\nM30\n",
                   U::Metric,
                   S::Header,
                   4,
                   4,
                   S::Comment,
                   Z::LZ,
                   S::Header,
                   {1, 931, 629}},
        FormatCase{"header_that_contradicts_itself",
                   "M48\nINCH\nMETRIC\nT1C0.8\n%\nT1\nX10.0Y10.0\nM30\n",
                   U::Metric,
                   S::Inferred,
                   3,
                   3,
                   S::Inferred,
                   Z::Decimal,
                   S::Inferred,
                   {1, 394, 394}},
        FormatCase{"m71_in_the_body_and_trailing_zeros_left_out",
                   "M48\nT01C.5000\n%\nM71\nT01\nX126467Y128118\nX1397Y095885\nM30\n",
                   U::Metric,
                   S::Header,
                   3,
                   3,
                   S::Inferred,
                   Z::LZ,
                   S::Inferred,
                   {1, 4979, 5044}},
        FormatCase{"given_overrides_everything",
                   "M48\nINCH,TZ\nT1C0.8\n%\nT1\nX02500Y00500\nM30\n",
                   U::Metric,
                   S::Given,
                   3,
                   3,
                   S::Given,
                   Z::LZ,
                   S::Given,
                   {1, 984, 197},
                   MetricLz33()},
        FormatCase{"tools_only_in_holesize_comments",
                   "M48\n;T01 Holesize 1. = 8.000000 Tolerance = +0.000000/-0.000000 PLATED MILS "
                   "Quantity = 1\n%\nT01\nX012000Y004000\nM30\n",
                   U::Inch,
                   S::Comment,
                   2,
                   4,
                   S::Inferred,
                   Z::LZ,
                   S::Inferred,
                   {1, 1200, 400}},
        FormatCase{"no_header_at_all",
                   "T1C0.8\nX2540Y5080\nX12700Y25400\nM30\n",
                   U::Metric,
                   S::Inferred,
                   3,
                   3,
                   S::Inferred,
                   Z::TZ,
                   S::Inferred,
                   {1, 100, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps apart two orders that are easily mixed up: drills stand in the order of their definition,
// hole sets in the order in which tools are first used. T4 is defined in the body and must still
// get its size.
TEST_F(ExcellonTest, ToolsTakeTheirSizeWhereverFAndSStandAndHoleSetsFollowFirstUse) {
    auto r = Import(
        "M48\nMETRIC\nT1F200S65C0.800\nT2C1.0F100\nT3C0.5\n%\nT2\nX1.0Y1.0\nT1\nX2.0Y2.0\n"
        "T2\nX3.0Y3.0\nT4C2.0\nX4.0Y4.0\nT0\nM30\n");
    std::vector<std::pair<int, int>> drills;
    for (const CDrill& d : r->drills) {
        drills.emplace_back(d.m_tNumber, d.m_diameter);
    }
    // Diameters are in tenths of a thousandth of an inch, ten times finer than coordinates: 0.8 mm
    // is 0.031496 inch, stored as 315. The feed and speed words around C must not leak into the
    // size.
    EXPECT_EQ(drills, (std::vector<std::pair<int, int>>{{1, 315}, {2, 394}, {3, 197}, {4, 787}}));
    // T2 is selected twice but keeps one set, so its hole at 3 mm (118) comes before T1's hole at
    // 2 mm (79), although the text drills it later.
    EXPECT_EQ(Holes(r->board),
              (std::vector<Hole>{{2, 39, 39}, {2, 118, 118}, {1, 79, 79}, {4, 157, 157}}));
    EXPECT_EQ(r->report.drills, 4u);
    // Neither T3, which is defined but drills nothing, nor the closing T0 is worth a warning.
    EXPECT_TRUE(r->report.warnings.empty());
}

// ---------------------------------------------------------------- commands

TEST_F(ExcellonTest, MissingAxesKeepTheirValueRepeatsStepAndZeroSetShifts) {
    // The lines build on each other, so their order matters. At 2:4 X10000 is 1000 on the board.
    // Y-5000 keeps that X, and R2 then steps twice by (100,-50) from the last hole, giving
    // (1100,-550) and (1200,-600). G93 moves the zero by 100 in X, so X0Y0 lands on (100,0). The
    // coordinates after M30 must be ignored.
    auto r = Import(
        "M48\nINCH,TZ\nT1C0.05\n%\nT1\nX10000Y10000\nY-5000\nR2X1000Y-500\nG93X1000Y0\n"
        "X0Y0\nM30\nX9Y9\n");
    EXPECT_EQ(
        Holes(r->board),
        (std::vector<Hole>{
            {1, 1000, 1000}, {1, 1000, -500}, {1, 1100, -550}, {1, 1200, -600}, {1, 100, 0}}));
}

TEST_F(ExcellonTest, IncrementalCoordinatesAreAddedAndWarnedAbout) {
    // Incremental mode can be switched on in the header or in the body. Each string carries the %
    // that ends the header, because the command stands before it in one case and after it in the
    // other.
    for (const char* mode : {"ICI,ON\n%\n", "%\nG91\n"}) {
        SCOPED_TRACE(mode);
        auto r = Import(std::string("M48\nINCH,TZ\nT1C0.05\n") + mode +
                        "T1\nX10000Y10000\nX1000\nG90\nX5000Y5000\nM30\n");
        // X1000 is added to 1000 and gives 1100, while the missing Y adds nothing. After G90 the
        // next pair is absolute again, so it gives 500 and not 1600.
        EXPECT_EQ(Holes(r->board),
                  (std::vector<Hole>{{1, 1000, 1000}, {1, 1100, 1000}, {1, 500, 500}}));
        EXPECT_TRUE(r->Warned(ExcellonWarning::Incremental));
    }
}

TEST_F(ExcellonTest, WarnsAboutWhatItCannotDrill) {
    auto r = Import(
        "M48\nINCH\nT1C0.02\n%\nX1.0Y1.0\nT99\nX2.0Y2.0\nT1\nX3.0Y3.0\nM97,ABC\nM25\nM02X1.0\n"
        "Q12\nhello\nM30\n");
    // Holes are kept even when their tool is in doubt: those before the first tool go to set 0,
    // and those of the undefined T99 to set 99.
    EXPECT_EQ(Holes(r->board),
              (std::vector<Hole>{{0, 1000, 1000}, {99, 2000, 2000}, {1, 3000, 3000}}));
    // The pointer is null when there was no such warning, so it is asserted before its fields are
    // read.
    ASSERT_TRUE(r->Warning(ExcellonWarning::NoTool));
    EXPECT_EQ(r->Warning(ExcellonWarning::NoTool)->holes, 1u);
    ASSERT_TRUE(r->Warning(ExcellonWarning::UndefinedTool));
    EXPECT_EQ(r->Warning(ExcellonWarning::UndefinedTool)->tool, 99);
    EXPECT_EQ(r->Warning(ExcellonWarning::CannedText)->count, 1u);
    // M25 and M02X1.0 make up the two. The M02 with a coordinate does not end the program, or Q12
    // and hello after it would not be counted below.
    EXPECT_EQ(r->Warning(ExcellonWarning::Patterns)->count, 2u);
    const ExcellonWarning* unknown = r->Warning(ExcellonWarning::Unknown);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->count, 2u);
    EXPECT_EQ(ExcellonWarningText(*unknown, false),
              "lines not understood and skipped: 2 (the first, line 13: Q12)");
}

// ---------------------------------------------------------------- slots

// The largest gap between neighbours in drilling order.
double LargestGap(const std::vector<Hole>& holes) {
    double gap = 0;
    // Starting at the second hole makes an empty or single-hole list give 0, with no index below
    // zero.
    for (std::size_t i = 1; i < holes.size(); ++i) {
        gap = std::max(gap, std::hypot(holes[i].x - holes[i - 1].x, holes[i].y - holes[i - 1].y));
    }
    return gap;
}

TEST_F(ExcellonTest, SlotsAreCountedAndLeftOutOrDrilledAsRows) {
    const std::string text =
        "M48\nMETRIC\nT1C1.0\n%\nT1\nX0.0Y0.0\nX10.0Y0.0G85X12.0Y0.0\nX20.0Y0.0\nM30\n";
    auto skipped = Import(text);
    // With slots left out, the start of the slot at X 10 mm is not drilled as a plain hole either;
    // just the holes before and after it remain.
    EXPECT_EQ(Holes(skipped->board), (std::vector<Hole>{{1, 0, 0}, {1, 787, 0}}));
    EXPECT_EQ(skipped->report.slotCount, 1u);
    EXPECT_EQ(
        ExcellonWarningText(*skipped->Warning(ExcellonWarning::SlotsSkipped), false),
        "slots left out (G85 or routed paths): 1; --slots holes drills them as rows of holes");

    ExcellonOverrides drill;
    drill.slotsAsHoles = true;
    auto drilled = Import(text, drill);
    std::vector<Hole> h = Holes(drilled->board);
    // Guards the indexing from both ends below: the plain hole, at least three holes of the row
    // and the last plain hole.
    ASSERT_GE(h.size(), 5u);
    EXPECT_EQ(h[1], (Hole{1, 394, 0}));             // the slot starts at X 10 mm ...
    EXPECT_EQ(h[h.size() - 2], (Hole{1, 472, 0}));  // ... and ends at X 12 mm
    // Drops the plain holes on both sides. They lie 10 mm and 8 mm away from the slot and would
    // hide the spacing inside the row.
    h = std::vector<Hole>(h.begin() + 1, h.end() - 1);
    EXPECT_LE(LargestGap(h), 19.7 + 1);  // half the drill's 1 mm, give or take the rounding
    // The report has to count the holes that were really made, those of the row included, and not
    // one per slot.
    EXPECT_EQ(drilled->report.holes, drilled->board.HoleCount());
    EXPECT_TRUE(drilled->Warned(ExcellonWarning::SlotsDrilled));
}

TEST_F(ExcellonTest, RoutedPathsCountOnlyWhenTheyCut) {
    // Leading zeros kept, 2:4: X01 is 1 inch. The second plunge cuts nothing.
    const std::string text =
        "M48\nINCH,LZ\nT1C0.04\n%\nT1\nG00X01Y01\nM15\nG01X02\nY02\nM16\nG00X03Y03\nM15\nM16\n"
        "G05\nX04Y04\nM30\n";
    auto skipped = Import(text);
    EXPECT_EQ(Holes(skipped->board), (std::vector<Hole>{{1, 4000, 4000}}));
    // The two cuts between M15 and M16 form one path and count as one slot. The second plunge goes
    // down and up without moving, so it adds nothing.
    EXPECT_EQ(skipped->report.slotCount, 1u);

    ExcellonOverrides drill;
    drill.slotsAsHoles = true;
    auto drilled = Import(text, drill);
    const std::vector<Hole> h = Holes(drilled->board);
    // The 0.04 inch drill steps by half its width, 20 units, so each leg of 1000 takes 50 steps.
    // The corner belongs to both legs and is drilled once.
    ASSERT_EQ(h.size(), 102u);  // 1 + 50 + 50 along the path, then the hole
    EXPECT_EQ(h.front(), (Hole{1, 1000, 1000}));
    EXPECT_EQ(h[50], (Hole{1, 2000, 1000}));
    EXPECT_EQ(h[100], (Hole{1, 2000, 2000}));
    EXPECT_EQ(h[101], (Hole{1, 4000, 4000}));
    // The last hole is cut off because it lies far from the path. No rounding allowance is needed
    // here, since steps of 20 fall on whole units.
    EXPECT_LE(LargestGap(std::vector<Hole>(h.begin(), h.end() - 1)), 20.0);

    // A plunge that cuts nothing leaves no hole, and no empty hole set either.
    auto plunge = Import("M48\nINCH,LZ\nT1C0.04\n%\nT1\nG00X01Y01\nM15\nM16\nM30\n", drill);
    // Holes() cannot show an empty set, so the board itself is asked.
    EXPECT_TRUE(plunge->board.IsEmpty());
    EXPECT_EQ(plunge->report.slotCount, 0u);
}

TEST_F(ExcellonTest, ArcsByCentreOrRadiusAreDrilledAlongTheCircle) {
    for (const char* arc : {"G03X0.0Y10.0I-10.0J0.0", "G03X0.0Y10.0A10.0"}) {
        SCOPED_TRACE(arc);
        ExcellonOverrides drill;
        drill.slotsAsHoles = true;
        auto r = Import(
            std::string("M48\nMETRIC\nT1C1.0\n%\nT1\nG00X10.0Y0.0\nM15\n") + arc + "\nM16\nM30\n",
            drill);
        EXPECT_EQ(r->report.slotCount, 1u);
        EXPECT_EQ(r->Warning(ExcellonWarning::Arcs)->count, 1u);
        const std::vector<Hole> h = Holes(r->board);
        // A quarter circle of 10 mm radius is about 15.7 mm long, so steps of half a millimetre
        // make some thirty holes. The bound is loose so that the exact division of the arc may
        // change.
        ASSERT_GT(h.size(), 20u);
        EXPECT_EQ(h.front(), (Hole{1, 394, 0}));
        EXPECT_EQ(h.back(), (Hole{1, 0, 394}));
        for (const Hole& p : h) {
            // The radius is 393.7 units, and rounding both coordinates moves a hole by at most
            // 0.71. A straight line would pass the origin at about 278, and an arc about the other
            // possible centre, (10,10) mm, would miss the radius too.
            EXPECT_NEAR(std::hypot(p.x, p.y), 393.7, 1.0);
            // The signs tie the arc to the first quadrant. Going the long way round would also
            // keep the radius, but would leave this quadrant.
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
        }
    }
}

// ---------------------------------------------------------------- refusals

TEST_F(ExcellonTest, RefusesWhatIsNotExcellonAndNamesTheFile) {
    struct Case {
        std::string text;
        ExcellonRefusal refusal;
    };
    // Gerber is told apart from other foreign text so that the message can say what the file is.
    // The binary case needs its explicit length because it holds zero bytes, and its literal is
    // split because the E after \x7f would be read as another hex digit.
    const Case cases[] = {
        {"%FSLAX33Y33*%\r\n%MOMM*%\r\n%ADD10C,0.635*%\r\nD10*\r\nX-33975Y29575D03*\r\nM02*\r\n",
         ExcellonRefusal::Gerber},
        {"", ExcellonRefusal::NotExcellon},
        {"Dear board house,\nplease drill this.\n", ExcellonRefusal::NotExcellon},
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         ExcellonRefusal::NotExcellon},
    };
    for (const Case& c : cases) {
        auto r = Import(c.text);
        EXPECT_EQ(r->refusal, c.refusal) << c.text;
        // A refusal must leave the caller's board and drill table as empty as they were passed in.
        EXPECT_TRUE(r->board.IsEmpty());
        EXPECT_TRUE(r->drills.IsEmpty());
    }
    // The last argument picks the language of the message: false gives English, true gives Czech.
    EXPECT_EQ(ExcellonRefusalText(ExcellonRefusal::Gerber, "board.xln", false),
              "board.xln is an RS-274X Gerber file, not an Excellon drill file");
    EXPECT_EQ(ExcellonRefusalText(ExcellonRefusal::NotExcellon, "a.drl", true),
              "Soubor a.drl není vrtací soubor Excellon.");
}

TEST_F(ExcellonTest, HostileNumbersAreBounded) {
    auto r = Import("M48\nINCH,TZ\nT1C0.01\n%\nT1\nX0Y0\nR999999999X1\nX" + std::string(400, '9') +
                    "Y1\nX99999999999999Y0\nT1C" + std::string(400, '9') + "\nM30\n");
    EXPECT_EQ(r->refusal, ExcellonRefusal::None);
    // The first hole and the capped repeats make up the whole board, so neither of the two
    // oversized coordinates left a hole behind, clamped or otherwise.
    EXPECT_EQ(r->board.HoleCount(), 1u + kMaxRepeat);
    EXPECT_EQ(r->Warning(ExcellonWarning::RepeatCut)->count, 1u);
    EXPECT_EQ(r->Warning(ExcellonWarning::OutOfRange)->count, 2u);

    // A slot of fifty metres is drilled with a bounded number of holes.
    ExcellonOverrides drill;
    drill.slotsAsHoles = true;
    // At 2:4 the slot ends at 2000 inches. The 0.01 inch drill would step by 5 units and need
    // about 400000 holes, so the limit sets the count here and not the spacing.
    auto slot = Import("M48\nINCH,TZ\nT1C0.01\n%\nT1\nX0Y0G85X20000000Y0\nM30\n", drill);
    EXPECT_EQ(slot->board.HoleCount(), 1u + kMaxSlotHoles);
}

// ---------------------------------------------------------------- report

TEST_F(ExcellonTest, ReportLinesNameEachSource) {
    auto r = Import("M48\n;FILE_FORMAT=2:3\nINCH,LZ\nT1C0.012\nT2C0.02\n%\nT1\nX0152Y00455\nM30\n");
    // The lines have a fixed order. T2 is counted among the drills although it has no hole.
    EXPECT_EQ(
        ExcellonReportLines(r->report),
        (std::vector<std::string>{"units: inch (header)", "digits: 2:3 (comment)",
                                  "zeros: LZ (header)", "holes: 1", "drills: 2", "slots: 0"}));
}

// ---------------------------------------------------------------- writer

std::string Plain(std::string text) {
    // Takes out the carriage returns so that expected texts can be written with plain newlines. A
    // test that cares about line ends has to look at the text before this.
    std::string out;
    for (char c : text) {
        if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// Writes into memory instead of a file, and returns the text with the line ends the writer chose.
std::string Written(const CPcb& board, const CDrillSet& drills, bool inch) {
    StringLineWriter out;
    WriteExcellon(board, drills, inch, out);
    return out.Text();
}

TEST_F(ExcellonTest, WritesHeaderToolsAndDecimalHoles) {
    CPcb board;
    CHoleSet* t1 = board.AddSet(1);
    t1->AddHole(100, 200);
    t1->AddHole(-5, 0);
    board.AddSet(3);  // empty: no tool change
    board.AddSet(2)->AddHole(0, 1);
    CDrillSet drills;
    drills.AddDrill(1, 315);
    drills.AddDrill(2, 394);
    const std::string metric = Written(board, drills, false);
    // Checked on the raw text, because Plain removes the very characters this looks for.
    EXPECT_NE(metric.find("\r\n"), std::string::npos);
    // The metric tool sizes come from the stored diameters: 394 is 0.0394 inch, or 1.00076 mm,
    // hence 1.001 and not 1.000. One board unit is 0.0254 mm and is written as 0.025.
    EXPECT_EQ(Plain(metric),
              "M48\n;DRILL file written by pex\nMETRIC\nT01C0.800\nT02C1.001\n%\nG90\nG05\n"
              "T01\nX2.540Y5.080\nX-0.127Y0.000\nT02\nX0.000Y0.025\nM30\n");
    // In inches four decimals hold both units exactly: a coordinate of 1 is 0.0010 and a diameter
    // of 315 is 0.0315.
    EXPECT_EQ(Plain(Written(board, drills, true)),
              "M48\n;DRILL file written by pex\nINCH\nT01C0.0315\nT02C0.0394\n%\nG90\nG05\n"
              "T01\nX0.1000Y0.2000\nX-0.0050Y0.0000\nT02\nX0.0000Y0.0010\nM30\n");
}

// 5 can be written as it stands, while 0 and 1000 cannot and take the next free numbers, 6 and 7.
// The header and the body must agree on the new numbers, or holes would be drilled with the wrong
// tool.
TEST_F(ExcellonTest, ToolsOutsideExcellonNumbersAndWithoutDrillGetFreeNumbers) {
    CPcb board;
    board.AddSet(5)->AddHole(1, 1);
    board.AddSet(0)->AddHole(2, 2);
    board.AddSet(1000)->AddHole(3, 3);
    // The empty drill table makes the sizes come out as zero. The tools still have to be declared,
    // as the body selects them.
    const std::string text = Plain(Written(board, CDrillSet{}, false));
    EXPECT_NE(text.find("T05C0.000\nT06C0.000\nT07C0.000\n%"), std::string::npos) << text;
    EXPECT_NE(text.find("T05\nX0.025Y0.025\nT06\nX0.051Y0.051\nT07\nX0.076Y0.076\n"),
              std::string::npos)
        << text;
}

// The parameter is the unit of the written file: true for inches, false for millimetres.
class ExcellonRoundTrip : public ExcellonTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ExcellonRoundTrip, ExportThenImportGivesTheSameBoard) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(7);
    // Up to 160 inches or 4064 mm, which is more whole digits than the 2:4 and 3:3 formats hold.
    // Since the writer puts decimal points, such values must still read back.
    std::uniform_int_distribution<int> coord(-60000, 160000);
    CPcb board;
    CDrillSet drills;
    // The tool numbers are out of order on purpose: sorting the sets on the way out or in would
    // fail the comparison of holes.
    const int tools[] = {3, 1, 12, 7};
    // Three metric decimals are enough for sizes as well: 120 is 0.3048 mm, written as 0.305,
    // which reads back as 120.08 and rounds to 120.
    const int sizes[] = {315, 120, 29921, 3937};
    for (int i = 0; i < 4; ++i) {
        drills.AddDrill(tools[i], sizes[i]);
        CHoleSet* s = board.AddSet(tools[i]);
        for (int k = 0; k < 500; ++k) {
            // Which of the two draws becomes X is up to the compiler. That does no harm, because
            // the board is compared with its own copy and not with fixed numbers.
            s->AddHole(coord(rng), coord(rng));
        }
    }
    auto back = Import(Written(board, drills, GetParam()));
    ASSERT_EQ(back->refusal, ExcellonRefusal::None);
    // Equality here covers set order, drilling order and coordinates. A metric file is off by at
    // most 0.0005 mm, about 0.02 of a unit, so rounding finds the same integer.
    EXPECT_EQ(Holes(back->board), Holes(board));
    ASSERT_EQ(back->drills.GetCount(), drills.GetCount());
    for (const CDrill& d : drills) {
        // Looked up by tool number, so the order of the drill table is not part of the promise.
        EXPECT_EQ(back->drills.GetDiameter(d.m_tNumber), d.m_diameter) << d.m_tNumber;
    }
    EXPECT_EQ(back->report.units, GetParam() ? U::Inch : U::Metric);
    EXPECT_EQ(back->report.unitsSource, S::Header);
    EXPECT_EQ(back->report.zeros, Z::Decimal);
}

INSTANTIATE_TEST_SUITE_P(Units, ExcellonRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "inch" : "metric"; });

}  // namespace
