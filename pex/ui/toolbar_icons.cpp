/*
 * Paints the button pictures and the program icon with QPainter on transparent pixmaps, so no
 * image files are loaded. ToolbarIcon checks the command id against its own list, opens a painter
 * on a 16x15 pixmap and passes it to Draw, whose switch builds the picture from small shape
 * helpers and direct painter calls. The helpers change the painter's pen, brush or font and do not
 * restore them, so each step has to set what it needs. Later shapes cover earlier ones, which
 * makes the drawing order part of each picture. ProgramIcon stands apart and paints its own 32x32
 * picture.
 */
#include "toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "command_table.h"
#include "pex/doc/doc_commands.h"

namespace {

const QColor kInk(40, 40, 40);
const QColor kBlue(30, 80, 200);
const QColor kRed(200, 30, 30);
const QColor kYellow(230, 190, 40);
const QColor kGreen(30, 140, 60);

// The lighter front flap is painted second because it overlaps the back; swapping the two would
// hide its upper edge.
void Folder(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({{1, 4}, {5, 4}, {6, 5}, {12, 5}, {12, 13}, {1, 13}}));
    p.setBrush(QColor(250, 220, 90));
    p.drawPolygon(QPolygon({{3, 8}, {15, 8}, {12, 13}, {1, 13}}));
}

// The body colour is what tells the two save buttons apart. With a one-pixel pen, drawRect covers
// one pixel more than the given size, so 1 + 13 reaches pixel 14, the last row of a 15-pixel-high
// icon.
void Floppy(QPainter& p, const QColor& body) {
    p.setPen(kInk);
    p.setBrush(body);
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(180, 180, 180));
    p.drawRect(4, 9, 7, 5);
}

void Drill(QPainter& p, int x, int y) {
    // A small drill bit pointing down.
    p.setPen(kInk);
    // (x, y) is the top left corner and the tip lies 8 pixels lower, so the calls with (11, 0)
    // span x 11 to 14 and y 0 to 8.
    p.setBrush(QColor(160, 160, 170));
    p.drawPolygon(QPolygon({{x, y}, {x + 3, y}, {x + 3, y + 6}, {x + 1, y + 8}, {x, y + 6}}));
}

// Pen and brush share one colour so that the outline merges with the fill into a solid dot around
// each centre. Both stay set afterwards.
void Holes(QPainter& p, const QColor& c, std::initializer_list<QPoint> at) {
    p.setPen(c);
    p.setBrush(c);
    for (const QPoint& pt : at) {
        p.drawEllipse(pt, 1, 1);
    }
}

void Arrow(QPainter& p, QPoint from, QPoint to, const QColor& c) {
    p.setPen(QPen(c, 1));
    p.drawLine(from, to);
    // d is the unit direction of the shaft. The lower bound of 1.0 prevents a division by zero
    // when both ends coincide.
    const QPointF d =
        QPointF(to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
    // n is d turned by a right angle; the head reaches 3 pixels back along d and 2.5 to either
    // side along n. From (1, 5) to (14, 5), d is (1, 0), n is (0, 1) and the corners are (14, 5),
    // (11, 7.5) and (11, 2.5).
    const QPointF n(-d.y(), d.x());
    const QPointF tip = to;
    p.setBrush(c);
    p.drawPolygon(QPolygonF({tip, tip - 3 * d + 2.5 * n, tip - 3 * d - 2.5 * n}));
}

void Letter(QPainter& p, const QString& text, const QColor& c, QRect at) {
    QFont f = p.font();
    // Sizing the font in pixels from the box height ties the letter to the pixmap rather than to
    // the screen's resolution.
    f.setPixelSize(at.height());
    f.setBold(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(at, Qt::AlignCenter, text);
}

// Expects a painter in its default state on a 16x15 surface. An id without a case paints nothing,
// so a new picture needs a case here and an entry in ToolbarIcon's list.
void Draw(QPainter& p, int id) {
    switch (id) {
        case cmd::kFileOpen:
            Folder(p);
            break;
        case cmd::kFileSave:
            Floppy(p, kBlue);
            break;
        case cmd::kOpenDrills:
            Folder(p);
            Drill(p, 11, 0);
            break;
        case cmd::kSaveDrills:
            Floppy(p, kGreen);
            Drill(p, 11, 0);
            break;
        case cmd::kFileNew:
            p.setPen(kInk);
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygon({{3, 0}, {10, 0}, {13, 3}, {13, 14}, {3, 14}}));
            p.drawLine(10, 0, 10, 3);
            p.drawLine(10, 3, 13, 3);
            break;
        case cmd::kClearSelection:
            p.setPen(QPen(kInk, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(1, 1, 13, 12);
            Holes(p, kYellow, {{5, 5}, {10, 9}});
            break;
        case cmd::kDeleteSelected:
            Holes(p, kYellow, {{4, 4}, {11, 4}, {4, 10}});
            p.setPen(QPen(kRed, 2));
            p.drawLine(6, 5, 14, 13);
            p.drawLine(14, 5, 6, 13);
            break;
        case cmd::kEditUndo: {
            p.setPen(QPen(kBlue, 2));
            // drawPath would fill the area under the open curve if a brush were set.
            p.setBrush(Qt::NoBrush);
            QPainterPath path;
            path.moveTo(4, 6);
            path.cubicTo(8, 2, 15, 4, 13, 10);
            p.drawPath(path);
            p.setPen(kBlue);
            p.setBrush(kBlue);
            // The head is painted after the curve and covers its blunt start at (4, 6).
            p.drawPolygon(QPolygon({{1, 6}, {6, 2}, {6, 10}}));
            break;
        }
        case cmd::kSortX:
            Holes(p, kBlue, {{2, 12}, {7, 12}, {12, 12}});
            Arrow(p, {1, 5}, {14, 5}, kInk);
            Letter(p, QStringLiteral("X"), kRed, {4, 6, 8, 6});
            break;
        case cmd::kSortY:
            Holes(p, kBlue, {{2, 2}, {2, 7}, {2, 12}});
            Arrow(p, {9, 13}, {9, 1}, kInk);
            Letter(p, QStringLiteral("Y"), kRed, {10, 5, 6, 7});
            break;
        case cmd::kSuboptimize:
            p.setPen(QPen(kGreen, 1));
            p.drawPolyline(QPolygon({{2, 12}, {5, 3}, {9, 11}, {13, 2}}));
            // The dots sit on the corners of the line and are painted last to cover its joints.
            Holes(p, kBlue, {{2, 12}, {5, 3}, {9, 11}, {13, 2}});
            break;
        case cmd::kMirrorX:
            p.setPen(QPen(kInk, 1, Qt::DashLine));
            p.drawLine(0, 7, 15, 7);
            // The red dots are the blue ones reflected in the axis at y = 7: 3 becomes 11 and 4
            // becomes 10, with x unchanged.
            Holes(p, kBlue, {{5, 3}, {10, 4}});
            Holes(p, kRed, {{5, 11}, {10, 10}});
            break;
        case cmd::kMirrorY:
            p.setPen(QPen(kInk, 1, Qt::DashLine));
            p.drawLine(7, 0, 7, 14);
            // Here the axis is x = 7, so x 3 becomes 11 and 4 becomes 10, with y unchanged.
            Holes(p, kBlue, {{3, 4}, {4, 10}});
            Holes(p, kRed, {{11, 4}, {10, 10}});
            break;
        case cmd::kOrderNumber:
            Letter(p, QStringLiteral("#"), kInk, {0, 0, 16, 15});
            break;
        case cmd::kUnifyDrills:
            p.setPen(kInk);
            p.setBrush(kBlue);
            p.drawEllipse(1, 4, 6, 6);
            p.drawEllipse(9, 3, 6, 8);
            Arrow(p, {5, 13}, {11, 13}, kInk);
            break;
        case cmd::kPredrill:
            p.setPen(kInk);
            p.setBrush(kBlue);
            p.drawEllipse(1, 0, 13, 13);
            p.setBrush(kYellow);
            // Shares the centre (7.5, 6.5) with the larger disc, which leaves an even blue ring.
            p.drawEllipse(5, 4, 5, 5);
            break;
        case cmd::kDuplicates:
            p.setPen(kInk);
            // The alpha of 170 keeps the first disc visible where the second one overlaps it.
            p.setBrush(QColor(30, 80, 200, 170));
            p.drawEllipse(1, 2, 9, 9);
            p.setBrush(QColor(200, 30, 30, 170));
            p.drawEllipse(5, 4, 9, 9);
            break;
        case cmd::kFilePrint:
            p.setPen(kInk);
            p.setBrush(Qt::white);
            p.drawRect(4, 0, 7, 5);
            p.setBrush(QColor(170, 170, 170));
            p.drawRect(1, 5, 13, 6);
            p.setBrush(Qt::white);
            p.drawRect(4, 9, 7, 5);
            break;
        case cmd::kAppAbout:
            p.setPen(kInk);
            p.setBrush(QColor(255, 255, 200));
            p.drawEllipse(1, 0, 13, 13);
            Letter(p, QStringLiteral("?"), kBlue, {1, 1, 14, 12});
            break;
        default:
            break;
    }
}

}  // namespace

QIcon ToolbarIcon(int id) {
    // Must name the same ids as the cases in Draw. An id listed only here would give a blank icon
    // instead of a null one, and an id with only a case would never be drawn.
    static const int kIds[] = {
        cmd::kFileOpen,   cmd::kFileSave,       cmd::kOpenDrills,     cmd::kSaveDrills,
        cmd::kFileNew,    cmd::kClearSelection, cmd::kDeleteSelected, cmd::kEditUndo,
        cmd::kSortX,      cmd::kSortY,          cmd::kSuboptimize,    cmd::kMirrorX,
        cmd::kMirrorY,    cmd::kOrderNumber,    cmd::kUnifyDrills,    cmd::kPredrill,
        cmd::kDuplicates, cmd::kFilePrint,      cmd::kAppAbout};
    if (std::find(std::begin(kIds), std::end(kIds), id) == std::end(kIds)) {
        return {};
    }
    QPixmap pm(16, 15);
    // A new pixmap's contents are undefined until it is filled.
    pm.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to QIcon.
        QPainter p(&pm);
        Draw(p, id);
    }
    QIcon icon(pm);
    return icon;
}

QIcon ProgramIcon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(20, 90, 40));
        p.setBrush(QColor(40, 140, 70));
        p.drawRoundedRect(1, 3, 30, 26, 3, 3);
        // Without a pen the discs keep their exact radii, with no outline added.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 190, 40));
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 3; ++j) {
                // Centres run from 6.5 to 26 across and from 9.5 to 22.5 down. The black pass
                // below repeats them, so each hole lies in the middle of its disc.
                p.drawEllipse(QPointF(6.5 + i * 6.5, 9.5 + j * 6.5), 2.2, 2.2);
            }
        }
        p.setBrush(Qt::black);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 3; ++j) {
                p.drawEllipse(QPointF(6.5 + i * 6.5, 9.5 + j * 6.5), 0.9, 0.9);
            }
        }
    }
    return QIcon(pm);
}
