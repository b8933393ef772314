#include <gtest/gtest.h>

#include "lomaxa/gfx/terminal_cells.h"

namespace lomaxa::gfx {
namespace {

// On 80 x 25 cells a cell is 8 pixels wide; its upper block covers pixel
// rows [19.2 r, 19.2 r + 9.6) and its lower block the rest, in whole pixels.
constexpr int kCols = 80;
constexpr int kRows = 25;

TEST(TerminalCells, AnEmptyScreenIsBlank) {
    GraphicsScreen s;
    const CellGrid g = toCells(s, kCols, kRows, CellCharset::Unicode);
    ASSERT_EQ(g.cols, kCols);
    ASSERT_EQ(g.rows, kRows);
    for (const Cell& c : g.cells) {
        EXPECT_EQ(c, Cell{});
    }
    EXPECT_TRUE(toCells(s, 0, 25, CellCharset::Unicode).cells.empty());
    EXPECT_TRUE(toCells(s, 80, -1, CellCharset::Unicode).cells.empty());
}

struct HalfCase {
    const char* name;
    std::uint8_t upper;  // colour of one pixel in the upper block, 0 for none
    std::uint8_t lower;
    Cell unicode;
    Cell ascii;
};

class HalfBlocks : public ::testing::TestWithParam<HalfCase> {};

TEST_P(HalfBlocks, OnePixelIsEnoughToShowABlock) {
    const HalfCase& c = GetParam();
    GraphicsScreen s;
    // Cell (10, 5): columns 80..87, upper rows 96..105, lower rows 106..114.
    if (c.upper != 0) {
        s.putPixel(87, 96, c.upper);
    }
    if (c.lower != 0) {
        s.putPixel(80, 114, c.lower);
    }
    const CellGrid u = toCells(s, kCols, kRows, CellCharset::Unicode);
    const CellGrid a = toCells(s, kCols, kRows, CellCharset::Ascii);
    EXPECT_EQ(u.at(10, 5), c.unicode);
    EXPECT_EQ(a.at(10, 5), c.ascii);
    for (int row = 4; row <= 6; ++row) {
        for (int col = 9; col <= 11; ++col) {
            if (row != 5 || col != 10) {
                EXPECT_EQ(u.at(col, row), Cell{}) << col << "," << row;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    TerminalCells, HalfBlocks,
    ::testing::Values(
        HalfCase{"upper", kRed, 0, {U'\u2580', kRed, 0}, {U'\'', kRed, 0}},
        HalfCase{"lower", 0, kCyan, {U'\u2584', kCyan, 0}, {U'.', kCyan, 0}},
        HalfCase{"both_same", kGreen, kGreen, {U'\u2588', kGreen, 0}, {U':', kGreen, 0}},
        HalfCase{"both_different", kWhite, kBlue, {U'\u2580', kWhite, kBlue}, {U':', kWhite, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Braille cells on 80 x 25: dot columns are 4 pixels wide; the dot rows of
// cell row 5 cover pixel rows 96..99, 100..104, 105..109 and 110..114.
TEST(TerminalCells, BrailleRaisesTheDotOfEachPixel) {
    struct Dot {
        int x, y;
        unsigned bit;
    } dots[] = {
        {80, 96, 0x01}, {80, 100, 0x02}, {80, 105, 0x04}, {83, 114, 0x40},
        {84, 99, 0x08}, {87, 104, 0x10}, {84, 109, 0x20}, {87, 110, 0x80},
    };
    GraphicsScreen all;
    for (const Dot& d : dots) {
        GraphicsScreen s;
        s.putPixel(d.x, d.y, kLightCyan);
        all.putPixel(d.x, d.y, kLightCyan);
        const CellGrid g = toCells(s, kCols, kRows, CellCharset::Braille);
        EXPECT_EQ(g.at(10, 5), (Cell{static_cast<char32_t>(0x2800 + d.bit), kLightCyan, 0}))
            << d.x << "," << d.y;
        for (int row = 4; row <= 6; ++row) {
            for (int col = 9; col <= 11; ++col) {
                if (row != 5 || col != 10) {
                    EXPECT_EQ(g.at(col, row), Cell{}) << col << "," << row;
                }
            }
        }
    }
    EXPECT_EQ(toCells(all, kCols, kRows, CellCharset::Braille).at(10, 5),
              (Cell{U'\u28FF', kLightCyan, 0}));
}

TEST(TerminalCells, BrailleCellsTakeTheColourOfMostDots) {
    GraphicsScreen s;
    // Cell (0, 0): two red dots, one yellow; cell (1, 0): one blue, one green.
    s.putPixel(0, 0, kRed);
    s.putPixel(0, 4, kRed);
    s.putPixel(4, 0, kYellow);
    s.putPixel(8, 0, kBlue);
    s.putPixel(12, 0, kGreen);
    s.setColor(kWhite);
    s.outTextXY(160, 96, "Q");  // text stays a character: cell (20, 5)
    const CellGrid g = toCells(s, kCols, kRows, CellCharset::Braille);
    EXPECT_EQ(g.at(0, 0), (Cell{U'\u280B', kRed, 0}));
    EXPECT_EQ(g.at(1, 0), (Cell{U'\u2809', kGreen, 0}));
    EXPECT_EQ(g.at(20, 5), (Cell{U'Q', kWhite, 0}));
    EXPECT_EQ(g.at(21, 5), Cell{});
}

TEST(TerminalCells, TheMostFrequentColourWinsTiesGoHigher) {
    GraphicsScreen s;
    // Upper block of cell (0, 0): three red, one light red pixel.
    s.putPixel(0, 0, kRed);
    s.putPixel(1, 0, kRed);
    s.putPixel(2, 0, kRed);
    s.putPixel(3, 0, kLightRed);
    // Upper block of cell (1, 0): two blue, two yellow.
    s.putPixel(8, 0, kBlue);
    s.putPixel(9, 0, kBlue);
    s.putPixel(10, 0, kYellow);
    s.putPixel(11, 0, kYellow);
    const CellGrid g = toCells(s, kCols, kRows, CellCharset::Unicode);
    EXPECT_EQ(g.at(0, 0).fg, kRed);
    EXPECT_EQ(g.at(1, 0).fg, kYellow);
}

TEST(TerminalCells, TextBecomesCharactersAndLeavesNoBlocks) {
    GraphicsScreen s;
    s.setColor(kLightGreen);
    s.outTextXY(80, 100, "Hi");
    s.outTextXY(632, 200, "\xE9xyz");  // runs off the right edge; not ASCII
    const CellGrid u = toCells(s, kCols, kRows, CellCharset::Unicode);
    EXPECT_EQ(u.at(10, 5), (Cell{U'H', kLightGreen, 0}));
    EXPECT_EQ(u.at(11, 5), (Cell{U'i', kLightGreen, 0}));
    EXPECT_EQ(u.at(79, 10), (Cell{U'?', kLightGreen, 0}));
    for (int col = 8; col <= 13; ++col) {
        for (int row : {4, 6}) {
            EXPECT_EQ(u.at(col, row), Cell{}) << col << "," << row;
        }
    }
    EXPECT_EQ(u.at(12, 5), Cell{});

    // On a narrower terminal the run still occupies consecutive cells.
    const CellGrid narrow = toCells(s, 40, 12, CellCharset::Ascii);
    EXPECT_EQ(narrow.at(5, 2).ch, U'H');
    EXPECT_EQ(narrow.at(6, 2).ch, U'i');
}

TEST(TerminalCells, PictureUnderTextStillShowsWhereTextIsNot) {
    GraphicsScreen s;
    s.setColor(kYellow);
    s.setFillStyle(FillStyle::Solid, kYellow);
    s.fillCircle(83, 110, 2);   // cell (10, 5), lower block
    s.outTextXY(96, 100, "Z");  // cell (12, 5)
    const CellGrid g = toCells(s, kCols, kRows, CellCharset::Unicode);
    EXPECT_EQ(g.at(10, 5), (Cell{U'\u2584', kYellow, 0}));
    EXPECT_EQ(g.at(12, 5), (Cell{U'Z', kYellow, 0}));
}

TEST(TerminalCells, GridsFinerThanTheScreenRepeatPixels) {
    GraphicsScreen s;
    s.putPixel(639, 479, kMagenta);
    const CellGrid g = toCells(s, 1000, 300, CellCharset::Unicode);
    // 600 block rows over 480 pixel rows: the last pixel row is the last lower block only.
    EXPECT_EQ(g.at(999, 299), (Cell{U'\u2584', kMagenta, 0}));
    EXPECT_EQ(g.at(998, 299), Cell{});
    const CellGrid one = toCells(s, 1, 1, CellCharset::Unicode);
    EXPECT_EQ(one.at(0, 0), (Cell{U'\u2584', kMagenta, 0}));
}

}  // namespace
}  // namespace lomaxa::gfx
