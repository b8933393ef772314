#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "lomaxa/gfx/drawit_picture.h"
#include "lomaxa/gfx/terminal_cells.h"
#include "screen_art.h"

namespace lomaxa::gfx {
namespace {

using testing::art;

// A board of 5400 by 4000 mils from (1000, 2000): both axes give exactly
// 10 mils per pixel, so every position below is a whole number.
constexpr PreviewExtents kBoard{1000, 2000, 6400, 6000, 3};

std::vector<TextRun> runsAt(const GraphicsScreen& s, int x, int y) {
    std::vector<TextRun> found;
    for (const TextRun& r : s.textRuns()) {
        if ((x < 0 || r.x == x) && (y < 0 || r.y == y)) {
            found.push_back(r);
        }
    }
    return found;
}

TEST(PreviewScale, StepFollowsTheScreenWidthInMillimetres) {
    struct Case {
        long long w;
        int roztec;
    };
    for (const Case& c :
         {Case{0, 1},        {10, 1},       {11, 2},       {20, 2},       {21, 5},
          {50, 5},           {51, 10},      {100, 10},     {101, 20},     {200, 20},
          {201, 50},         {500, 50},     {501, 100},    {1000, 100},   {1001, 200},
          {2000, 200},       {2001, 500},   {5000, 500},   {5001, 1000},  {10000, 1000},
          {10001, 2000},     {20000, 2000}, {20001, 5000}, {50000, 5000}, {50001, 10000},
          {1LL << 40, 10000}}) {
        EXPECT_EQ(scaleStep(c.w), c.roztec) << c.w;
    }
}

// The scale's lead-in exactly as the picture defines it: step by step.
long long literalFirstScalePosition(float k, double step) {
    long long u = 0;
    while (k > static_cast<float>(u)) {
        const auto next = static_cast<long long>(std::trunc(static_cast<double>(u) + step));
        u = next > u ? next : u + 1;
    }
    return u;
}

TEST(PreviewScale, FirstScalePositionMatchesTheStepByStepWalk) {
    struct Case {
        float k;
        double step;
    };
    std::vector<Case> cases = {
        {0.0f, 78.74},
        {100.0f, 78.74},
        {156.0f, 78.0},
        {156.5f, 78.0},
        {-40.0f, 10.5},
        {5455.0f, 0.3},
        {300.0f, 1.0},
        {300.0f, 1.9999999},
        {1.0e6f, 78.99999999},
        {1.0e6f, 78.0000001},
        {16200000.0f, 21259.84},
        {1.08e12f, 2.1e8},
        {1.08e12f, 1.0e8 + 0.9999999},
        {3.0e7f, 4096.999999999},
    };
    std::mt19937_64 rng(20240601);
    std::uniform_real_distribution<double> exponent(0.0, 12.0);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    for (int i = 0; i < 3000; ++i) {
        const double k = std::pow(10.0, exponent(rng)) - 1.0;
        // At most about 20000 steps for the walk; sometimes a fraction within
        // a hair of the next whole pixel.
        double step = std::floor(std::max(1.0, k / 20000.0) * (1.0 + 9.0 * fraction(rng)));
        step += (i % 5 == 0) ? 1.0 - std::ldexp(fraction(rng), -30) : fraction(rng);
        cases.push_back({static_cast<float>(k), step});
    }
    for (const Case& c : cases) {
        ASSERT_EQ(firstScalePosition(c.k, c.step), literalFirstScalePosition(c.k, c.step))
            << "k " << c.k << " step " << c.step;
    }
}

TEST(PreviewScale, ABoardOf5000By3000MilsGets9Point26MilsPerPixelAnd20mmSteps) {
    GraphicsScreen s;
    PreviewPainter p(s, PreviewExtents{0, 0, 5000, 3000, 10});
    EXPECT_NEAR(p.koef(), 9.26, 0.005);
    EXPECT_EQ(p.roztec(), 20);
}

TEST(PreviewScale, RadiusIs2BelowTwoThousandLinesElse1) {
    for (auto [pocet, radius] : {std::pair{1u, 2}, {1999u, 2}, {2000u, 1}, {70000u, 1}}) {
        GraphicsScreen s;
        PreviewExtents e = kBoard;
        e.pocet = pocet;
        PreviewPainter p(s, e);
        EXPECT_EQ(p.polomer(), radius);
        p.hole(3700, 4000);  // pixel (340, 270)
        EXPECT_EQ(s.getPixel(342, 270), radius == 2 ? kWhite : kBlack) << pocet;
        EXPECT_EQ(s.getPixel(341, 270), kWhite) << pocet;
    }
}

TEST(PreviewPicture, HolesLieAtTheirScaledPositionsWithYUpwards) {
    GraphicsScreen s;
    PreviewPainter p(s, kBoard);
    ASSERT_EQ(p.koef(), 10.0f);
    p.hole(1000, 2000);  // lower-left corner of the extents
    p.hole(6400, 6000);  // upper-right
    p.hole(3700, 2100);
    EXPECT_EQ(art(s, 67, 467, 7, 7),
              ".......\n"
              "..fff..\n"
              ".fffff.\n"
              ".fffff.\n"
              ".fffff.\n"
              "..fff..\n"
              ".......\n");
    EXPECT_EQ(s.getPixel(610, 70), kWhite);
    EXPECT_EQ(s.getPixel(340, 460), kWhite);
    EXPECT_EQ(s.getPixel(340, 457), kBlack);
}

TEST(PreviewPicture, DrillsCycleThroughTheColoursFrom10) {
    // Section 0 holds the holes before the first drill line; section 3 has
    // none (its drill line is followed by Y lines only) but still takes a colour.
    const std::vector<std::uint8_t> colours = {15, 10, 11, 12, 13, 14, 15, 2,  3,  4, 5, 6,
                                               7,  8,  9,  10, 11, 12, 13, 14, 15, 2, 3};
    PreviewData data;
    data.extents = kBoard;
    for (std::size_t k = 0; k < colours.size(); ++k) {
        data.sections.emplace_back();
        if (k != 3) {
            data.sections.back().push_back({static_cast<std::int32_t>(1500 + 200 * k), 4000});
        }
    }
    GraphicsScreen s;
    drawPreview(s, data);
    for (std::size_t k = 0; k < colours.size(); ++k) {
        const int x = 120 + 20 * static_cast<int>(k);
        const std::uint8_t want = k == 3 ? kBlack : colours[k];
        EXPECT_EQ(s.getPixel(x, 270), want) << "section " << k;
        EXPECT_EQ(s.getPixel(x, 272), want) << "section " << k;
    }
    // The eighth drill takes colour 3 (cyan) after 10 to 15 and 2.
    GraphicsScreen eight;
    PreviewPainter p(eight, kBoard);
    for (int i = 0; i < 8; ++i) {
        p.drill();
    }
    EXPECT_EQ(p.color(), kCyan);
}

TEST(PreviewPicture, AxesAreDottedLightGreyWithYellowMarksAtTheExtents) {
    GraphicsScreen s;
    PreviewPainter p(s, kBoard);
    p.finish();
    // Horizontal axis at y 39 from x 43, vertical at x 47 from y 35; two on, two off.
    EXPECT_EQ(art(s, 41, 39, 7, 1), "..77..7\n");
    EXPECT_EQ(art(s, 630, 39, 10, 1), ".77..7....\n");  // ends at sx - 5 = 635
    EXPECT_EQ(art(s, 47, 33, 1, 7), ".\n.\n7\n7\n.\n.\n7\n");
    EXPECT_EQ(art(s, 47, 476, 1, 4), "7\n.\n.\n.\n");  // ends at sy - 2 = 478
    // Extent marks, radius 2.
    for (auto [x, y] : {std::pair{70, 39}, {610, 39}, {47, 470}, {47, 70}}) {
        EXPECT_EQ(art(s, x - 2, y - 2, 5, 5),
                  ".eee.\n"
                  "eeeee\n"
                  "eeeee\n"
                  "eeeee\n"
                  ".eee.\n")
            << x << "," << y;
    }
}

TEST(PreviewPicture, ScaleMarksAndLabelsStartAtTheFirstStepInsideTheExtents) {
    // 10 mils per pixel; the screen is trunc(620 * 10 * 0.0254) = 157 mm wide, so
    // the step is 20 mm = 78.74 pixels, of which each advance keeps 78.
    GraphicsScreen s;
    PreviewPainter p(s, kBoard);
    ASSERT_EQ(p.roztec(), 20);
    p.finish();

    // Along the top: from u = 156 (the first step past xmin / koef = 100) while
    // u < 550 + 100; labels round the millimetres up to the step.
    const std::vector<std::pair<int, std::string>> top = {{126, "40"},  {204, "60"},  {282, "80"},
                                                          {360, "100"}, {438, "120"}, {516, "140"},
                                                          {594, "160"}};
    std::vector<TextRun> labels = runsAt(s, -1, 23);
    ASSERT_EQ(labels.size(), top.size());
    for (std::size_t i = 0; i < top.size(); ++i) {
        const auto& [x, text] = top[i];
        EXPECT_EQ(labels[i], (TextRun{x - 15, 23, kWhite, text}));
        EXPECT_EQ(art(s, x - 2, 37, 5, 5),
                  ".fff.\n"
                  "fffff\n"
                  "fffff\n"
                  "fffff\n"
                  ".fff.\n")
            << x;
    }
    EXPECT_EQ(s.getPixel(126 - 78, 37), kBlack);
    EXPECT_EQ(s.getPixel(594 + 78, 37), kBlack);

    // Down the left side: from u = 234 (past ymin / koef = 200) while u < 430 + 200.
    const std::vector<std::pair<int, std::string>> left = {{436, "60"},  {358, "80"},  {280, "100"},
                                                           {202, "120"}, {124, "140"}, {46, "160"}};
    labels = runsAt(s, 3, -1);
    ASSERT_EQ(labels.size(), left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        const auto& [y, text] = left[i];
        EXPECT_EQ(labels[i], (TextRun{3, y - 2, kWhite, text}));
        EXPECT_EQ(s.getPixel(47, y - 2), kWhite) << y;
        EXPECT_EQ(s.getPixel(45, y), kWhite) << y;
    }
}

TEST(PreviewPicture, TheTextLineGivesTheExtentsInMilsAndMillimetres) {
    EXPECT_EQ(extentsLine(kBoard),
              "Xmin:1000=25.4   Xmax:6400=162.6  Ymin:2000=50.8   Ymax:6000=152.4  Poc.:3");
    EXPECT_EQ(extentsLine(PreviewExtents{0, 5, 30000, 99999, 70000}),
              "Xmin:0=0.0    Xmax:30000=762.0  Ymin:5=0.1    Ymax:99999=2540.0 Poc.:70000");
    GraphicsScreen s;
    PreviewPainter p(s, kBoard);
    p.finish();
    EXPECT_EQ(runsAt(s, 0, 0), (std::vector<TextRun>{{0, 0, kLightGrey, extentsLine(kBoard)}}));
}

TEST(PreviewPicture, OnePointIsDrawnAtOneMilPerPixel) {
    const PreviewExtents point{500, 700, 500, 700, 2};
    GraphicsScreen probe;
    PreviewPainter p(probe, point);
    EXPECT_EQ(p.koef(), 1.0f);
    EXPECT_EQ(p.roztec(), 2);  // 620 mils = 15.7 mm across the screen

    PreviewData data;
    data.extents = point;
    data.sections = {{}, {{500, 700}, {500, 700}}};
    GraphicsScreen s;
    drawPreview(s, data);
    EXPECT_EQ(s.getPixel(70, 470), kLightGreen);
    EXPECT_EQ(s.getPixel(70, 39), kYellow);
    // Steps of 78 pixels (2 mm); the first not below 500 is u = 546: 13.9 mm,
    // labelled 14.
    const std::vector<TextRun> top = runsAt(s, -1, 23);
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top[0], (TextRun{101, 23, kWhite, "14"}));
    EXPECT_EQ(s.getPixel(116, 39), kWhite);
    EXPECT_FALSE(runsAt(s, 3, -1).empty());
}

TEST(PreviewPicture, HolesOnOneLineScaleByTheOtherAxis) {
    PreviewData data;
    data.extents = PreviewExtents{1000, 3000, 6400, 3000, 2};
    data.sections = {{{1000, 3000}, {6400, 3000}}};
    GraphicsScreen s;
    drawPreview(s, data);
    EXPECT_EQ(s.getPixel(70, 470), kWhite);
    EXPECT_EQ(s.getPixel(610, 470), kWhite);
}

TEST(PreviewPicture, AbsurdExtentsFinishWithoutCrashingOrHanging) {
    // Extents no real file has, and the ones the caller must refuse (no
    // coordinates, negative minima): the picture still comes out, holes off
    // the screen are clipped, and the scales end even where one step is
    // smaller than a pixel.
    const PreviewExtents cases[] = {
        {0, 0, 2147483647, 2147483647, 2},
        {2000000000, 2000000000, 2000000001, 2000000000, 2},
        {2147483647, 2147483647, -2147483647, -2147483647, 0},
        {-5000, -2147483647, 5000, 2147483647, 2},
    };
    for (const PreviewExtents& e : cases) {
        GraphicsScreen s;
        PreviewPainter p(s, e);
        p.hole(0, 0);
        p.hole(2147483647, -2147483647);
        p.hole(e.xmin, e.ymin);
        p.finish();
        EXPECT_GT(p.koef(), 0.0f);
        EXPECT_FALSE(runsAt(s, 0, 0).empty());
    }
}

TEST(PreviewPicture, ShowsInTheTerminalWithReadableText) {
    PreviewData data;
    data.extents = kBoard;
    data.sections = {{}, {{3700, 4000}}};
    GraphicsScreen s;
    drawPreview(s, data);
    const CellGrid g = toCells(s, 80, 25, CellCharset::Unicode);
    std::string row0;
    for (int col = 0; col < 80; ++col) {
        row0 += static_cast<char>(g.at(col, 0).ch);
    }
    EXPECT_EQ(row0.substr(0, 74), extentsLine(kBoard));
    // The label "40" of the mark at x 126 starts at pixel 111: cell (14, 1).
    EXPECT_EQ(g.at(14, 1).ch, U'4');
    EXPECT_EQ(g.at(15, 1).ch, U'0');
    EXPECT_EQ(g.at(14, 1).fg, kWhite);
    // The hole at pixels (338..342, 268..272): column 42, upper block of row 14.
    EXPECT_EQ(g.at(42, 14), (Cell{U'\u2580', kLightGreen, 0}));
}

}  // namespace
}  // namespace lomaxa::gfx
