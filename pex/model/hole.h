#pragma once
// One hole to be drilled: its position in mils and its flag word (bit 0 =
// selected; the other bits stay 0).

#include <cstdint>

#include "color.h"

class CHole {
  public:
    CHole() = default;
    CHole(int x, int y) : m_x(x), m_y(y) {}

    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::uint16_t m_flags = 0;

    void Select(bool on) {
        m_flags = on ? static_cast<std::uint16_t>(m_flags | 1u)
                     : static_cast<std::uint16_t>(m_flags & ~1u);
    }
    bool IsSelected() const { return (m_flags & 1u) != 0; }

    /// Pick test: within the 250-mil box and within the display radius
    /// (tenths of a mil) / 10 plus the pick tolerance.
    bool IsNear(int px, int py, int radius) const;

    /// Sets the pick tolerance in mils shared by all holes; returns the previous one.
    static int SetPickTolerance(int tolerance);
    static int PickTolerance() { return s_pickTolerance; }

    /// Paints the hole at once in the registered view (nothing when none is
    /// registered): invalidates its circle's rectangle and fills the circle.
    void DrawHole(int radius, COLORREF color) const;

  private:
    static int s_pickTolerance;
};
