// The picture of the preview (`drawit`): the holes of a drill data file in one
// colour per drill, scaled to fit the 640x480 screen, with millimetre scales
// along the top and left edges, yellow marks at the extents and a text line
// of extents at the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lomaxa/gfx/graphics_screen.h"

namespace lomaxa::gfx {

// What the first pass over the file gives (the 32-bit `limits` scan): the
// extremes of the X values and of the Y values found on lines starting with
// "X" or "Y", and `pocet`, the number of such lines. The caller refuses a
// file without coordinates or with a negative `xmin` or `ymin` before
// drawing; the painter still draws something without dividing by zero when
// handed such extents.
struct PreviewExtents {
    std::int32_t xmin = 0;
    std::int32_t ymin = 0;
    std::int32_t xmax = 0;
    std::int32_t ymax = 0;
    std::uint32_t pocet = 0;
};

// Paints the preview while the caller reads the file a second time, in file
// order. Construction resets the screen to its initial state and computes the
// scale; then, for every line of the file:
//   - an X line (counted and parsed with the 32-bit `scanxy`, a missing Y
//     being 0): hole(X, Y);
//   - a drill line that `empty_T` accepts (a T line followed directly by an
//     X or Y line): drill();
//   - anything else, Y lines included: nothing.
// At the end of the file finish() adds the text line, the axes, the extent
// marks and the scales. A caller that stops early (more than 30000 X lines)
// simply does not show the screen.
class PreviewPainter {
  public:
    PreviewPainter(GraphicsScreen& screen, const PreviewExtents& extents);

    // A filled circle of radius `polomer` in the current drill's colour; the
    // lower-left corner of the extents lies at pixel (70, sy - 10).
    void hole(std::int32_t x, std::int32_t y);
    // The next drill's colour: 10, 11, ..., 15, then 2, 3, ..., 15, 2, ...
    // Holes before the first drill line are white.
    void drill();
    void finish();

    // Mils per pixel. A file whose holes all share one point has no extent
    // to fit; it is drawn at one mil per pixel.
    float koef() const { return koef_; }
    int polomer() const { return polomer_; }
    // The scale step in millimetres.
    int roztec() const { return roztec_; }
    std::uint8_t color() const { return color_; }

  private:
    void drawScales();

    GraphicsScreen& screen_;
    PreviewExtents extents_;
    int sx_;
    int sy_;
    float koef_;
    int polomer_;
    int roztec_;
    std::uint8_t color_;
};

// One hole position as an X line gives it.
struct PreviewHole {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The whole file at once: sections[0] holds the holes before the first
// accepted drill line (often none), sections[k] for k >= 1 the holes after
// the k-th accepted drill line, each in file order. A drill line followed
// only by Y lines still counts: its section is empty.
struct PreviewData {
    PreviewExtents extents;
    std::vector<std::vector<PreviewHole>> sections;
};

// Draws the preview of `data` onto `screen` (which is reset first).
void drawPreview(GraphicsScreen& screen, const PreviewData& data);

// The text line of extents in mils and millimetres with the line count.
std::string extentsLine(const PreviewExtents& extents);

// The scale step in millimetres for a screen `w` millimetres wide.
int scaleStep(long long w);

// Where a scale starts: u = 0, then u = trunc(u + step) while k > u (compared
// in float), with k the minimum in pixels (xmin / koef or ymin / koef) and
// `step` one scale step in pixels. A step that would not move u moves it by
// one pixel.
long long firstScalePosition(float k, double step);

}  // namespace lomaxa::gfx
