/*
 * Converts holes from board to device coordinates and writes their colours straight into the
 * memory of a 32-bit QImage. DrawBoard maps each hole to a box and passes it to Disc, which fills
 * it row by row with spans from SpansFor or RowSpan. Every drawing call first cuts its area to the
 * image, and the pointer arithmetic relies on that. QRect edges are inclusive, so they are widened
 * by one to the exclusive edges used in the loops. The span table is shared state, so one painter
 * must not draw from two threads at once.
 */
#include "board_painter.h"

#include <algorithm>
#include <cmath>

#include "pex/model/pcb.h"

namespace {

// Gives the root rounded down. A double cannot hold every 64-bit value exactly, so the estimate
// may be slightly off, and the two loops move it down or up to the exact integer.
std::int64_t ISqrt(std::int64_t v) {
    auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v) {
        --r;
    }
    while ((r + 1) * (r + 1) <= v) {
        ++r;
    }
    return r;
}

// Radii beyond this are cut so that the span arithmetic stays in 64 bits;
// such a circle covers any screen many times over.
constexpr std::int64_t kMaxRadius = std::int64_t{1} << 30;

inline void PutSpan(QRgb* row, std::int64_t from, std::int64_t to, QRgb color) {
    std::fill(row + from, row + to, color);
}

}  // namespace

// For r = 2, row 0 has dy = -3 and lim = 7; the root 2 is lowered to 1, and the span is 1 to 3,
// two pixels. Row 1 has dy = -1, lim = 15 and root 3, so its span is 0 to 4, the full width.
BoardPainter::Span BoardPainter::RowSpan(std::int64_t r, std::int64_t row) {
    // In half pixels: the centre of pixel (i, j) is at (2i + 1, 2j + 1), the
    // circle's centre at (2r, 2r) and its radius 2r.
    const std::int64_t dy = 2 * row + 1 - 2 * r;
    const std::int64_t lim = 4 * r * r - dy * dy;
    if (lim < 0) {
        return {0, 0};
    }
    std::int64_t a = ISqrt(lim);
    // Pixel centres lie an odd number of half pixels from the circle's centre, so an even reach is
    // lowered to the odd one below it.
    if (a % 2 == 0) {
        --a;
    }
    if (a < 0) {
        return {0, 0};
    }
    const std::int64_t first = (2 * r - 1 - a) / 2;
    return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(2 * r - first)};
}

// Holds the table of one radius at a time. The holes of a set share a radius, so the table is
// built once for the set's run. The pointer is good until a call with another radius, and null
// tells Disc to compute each row itself.
const BoardPainter::Span* BoardPainter::SpansFor(std::int64_t r) {
    if (r > kCachedRadius) {
        return nullptr;
    }
    if (r != m_spanRadius) {
        m_spans.resize(static_cast<std::size_t>(2 * r));
        for (std::int64_t j = 0; j < 2 * r; ++j) {
            m_spans[static_cast<std::size_t>(j)] = RowSpan(r, j);
        }
        m_spanRadius = r;
    }
    return m_spans.data();
}

bool BoardPainter::MakeTarget(QImage& image, const QRect& area, Target& t) {
    const QRect clip = area & image.rect();
    if (clip.isEmpty()) {
        return false;
    }
    // bits() of a non-const image detaches once, here, not per row.
    t = {image.bits(), image.bytesPerLine(),           clip.left(),
         clip.top(),   std::int64_t{clip.right()} + 1, std::int64_t{clip.bottom()} + 1};
    return true;
}

void BoardPainter::FillCircle(QImage& image, const QRect& clip, std::int64_t left, std::int64_t top,
                              std::int64_t r, QRgb color) {
    Target t;
    if (MakeTarget(image, clip, t)) {
        Disc(t, left, top, std::min(r, kMaxRadius), color);
    }
}

void BoardPainter::Disc(const Target& t, std::int64_t left, std::int64_t top, std::int64_t r,
                        QRgb color) {
    const std::int64_t d = 2 * r;
    // A box that only touches the clip edge is outside, because right and bottom are exclusive.
    // After this test y - top stays within 0 to 2r - 1, the range of the span table.
    if (left >= t.right || left + d <= t.left || top >= t.bottom || top + d <= t.top) {
        return;
    }
    const std::int64_t y0 = std::max(top, t.top), y1 = std::min(top + d, t.bottom);
    // RowSpan gives 0 to 2 for both rows of r = 1, so this shortcut paints the same pixels and
    // leaves the cached table alone.
    if (d == 2) {
        // The common case at low zoom: a 2 x 2 square.
        const std::int64_t x0 = std::max(left, t.left), x1 = std::min(left + 2, t.right);
        for (std::int64_t y = y0; y < y1; ++y) {
            QRgb* row = t.Row(y);
            for (std::int64_t x = x0; x < x1; ++x) {
                row[x] = color;
            }
        }
        return;
    }
    const Span* spans = SpansFor(r);
    for (std::int64_t y = y0; y < y1; ++y) {
        const Span s = spans != nullptr ? spans[y - top] : RowSpan(r, y - top);
        const std::int64_t x0 = std::max(left + s.begin, t.left);
        const std::int64_t x1 = std::min(left + s.end, t.right);
        if (x0 < x1) {
            PutSpan(t.Row(y), x0, x1, color);
        }
    }
}

void BoardPainter::DrawBoard(QImage& image, const QRect& area, const CPcb& pcb,
                             const ViewMapping& m, COLORREF selColor) {
    Target t;
    if (!MakeTarget(image, area, t)) {
        return;
    }
    const std::int64_t ox = m.vpOrgX - m.winOrgX;
    const std::int64_t oy = m.vpOrgY - m.winOrgY;
    const std::int64_t s = m.scale;
    const QRgb sel = PixelOf(selColor);
    // Selected holes come last, over the holes of later sets at the same
    // place, so that a selection is never hidden.
    bool anySelected = false;
    // The first pass draws unselected holes and notes whether a visible set has a selected one.
    // Without any, the second pass is skipped.
    for (const bool selectedPass : {false, true}) {
        if (selectedPass && !anySelected) {
            break;
        }
        for (const CHoleSet& set : pcb) {
            if (!set.m_visible) {
                continue;
            }
            const QRgb own = PixelOf(set.m_color);
            const std::int64_t r = std::min(m.HoleRadius(set.m_radius), kMaxRadius);
            const std::int64_t d = 2 * r;
            for (const CHole& h : set) {
                if (h.IsSelected() != selectedPass) {
                    anySelected = anySelected || h.IsSelected();
                    continue;
                }
                // The scale is pixels per 1000 board units, and its 64-bit type keeps the product
                // from overflowing an int. Board y grows upwards and image rows downwards, hence
                // the minus sign. With scale 96, r = 3 and no offset, a hole at 1000,1000 gets
                // left 93 and top -99.
                const std::int64_t left = h.m_x * s / 1000 - r + ox;
                const std::int64_t top = -(h.m_y * s / 1000 + r) + oy;
                if (left >= t.right || left + d <= t.left || top >= t.bottom || top + d <= t.top) {
                    continue;
                }
                Disc(t, left, top, r, selectedPass ? sel : own);
            }
        }
    }
}

void BoardPainter::Fill(QImage& image, const QRect& area, QRgb color) {
    // If the two rectangles do not meet, the result is a null QRect whose bottom is one less than
    // its top, so the loop does not run.
    const QRect clip = area & image.rect();
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row + clip.left(), row + clip.right() + 1, color);
    }
}

void BoardPainter::FrameRect(QImage& image, const QRect& area, const PixelRect& r, QRgb color) {
    if (r.IsEmpty()) {
        return;
    }
    const QRect clip = area & image.rect();
    if (clip.isEmpty()) {
        return;
    }
    const std::int64_t cl = clip.left(), ct = clip.top();
    const std::int64_t cr = std::int64_t{clip.right()} + 1, cb = std::int64_t{clip.bottom()} + 1;
    // A side is drawn only if its own line lies inside the clip, and its ends are cut to it, so a
    // partly visible frame shows no false edge at the clip border. The cast to int comes after
    // that test, when the value is known to fit.
    const auto hline = [&](std::int64_t y) {
        if (y >= ct && y < cb) {
            const std::int64_t x0 = std::max(r.left, cl), x1 = std::min(r.right, cr);
            if (x0 < x1) {
                PutSpan(reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y))), x0, x1,
                        color);
            }
        }
    };
    const auto vline = [&](std::int64_t x) {
        if (x >= cl && x < cr) {
            for (std::int64_t y = std::max(r.top, ct); y < std::min(r.bottom, cb); ++y) {
                reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)))[x] = color;
            }
        }
    };
    hline(r.top);
    hline(r.bottom - 1);
    vline(r.left);
    vline(r.right - 1);
}
