/*
 * Draws colour cells and runs the picker built from them. A cell knows just its id and colour and
 * reports clicks through callbacks. CColorDlg passes the id to its rules and, if they accept it,
 * copies their colour to the current cell. PickColor shows the dialog through the caller's runner,
 * and a swatch uses it to replace its own colour.
 */
#include "color_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

QRect ToQRect(const PixelBox& b) {
    // The box's right and bottom are exclusive and QRect's corners inclusive: 10 to 30 becomes 10
    // to 29, still 20 pixels wide.
    return QRect(QPoint(b.left, b.top), QPoint(b.right - 1, b.bottom - 1));
}

}  // namespace

QColor ToQColor(COLORREF color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

CColorCell::CColorCell(int id, COLORREF color, QWidget* parent)
    : QFrame(parent), m_id(id), m_color(color) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setObjectName(ControlName("cell", id));
}

void CColorCell::SetColor(COLORREF color) {
    m_color = color;
    update();
}

void CColorCell::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before QFrame::paintEvent starts its own, because a
        // widget can have one active painter at a time.
        QPainter painter(this);
        painter.fillRect(contentsRect(), ToQColor(m_color));
    }
    QFrame::paintEvent(event);
}

void CColorCell::mousePressEvent(QMouseEvent* event) {
    // Calling an empty std::function throws, so a cell without a handler ignores the click.
    if (event->button() == Qt::LeftButton && onClick) {
        onClick(m_id);
    }
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so a double
// click calls onClick once and then onDoubleClick.
void CColorCell::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onDoubleClick) {
        onDoubleClick(m_id);
    }
}

CColorSwatch::CColorSwatch(int id, COLORREF color, ModalRunner runModal, QWidget* parent)
    : CColorCell(id, color, parent), m_runModal(std::move(runModal)) {
    onDoubleClick = [this](int) {
        // Cancel gives no value, and the swatch keeps its colour.
        if (std::optional<COLORREF> picked = PickColor(Color(), m_runModal, this)) {
            SetColor(*picked);
        }
    };
}

CColorDlg::CColorDlg(COLORREF color, QWidget* parent) : QDialog(parent), m_rules(color) {
    setWindowTitle(QString::fromUtf8(ColorDlgRules::kCaption));
    m_current = new CColorCell(ColorDlgRules::kCurrentCellId, color, this);
    m_current->setGeometry(ToQRect(ColorDlgRules::kCurrentCellBox));
    m_current->onClick = [this](int id) { OnCellClicked(id); };
    for (int r = 0; r < ColorDlgRules::kRows; ++r) {
        for (int c = 0; c < ColorDlgRules::kColumns; ++c) {
            const int id = ColorDlgRules::CellId(r, c);
            auto* cell = new CColorCell(id, ColorDlgRules::CellColor(r, c), this);
            cell->setGeometry(ToQRect(ColorDlgRules::CellBox(r, c)));
            cell->onClick = [this](int clicked) { OnCellClicked(clicked); };
            // Ids map to array places by subtracting the first one, so 195 goes to place 15. Cell
            // reverses this with the same subtraction.
            m_cells[static_cast<std::size_t>(id - ColorDlgRules::kFirstCellId)] = cell;
        }
    }
    // OK and Cancel beside the palette, under the current colour.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setObjectName(ControlName("button", 1));
    cancel->setObjectName(ControlName("button", 2));
    ok->setDefault(true);
    const int buttonWidth = std::max({ok->sizeHint().width(), cancel->sizeHint().width(), 75});
    const int buttonHeight = ok->sizeHint().height();
    ok->setGeometry(142, 56, buttonWidth, buttonHeight);
    cancel->setGeometry(142, 56 + buttonHeight + 6, buttonWidth, buttonHeight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel ends at 56 + 2 * buttonHeight + 6, which leaves 12 pixels below it. A button 75 wide
    // gives a window width of 229, above the minimum of 220.
    setFixedSize(std::max(142 + buttonWidth + 12, 220), std::max(56 + 2 * buttonHeight + 18, 132));
}

CColorCell* CColorDlg::Cell(int id) const {
    if (id == ColorDlgRules::kCurrentCellId) {
        return m_current;
    }
    const int index = id - ColorDlgRules::kFirstCellId;
    // An id outside the palette gives null, so callers must check the result.
    if (index < 0 || index >= static_cast<int>(m_cells.size())) {
        return nullptr;
    }
    return m_cells[static_cast<std::size_t>(index)];
}

void CColorDlg::OnCellClicked(int id) {
    if (m_rules.OnCellClicked(id)) {
        m_current->SetColor(m_rules.m_color);
    }
}

std::optional<COLORREF> PickColor(COLORREF color, const ModalRunner& runModal, QWidget* parent) {
    CColorDlg dlg(color, parent);
    if (runModal(dlg) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dlg.Color();
}
