/*
 * Shows the board in a scrolling viewport and turns the mouse into cursor position, selection and
 * zoom. Points pass between mils, logical coordinates and device pixels through m_map, which
 * PrepareDC rebuilds from resolution, zoom and scroll bars and which therefore has to be refreshed
 * before use. Changes of document or size lead to UpdateScrollSizes, which settles the totals and
 * the bars. Areas to redraw are gathered into one rectangle and flushed from the event loop;
 * painting then composes the exposed part in m_buffer and copies it to the screen.
 */
#include "pex_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "doc_zoom.h"
#include "main_frame.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/app_context.h"

namespace {

// Values outside int stop at its limits instead of wrapping to the opposite sign.
int ClampInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// Scroll ranges stay well inside int.
int ClampRange(std::int64_t v) {
    // A board narrower than the viewport gives a negative difference, say 300 - 800, which becomes
    // 0: nothing to scroll.
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, INT_MAX / 2));
}

PixelRect Grown(const PixelRect& r, std::int64_t by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

}  // namespace

CPexView::CPexView(CPexDoc& doc, CMainFrame* frame, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_frame(frame) {
    // Without tracking, moves arrive only while a button is down and the cursor position would not
    // follow the mouse.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent must cover each exposed pixel; Render does
    // so by filling the clip first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(true, action); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(false, action); });
    // The first view to be created keeps the place; a later one does not displace it.
    if (App().m_pView == nullptr) {
        App().m_pView = this;
    }
}

CPexView::~CPexView() {
    if (App().m_pView == this) {
        App().m_pView = nullptr;
    }
}

// Reads the bars afresh and leaves m_map and m_scrollPos alone unless the caller passes them, so
// the const HoleRect can use it with a local position. The totals are those of the last
// UpdateScrollSizes.
ViewMapping CPexView::ComputeMapping(ScrollPos& scroll) const {
    scroll = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    return PrepareMapping(GetViewExtent(m_doc), logicalDpiX(), m_doc.m_zoom, m_totalW, m_totalH,
                          scroll);
}

// The returned reference is to m_map, which the next call overwrites.
const ViewMapping& CPexView::PrepareDC() {
    m_doc.m_pixelsPerInch = logicalDpiX();
    m_map = ComputeMapping(m_scrollPos);
    m_scale = m_map.scale;
    return m_map;
}

// This and the two conversions below use m_map as it stands, so PrepareDC has to come first after
// a scroll or zoom.
LogicalPoint CPexView::MilsToLogical(std::int64_t x, std::int64_t y) const {
    return {m_map.MilsToLogicalX(x), m_map.MilsToLogicalY(y)};
}

void CPexView::LogicalToMils(const LogicalPoint& p, std::int64_t& x, std::int64_t& y) const {
    x = m_map.LogicalToMilsX(p.x);
    y = m_map.LogicalToMilsY(p.y);
}

LogicalPoint CPexView::ClientToLogical(const QPoint& client) const {
    return {m_map.DeviceToLogicalX(client.x()), m_map.DeviceToLogicalY(client.y())};
}

CRect CPexView::HoleRect(int x, int y, int radius) const {
    ScrollPos scroll;
    const PixelRect r = ComputeMapping(scroll).HoleRect(x, y, radius);
    return {ClampInt(r.left), ClampInt(r.top), ClampInt(r.right), ClampInt(r.bottom)};
}

void CPexView::InvalidateRect(const CRect& rect) {
    ScrollPos scroll;
    const ViewMapping m = ComputeMapping(scroll);
    InvalidateDevice(m.LogicalToDevice({rect.left, rect.top, rect.right, rect.bottom}));
}

// Draws nothing and ignores the colour: the area is marked, and the next paint takes the hole's
// look from the document.
void CPexView::FillCircle(const CRect& rect, COLORREF) {
    InvalidateRect(rect);
}

void CPexView::InvalidateDevice(const PixelRect& r) {
    const QRect vp = viewport()->rect();
    // PixelRect ends one past the last pixel, QRect on it: a viewport 800 wide has right() 799, so
    // the limit is 800 and 1 is taken off again below. Clipping first also makes the casts to int
    // harmless.
    const PixelRect c{std::max<std::int64_t>(r.left, vp.left()),
                      std::max<std::int64_t>(r.top, vp.top()),
                      std::min<std::int64_t>(r.right, std::int64_t{vp.right()} + 1),
                      std::min<std::int64_t>(r.bottom, std::int64_t{vp.bottom()} + 1)};
    if (c.IsEmpty()) {
        return;
    }
    // The union is one bounding rectangle, so two distant areas also repaint what lies between
    // them.
    m_pendingInvalid |=
        QRect(QPoint(static_cast<int>(c.left), static_cast<int>(c.top)),
              QPoint(static_cast<int>(c.right - 1), static_cast<int>(c.bottom - 1)));
    // One timer serves all requests made before the event loop runs again, so selecting many holes
    // leads to one update.
    if (!m_flushPosted) {
        m_flushPosted = true;
        QTimer::singleShot(0, this, [this] { FlushInvalid(); });
    }
}

void CPexView::FlushInvalid() {
    m_flushPosted = false;
    if (!m_pendingInvalid.isEmpty()) {
        viewport()->update(m_pendingInvalid);
        m_pendingInvalid = {};
    }
}

void CPexView::OnUpdate() {
    UpdateScrollSizes();
    viewport()->update();
}

void CPexView::UpdateScrollSizes() {
    PrepareDC();
    // ApplyScrollBars computes the ranges from these totals, so they are taken over from the new
    // mapping before it runs.
    m_totalW = m_map.totalW;
    m_totalH = m_map.totalH;
    ApplyScrollBars();
}

void CPexView::ApplyScrollBars() {
    // Changing a range can resize the viewport and lead back here through resizeEvent; the flag
    // stops that recursion.
    if (m_inScrollUpdate) {
        return;
    }
    m_inScrollUpdate = true;
    // Showing or hiding a scroll bar changes the viewport, and with it the
    // ranges: settle them in a few rounds.
    for (int round = 0; round < 3; ++round) {
        const QSize vp = viewport()->size();
        QScrollBar* h = horizontalScrollBar();
        QScrollBar* v = verticalScrollBar();
        // With a total of 2000 and a viewport of 800 the bar runs from 0 to 1200, where the right
        // edge is just in view.
        h->setRange(0, ClampRange(m_totalW - vp.width()));
        h->setPageStep(std::max(1, vp.width()));
        h->setSingleStep(std::max(1, ClampRange(m_totalW / 100)));
        v->setRange(0, ClampRange(m_totalH - vp.height()));
        v->setPageStep(std::max(1, vp.height()));
        v->setSingleStep(std::max(1, ClampRange(m_totalH / 100)));
        // Set after the ranges, because a bar limits its value to the range it has at that moment.
        h->setValue(ClampRange(m_scrollPos.x));
        v->setValue(ClampRange(m_scrollPos.y));
        if (viewport()->size() == vp) {
            break;
        }
    }
    m_inScrollUpdate = false;
    // The bars may have limited the position, so the mapping is rebuilt from the values they
    // really hold.
    PrepareDC();
}

void CPexView::OnScrollAction(bool horizontal, int action) {
    // A page is a tenth of the whole, a line a tenth of a page.
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    const std::int64_t total = horizontal ? m_totalW : m_totalH;
    // A total of 5000 gives a page of 500 and a line of 50; the minimum of 1 keeps small boards
    // moving.
    const int page = std::max(1, ClampRange(total / 10));
    const int line = std::max(1, page / 10);
    const int value = bar->value();
    switch (action) {
        case QAbstractSlider::SliderPageStepAdd:
            // During actionTriggered value() is still the old position. Setting the slider
            // position replaces the step Qt had planned, and the bar keeps it within its range.
            bar->setSliderPosition(value + page);
            break;
        case QAbstractSlider::SliderPageStepSub:
            bar->setSliderPosition(value - page);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            bar->setSliderPosition(value + line);
            break;
        case QAbstractSlider::SliderSingleStepSub:
            bar->setSliderPosition(value - line);
            break;
        default:
            break;
    }
}

void CPexView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (!m_inScrollUpdate) {
        UpdateScrollSizes();
    }
}

// The whole viewport is redrawn under the new scroll position instead of shifting the pixels
// already there.
void CPexView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CPexView::Render(QImage& image, const QRect& clip) {
    PrepareDC();
    const CSettings& settings = Settings();
    // A backColor of 0xFFFFFFFF selects the palette's base colour. The drag frame is drawn last so
    // that it lies over the holes.
    const QRgb background = settings.backColor != 0xFFFFFFFFu
                                ? PixelOf(settings.backColor)
                                : viewport()->palette().color(QPalette::Base).rgb();
    BoardPainter::Fill(image, clip, background);
    m_painter.DrawBoard(image, clip, m_doc.m_pcb, m_map, settings.selColor);
    BoardPainter::FrameRect(image, clip, m_map.LogicalToDevice(m_dragRect),
                            PixelOf(settings.selColor));
}

void CPexView::paintEvent(QPaintEvent* event) {
    const QSize size = viewport()->size();
    if (m_buffer.size() != size) {
        m_buffer = QImage(size, QImage::Format_RGB32);
    }
    // Only this part is rendered and copied, so stale or uninitialised pixels elsewhere in the
    // buffer do not reach the screen.
    const QRect exposed = event->rect() & m_buffer.rect();
    if (exposed.isEmpty()) {
        return;
    }
    Render(m_buffer, exposed);
    QPainter painter(viewport());
    painter.drawImage(exposed.topLeft(), m_buffer, exposed);
}

PixelRect CPexView::NormalizedDrag(const LogicalPoint& to) const {
    // Sorts the corners for a drag in any direction: from (100, 200) to (40, 260) gives left 40,
    // top 200, right 100, bottom 260.
    return {std::min(m_anchor.x, to.x), std::min(m_anchor.y, to.y), std::max(m_anchor.x, to.x),
            std::max(m_anchor.y, to.y)};
}

void CPexView::mouseMoveEvent(QMouseEvent* event) {
    PrepareDC();
    const LogicalPoint p = ClientToLogical(event->position().toPoint());
    if (m_frame != nullptr) {
        if (m_doc.m_pcb.IsEmpty()) {
            m_frame->ShowCursorPos(0, 0);
        } else {
            std::int64_t x, y;
            LogicalToMils(p, x, y);
            m_frame->ShowCursorPos(ClampInt(x), ClampInt(y));
        }
    }
    if (m_dragging && !m_doc.m_pcb.IsEmpty()) {
        // The band is invalidated both where it was and where it goes, or the old frame would stay
        // visible; the 2 extra pixels take in its outline.
        InvalidateDevice(Grown(m_map.LogicalToDevice(m_dragRect), 2));
        m_dragRect = NormalizedDrag(p);
        InvalidateDevice(Grown(m_map.LogicalToDevice(m_dragRect), 2));
    }
}

void CPexView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    PrepareDC();
    m_dragging = true;
    // Kept in logical coordinates, so scrolling during the drag leaves the anchor at its place on
    // the board.
    m_anchor = ClientToLogical(event->position().toPoint());
    m_dragRect = {m_anchor.x, m_anchor.y, m_anchor.x, m_anchor.y};
}

void CPexView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) {
        return;
    }
    PrepareDC();
    m_dragging = false;
    m_dragRect = NormalizedDrag(ClientToLogical(event->position().toPoint()));
    SelectInDrag();
    // Must precede the reset of m_dragRect, which still tells where the frame has to be erased.
    InvalidateDevice(Grown(m_map.LogicalToDevice(m_dragRect), 2));
    m_dragRect = {};
    if (m_frame != nullptr) {
        m_frame->RequestCommandUpdate();
    }
}

void CPexView::SelectInDrag() {
    std::int64_t minX, maxY, maxX, minY;
    // Mils grow upwards while the band's top is its smaller y, so the top gives maxY and the
    // bottom minY. A hole counts when its centre lies inside or on the edge, and earlier
    // selections stay.
    LogicalToMils({m_dragRect.left, m_dragRect.top}, minX, maxY);
    LogicalToMils({m_dragRect.right, m_dragRect.bottom}, maxX, minY);
    for (CHoleSet& set : m_doc.m_pcb) {
        for (CHole& h : set) {
            if (h.m_x >= minX && h.m_x <= maxX && h.m_y >= minY && h.m_y <= maxY &&
                !h.IsSelected()) {
                h.Select(true);
                // The whole circle takes the selection colour, also where it
                // reaches beyond the band.
                InvalidateDevice(m_map.LogicalToDevice(m_map.HoleRect(h.m_x, h.m_y, set.m_radius)));
            }
        }
    }
}

void CPexView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    PrepareDC();
    if (m_onDoubleClick) {
        m_onDoubleClick(ClientToLogical(event->position().toPoint()));
    }
}

void CPexView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    // One notch of a mouse wheel is 120; finer wheels add up to it.
    m_wheelRest += event->angleDelta().y();
    // Three turns of 50 add up to 150: one notch, with 30 kept. Division truncates towards zero,
    // so -150 likewise gives -1 and keeps -30.
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    if (notches == 0 || m_doc.m_pcb.IsEmpty()) {
        return;
    }
    PrepareDC();
    const QPoint at = event->position().toPoint();
    std::int64_t x = 0, y = 0;
    // The board point under the mouse is taken before zooming, because the zoom changes the
    // mapping.
    LogicalToMils(ClientToLogical(at), x, y);
    for (int i = 0; i < std::abs(notches); ++i) {
        if (notches > 0) {
            OnZoomIn(m_doc);
        } else {
            OnZoomOut(m_doc);
        }
    }
    // The views are updated for the new zoom: scroll so that the point in
    // mils is under the mouse again (device = logical - window origin +
    // viewport origin, the viewport origin being (-scrollX, H - scrollY)).
    PrepareDC();
    const LogicalPoint p = MilsToLogical(x, y);
    // Solves that formula for the scroll value: if the point lies 1500 from the window origin and
    // the mouse is at 400, scrolling to 1100 puts it there. Near the board's edge the bar's range
    // can prevent an exact match.
    horizontalScrollBar()->setValue(ClampRange(p.x - m_map.winOrgX - at.x()));
    verticalScrollBar()->setValue(ClampRange(p.y - m_map.winOrgY + m_totalH - at.y()));
    PrepareDC();
}
