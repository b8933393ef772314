#pragma once
// Paints the board into an image as the view shows it: every visible hole
// set in board order, each hole a filled circle in its set's colour, later
// holes over earlier ones, then the selected holes in the selection colour
// over all of them. Holes
// outside the clip rectangle are skipped, circles are filled span by span
// straight into the pixels, and nothing is allocated per hole, so a board of
// a million holes repaints in a few milliseconds.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

#include "pex/model/color.h"
#include "view_mapping.h"

class CPcb;

/// The image pixel of a colour reference.
inline QRgb PixelOf(COLORREF c) {
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

class BoardPainter {
  public:
    /// Draws the visible hole sets of `pcb` into `image` (32 bits per
    /// pixel), touching only pixels inside `clip`.
    void DrawBoard(QImage& image, const QRect& clip, const CPcb& pcb, const ViewMapping& mapping,
                   COLORREF selColor);

    /// Fills `clip` with one colour.
    static void Fill(QImage& image, const QRect& clip, QRgb color);
    /// A one-pixel border just inside `rect` (device pixels, right and bottom
    /// exclusive); an empty rectangle draws nothing.
    static void FrameRect(QImage& image, const QRect& clip, const PixelRect& rect, QRgb color);
    /// A filled circle inside the square box of side 2r at (left, top): the
    /// pixels whose centres lie within the circle.
    void FillCircle(QImage& image, const QRect& clip, std::int64_t left, std::int64_t top,
                    std::int64_t r, QRgb color);

  private:
    /// The pixels to paint into and the clip rectangle (right and bottom
    /// exclusive).
    struct Target {
        uchar* bits;
        qsizetype bytesPerLine;
        std::int64_t left, top, right, bottom;
        QRgb* Row(std::int64_t y) const {
            return reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * bytesPerLine);
        }
    };
    static bool MakeTarget(QImage& image, const QRect& clip, Target& target);
    void Disc(const Target& t, std::int64_t left, std::int64_t top, std::int64_t r, QRgb color);

    struct Span {
        std::int32_t begin;
        std::int32_t end;
    };
    /// The span of row `row` of the box of side 2r.
    static Span RowSpan(std::int64_t r, std::int64_t row);
    /// Row spans of radius r, cached for the radii that are drawn often.
    const Span* SpansFor(std::int64_t r);

    static constexpr std::int64_t kCachedRadius = 2048;
    std::vector<Span> m_spans;
    std::int64_t m_spanRadius = -1;
};
