#include "lomaxa/core/ui.h"

#include "lomaxa/gfx/terminal_cells.h"

namespace lomaxa {

tv::CellGrid pictureCells(const gfx::GraphicsScreen& screen, int cols, int rows, bool unicode) {
    const gfx::CellGrid g = gfx::toCells(
        screen, cols, rows, unicode ? gfx::CellCharset::Unicode : gfx::CellCharset::Ascii);
    tv::CellGrid cells(g.cols, g.rows);
    for (int y = 0; y < g.rows; ++y) {
        for (int x = 0; x < g.cols; ++x) {
            const gfx::Cell& c = g.at(x, y);
            cells.at(x, y) = tv::Cell{c.ch, c.fg, c.bg};
        }
    }
    return cells;
}

void UserInterface::showPicture(const gfx::GraphicsScreen& screen) {
    showCells(pictureCells(screen, 80, 25, true));
}

std::string centred(std::string_view text) {
    std::string out = "\x03";
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\n' && i + 1 < text.size()) {
            out += '\x03';
        }
    }
    return out;
}

std::vector<std::string> messageLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t p = 0;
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
