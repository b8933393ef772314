// The view as the user sees it: holes at the pixels the mapping gives, in
// the set and selection colours; the zoom commands and the zoom dialog; the
// rubber band in either direction; the cursor readout.

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "pex/doc/doc_commands.h"
#include "pex/ui/board_painter.h"
#include "pex/ui/command_table.h"
#include "pex/ui/doc_zoom.h"
#include "ui_test_support.h"

namespace {

using ::testing::ElementsAre;

const COLORREF kSel = MakeColor(255, 0, 0);
const COLORREF kHole = MakeColor(0, 0, 255);
const COLORREF kBack = MakeColor(192, 192, 192);

class ViewTest : public EditorTest {
  protected:
    void SetUp() override {
        settings.setValue("Params/selColor", "255,0,0");
        settings.setValue("Params/holeColor", "0,0,255");
        // Holes on multiples of 125 mils fall on whole pixels at 96 ppi.
        WriteAll(dir.File("small.txt"),
                 "T1\r\nX01000Y02000\r\nX00500Y00500\r\nT2\r\nX03000Y01000\r\n");
        WriteAll(dir.File("small.dri"), "T1C40\r\n");
    }
    void StartOnSmallBoard() {
        Start({dir.File("small.txt")});
        App().m_fileMode = FM_OPEN_DRILLS;
        ASSERT_TRUE(app->OpenDocumentFile(dir.File("small.dri")));
        App().m_fileMode = FM_NONE;
        QApplication::processEvents();
    }

    /// Where a hole at (x, y) mils appears in the viewport, from the mapping
    /// rules themselves.
    QPoint Expected(int x, int y) {
        const int P = Doc().m_pixelsPerInch;
        int s = P * Doc().m_zoom / 100;
        if (s < 2) {
            s = 1;
        }
        const CPcb& b = Doc().m_pcb;
        const long long minX = b.m_minX - 200, minY = b.m_minY - 200, maxY = b.m_maxY + 200;
        const long long H = (maxY - minY) * s / 1000;
        const long long sx = View().horizontalScrollBar()->value();
        const long long sy = View().verticalScrollBar()->value();
        return QPoint(static_cast<int>(x * s / 1000 - minX * s / 1000 - sx),
                      static_cast<int>(H - (y * s / 1000 - minY * s / 1000) - sy));
    }
    QImage Grab() {
        QApplication::processEvents();
        return Frame().grab().toImage();
    }
    QRgb PixelAt(const QImage& img, const QPoint& inViewport) {
        const QPoint p = View().viewport()->mapTo(&Frame(), inViewport);
        return img.pixel(p) & 0xFFFFFF;
    }
    static QRgb Rgb(COLORREF c) { return PixelOf(c) & 0xFFFFFF; }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), View().viewport()->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(View().viewport(), &e);
    }
    void Drag(QPoint from, QPoint to) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void Wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent e(QPointF(at), View().viewport()->mapToGlobal(QPointF(at)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View().viewport(), &e);
        QApplication::processEvents();
    }
    std::vector<bool> Selection() {
        std::vector<bool> sel;
        Doc().m_pcb.ForEachHole([&](CHole& h) { sel.push_back(h.IsSelected()); });
        return sel;
    }
};

TEST_F(ViewTest, HolesAppearWhereTheMappingPutsThem) {
    StartOnSmallBoard();
    ASSERT_GT(Doc().m_pixelsPerInch, 0);
    Doc().m_pcb.GetAt(0)->GetAt(1)->Select(true);
    Doc().UpdateAllViews();
    const QImage img = Grab();
    // T1 is in the drill table: hole colour; T2 is not: selection colour.
    EXPECT_EQ(PixelAt(img, Expected(1000, 2000)), Rgb(kHole));
    EXPECT_EQ(PixelAt(img, Expected(500, 500)), Rgb(kSel));  // selected
    EXPECT_EQ(PixelAt(img, Expected(3000, 1000)), Rgb(kSel));
    EXPECT_EQ(PixelAt(img, Expected(2000, 2000)), Rgb(kBack));
    // The extent's lower-left margin corner is at the bottom left of the
    // scroll area: the hole at the board's minimum X and Y (500, 500) is 200
    // mils of margin from both edges.
    const int s = View().Scale();
    const int margin = 500 * s / 1000 - 300 * s / 1000;
    EXPECT_EQ(Expected(500, 500), QPoint(margin, static_cast<int>(View().TotalHeight()) - margin));

    // A drill of 40 mils at 100 %: radius 200 tenths -> 200 * s / 10000 pixels.
    const int r = std::max(1, 200 * s / 10000);
    const QPoint c = Expected(1000, 2000);
    EXPECT_EQ(PixelAt(img, c + QPoint(r - 1, 0)), Rgb(kHole));
    EXPECT_EQ(PixelAt(img, c + QPoint(r + 1, 0)), Rgb(kBack));

    // Hidden sets are not drawn; a background of -1 leaves the window's own.
    Doc().m_pcb.GetAt(1)->m_visible = false;
    Settings().backColor = 0xFFFFFFFF;
    Doc().UpdateAllViews();
    const QImage hidden = Grab();
    const QRgb base = View().viewport()->palette().color(QPalette::Base).rgb() & 0xFFFFFF;
    EXPECT_EQ(PixelAt(hidden, Expected(3000, 1000)), base);
    EXPECT_EQ(PixelAt(hidden, Expected(2000, 2000)), base);
}

TEST_F(ViewTest, SelectedHolesLieAboveTheHolesOfLaterSets) {
    StartOnSmallBoard();
    // A larger drill T2 with a hole on T1's hole at (1000, 2000).
    Doc().m_drills.AddDrill(2, 800);
    Doc().m_pcb.GetAt(1)->AddHole(1000, 2000);
    Doc().m_pcb.UpdateDrillInfo(&Doc().m_drills);
    Doc().m_pcb.GetAt(0)->GetAt(0)->Select(true);
    Doc().UpdateAllViews();
    const QImage img = Grab();
    const QPoint c = Expected(1000, 2000);
    const int r1 = std::max(1, 200 * View().Scale() / 10000);
    EXPECT_EQ(PixelAt(img, c), Rgb(kSel));
    EXPECT_EQ(PixelAt(img, c + QPoint(r1 + 1, 0)), Rgb(kHole));  // T2 around it
}

TEST_F(ViewTest, CtrlWheelZoomsAboutThePointUnderTheMouse) {
    StartOnSmallBoard();
    Doc().m_zoom = 1000;
    ApplyZoom(Doc());
    Doc().UpdateAllViews();
    // The middle of the window, scrolled to the middle of the board, so that
    // there is room to scroll both ways.
    View().horizontalScrollBar()->setValue(View().horizontalScrollBar()->maximum() / 2);
    View().verticalScrollBar()->setValue(View().verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    const QPoint at = View().viewport()->rect().center();
    const auto milsAt = [&] {
        View().PrepareDC();
        std::int64_t x = 0, y = 0;
        View().LogicalToMils(View().ClientToLogical(at), x, y);
        return std::pair{x, y};
    };
    auto before = milsAt();
    struct Step {
        int delta;
        Qt::KeyboardModifiers modifiers;
        int zoom;
    } steps[] = {
        {120, Qt::ControlModifier, 1500}, {-240, Qt::ControlModifier, 900},
        {60, Qt::ControlModifier, 900},   {60, Qt::ControlModifier, 1000},  // a finer wheel
        {120, Qt::NoModifier, 1000},  // without Ctrl the wheel scrolls
    };
    for (const Step& s : steps) {
        Wheel(at, s.delta, s.modifiers);
        EXPECT_EQ(Doc().m_zoom, s.zoom) << s.delta;
        if (s.modifiers == Qt::ControlModifier) {
            const auto now = milsAt();
            // Within a pixel of where it was (a pixel is about a mil here).
            EXPECT_NEAR(now.first, before.first, 2) << s.zoom;
            EXPECT_NEAR(now.second, before.second, 2) << s.zoom;
            before = now;
        }
    }
    EXPECT_NE(milsAt(), before);  // scrolled by the plain wheel
    EXPECT_EQ(Frame().PaneText(2), "1000 %");
}

TEST_F(ViewTest, TheLastPaneCountsTheHolesAndTheSelectedOnes) {
    StartOnSmallBoard();
    EXPECT_EQ(Frame().PaneText(6), "Díry: 3  Vybrané: 0");
    Drag(Expected(500, 500) + QPoint(-3, 3), Expected(1000, 2000) + QPoint(3, -3));
    QApplication::processEvents();
    EXPECT_EQ(Frame().PaneText(6), "Díry: 3  Vybrané: 2");
    ASSERT_TRUE(Run(cmd::kFileNew));
    EXPECT_EQ(Frame().PaneText(6), "Díry: 0  Vybrané: 0");
}

TEST_F(ViewTest, DeletedHolesDisappearFromTheScreen) {
    StartOnSmallBoard();
    Doc().m_pcb.GetAt(0)->GetAt(0)->Select(true);
    Doc().m_pcb.DeleteSelected(Settings().backColor);
    const QImage img = Grab();
    EXPECT_EQ(PixelAt(img, Expected(1000, 2000)), Rgb(kBack));
    EXPECT_EQ(PixelAt(img, Expected(500, 500)), Rgb(kHole));
}

TEST_F(ViewTest, ZoomCommands) {
    StartOnSmallBoard();
    EXPECT_EQ(Frame().PaneText(2), "  100 %");
    ASSERT_TRUE(Run(cmd::kZoomIn));
    EXPECT_EQ(Doc().m_zoom, 150);
    EXPECT_EQ(Frame().PaneText(2), "  150 %");
    ASSERT_TRUE(Run(cmd::kZoomIn));
    EXPECT_EQ(Doc().m_zoom, 200);
    EXPECT_EQ(Frame().m_roundStep, 50);
    ASSERT_TRUE(Run(cmd::kZoomOut));
    EXPECT_EQ(Doc().m_zoom, 150);
    ASSERT_TRUE(Run(cmd::kZoom100));
    EXPECT_EQ(Doc().m_zoom, 100);

    ASSERT_TRUE(Run(cmd::kZoomAll));
    const QSize client = View().viewport()->size();
    EXPECT_EQ(Doc().m_zoom, FitAllZoom(GetViewExtent(Doc()), client.width(), client.height(),
                                       Doc().m_pixelsPerInch));
    // Fitted: the whole extent is inside the window.
    EXPECT_LE(View().TotalWidth(), client.width());
    EXPECT_LE(View().TotalHeight(), client.height());
    EXPECT_GT(Doc().m_zoom, 100);

    // The drawing follows the zoom.
    const QImage img = Grab();
    EXPECT_EQ(PixelAt(img, Expected(1000, 2000)), Rgb(kHole));

    // The dialog: 1234 typed, then zoom in goes to 1500 and out to 1000.
    const int fitted = Doc().m_zoom;
    dialogs.zoomAnswers = {1234};
    ASSERT_TRUE(Run(cmd::kZoomDialog));
    EXPECT_THAT(dialogs.zoomShownWith, ElementsAre(fitted));
    EXPECT_EQ(Doc().m_zoom, 1234);
    EXPECT_EQ(Frame().PaneText(2), "1234 %");
    ASSERT_TRUE(Run(cmd::kZoomIn));
    EXPECT_EQ(Doc().m_zoom, 1500);
    dialogs.zoomAnswers = {1234};
    ASSERT_TRUE(Run(cmd::kZoomDialog));
    ASSERT_TRUE(Run(cmd::kZoomOut));
    EXPECT_EQ(Doc().m_zoom, 1000);
    // Cancel keeps the zoom.
    ASSERT_TRUE(Run(cmd::kZoomDialog));
    EXPECT_EQ(Doc().m_zoom, 1000);
    EXPECT_TRUE(msgs.m_boxes.empty());

    // Clearing the board brings the zoom and its pane back to 100.
    ASSERT_TRUE(Run(cmd::kFileNew));
    EXPECT_EQ(Doc().m_zoom, 100);
    EXPECT_EQ(Frame().PaneText(2), "  100 %");
}

TEST_F(ViewTest, TooLargeAZoomIsRefused) {
    // A board 10 inches wide (10400 mils with its margins).
    WriteAll(dir.File("wide.txt"), "T1\r\nX00000Y00000\r\nX10000Y00000\r\n");
    Start({dir.File("wide.txt")});
    if (Doc().m_pixelsPerInch != 96) {
        GTEST_SKIP() << "the screen is not 96 pixels per inch";
    }
    dialogs.zoomAnswers = {3000, 4000};
    ASSERT_TRUE(Run(cmd::kZoomDialog));
    EXPECT_EQ(Doc().m_zoom, 3000);  // 29952 pixels
    EXPECT_TRUE(msgs.m_boxes.empty());
    ASSERT_TRUE(Run(cmd::kZoomDialog));
    EXPECT_THAT(msgs.Texts(), ElementsAre("Příliš velké zvětšení pro tento dokument"));
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Warning);
    EXPECT_EQ(Doc().m_zoom, 2500);
    EXPECT_EQ(Frame().PaneText(2), "2500 %");
}

TEST_F(ViewTest, ScrollPositionStaysWithTheBoardAcrossZooms) {
    StartOnSmallBoard();
    dialogs.zoomAnswers = {1000};
    ASSERT_TRUE(Run(cmd::kZoomDialog));
    QScrollBar* h = View().horizontalScrollBar();
    ASSERT_GT(h->maximum(), 1000);
    h->setValue(400);
    const std::int64_t oldW = View().TotalWidth();
    ASSERT_TRUE(Run(cmd::kZoomIn));
    const float ratio = static_cast<float>(View().TotalWidth()) / static_cast<float>(oldW);
    EXPECT_EQ(h->value(), static_cast<int>(400.0f * ratio));
    EXPECT_EQ(PixelAt(Grab(), Expected(1000, 2000)), Rgb(kHole));
}

TEST_F(ViewTest, RubberBandSelectsTheSameHolesEitherWay) {
    StartOnSmallBoard();
    Doc().m_pcb.GetAt(1)->m_visible = false;  // hidden sets are selected too
    // The band's corners on the holes (500, 500) and (3000, 1000): holes on
    // the border count; (1000, 2000) is above it.
    const QPoint a = Expected(500, 500), b = Expected(3000, 1000);
    const QPoint topLeft(a.x(), b.y()), bottomRight(b.x(), a.y());
    for (const auto& [from, to] :
         {std::pair{topLeft, bottomRight}, std::pair{bottomRight, topLeft}, std::pair{a, b}}) {
        Doc().m_pcb.ClearSelection(false);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(View().IsDragging());
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        const PixelRect band = View().DragRect();
        EXPECT_LE(band.left, band.right);
        EXPECT_LE(band.top, band.bottom);
        EXPECT_FALSE(band.IsEmpty());
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(View().IsDragging());
        EXPECT_TRUE(View().DragRect().IsEmpty());
        EXPECT_THAT(Selection(), ElementsAre(false, true, true));
    }
    EXPECT_FALSE(Doc().m_dataModified);
    EXPECT_FALSE(Doc().IsModified());
    // Selection only grows.
    Drag(Expected(1000, 2000) - QPoint(2, 2), Expected(1000, 2000) + QPoint(2, 2));
    EXPECT_THAT(Selection(), ElementsAre(true, true, true));
    // The selected hole is drawn in the selection colour.
    EXPECT_EQ(PixelAt(Grab(), Expected(1000, 2000)), Rgb(kSel));
}

TEST_F(ViewTest, RubberBandIsFramedInTheSelectionColour) {
    StartOnSmallBoard();
    const QPoint from = Expected(2000, 2000), to = from + QPoint(40, 30);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    const QImage img = Grab();
    EXPECT_EQ(PixelAt(img, from + QPoint(10, 0)), Rgb(kSel));
    EXPECT_EQ(PixelAt(img, from + QPoint(0, 10)), Rgb(kSel));
    EXPECT_EQ(PixelAt(img, to - QPoint(1, 10)), Rgb(kSel));
    EXPECT_EQ(PixelAt(img, from + QPoint(10, 10)), Rgb(kBack));
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(PixelAt(Grab(), from + QPoint(10, 0)), Rgb(kBack));
}

TEST_F(ViewTest, AnEmptyBoardShowsZeroAndDrawsNoBand) {
    Start();
    Mouse(QEvent::MouseMove, QPoint(30, 40), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Frame().PaneText(1), "          0,          0");
    Mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPoint(50, 50), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(View().DragRect().IsEmpty());
    Mouse(QEvent::MouseButtonRelease, QPoint(50, 50), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ViewTest, CursorReadout) {
    StartOnSmallBoard();
    // At 100 % the readout steps by 100 mils.
    Mouse(QEvent::MouseMove, Expected(1000, 2000) + QPoint(3, -2), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Frame().PaneText(1), "    1000,    2000");
    // At 2000 % by 5 mils.
    dialogs.zoomAnswers = {2000};
    ASSERT_TRUE(Run(cmd::kZoomDialog));
    EXPECT_EQ(Frame().m_roundStep, 5);
    QPoint p = Expected(1000, 2000);
    View().horizontalScrollBar()->setValue(p.x() - 100);
    View().verticalScrollBar()->setValue(View().verticalScrollBar()->value() + p.y() - 100);
    QApplication::processEvents();
    p = Expected(1000, 2000);
    Mouse(QEvent::MouseMove, p + QPoint(10, 0), Qt::NoButton, Qt::NoButton);  // 5.2 mils right
    EXPECT_EQ(Frame().PaneText(1), "    1005,    2000");
    // In millimetres.
    Settings().cUnits = 1;
    Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Frame().PaneText(1), "25.40, 50.80");
}

TEST_F(ViewTest, DoubleClickGoesToItsHandlerWithTheLogicalPoint) {
    StartOnSmallBoard();
    std::vector<std::pair<std::int64_t, std::int64_t>> clicks;
    View().SetDoubleClickHandler([&](const LogicalPoint& p) {
        std::int64_t x, y;
        View().LogicalToMils(p, x, y);
        clicks.emplace_back(x, y);
    });
    Mouse(QEvent::MouseButtonDblClick, Expected(3000, 1000), Qt::LeftButton, Qt::LeftButton);
    EXPECT_THAT(clicks, ElementsAre(std::pair<std::int64_t, std::int64_t>(3000, 1000)));
    EXPECT_FALSE(View().IsDragging());
}

// The discs the painter fills are the pixels whose centres lie inside the
// circle, for small radii through the cached spans and for huge ones row by
// row.
TEST(BoardPainterTest, CirclesCoverThePixelsWhoseCentresAreInside) {
    BoardPainter painter;
    for (std::int64_t r : {1, 2, 3, 5, 17, 40, 2047, 2048, 2049, 5000}) {
        const int size = 120;
        QImage img(size, size, QImage::Format_RGB32);
        img.fill(0);
        // Centre the circle on the image (huge ones show their middle rows).
        const std::int64_t left = size / 2 - r, top = size / 2 - r;
        painter.FillCircle(img, img.rect(), left, top, r, 0xFFFFFFFF);
        int wrong = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double dx = x + 0.5 - static_cast<double>(left + r);
                const double dy = y + 0.5 - static_cast<double>(top + r);
                const bool inside = dx * dx + dy * dy <= static_cast<double>(r * r);
                wrong += ((img.pixel(x, y) & 0xFFFFFF) != 0) != inside ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "radius " << r;
    }
    // r = 1 is a 2 x 2 square, r = 2 a 4 x 4 square without its corners.
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(0);
    painter.FillCircle(img, img.rect(), 0, 0, 2, 0xFFFFFFFF);
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(0, 1) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
