#pragma once
// The surface the model draws holes on: the editor's view implements it and
// registers itself with the application (App().m_pView).

#include "color.h"

/// A rectangle in the view's logical coordinates (left < right; the view's
/// Y axis points down, so top < bottom).
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const CRect&, const CRect&) = default;
};

class ICanvas {
  public:
    virtual ~ICanvas() = default;
    /// The rectangle of the circle of a hole at (x, y) mils with the display
    /// radius in tenths of a mil.
    virtual CRect HoleRect(int x, int y, int radius) const = 0;
    /// Marks a rectangle for repainting without erasing it first.
    virtual void InvalidateRect(const CRect& rect) = 0;
    /// Paints a filled circle inside the rectangle, outline and fill in one colour.
    virtual void FillCircle(const CRect& rect, COLORREF color) = 0;
};
