// The graphics screen as a grid of terminal cells, for showing the preview
// full-screen in a text terminal.
#pragma once

#include <cstdint>
#include <vector>

#include "lomaxa/gfx/graphics_screen.h"

namespace lomaxa::gfx {

// One character cell: a Unicode code point with foreground and background as
// colour indexes 0..15.
struct Cell {
    char32_t ch = U' ';
    std::uint8_t fg = kLightGrey;
    std::uint8_t bg = kBlack;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct CellGrid {
    int cols = 0;
    int rows = 0;
    std::vector<Cell> cells;  // row-major, cols * rows

    const Cell& at(int col, int row) const {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                     static_cast<std::size_t>(col)];
    }
};

enum class CellCharset {
    Unicode,  // half and full block characters: two picture rows per cell
    Ascii,    // ' . : only, for terminals without UTF-8
    Braille,  // braille patterns: 2 x 4 dots per cell, one colour per cell
};

// Shrinks the screen onto `cols` x `rows` cells. Every cell stands for two
// stacked blocks of pixels (upper and lower half). A block takes its most
// frequent colour other than black, so thin lines and small holes survive the
// shrinking; equal counts go to the higher index, black only when the block
// has nothing else. Pixels of text are left out of the blocks: each text run
// is laid over the grid as real characters instead, its row and first column
// given by the centre of its first glyph.
//
// Unicode cells: nothing is ' '; an upper block alone is U+2580 and a lower
// one U+2584 (the colour in the foreground, black behind it); two blocks of
// one colour are U+2588; two colours are U+2580 over a background of the
// lower colour. Ascii cells: ''' upper only, '.' lower only, ':' both, in the
// upper block's colour when both are set. Text characters outside printable
// ASCII show as '?'. A grid with no columns or rows is empty.
//
// Braille cells split the picture four times finer: every cell stands for
// 2 x 4 blocks, each a dot of a braille pattern (U+2800 plus the dot bits).
// A dot is raised when its block has a colour other than black; the cell
// takes the most frequent colour of its raised dots (ties to the higher
// index), since a character has one foreground only. No raised dot is ' '.
CellGrid toCells(const GraphicsScreen& screen, int cols, int rows, CellCharset charset);

}  // namespace lomaxa::gfx
