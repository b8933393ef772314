// The preview's 8x8 bitmap font: one glyph per printable ASCII character.
#pragma once

#include <array>
#include <cstdint>

namespace lomaxa::gfx {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 8;

// Eight rows, top first; in each row bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// The glyph of `c`. Characters outside the printable ASCII range (32..126)
// are shown as "?", so damaged text stays visible rather than vanishing.
const Glyph& glyphOf(unsigned char c);

// The character a cell shows for `c`: itself when printable ASCII, else '?'.
inline constexpr char displayChar(unsigned char c) {
    return (c >= 32 && c <= 126) ? static_cast<char>(c) : '?';
}

}  // namespace lomaxa::gfx
