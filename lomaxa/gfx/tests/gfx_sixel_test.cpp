// The sixel image decoded back: every pixel of the screen in its colour
// register, and the registers holding the palette.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "lomaxa/gfx/drawit_picture.h"
#include "lomaxa/gfx/sixel.h"

namespace lomaxa::gfx {
namespace {

constexpr int kW = GraphicsScreen::kWidth;
constexpr int kH = GraphicsScreen::kHeight;

// What a terminal makes of the string: a decoder of the sixel forms the
// encoder may use, failing the test on anything else.
struct Decoded {
    int width = 0, height = 0;
    std::map<int, Rgb> registers;
    // -1 marks a pixel that no sixel painted. It equals no colour index, so black must be painted
    // too and cannot be left to the background.
    std::vector<int> pixels = std::vector<int>(static_cast<std::size_t>(kW) * kH, -1);
};

// Leaves i on the first character after the digits. Without a digit it records a failure and
// returns 0 with i unmoved.
int number(const std::string& s, std::size_t& i) {
    int v = 0;
    EXPECT_TRUE(i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) << i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        v = v * 10 + (s[i++] - '0');
    }
    return v;
}

// A mismatch ends only this function and leaves i in place; decode carries on.
void expect(const std::string& s, std::size_t& i, char c) {
    ASSERT_LT(i, s.size());
    ASSERT_EQ(s[i], c) << "at " << i;
    ++i;
}

Decoded decode(const std::string& s) {
    Decoded d;
    EXPECT_EQ(s.substr(0, 2), "\x1bP");
    EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
    // Only parameters stand between the introducer and the first 'q', so the image data starts
    // right after it.
    std::size_t i = s.find('q');
    EXPECT_NE(i, std::string::npos);
    ++i;
    const std::size_t end = s.size() - 2;
    int x = 0, band = 0, reg = 0;
    while (i < end) {
        const char c = s[i];
        if (c == '"') {
            ++i;
            EXPECT_EQ(number(s, i), 1);
            expect(s, i, ';');
            EXPECT_EQ(number(s, i), 1);
            expect(s, i, ';');
            d.width = number(s, i);
            expect(s, i, ';');
            d.height = number(s, i);
        } else if (c == '#') {
            ++i;
            reg = number(s, i);
            // "#n" alone selects a register, while "#n;2;r;g;b" also sets its colour, in percent
            // from 0 to 100.
            if (i < end && s[i] == ';') {
                ++i;
                EXPECT_EQ(number(s, i), 2);  // RGB
                int v[3];
                for (int& part : v) {
                    expect(s, i, ';');
                    part = number(s, i);
                }
                d.registers[reg] =
                    Rgb{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                        static_cast<std::uint8_t>(v[2])};
            }
        } else if (c == '$') {
            // Goes back to column 0 of the same band, so that another colour can be laid over it.
            ++i;
            x = 0;
        } else if (c == '-') {
            ++i;
            x = 0;
            ++band;
        } else {
            int count = 1;
            if (c == '!') {
                ++i;
                count = number(s, i);
                // A shorter run saves nothing: "!3" and its character take as much room as the
                // character three times.
                EXPECT_GE(count, 4);
            }
            // Six pixels of one column, with bit 0 on top: '@' is 1, the top pixel alone, and '~'
            // is 63, all six.
            const int bits = s[i++] - '?';
            EXPECT_TRUE(bits >= 0 && bits < 64) << "at " << i;
            for (int n = 0; n < count; ++n, ++x) {
                for (int k = 0; k < 6; ++k) {
                    const int y = 6 * band + k;
                    // A clear bit leaves the pixel as it was, which lets the passes of several
                    // colours add up in one band.
                    if ((bits >> k & 1) != 0 && x < kW && y < kH) {
                        d.pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)] =
                            reg;
                    }
                }
                EXPECT_LT(x, kW);
            }
        }
    }
    // 480 rows make 80 bands, numbered 0 to 79, so there are 79 '-' and none after the last band.
    EXPECT_EQ(band, kH / 6 - 1);
    return d;
}

void expectSame(const GraphicsScreen& screen) {
    const Decoded d = decode(toSixel(screen));
    EXPECT_EQ(d.width, kW);
    EXPECT_EQ(d.height, kH);
    ASSERT_EQ(d.registers.size(), 16u);
    for (int c = 0; c < kColorCount; ++c) {
        const Rgb& p = kPalette[static_cast<std::size_t>(c)];
        // Scales 0..255 to percent, rounded to nearest: 170 gives 17127 / 255 = 67.
        auto pct = [](int v) { return static_cast<std::uint8_t>((v * 100 + 127) / 255); };
        EXPECT_EQ(d.registers.at(c), (Rgb{pct(p.r), pct(p.g), pct(p.b)})) << c;
    }
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const int got =
                d.pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
            // Counts every wrong pixel but prints just the first five.
            if (got != screen.getPixel(x, y) && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << got << ", not "
                              << int{screen.getPixel(x, y)};
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Sixel, ThePreviewDecodesBackToItsPixels) {
    GraphicsScreen s;
    PreviewPainter p(s, PreviewExtents{1000, 2000, 6400, 6000, 40});
    // The fixed seed repeats the same number sequence in each run; the remainders keep the holes
    // within the extents given to the painter.
    std::mt19937 rng(7);
    for (int i = 0; i < 40; ++i) {
        if (i % 5 == 0) {
            p.drill();
        }
        p.hole(1000 + static_cast<std::int32_t>(rng() % 5401),
               2000 + static_cast<std::int32_t>(rng() % 4001));
    }
    p.finish();
    expectSame(s);
}

TEST(Sixel, EdgesAndEveryColourSurviveTheRuns) {
    GraphicsScreen s;
    expectSame(s);  // all black
    for (int c = 0; c < kColorCount; ++c) {
        for (int x = 0; x < kW; ++x) {
            // Row c % 6 of band c, so all six bit positions get used: colour 7 goes to row 43, bit
            // 1 of band 7.
            s.putPixel(x, 6 * c + c % 6, static_cast<std::uint8_t>(c));  // one row per band
        }
        // Puts one pixel of each colour side by side in the bottom row, bit 5 of band 79, so one
        // band needs all the colours and has runs of length one.
        s.putPixel(c, 479, static_cast<std::uint8_t>(c));
    }
    // Ends the black run of row 0 one pixel early, at the last column.
    s.putPixel(639, 0, kWhite);
    s.putPixel(639, 479, kYellow);
    expectSame(s);
}

}  // namespace
}  // namespace lomaxa::gfx
