#pragma once
// The view's mapping between mils and screen pixels. Logical units are
// pixels with Y pointing down; a mil coordinate maps to logical x * s / 1000
// and -(y * s / 1000), where s is the pixels per 1000 mils at the current
// zoom. The window and viewport origins put the extent's lower-left margin
// corner at the bottom left of the scroll area. All divisions truncate
// toward zero, in the order written, and run in 64 bits so coordinates near
// the ends of the 32-bit range do not wrap.

#include <cstdint>

#include "zoom.h"

/// A rectangle in 64-bit pixel units, right and bottom exclusive.
struct PixelRect {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct ViewMapping {
    int scale = 96;  ///< pixels per 1000 mils
    std::int64_t totalW = 0;
    std::int64_t totalH = 0;
    std::int64_t winOrgX = 0;
    std::int64_t winOrgY = 0;
    std::int64_t vpOrgX = 0;
    std::int64_t vpOrgY = 0;

    std::int64_t MilsToLogicalX(std::int64_t x) const { return x * scale / 1000; }
    std::int64_t MilsToLogicalY(std::int64_t y) const { return -(y * scale / 1000); }
    std::int64_t LogicalToMilsX(std::int64_t lx) const { return lx * 1000 / scale; }
    std::int64_t LogicalToMilsY(std::int64_t ly) const { return -(ly * 1000 / scale); }

    std::int64_t LogicalToDeviceX(std::int64_t lx) const { return lx - winOrgX + vpOrgX; }
    std::int64_t LogicalToDeviceY(std::int64_t ly) const { return ly - winOrgY + vpOrgY; }
    std::int64_t DeviceToLogicalX(std::int64_t dx) const { return dx - vpOrgX + winOrgX; }
    std::int64_t DeviceToLogicalY(std::int64_t dy) const { return dy - vpOrgY + winOrgY; }
    PixelRect LogicalToDevice(const PixelRect& r) const {
        return {LogicalToDeviceX(r.left), LogicalToDeviceY(r.top), LogicalToDeviceX(r.right),
                LogicalToDeviceY(r.bottom)};
    }

    /// The radius in pixels of a hole whose display radius is in tenths of
    /// a mil: radius * s / 10000, at least 1.
    std::int64_t HoleRadius(std::int64_t radius) const {
        const std::int64_t r = radius * scale / 10000;
        return r < 2 ? 1 : r;
    }
    /// The logical rectangle of the circle of a hole at (x, y) mils.
    PixelRect HoleRect(std::int64_t x, std::int64_t y, std::int64_t radius) const {
        const std::int64_t cx = x * scale / 1000;
        const std::int64_t cy = y * scale / 1000;
        const std::int64_t r = HoleRadius(radius);
        return {cx - r, -(cy + r), cx + r, -(cy - r)};
    }
};

/// The scroll position in pixels.
struct ScrollPos {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const ScrollPos&, const ScrollPos&) = default;
};

/// Prepares the mapping for an extent at `zoom` on a screen of `ppi`
/// pixels per inch. `scroll` is the current scroll position; when the total
/// size differs from the scroll area's current one (oldTotalW x oldTotalH),
/// the position is scaled by the ratio of the widths (0,0 when there was no
/// previous width). The position used is stored back into `scroll`.
ViewMapping PrepareMapping(const ViewExtent& extent, int ppi, int zoom, std::int64_t oldTotalW,
                           std::int64_t oldTotalH, ScrollPos& scroll);
