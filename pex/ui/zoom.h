#pragma once
// The arithmetic of the view's zoom: the zoom steps, the five zoom commands,
// the limit that keeps the drawing within 30000 pixels, the zoom and cursor
// panes of the status bar and the texts of the zoom dialog. No window here,
// so every rule can be checked on its own.

#include <array>
#include <cstdint>
#include <string>

/// The zoom percentages the commands step through, smallest first.
inline constexpr std::array<int, 30> ZoomSteps = {
    5,   10,  15,  20,  25,  30,  40,  50,  60,   70,   80,   90,   100,  150,  200,
    250, 300, 400, 500, 600, 700, 800, 900, 1000, 1500, 2000, 2500, 3000, 4000, 5000};
inline constexpr int kMinZoom = 5;
inline constexpr int kMaxZoom = 5000;

/// The extent the view shows: the board's bounds grown by 200 mils on every
/// side (64-bit, so boards near the ends of the 32-bit range do not wrap).
struct ViewExtent {
    std::int64_t minX = 0;
    std::int64_t minY = 0;
    std::int64_t maxX = 0;
    std::int64_t maxY = 0;
    std::int64_t Width() const { return maxX - minX; }
    std::int64_t Height() const { return maxY - minY; }
};
ViewExtent ExtentOfBounds(std::int32_t minX, std::int32_t minY, std::int32_t maxX,
                          std::int32_t maxY);

/// Zoom in: the first step above `zoom`, at most 5000.
int ZoomInStep(int zoom);
/// Zoom out: the largest step below `zoom`, at least 5.
int ZoomOutStep(int zoom);
/// Fit all: the largest step not above the zoom at which the extent fits a
/// client area of clientW x clientH pixels at `ppi` pixels per inch.
int FitAllZoom(const ViewExtent& extent, int clientW, int clientH, int ppi);

struct ZoomLimit {
    int zoom;
    bool tooLarge;  ///< the zoom asked for was refused and replaced
};
/// The zoom the view can take: when the larger side of the extent would
/// exceed 30000 pixels, the largest step below the one that just fits.
ZoomLimit LimitZoom(int zoom, const ViewExtent& extent, int ppi);

/// Pixels per 1000 mils at a zoom: ppi * zoom / 100, at least 1.
int ScaleForZoom(int ppi, int zoom);

/// The zoom pane: "  100 %" and so on.
std::string ZoomPaneText(int zoom);
/// The step in mils to which the cursor readout is rounded at a zoom.
int RoundStepForZoom(int zoom);
/// The cursor pane for a point in mils, rounded to `step`: right-aligned
/// mils ("    1250,       -30") or millimetres ("31.75, -0.76").
std::string CursorPosText(int x, int y, int step, bool millimetres);

/// A zoom as the zoom dialog lists it: right-aligned with a blank as the
/// thousands separator ("        5", "    100", " 1 000").
std::string ZoomListText(int zoom);
/// The zoom typed into the zoom dialog: blanks removed, read as atoi does,
/// held between 5 and 5000.
int ZoomFromText(const std::string& text);
