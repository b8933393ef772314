#pragma once
// Colours of the editor: 32-bit colour references with red in the low byte,
// then green, then blue (red + green * 256 + blue * 65536).

#include <cstdint>

using COLORREF = std::uint32_t;

constexpr COLORREF MakeColor(int red, int green, int blue) {
    return static_cast<COLORREF>(red & 0xFF) | (static_cast<COLORREF>(green & 0xFF) << 8) |
           (static_cast<COLORREF>(blue & 0xFF) << 16);
}
constexpr int RedOf(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
