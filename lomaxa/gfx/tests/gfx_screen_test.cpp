/*
 * Pins down what GraphicsScreen draws, pixel by pixel, and the rules the 8x8 font keeps. The line,
 * circle and clipping tests draw on a fresh screen and compare a rectangle, turned into text by
 * art, with a picture written in the test. Lines and circles are table driven, so a new case needs
 * only its input and its picture. The text tests also check the recorded runs, which hold
 * position, colour and string apart from the pixels. The pictures are exact: a change in rounding,
 * pattern phase or clipping fails a case.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lomaxa/gfx/font8x8.h"
#include "lomaxa/gfx/graphics_screen.h"
#include "screen_art.h"

namespace lomaxa::gfx {
namespace {

using testing::art;

TEST(GraphicsScreen, ResetRestoresTheInitialState) {
    GraphicsScreen s;
    EXPECT_EQ(s.getMaxX(), 639);
    EXPECT_EQ(s.getMaxY(), 479);
    // Every value checked after reset() is first moved away from its initial one, so a reset that
    // forgets one is noticed.
    s.setColor(kRed);
    s.setFillStyle(FillStyle::Empty, kGreen);
    s.setLineStyle(LineStyle::Dotted);
    s.putPixel(5, 5, kCyan);
    s.outTextXY(0, 0, "A");
    s.reset();
    EXPECT_EQ(s.getColor(), kWhite);
    EXPECT_EQ(s.fillStyle(), FillStyle::Solid);
    EXPECT_EQ(s.fillColor(), kWhite);
    EXPECT_EQ(s.linePattern(), 0xFFFF);
    EXPECT_TRUE(s.textRuns().empty());
    EXPECT_EQ(s.pixels(), std::vector<std::uint8_t>(640 * 480, 0));
}

TEST(GraphicsScreen, PixelsOutsideAreIgnoredAndReadBlack) {
    GraphicsScreen s;
    // One point just beyond each of the four edges.
    for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 480}}) {
        s.putPixel(x, y, kWhite);
        EXPECT_EQ(s.getPixel(x, y), kBlack);
    }
    // Looks at the whole buffer because a write could land elsewhere: with pixels stored row by
    // row, x = 640 in row 0 would be the index of (0, 1), which getPixel(640, 0) would not show.
    EXPECT_EQ(s.pixels(), std::vector<std::uint8_t>(640 * 480, 0));
    s.putPixel(639, 479, kYellow);
    EXPECT_EQ(s.getPixel(639, 479), kYellow);
}

// One line from (x1, y1) to (x2, y2) and the rectangle of the screen to compare. The order of the
// ends matters, and the pattern counts only for the User style; the other cases pass 0 and still
// draw.
struct LineCase {
    const char* name;
    LineStyle style;
    std::uint16_t pattern;
    int x1, y1, x2, y2;
    int artX, artY, artW, artH;
    const char* expected;
};

class LineStyles : public ::testing::TestWithParam<LineCase> {};

// Dotted lights two pixels and skips two, counted from the first end. From 2 to 21 it lights 2, 3,
// 6, 7 and so on to 18, 19; from 21 to 2 it lights 21, 20, 17, 16 and so on to 5, 4. Drawing from
// the smaller x whatever the order would break the second case.
TEST_P(LineStyles, DrawPatternFromTheFirstEnd) {
    const LineCase& c = GetParam();
    GraphicsScreen s;
    s.setColor(kLightGrey);
    s.setLineStyle(c.style, c.pattern);
    s.line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(art(s, c.artX, c.artY, c.artW, c.artH), c.expected);
}

// 0x8001 has bits 15 and 0 set, so the user line lights steps 0, 15, 16, 31 and 32. The clipped
// line starts at x = -5, so x = 0 is step 5, the second pixel of a lit pair (5 mod 4 = 1), and x =
// 1 and 2 fall in the gap. The diagonal rounds y to the nearest row: at x = 2 it is 0.8, hence row
// 1.
INSTANTIATE_TEST_SUITE_P(
    GraphicsScreen, LineStyles,
    ::testing::Values(
        LineCase{"solid", LineStyle::Solid, 0, 2, 1, 21, 1, 0, 1, 24, 1,
                 "..77777777777777777777..\n"},
        LineCase{"dotted", LineStyle::Dotted, 0, 2, 1, 21, 1, 0, 1, 24, 1,
                 "..77..77..77..77..77....\n"},
        LineCase{"dotted_backwards", LineStyle::Dotted, 0, 21, 1, 2, 1, 0, 1, 24, 1,
                 "....77..77..77..77..77..\n"},
        // The user pattern counts from bit 15 and repeats every 16 pixels.
        LineCase{"user", LineStyle::User, 0x8001, 0, 0, 33, 0, 0, 0, 34, 1,
                 "7..............77..............77.\n"},
        LineCase{"dotted_vertical", LineStyle::Dotted, 0, 1, 0, 1, 5, 0, 0, 3, 7,
                 ".7.\n.7.\n...\n...\n.7.\n.7.\n...\n"},
        // The pattern keeps counting over the part of a line outside the screen.
        LineCase{"clipped_keeps_phase", LineStyle::Dotted, 0, -5, 0, 5, 0, 0, 0, 7, 1, "7..77..\n"},
        LineCase{"diagonal", LineStyle::Solid, 0, 0, 0, 5, 2, 0, 0, 6, 3,
                 "77....\n..77..\n....77\n"},
        LineCase{"single_point", LineStyle::Solid, 0, 1, 1, 1, 1, 0, 0, 3, 3, "...\n.7.\n...\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CircleCase {
    int r;
    const char* expected;  // a (2r+3) square around the centre
};

class Circles : public ::testing::TestWithParam<CircleCase> {};

TEST_P(Circles, OutlineInTheColourInteriorInTheFill) {
    const CircleCase& c = GetParam();
    GraphicsScreen s;
    s.setColor(kRed);
    s.setFillStyle(FillStyle::Solid, kGreen);
    s.fillCircle(100, 100, c.r);
    // The square reaches one pixel beyond the circle on each side, so its blank border shows that
    // nothing is drawn outside the radius. For radius 3 it covers 96 to 104, nine pixels.
    EXPECT_EQ(art(s, 100 - c.r - 1, 100 - c.r - 1, 2 * c.r + 3, 2 * c.r + 3), c.expected);
}

// Radius 0 has no interior and gives one pixel in the outline colour; radius 1 is the smallest
// with a fill pixel.
INSTANTIATE_TEST_SUITE_P(GraphicsScreen, Circles,
                         ::testing::Values(CircleCase{0, "...\n.4.\n...\n"},
                                           CircleCase{1,
                                                      ".....\n"
                                                      "..4..\n"
                                                      ".424.\n"
                                                      "..4..\n"
                                                      ".....\n"},
                                           CircleCase{2,
                                                      ".......\n"
                                                      "..444..\n"
                                                      ".42224.\n"
                                                      ".42224.\n"
                                                      ".42224.\n"
                                                      "..444..\n"
                                                      ".......\n"},
                                           CircleCase{3,
                                                      ".........\n"
                                                      "...444...\n"
                                                      "..42224..\n"
                                                      ".4222224.\n"
                                                      ".4222224.\n"
                                                      ".4222224.\n"
                                                      "..42224..\n"
                                                      "...444...\n"
                                                      ".........\n"}));

TEST(GraphicsScreen, EmptyFillClearsTheInteriorAndEdgesClip) {
    GraphicsScreen s;
    // The blue ground tells pixels cleared to black from pixels never touched.
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 7; ++y) {
            s.putPixel(x, y, kBlue);
        }
    }
    s.setColor(kYellow);
    // Green must not appear in the picture: the Empty style paints black whatever fill colour is
    // set.
    s.setFillStyle(FillStyle::Empty, kGreen);
    s.fillCircle(3, 3, 2);
    EXPECT_EQ(art(s, 0, 0, 7, 7),
              "1111111\n"
              "11eee11\n"
              "1e...e1\n"
              "1e...e1\n"
              "1e...e1\n"
              "11eee11\n"
              "1111111\n");

    GraphicsScreen corner;
    corner.setColor(kRed);
    corner.setFillStyle(FillStyle::Solid, kRed);
    // Only the upper right quarter of this circle is on the screen.
    corner.fillCircle(0, 479, 2);
    // Spans x from 698 to 702, wholly beyond the right edge.
    corner.fillCircle(700, 100, 2);
    // A negative radius draws nothing, not even the centre pixel that radius 0 gives.
    corner.fillCircle(100, 100, -1);
    EXPECT_EQ(art(corner, 0, 476, 3, 4), "...\n44.\n444\n444\n");
    EXPECT_EQ(corner.getPixel(100, 100), kBlack);
}

TEST(GraphicsScreen, TextDrawsGlyphStrokesAndRecordsTheRun) {
    GraphicsScreen s;
    s.putPixel(11, 20, kBlue);  // a gap pixel of 'A' keeps what is under it
    s.setColor(kLightCyan);
    s.outTextXY(10, 20, "AB");
    ASSERT_EQ(s.textRuns().size(), 1u);
    EXPECT_EQ(s.textRuns()[0], (TextRun{10, 20, kLightCyan, "AB"}));
    for (int i = 0; i < 2; ++i) {
        const Glyph& g = glyphOf(static_cast<unsigned char>("AB"[i]));
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                const int x = 10 + 8 * i + col;
                // Bit 7 of a row is its leftmost column, and characters stand 8 pixels apart, so
                // 'B' starts at x = 18.
                const bool ink = (g[static_cast<std::size_t>(row)] >> (7 - col)) & 1;
                EXPECT_EQ(s.isTextPixel(x, 20 + row), ink) << x << "," << 20 + row;
                if (ink) {
                    EXPECT_EQ(s.getPixel(x, 20 + row), kLightCyan);
                }
            }
        }
    }
    EXPECT_EQ(s.getPixel(11, 20), kBlue);

    // Drawing over text makes the pixel a picture pixel again.
    s.putPixel(12, 20, kRed);
    EXPECT_FALSE(s.isTextPixel(12, 20));
}

TEST(GraphicsScreen, TextJustificationMovesTheRun) {
    struct Case {
        HorizJustify h;
        VertJustify v;
        int x, y;
    };
    // "ABCD" is 32 pixels wide and 8 high. Centred on (100, 50) it starts at (100 - 16, 50 - 4) =
    // (84, 46); right and bottom justified at (100 - 32, 50 - 8) = (68, 42). The run records this
    // upper left corner, not the point passed in.
    for (const Case& c : {Case{HorizJustify::Left, VertJustify::Top, 100, 50},
                          Case{HorizJustify::Center, VertJustify::Center, 84, 46},
                          Case{HorizJustify::Right, VertJustify::Bottom, 68, 42}}) {
        GraphicsScreen s;
        s.setTextJustify(c.h, c.v);
        s.outTextXY(100, 50, "ABCD");
        ASSERT_EQ(s.textRuns().size(), 1u);
        EXPECT_EQ(s.textRuns()[0].x, c.x);
        EXPECT_EQ(s.textRuns()[0].y, c.y);
    }
}

TEST(GraphicsScreen, TextClipsAtTheEdges) {
    GraphicsScreen s;
    s.outTextXY(636, 476, "MM");
    s.outTextXY(-4, -4, "M");
    // 'M' is "#...#", "##.##", "#.#.#", "#.#.#", "#...#", ... in columns 1 to 5.
    EXPECT_EQ(art(s, 636, 476, 4, 4), ".f..\n.ff.\n.f.f\n.f.f\n");
    // Starting at -4 leaves columns 4 to 7 and rows 4 to 7 of the glyph: the right stroke in
    // column 5 falls on x = 1, and row 7 is blank.
    EXPECT_EQ(art(s, 0, 0, 4, 4), ".f..\n.f..\n.f..\n....\n");
    EXPECT_EQ(s.textRuns().size(), 2u);
}

// Positions are column and row from 0, in cells of 8 pixels, with one run recorded per row. The 85
// characters split into 80 and 5. Column 78 of row 24 is (624, 192), where "ab" fills the last two
// cells and "cde" is dropped. The runs are light grey although the drawing colour of a new screen
// is white.
TEST(GraphicsScreen, TextWindowWrapsAtColumn80AndStopsAfterRow25) {
    GraphicsScreen s;
    const std::string text(85, 'x');
    s.printTextWindow(0, 0, text);
    s.printTextWindow(78, 24, "abcde");
    ASSERT_EQ(s.textRuns().size(), 3u);
    EXPECT_EQ(s.textRuns()[0], (TextRun{0, 0, kLightGrey, std::string(80, 'x')}));
    EXPECT_EQ(s.textRuns()[1], (TextRun{0, 8, kLightGrey, "xxxxx"}));
    EXPECT_EQ(s.textRuns()[2], (TextRun{624, 192, kLightGrey, "ab"}));
}

TEST(Font8x8, EveryPrintableGlyphIsInkedDistinctAndInsideItsColumns) {
    std::set<Glyph> seen;
    for (int c = 33; c <= 126; ++c) {
        const Glyph& g = glyphOf(static_cast<unsigned char>(c));
        int ink = 0;
        for (std::uint8_t row : g) {
            // Counts rows with ink, not pixels.
            ink += row != 0;
            // 0x83 covers columns 0, 6 and 7, so ink stays in columns 1 to 5 and neighbouring
            // characters are three blank columns apart.
            EXPECT_EQ(row & 0x83, 0) << "glyph " << char(c) << " leaves its columns";
        }
        EXPECT_GT(ink, 0) << char(c);
        EXPECT_TRUE(seen.insert(g).second) << "glyph " << char(c) << " repeats another";
    }
    EXPECT_EQ(glyphOf(' '), Glyph{});
    // Compares addresses: a code outside the printable range gives the '?' glyph itself, not a
    // copy.
    EXPECT_EQ(&glyphOf(0), &glyphOf('?'));
    EXPECT_EQ(&glyphOf(200), &glyphOf('?'));
    EXPECT_EQ(&glyphOf(127), &glyphOf('?'));
}

}  // namespace
}  // namespace lomaxa::gfx
