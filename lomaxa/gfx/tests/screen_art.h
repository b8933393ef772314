// Test helper: a rectangle of the screen as text, one character per pixel:
// '.' for black, else the colour index as a hex digit; rows end with '\n'.
#pragma once

#include <string>

#include "lomaxa/gfx/graphics_screen.h"

namespace lomaxa::gfx::testing {

inline std::string art(const GraphicsScreen& screen, int x0, int y0, int w, int h) {
    std::string out;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const int c = screen.getPixel(x, y);
            out += c == 0 ? '.' : "0123456789abcdef"[c];
        }
        out += '\n';
    }
    return out;
}

}  // namespace lomaxa::gfx::testing
