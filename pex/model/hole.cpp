#include "hole.h"

#include "app_context.h"

int CHole::s_pickTolerance = 0;

int CHole::SetPickTolerance(int tolerance) {
    int previous = s_pickTolerance;
    s_pickTolerance = tolerance;
    return previous;
}

bool CHole::IsNear(int px, int py, int radius) const {
    // 64-bit arithmetic gives the 32-bit results wherever those do not
    // overflow, and the true answer where they would.
    const std::int64_t dx = std::int64_t{px} - m_x;
    const std::int64_t dy = std::int64_t{py} - m_y;
    if (dx > 250 || dx < -250 || dy > 250 || dy < -250) {
        return false;
    }
    const std::int64_t r = std::int64_t{radius / 10} + s_pickTolerance;
    return dx * dx + dy * dy <= r * r;
}

void CHole::DrawHole(int radius, COLORREF color) const {
    ICanvas* view = App().m_pView;
    if (view == nullptr) {
        return;
    }
    const CRect rect = view->HoleRect(m_x, m_y, radius);
    view->InvalidateRect(rect);
    view->FillCircle(rect, color);
}
