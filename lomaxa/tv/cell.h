// The cell buffer everything on the text screen is rendered into. A cell is a
// Unicode code point with a foreground and a background colour given as the
// classic 16-colour indexes (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, 8 dark grey, 9 light blue, 10 light green,
// 11 light cyan, 12 light red, 13 light magenta, 14 yellow, 15 white).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lomaxa/tv/geometry.h"

namespace tv {

// A colour attribute as one byte: background in the high nibble, foreground
// in the low one (0x1F is white on blue).
using Attr = std::uint8_t;
constexpr Attr makeAttr(int fg, int bg) {
    return static_cast<Attr>((bg & 15) << 4 | (fg & 15));
}

struct Cell {
    char32_t ch = U' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;

    Attr attr() const { return makeAttr(fg, bg); }
    void setAttr(Attr a) {
        fg = a & 15;
        bg = a >> 4;
    }
    friend bool operator==(const Cell&, const Cell&) = default;
};

class CellGrid {
  public:
    CellGrid() = default;
    CellGrid(int width, int height, Cell fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    void resize(int width, int height, Cell fill = {});

    Cell& at(int x, int y) { return cells_[static_cast<std::size_t>(y) * width_ + x]; }
    const Cell& at(int x, int y) const { return cells_[static_cast<std::size_t>(y) * width_ + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Row y as UTF-8 text, trailing blanks removed.
    std::string rowText(int y) const;
    // All rows as UTF-8, each ended by "\n".
    std::string text() const;

    friend bool operator==(const CellGrid&, const CellGrid&) = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;
};

// UTF-8 helpers: the framework's texts are UTF-8; bytes that are not valid
// UTF-8 are shown as the Latin-1 character of the same value, so binary
// garbage from a file never breaks drawing.
std::u32string decodeUtf8(std::string_view s);
void appendUtf8(std::string& out, char32_t c);

}  // namespace tv
