// The preview's graphics screen: 640x480 pixels of 16 colour indexes with the
// drawing state and primitives the preview uses (current colour, fill, line
// styles, filled circles, 8x8 text, the 80-column text window).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lomaxa/gfx/palette.h"

namespace lomaxa::gfx {

enum class LineStyle {
    Solid,   // every pixel
    Dotted,  // two on, two off
    User,    // the pattern given to setLineStyle
};

enum class FillStyle {
    Empty,  // the interior takes the background colour (0)
    Solid,  // the interior takes the fill colour
};

enum class HorizJustify { Left, Center, Right };
enum class VertJustify { Top, Center, Bottom };

// One piece of text as it was written to the screen, with the top-left corner
// of its first glyph after justification. The terminal view shows these as
// real characters instead of sampling their pixels.
struct TextRun {
    int x = 0;
    int y = 0;
    std::uint8_t color = kWhite;
    std::string text;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

class GraphicsScreen {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    // The text window laid over the screen: 80 columns of 8x8 cells, 25 rows.
    static constexpr int kTextColumns = 80;
    static constexpr int kTextRows = 25;
    static constexpr std::uint8_t kTextWindowColor = kLightGrey;

    static constexpr std::uint16_t kSolidPattern = 0xFFFF;
    static constexpr std::uint16_t kDottedPattern = 0xCCCC;

    // A black screen in the initial drawing state (see reset()).
    GraphicsScreen();

    // Back to the state right after the graphics screen is switched on: all
    // pixels black, no text, colour white, solid white fill, solid lines, text
    // justified left and top.
    void reset();

    int getMaxX() const { return kWidth - 1; }
    int getMaxY() const { return kHeight - 1; }

    void setColor(std::uint8_t color) { color_ = color & 0x0F; }
    std::uint8_t getColor() const { return color_; }
    void setFillStyle(FillStyle style, std::uint8_t color);
    FillStyle fillStyle() const { return fillStyle_; }
    std::uint8_t fillColor() const { return fillColor_; }
    // `pattern` counts only for LineStyle::User. Bit 15 is the first pixel of a
    // line, bit 14 the second, and so on; the pattern repeats every 16 pixels
    // and starts afresh with every line.
    void setLineStyle(LineStyle style, std::uint16_t pattern = kSolidPattern);
    std::uint16_t linePattern() const { return pattern_; }
    void setTextJustify(HorizJustify h, VertJustify v);

    // Pixels outside the screen are ignored when drawn and read as black.
    void putPixel(int x, int y, std::uint8_t color);
    std::uint8_t getPixel(int x, int y) const;

    // A line of width 1 from (x1, y1) to (x2, y2), both ends included, in the
    // current colour and line style.
    void line(int x1, int y1, int x2, int y2);

    // A disc of radius `r` around (x, y): the outline (a midpoint circle) in the
    // current colour, the interior in the fill style. Radius 0 is one pixel.
    void fillCircle(int x, int y, int r);

    // Text in the 8x8 font and the current colour, placed at (x, y) after the
    // justification; pixels between the strokes are left as they are.
    void outTextXY(int x, int y, std::string_view text);
    static long long textWidth(std::string_view text) {
        return static_cast<long long>(text.size()) * kGlyphPitch;
    }
    static int textHeight(std::string_view) { return kGlyphPitch; }

    // Writes `text` into the text window from cell (column, row), both counted
    // from 0, in the text window colour. Text past column 79 continues in the
    // first column of the next row; rows past the last one are dropped.
    void printTextWindow(int column, int row, std::string_view text);

    const std::vector<TextRun>& textRuns() const { return textRuns_; }
    // True when the pixel was last set by a stroke of text.
    bool isTextPixel(int x, int y) const;
    // Row-major colour indexes, kWidth * kHeight of them.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  private:
    static constexpr int kGlyphPitch = 8;

    static bool inside(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
    static std::size_t indexOf(int x, int y) {
        return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
    }
    void drawText(long long x, long long y, std::string_view text, std::uint8_t color);

    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> textMask_;
    std::vector<TextRun> textRuns_;
    std::uint8_t color_ = kWhite;
    FillStyle fillStyle_ = FillStyle::Solid;
    std::uint8_t fillColor_ = kWhite;
    std::uint16_t pattern_ = kSolidPattern;
    HorizJustify hJustify_ = HorizJustify::Left;
    VertJustify vJustify_ = VertJustify::Top;
};

}  // namespace lomaxa::gfx
