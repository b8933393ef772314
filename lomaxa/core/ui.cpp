/*
 * Turns a drawn screen into coloured character cells and message texts into lines that can be
 * centred. showPicture converts the screen through pictureCells at a fixed size and hands the
 * cells to showCells, while tooSmallForPicture builds a notice of the same cell type. centred puts
 * the \x03 mark before each line, and messageLines splits such a text and removes the marks again.
 */
#include "lomaxa/core/ui.h"

#include <algorithm>

namespace lomaxa {

tv::CellGrid pictureCells(const gfx::GraphicsScreen& screen, int cols, int rows,
                          gfx::CellCharset charset) {
    const gfx::CellGrid g = gfx::toCells(screen, cols, rows, charset);
    // The size comes from the converted grid, not from cols and rows, so the loops stay inside
    // both grids.
    tv::CellGrid cells(g.cols, g.rows);
    for (int y = 0; y < g.rows; ++y) {
        for (int x = 0; x < g.cols; ++x) {
            const gfx::Cell& c = g.at(x, y);
            cells.at(x, y) = tv::Cell{c.ch, c.fg, c.bg};
        }
    }
    return cells;
}

tv::CellGrid tooSmallForPicture(int cols, int rows) {
    tv::CellGrid cells(std::max(cols, 0), std::max(rows, 0));
    const std::string lines[] = {
        "Okno je male pro nahled",
        "Nahled potrebuje " + std::to_string(kPictureColumns) + " x " +
            std::to_string(kPictureRows) + " znaku,",
        "okno ma " + std::to_string(cols) + " x " + std::to_string(rows) + ".",
    };
    const int top = (rows - 3) / 2;
    for (int i = 0; i < 3; ++i) {
        const int y = top + i;
        // A window narrower than the text gives a negative start: 10 columns and 23 characters
        // give -6, so the first six characters are clipped below.
        const int left = (cols - static_cast<int>(lines[i].size())) / 2;
        for (std::size_t k = 0; k < lines[i].size(); ++k) {
            const int x = left + static_cast<int>(k);
            if (cells.inside(x, y)) {
                cells.at(x, y) = tv::Cell{static_cast<char32_t>(lines[i][k]), 15, 0};
            }
        }
    }
    return cells;
}

void UserInterface::showPicture(const gfx::GraphicsScreen& screen) {
    showCells(pictureCells(screen, kPictureColumns, kPictureRows, gfx::CellCharset::Unicode));
}

std::string centred(std::string_view text) {
    std::string out = "\x03";
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // A break at the very end starts no new line and gets no mark.
        if (text[i] == '\n' && i + 1 < text.size()) {
            out += '\x03';
        }
    }
    return out;
}

std::vector<std::string> messageLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t p = 0;
    // p may equal the size, so an empty text still yields one empty line; a final break adds none.
    while (p <= text.size()) {
        std::size_t nl = text.find('\n', p);
        std::string line(text.substr(p, nl == std::string_view::npos ? text.npos : nl - p));
        if (!line.empty() && line[0] == '\x03') {
            line.erase(0, 1);
        }
        lines.push_back(std::move(line));
        if (nl == std::string_view::npos || nl + 1 == text.size()) {
            break;
        }
        p = nl + 1;
    }
    return lines;
}

}  // namespace lomaxa
