/*
 * Builds the image as one growing string: header, palette, then the picture in bands of six pixel
 * rows. Each band is scanned for the colours it holds, and each of those gets its own pass, which
 * first packs the band into one six-bit mask per column and then writes the masks as runs. The
 * helpers only append to the caller's string.
 */
#include "lomaxa/gfx/sixel.h"

#include <array>
#include <cstdint>

namespace lomaxa::gfx {
namespace {

constexpr int kW = GraphicsScreen::kWidth;
constexpr int kH = GraphicsScreen::kHeight;
constexpr int kBand = 6;

// Adding 127, about half of 255, rounds to nearest: level 170 gives 17127 / 255 = 67, where plain
// truncation would give 66.
int percent(std::uint8_t level) {
    return (level * 100 + 127) / 255;
}

void putNumber(std::string& out, int n) {
    out += std::to_string(n);
}

void putRun(std::string& out, char sixel, int count) {
    // A repeat of three, such as "!3~", is no shorter than the three characters themselves.
    if (count >= 4) {
        out += '!';
        putNumber(out, count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

}  // namespace

std::string toSixel(const GraphicsScreen& screen) {
    std::string out = "\x1bP9;1q\"1;1;";
    putNumber(out, kW);
    out += ';';
    putNumber(out, kH);
    for (int c = 0; c < kColorCount; ++c) {
        const Rgb& rgb = kPalette[static_cast<std::size_t>(c)];
        out += '#';
        putNumber(out, c);
        out += ";2;";
        putNumber(out, percent(rgb.r));
        out += ';';
        putNumber(out, percent(rgb.g));
        out += ';';
        putNumber(out, percent(rgb.b));
    }
    const std::vector<std::uint8_t>& pixels = screen.pixels();
    std::array<std::uint8_t, kW> bits{};
    for (int top = 0; top < kH; top += kBand) {
        if (top > 0) {
            out += '-';
        }
        std::array<bool, kColorCount> used{};
        for (int y = top; y < top + kBand && y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                used[pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)]] = true;
            }
        }
        bool firstPass = true;
        for (int c = 0; c < kColorCount; ++c) {
            if (!used[static_cast<std::size_t>(c)]) {
                continue;
            }
            int last = -1;
            for (int x = 0; x < kW; ++x) {
                std::uint8_t b = 0;
                for (int k = 0; k < kBand && top + k < kH; ++k) {
                    const std::size_t at =
                        static_cast<std::size_t>(top + k) * kW + static_cast<std::size_t>(x);
                    if (pixels[at] == c) {
                        // Bit k stands for row top + k, so the top row is the lowest bit: rows 0
                        // and 2 give 5, written as 'D'.
                        b = static_cast<std::uint8_t>(b | (1u << k));
                    }
                }
                bits[static_cast<std::size_t>(x)] = b;
                if (b != 0) {
                    last = x;
                }
            }
            if (!firstPass) {
                // Returns to the left edge of the same band, so this colour is laid beside the
                // earlier ones.
                out += '$';
            }
            firstPass = false;
            out += '#';
            putNumber(out, c);
            for (int x = 0; x <= last;) {
                const std::uint8_t b = bits[static_cast<std::size_t>(x)];
                int n = 1;
                while (x + n <= last && bits[static_cast<std::size_t>(x + n)] == b) {
                    ++n;
                }
                // A mask is 0 to 63, so the character stays between '?' and '~'.
                putRun(out, static_cast<char>('?' + b), n);
                x += n;
            }
        }
    }
    out += "\x1b\\";
    return out;
}

}  // namespace lomaxa::gfx
