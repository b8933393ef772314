/*
 * Turns the pixel screen into character cells in two stages. The picture comes first: the screen
 * is cut into blocks, each block is reduced to one colour, and two stacked blocks (or eight for
 * braille) are combined into a cell. The text runs are then written over the finished cells, which
 * is why the block colours leave text pixels out and why the text stage must come last.
 */
#include "lomaxa/gfx/terminal_cells.h"

#include <algorithm>
#include <array>

#include "lomaxa/gfx/font8x8.h"

namespace lomaxa::gfx {
namespace {

constexpr int kW = GraphicsScreen::kWidth;
constexpr int kH = GraphicsScreen::kHeight;

// Pixel range [first, last) of block `i` out of `count` over `size` pixels;
// never empty, so a grid finer than the screen repeats pixels.
std::pair<int, int> blockSpan(int i, int count, int size) {
    // Both ends use the same rounded-down formula, so neighbouring blocks meet without gap or
    // overlap: with 50 blocks over 480 pixels, block 1 is [9, 19) and block 2 starts at 19. The
    // product is taken in long long so that it cannot overflow int.
    const auto first = static_cast<int>(static_cast<long long>(i) * size / count);
    const auto last = static_cast<int>(static_cast<long long>(i + 1) * size / count);
    // With 600 blocks over 480 pixels, block 0 would be [0, 0); it is widened to [0, 1), the same
    // pixel that block 1 shows.
    return {std::min(first, size - 1), std::max(last, first + 1)};
}

std::uint8_t blockColor(const GraphicsScreen& screen, std::pair<int, int> xs,
                        std::pair<int, int> ys) {
    std::array<int, kColorCount> count{};
    const auto& pixels = screen.pixels();
    for (int y = ys.first; y < ys.second && y < kH; ++y) {
        for (int x = xs.first; x < xs.second && x < kW; ++x) {
            if (!screen.isTextPixel(x, y)) {
                ++count[pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)]];
            }
        }
    }
    std::uint8_t best = kBlack;
    int bestCount = 0;
    // Starting at 1 keeps black out of the contest, so it is returned only when no other colour
    // was counted.
    for (int c = 1; c < kColorCount; ++c) {
        const int n = count[static_cast<std::size_t>(c)];
        // The >= lets a later, higher index win a tie. The n > 0 test is needed because bestCount
        // starts at 0, which an absent colour would otherwise match.
        if (n > 0 && n >= bestCount) {
            best = static_cast<std::uint8_t>(c);
            bestCount = n;
        }
    }
    return best;
}

Cell pictureCell(std::uint8_t upper, std::uint8_t lower, CellCharset charset) {
    if (upper == kBlack && lower == kBlack) {
        return Cell{};
    }
    // Every path in this branch returns, so the code below it deals with block characters only.
    if (charset == CellCharset::Ascii) {
        if (lower == kBlack) {
            return Cell{U'\'', upper, kBlack};
        }
        if (upper == kBlack) {
            return Cell{U'.', lower, kBlack};
        }
        return Cell{U':', upper, kBlack};
    }
    if (lower == kBlack) {
        return Cell{U'\u2580', upper, kBlack};
    }
    if (upper == kBlack) {
        return Cell{U'\u2584', lower, kBlack};
    }
    if (upper == lower) {
        return Cell{U'\u2588', upper, kBlack};
    }
    // The upper half block paints its lower half with the background, which is how one cell shows
    // two colours.
    return Cell{U'\u2580', upper, lower};
}

// Bit of the braille dot in column `dx` (0, 1) and row `dy` (0..3) of a cell:
// dots 1-3 and 4-6 run down the two columns, dots 7 and 8 form the bottom row.
constexpr std::array<std::array<std::uint8_t, 4>, 2> kBrailleBits = {{
    {0x01, 0x02, 0x04, 0x40},
    {0x08, 0x10, 0x20, 0x80},
}};

// Reduces eight blocks to dots and a single colour. The vote for that colour counts raised dots,
// not pixels, so a dot holding one pixel weighs as much as a full one.
Cell brailleCell(const GraphicsScreen& screen, int col, int row, int cols, int rows) {
    std::array<int, kColorCount> count{};
    unsigned bits = 0;
    for (int dy = 0; dy < 4; ++dy) {
        const auto ys = blockSpan(4 * row + dy, 4 * rows, kH);
        for (int dx = 0; dx < 2; ++dx) {
            const std::uint8_t c = blockColor(screen, blockSpan(2 * col + dx, 2 * cols, kW), ys);
            if (c != kBlack) {
                bits |= kBrailleBits[static_cast<std::size_t>(dx)][static_cast<std::size_t>(dy)];
                ++count[c];
            }
        }
    }
    if (bits == 0) {
        return Cell{};
    }
    std::uint8_t best = kBlack;
    for (int c = 1; c < kColorCount; ++c) {
        // No dot is ever counted as black, so count[best] starts at 0 and the first colour present
        // is taken; after that, ties go to the higher index.
        if (count[static_cast<std::size_t>(c)] > 0 &&
            count[static_cast<std::size_t>(c)] >= count[best]) {
            best = static_cast<std::uint8_t>(c);
        }
    }
    // The dot bits fit in one byte, so the result stays within U+2800 to U+28FF: bits 0x01, 0x02
    // and 0x08 give U+280B.
    return Cell{static_cast<char32_t>(0x2800 + bits), best, kBlack};
}

// Rounds towards minus infinity, where the built-in division rounds towards zero: -320 / 640 gives
// 0, but here -1. Text starting left of the screen needs this, or its first character would land
// in column 0.
long long floorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

CellGrid toCells(const GraphicsScreen& screen, int cols, int rows, CellCharset charset) {
    CellGrid grid;
    // Must come before any blockSpan call, which divides by these counts.
    if (cols <= 0 || rows <= 0) {
        return grid;
    }
    grid.cols = cols;
    grid.rows = rows;
    grid.cells.resize(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        const auto upperRows = blockSpan(2 * row, 2 * rows, kH);
        const auto lowerRows = blockSpan(2 * row + 1, 2 * rows, kH);
        for (int col = 0; col < cols; ++col) {
            Cell& cell = grid.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                                    static_cast<std::size_t>(col)];
            if (charset == CellCharset::Braille) {
                cell = brailleCell(screen, col, row, cols, rows);
            } else {
                const auto columns = blockSpan(col, cols, kW);
                cell = pictureCell(blockColor(screen, columns, upperRows),
                                   blockColor(screen, columns, lowerRows), charset);
            }
        }
    }
    // Placing a run by its glyph centre picks the cell that holds most of the first character:
    // with 8-pixel glyphs on 80 columns, x = 111 gives 115 * 80 / 640 = column 14, not 13.
    const int half = kGlyphWidth / 2;
    for (const TextRun& run : screen.textRuns()) {
        const long long centreY = static_cast<long long>(run.y) + kGlyphHeight / 2;
        // Dropping runs whose centre line is off the screen also keeps the row computed below
        // within 0 to rows - 1.
        if (centreY < 0 || centreY >= kH) {
            continue;
        }
        const long long row = centreY * rows / kH;
        const long long firstCol = floorDiv((static_cast<long long>(run.x) + half) * cols, kW);
        for (std::size_t i = 0; i < run.text.size(); ++i) {
            // Characters take consecutive cells whatever the grid width, so a run stays readable
            // but may reach further right than its pixels do.
            const long long col = firstCol + static_cast<long long>(i);
            // Later characters may still be visible, so the loop goes on here, while past the
            // right edge it can stop.
            if (col < 0) {
                continue;
            }
            if (col >= cols) {
                break;
            }
            // The cast to unsigned char keeps bytes from 0x80 up from turning negative where char
            // is signed.
            grid.cells[static_cast<std::size_t>(row * cols + col)] =
                Cell{static_cast<char32_t>(displayChar(static_cast<unsigned char>(run.text[i]))),
                     run.color, kBlack};
        }
    }
    return grid;
}

}  // namespace lomaxa::gfx
