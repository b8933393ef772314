// The zoom arithmetic: the steps of the five commands, the 30000-pixel
// limit, the status panes and the zoom dialog's texts.

#include <gtest/gtest.h>

#include "pex/ui/zoom.h"

namespace {

// An extent of w x h mils (the board plus its margins).
ViewExtent Extent(std::int64_t w, std::int64_t h) {
    return {0, 0, w, h};
}

TEST(Zoom, InAndOutStepThroughTheTable) {
    struct Case {
        int zoom, in, out;
    } cases[] = {
        {5, 10, 5},         {10, 15, 5},        {100, 150, 90}, {1234, 1500, 1000},
        {5000, 5000, 4000}, {7000, 5000, 5000}, {95, 100, 90},  {1, 5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomInStep(c.zoom), c.in) << c.zoom;
        EXPECT_EQ(ZoomOutStep(c.zoom), c.out) << c.zoom;
    }
}

TEST(Zoom, FitAllTakesTheLargestStepThatFits) {
    // A 10 x 5 inch extent in an 960 x 480 window at 96 ppi fits at 100 %.
    EXPECT_EQ(FitAllZoom(Extent(10000, 5000), 960, 480, 96), 100);
    EXPECT_EQ(FitAllZoom(Extent(10000, 5000), 959, 480, 96), 90);
    // A tiny board in a large window never exceeds 5000 %, a huge one in a
    // small window gives 5 %.
    EXPECT_EQ(FitAllZoom(Extent(400, 400), 1920, 1080, 96), 2500);
    EXPECT_EQ(FitAllZoom(Extent(400, 400), 4000, 4000, 96), 5000);
    EXPECT_EQ(FitAllZoom(Extent(100400, 100400), 100, 100, 96), 5);
}

TEST(Zoom, LimitKeepsTheDrawingWithin30000Pixels) {
    // A board 10 inches wide: 10400 mils with its margins.
    const ViewExtent board = Extent(10400, 3000);
    EXPECT_EQ(LimitZoom(3000, board, 96).zoom, 3000);
    EXPECT_FALSE(LimitZoom(3000, board, 96).tooLarge);
    const ZoomLimit refused = LimitZoom(4000, board, 96);
    EXPECT_TRUE(refused.tooLarge);
    EXPECT_EQ(refused.zoom, 2500);
    // The fallback is never below 5 %, and is not tested again.
    EXPECT_EQ(LimitZoom(5000, Extent(2000000000, 400), 96).zoom, 5);
}

TEST(Zoom, PaneTextAndRoundingStep) {
    struct Case {
        int zoom;
        const char* pane;
        int step;
    } cases[] = {
        {5, "      5 %", 2500}, {10, "    10 %", 1000}, {15, "    15 %", 1000},
        {20, "    20 %", 500},  {30, "    30 %", 500},  {40, "    40 %", 250},
        {90, "    90 %", 250},  {100, "  100 %", 100},  {150, "  150 %", 100},
        {200, "  200 %", 50},   {300, "  300 %", 50},   {400, "  400 %", 25},
        {900, "  900 %", 25},   {1000, "1000 %", 10},   {1500, "1500 %", 10},
        {2000, "2000 %", 5},    {5000, "5000 %", 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomPaneText(c.zoom), c.pane);
        EXPECT_EQ(RoundStepForZoom(c.zoom), c.step) << c.zoom;
    }
}

TEST(Zoom, CursorReadout) {
    struct Case {
        int x, y, step;
        bool mm;
        const char* text;
    } cases[] = {
        {1250, -30, 5, false, "    1250,       -30"},
        {0, 0, 100, false, "          0,          0"},
        {1249, 1251, 100, false, "    1200,    1300"},
        {-3, 100000, 10, false, "          0,100000"},
        {123456, -7, 1, false, "123456,         -7"},
        {-30, 1250, 10, true, "-0.76, 31.75"},
        {0, 0, 100, true, "0.00, 0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CursorPosText(c.x, c.y, c.step, c.mm), c.text);
    }
}

TEST(Zoom, DialogTexts) {
    EXPECT_EQ(ZoomListText(5), "        5");
    EXPECT_EQ(ZoomListText(10), "      10");
    EXPECT_EQ(ZoomListText(100), "    100");
    EXPECT_EQ(ZoomListText(1000), " 1 000");
    EXPECT_EQ(ZoomListText(1050), " 1 050");
    EXPECT_EQ(ZoomListText(5000), " 5 000");

    struct Case {
        const char* text;
        int zoom;
    } cases[] = {{"1 234", 1234}, {" 1 000", 1000}, {"abc", 5},    {"99999", 5000},
                 {"", 5},         {"-50", 5},       {"250%", 250}, {"12x3", 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomFromText(c.text), c.zoom) << c.text;
    }
}

}  // namespace
