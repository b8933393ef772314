#include "lomaxa/gfx/drawit_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lomaxa::gfx {
namespace {

// The positions below follow C's arithmetic on the original types: `koef` is
// single precision, so mils divided by it and pixel sums stay in float, while
// products with the double constant 0.0254 go to double. Conversions to whole
// pixels truncate toward zero.
constexpr double kMmPerMil = 0.0254;

// Truncation to a whole value; values far off the screen are clamped first so
// the conversion is always defined. The clamp is wide enough that nothing on
// the screen, and no scale position, ever reaches it.
long long truncWide(double v) {
    constexpr double kLimit = 4.0e15;
    if (!(v < kLimit)) {
        return static_cast<long long>(kLimit);
    }
    if (!(v > -kLimit)) {
        return -static_cast<long long>(kLimit);
    }
    return static_cast<long long>(v);
}

int toPixel(double v) {
    constexpr double kLimit = 1.0e9;
    return static_cast<int>(truncWide(std::clamp(v, -kLimit, kLimit)));
}

float milsToFloat(std::int64_t mils) {
    return static_cast<float>(mils);
}

// u = trunc(u + step). A step below one pixel, which only absurdly wide
// files reach, would never move; such steps move by one pixel.
long long advance(long long u, double step) {
    const long long next = truncWide(static_cast<double>(u) + step);
    return next > u ? next : u + 1;
}

std::string scaleLabel(long long u, float koef, int roztec) {
    const double mm = static_cast<double>(static_cast<float>(u) * koef) * kMmPerMil;
    const long long cislo = truncWide(std::ceil(mm / roztec) * roztec);
    return std::to_string(cislo);
}

}  // namespace

long long firstScalePosition(float k, double step) {
    // From a whole u, trunc(u + step) is u + trunc(step) unless rounding the
    // sum to double carries its fraction up to the next whole number. No sum
    // the walk forms exceeds maxSum, so none is rounded by more than half its
    // unit in the last place; a fraction further than one such unit from 1
    // never carries, and the positions are exactly the multiples of
    // trunc(step): the first one not below k is found directly.
    const double whole = std::trunc(step);
    const double maxSum = std::fabs(static_cast<double>(k)) + 2.0 * step + 0x1p18;
    if (whole >= 1.0 && k < 0x1p41f && maxSum < 0x1p52 &&
        step - whole < 1.0 - std::ldexp(1.0, std::ilogb(maxSum) - 52)) {
        const auto stride = static_cast<long long>(whole);
        long long n =
            k > 0.0f ? static_cast<long long>(std::ceil(static_cast<double>(k) / whole)) : 0;
        while (n > 0 && !(k > static_cast<float>((n - 1) * stride))) {
            --n;
        }
        while (k > static_cast<float>(n * stride)) {
            ++n;
        }
        return n * stride;
    }
    long long u = 0;
    while (k > static_cast<float>(u)) {
        u = advance(u, step);
    }
    return u;
}

int scaleStep(long long w) {
    struct Band {
        long long upTo;
        int step;
    };
    static constexpr Band kBands[] = {
        {10, 1},     {20, 2},     {50, 5},     {100, 10},     {200, 20},     {500, 50},
        {1000, 100}, {2000, 200}, {5000, 500}, {10000, 1000}, {20000, 2000}, {50000, 5000},
    };
    for (const Band& band : kBands) {
        if (w <= band.upTo) {
            return band.step;
        }
    }
    return 10000;
}

std::string extentsLine(const PreviewExtents& e) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Xmin:%ld=%-6.1f Xmax:%ld=%-6.1f Ymin:%ld=%-6.1f Ymax:%ld=%-6.1f Poc.:%u",
                  static_cast<long>(e.xmin), e.xmin * kMmPerMil, static_cast<long>(e.xmax),
                  e.xmax * kMmPerMil, static_cast<long>(e.ymin), e.ymin * kMmPerMil,
                  static_cast<long>(e.ymax), e.ymax * kMmPerMil, static_cast<unsigned>(e.pocet));
    return text;
}

PreviewPainter::PreviewPainter(GraphicsScreen& screen, const PreviewExtents& extents)
    : screen_(screen), extents_(extents) {
    screen_.reset();
    sx_ = screen_.getMaxX() + 1;
    sy_ = screen_.getMaxY() + 1;
    const float kx =
        milsToFloat(std::int64_t{extents.xmax} - extents.xmin) / static_cast<float>(sx_ - 100);
    const float ky =
        milsToFloat(std::int64_t{extents.ymax} - extents.ymin) / static_cast<float>(sy_ - 80);
    koef_ = std::max(kx, ky);
    if (!(koef_ > 0.0f)) {
        koef_ = 1.0f;
    }
    polomer_ = extents.pocet < 2000 ? 2 : 1;
    const double w = static_cast<double>(static_cast<float>(sx_ - 20) * koef_) * kMmPerMil;
    roztec_ = scaleStep(truncWide(w));
    color_ = 9;
}

void PreviewPainter::hole(std::int32_t x, std::int32_t y) {
    const float px = milsToFloat(std::int64_t{x} - extents_.xmin) / koef_ + 70.0f;
    const float py =
        static_cast<float>(sy_ - 10) - milsToFloat(std::int64_t{y} - extents_.ymin) / koef_;
    screen_.fillCircle(toPixel(px), toPixel(py), polomer_);
}

void PreviewPainter::drill() {
    if (color_ >= 15) {
        color_ = 1;
    }
    ++color_;
    screen_.setColor(color_);
    screen_.setFillStyle(FillStyle::Solid, color_);
}

void PreviewPainter::finish() {
    screen_.printTextWindow(0, 0, extentsLine(extents_));

    screen_.setColor(kLightGrey);
    screen_.setLineStyle(LineStyle::Dotted);
    screen_.line(43, 39, sx_ - 5, 39);
    screen_.line(47, 35, 47, sy_ - 2);

    screen_.setLineStyle(LineStyle::Solid);
    screen_.setColor(kYellow);
    screen_.setFillStyle(FillStyle::Solid, kYellow);
    const float width = milsToFloat(std::int64_t{extents_.xmax} - extents_.xmin) / koef_;
    const float height = milsToFloat(std::int64_t{extents_.ymax} - extents_.ymin) / koef_;
    screen_.fillCircle(70, 39, 2);
    screen_.fillCircle(toPixel(70.0f + width), 39, 2);
    screen_.fillCircle(47, sy_ - 10, 2);
    screen_.fillCircle(47, sy_ - 10 - toPixel(height), 2);

    drawScales();
}

void PreviewPainter::drawScales() {
    screen_.setColor(kWhite);
    screen_.setFillStyle(FillStyle::Solid, kWhite);
    const double step = roztec_ / kMmPerMil / static_cast<double>(koef_);

    const float xk = static_cast<float>(extents_.xmin) / koef_;
    long long u = firstScalePosition(xk, step);
    while (static_cast<float>(u) < static_cast<float>(sx_ - 90) + xk) {
        const float at = static_cast<float>(u) - xk;
        screen_.fillCircle(toPixel(at + 70.0f), 39, 2);
        screen_.outTextXY(toPixel(at + 55.0f), 23, scaleLabel(u, koef_, roztec_));
        u = advance(u, step);
    }

    const float yk = static_cast<float>(extents_.ymin) / koef_;
    u = firstScalePosition(yk, step);
    while (static_cast<float>(u) < static_cast<float>(sy_ - 50) + yk) {
        const int up = toPixel(static_cast<float>(u) - yk);
        screen_.fillCircle(47, (sy_ - 10) - up, 2);
        screen_.outTextXY(3, (sy_ - 12) - up, scaleLabel(u, koef_, roztec_));
        u = advance(u, step);
    }
}

void drawPreview(GraphicsScreen& screen, const PreviewData& data) {
    PreviewPainter painter(screen, data.extents);
    for (std::size_t k = 0; k < data.sections.size(); ++k) {
        if (k > 0) {
            painter.drill();
        }
        for (const PreviewHole& h : data.sections[k]) {
            painter.hole(h.x, h.y);
        }
    }
    painter.finish();
}

}  // namespace lomaxa::gfx
