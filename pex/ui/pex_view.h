#pragma once
// The editor's view: a scrolling window that draws every hole of the board
// to scale, maps mouse points to mils for the cursor readout, selects holes
// with a rubber band and hands a left double click to the hole editing. It
// registers itself as the view the model draws into.

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>

#include "board_painter.h"
#include "pex/model/canvas.h"
#include "view_mapping.h"

class CPexDoc;
class CMainFrame;

/// A point in the view's logical units.
struct LogicalPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

class CPexView : public QAbstractScrollArea, public ICanvas {
  public:
    /// `frame` receives the cursor readout; it may be null (tests).
    CPexView(CPexDoc& doc, CMainFrame* frame, QWidget* parent = nullptr);
    ~CPexView() override;

    CPexDoc& GetDocument() const { return m_doc; }

    // The canvas the model draws into. Drawing a hole invalidates its
    // rectangle; the repaint that follows paints every hole from the board,
    // so the colour passed to FillCircle is the one the board now gives it.
    CRect HoleRect(int x, int y, int radius) const override;
    void InvalidateRect(const CRect& rect) override;
    void FillCircle(const CRect& rect, COLORREF color) override;

    /// The document changed: new scroll sizes, then a repaint.
    void OnUpdate();
    /// Scroll range (W, H) of the extent at the current zoom, scroll
    /// position kept relative to the board.
    void UpdateScrollSizes();
    /// Computes the mapping for the current zoom and scroll position and
    /// records the screen's resolution in the document.
    const ViewMapping& PrepareDC();

    int Scale() const { return m_scale; }
    const ViewMapping& Mapping() const { return m_map; }
    /// Mils to logical units and back, as the current mapping gives them.
    LogicalPoint MilsToLogical(std::int64_t x, std::int64_t y) const;
    void LogicalToMils(const LogicalPoint& p, std::int64_t& x, std::int64_t& y) const;
    /// A client pixel of the viewport in logical units.
    LogicalPoint ClientToLogical(const QPoint& client) const;

    /// The rubber band in logical units (empty when none is drawn).
    const PixelRect& DragRect() const { return m_dragRect; }
    bool IsDragging() const { return m_dragging; }
    const ScrollPos& SavedScrollPos() const { return m_scrollPos; }
    std::int64_t TotalWidth() const { return m_totalW; }
    std::int64_t TotalHeight() const { return m_totalH; }

    /// Paints the viewport's picture of `clip` into an image of the
    /// viewport's size (tests and benchmarks draw through this too).
    void Render(QImage& image, const QRect& clip);

    /// Called with the logical point of a left double click.
    void SetDoubleClickHandler(std::function<void(const LogicalPoint&)> handler) {
        m_onDoubleClick = std::move(handler);
    }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    /// With Ctrl the wheel zooms in and out in the steps of PgUp and PgDn,
    /// keeping the point under the mouse where it is; without, it scrolls.
    void wheelEvent(QWheelEvent* event) override;

  private:
    ViewMapping ComputeMapping(ScrollPos& scroll) const;
    void ApplyScrollBars();
    void OnScrollAction(bool horizontal, int action);
    /// Schedules a repaint of a device rectangle; repaints asked for in a
    /// burst (deleting a million holes) are merged into one.
    void InvalidateDevice(const PixelRect& rect);
    void FlushInvalid();
    PixelRect NormalizedDrag(const LogicalPoint& to) const;
    void SelectInDrag();

    CPexDoc& m_doc;
    CMainFrame* m_frame;
    int m_scale = 96;
    ViewMapping m_map;
    LogicalPoint m_anchor;
    PixelRect m_dragRect;
    bool m_dragging = false;
    ScrollPos m_scrollPos;
    std::int64_t m_totalW = 0;
    std::int64_t m_totalH = 0;
    bool m_inScrollUpdate = false;

    BoardPainter m_painter;
    QImage m_buffer;
    QRect m_pendingInvalid;
    bool m_flushPosted = false;
    int m_wheelRest = 0;  ///< wheel turns not yet made into zoom steps
    std::function<void(const LogicalPoint&)> m_onDoubleClick;
};
