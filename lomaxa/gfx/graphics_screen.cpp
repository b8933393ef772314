/*
 * Rasterises lines, discs and 8x8 text into an array of colour indexes, with a parallel array
 * marking the pixels that came from text. Lines and discs go through putPixel, which clips and
 * clears the text mark; drawText writes both arrays itself and also keeps each string as a run.
 * The setters only store state that later drawing calls read, so they must come before the
 * primitive they are to affect.
 */
#include "lomaxa/gfx/graphics_screen.h"

#include <algorithm>
#include <cstdlib>

#include "lomaxa/gfx/font8x8.h"

namespace lomaxa::gfx {

// The drawing state comes from the member initialisers in the header; reset() assigns the same
// values again, so a change to one needs the other.
GraphicsScreen::GraphicsScreen()
    : pixels_(static_cast<std::size_t>(kWidth) * kHeight, kBlack),
      textMask_(static_cast<std::size_t>(kWidth) * kHeight, 0) {}

void GraphicsScreen::reset() {
    std::fill(pixels_.begin(), pixels_.end(), kBlack);
    std::fill(textMask_.begin(), textMask_.end(), 0);
    textRuns_.clear();
    color_ = kWhite;
    fillStyle_ = FillStyle::Solid;
    fillColor_ = kWhite;
    pattern_ = kSolidPattern;
    hJustify_ = HorizJustify::Left;
    vJustify_ = VertJustify::Top;
}

void GraphicsScreen::setFillStyle(FillStyle style, std::uint8_t color) {
    fillStyle_ = style;
    fillColor_ = color & 0x0F;
}

void GraphicsScreen::setLineStyle(LineStyle style, std::uint16_t pattern) {
    switch (style) {
        case LineStyle::Solid:
            pattern_ = kSolidPattern;
            break;
        case LineStyle::Dotted:
            pattern_ = kDottedPattern;
            break;
        case LineStyle::User:
            pattern_ = pattern;
            break;
    }
}

void GraphicsScreen::setTextJustify(HorizJustify h, VertJustify v) {
    hJustify_ = h;
    vJustify_ = v;
}

void GraphicsScreen::putPixel(int x, int y, std::uint8_t color) {
    if (!inside(x, y)) {
        return;
    }
    // Four bits keep the index within the 16 palette entries.
    pixels_[indexOf(x, y)] = color & 0x0F;
    // A shape drawn over text takes the pixel from it, but the string stays in textRuns_ until
    // reset().
    textMask_[indexOf(x, y)] = 0;
}

std::uint8_t GraphicsScreen::getPixel(int x, int y) const {
    return inside(x, y) ? pixels_[indexOf(x, y)] : kBlack;
}

bool GraphicsScreen::isTextPixel(int x, int y) const {
    return inside(x, y) && textMask_[indexOf(x, y)] != 0;
}

void GraphicsScreen::line(int x1, int y1, int x2, int y2) {
    // Bresenham over the longer axis; the pattern advances one bit per pixel.
    const long long dx = std::llabs(static_cast<long long>(x2) - x1);
    const long long dy = std::llabs(static_cast<long long>(y2) - y1);
    const int sx = x1 <= x2 ? 1 : -1;
    const int sy = y1 <= y2 ? 1 : -1;
    long long x = x1;
    long long y = y1;
    // The error term decides which axis steps. From (0,0) to (4,2) it starts at 4 - 2 = 2, and the
    // walk visits (0,0), (1,0), (2,1), (3,1), (4,2).
    long long err = dx - dy;
    for (long long i = 0;; ++i) {
        // The pattern is read from bit 15 down: 0xCCCC is 1100 repeated, so pixels 0 and 1 are
        // drawn, 2 and 3 skipped. The count also runs on off the screen, so clipping does not
        // shift the dots.
        if ((pattern_ >> (15 - (i & 15))) & 1) {
            if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
                putPixel(static_cast<int>(x), static_cast<int>(y), color_);
            }
        }
        if (x == x2 && y == y2) {
            break;
        }
        const long long e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

void GraphicsScreen::fillCircle(int cx, int cy, int r) {
    constexpr int kMaxRadius = 32767;
    if (r < 0 || r > kMaxRadius) {
        return;
    }
    // The sums are widened because a centre near the int limits would overflow. Past this test the
    // centre is within r of the screen, which keeps the int arithmetic below in range.
    if (static_cast<long long>(cx) + r < 0 || static_cast<long long>(cx) - r >= kWidth ||
        static_cast<long long>(cy) + r < 0 || static_cast<long long>(cy) - r >= kHeight) {
        return;
    }
    // The outline of one quadrant, row by row (row = |dy|): the midpoint walk
    // over the octant x <= y gives a run [runLo, runHi] of |dx| in row y, and its
    // mirror gives the single |dx| = y in row x.
    const auto rows = static_cast<std::size_t>(r) + 1;
    // -1 marks a row without an entry; |dx| is never negative, so it matches no pixel.
    std::vector<int> runLo(rows, -1);
    std::vector<int> runHi(rows, -1);
    std::vector<int> single(rows, -1);
    int x = 0;
    int y = r;
    int d = 1 - r;
    // For r = 2 the walk visits (0,2) and (1,2), giving row 2 the run 0..1 and rows 0 and 1 the
    // single value 2. The disc is then 3 pixels wide in its top and bottom rows and 5 in the three
    // between.
    while (x <= y) {
        if (runLo[static_cast<std::size_t>(y)] < 0) {
            runLo[static_cast<std::size_t>(y)] = x;
        }
        runHi[static_cast<std::size_t>(y)] = x;
        single[static_cast<std::size_t>(x)] = y;
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    const std::uint8_t interior = fillStyle_ == FillStyle::Solid ? fillColor_ : kBlack;
    // Rows and columns are cut to the screen before the loops, so a huge disc costs no more than
    // the visible part.
    const int rowFirst = std::max(-r, -cy);
    const int rowLast = std::min(r, kHeight - 1 - cy);
    for (int dy = rowFirst; dy <= rowLast; ++dy) {
        const auto a = static_cast<std::size_t>(std::abs(dy));
        // Where the octant and its mirror both reach a row, the wider one bounds it.
        const int half = std::max(runHi[a], single[a]);
        const int colFirst = std::max(-half, -cx);
        const int colLast = std::min(half, kWidth - 1 - cx);
        for (int dx = colFirst; dx <= colLast; ++dx) {
            const int ax = std::abs(dx);
            const bool outline =
                (runLo[a] >= 0 && ax >= runLo[a] && ax <= runHi[a]) || ax == single[a];
            putPixel(cx + dx, cy + dy, outline ? color_ : interior);
        }
    }
}

void GraphicsScreen::outTextXY(int x, int y, std::string_view text) {
    long long left = x;
    long long top = y;
    if (hJustify_ == HorizJustify::Center) {
        // Three characters are 24 pixels wide, so centring them on x = 100 starts them at 88.
        left -= textWidth(text) / 2;
    } else if (hJustify_ == HorizJustify::Right) {
        left -= textWidth(text);
    }
    if (vJustify_ == VertJustify::Center) {
        top -= textHeight(text) / 2;
    } else if (vJustify_ == VertJustify::Bottom) {
        top -= textHeight(text);
    }
    drawText(left, top, text, color_);
}

void GraphicsScreen::printTextWindow(int column, int row, std::string_view text) {
    column = std::max(column, 0);
    // A column past the edge carries into the row: column 170 in row 2 becomes column 10 in row 4.
    row = std::max(row, 0) + column / kTextColumns;
    column %= kTextColumns;
    while (!text.empty() && row < kTextRows) {
        const std::size_t room = static_cast<std::size_t>(kTextColumns - column);
        const std::string_view piece = text.substr(0, room);
        drawText(static_cast<long long>(column) * kGlyphPitch,
                 static_cast<long long>(row) * kGlyphPitch, piece, kTextWindowColor);
        // Each row's piece is drawn separately, so wrapped text leaves one run per row.
        text.remove_prefix(piece.size());
        column = 0;
        ++row;
    }
}

void GraphicsScreen::drawText(long long x, long long y, std::string_view text, std::uint8_t color) {
    // Runs far off the screen are kept out of the record so that their
    // position always fits an int.
    constexpr long long kFar = 1LL << 24;
    if (text.empty() || x > kFar || x < -kFar || y > kFar || y < -kFar) {
        return;
    }
    color &= 0x0F;
    // The run is recorded before clipping, so text just outside the screen is listed although it
    // sets no pixels.
    textRuns_.push_back(
        TextRun{static_cast<int>(x), static_cast<int>(y), color, std::string(text)});
    if (y >= kHeight || y + kGlyphHeight <= 0) {
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const long long left = x + static_cast<long long>(i) * kGlyphPitch;
        // Glyphs advance to the right, so none after this one can be visible, whereas one off the
        // left edge may still be followed by visible ones.
        if (left >= kWidth) {
            break;
        }
        if (left + kGlyphWidth <= 0) {
            continue;
        }
        const Glyph& glyph = glyphOf(static_cast<unsigned char>(text[i]));
        for (int row = 0; row < kGlyphHeight; ++row) {
            const long long py = y + row;
            if (py < 0 || py >= kHeight) {
                continue;
            }
            for (int col = 0; col < kGlyphWidth; ++col) {
                const long long px = left + col;
                if (px < 0 || px >= kWidth ||
                    !((glyph[static_cast<std::size_t>(row)] >> (7 - col)) & 1)) {
                    continue;
                }
                // putPixel would clear the text mark, so both arrays are written directly; the
                // tests above have already done the clipping.
                const std::size_t at = indexOf(static_cast<int>(px), static_cast<int>(py));
                pixels_[at] = color;
                textMask_[at] = 1;
            }
        }
    }
}

}  // namespace lomaxa::gfx
