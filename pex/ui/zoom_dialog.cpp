/*
 * Lets the user pick a zoom from a list or type one. The constructor fills the list from ZoomSteps
 * and selects the current zoom; after that, list and edit field follow each other through signals.
 * The edit field alone decides the result, which OnOK writes through the caller's pointer.
 */
#include "zoom_dialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "zoom.h"

// The caller keeps ownership of zoom, which must outlive the dialog's use because OnOK writes to
// it. Without one, the dialog works on its own member.
ZoomDialog::ZoomDialog(int* zoom, QWidget* parent)
    : QDialog(parent), m_zoom(zoom != nullptr ? zoom : &m_fallbackZoom) {
    setWindowTitle(QStringLiteral(" Zoom"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_list = new QListWidget(this);
    m_edit->setObjectName(QStringLiteral("combo%1").arg(IDC_ZOOM));
    // Per-item scrolling makes the scroll bar value a row index, which SetTopIndex and TopIndex
    // rely on.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_list->setFont(m_edit->font());
    // The list has to be filled before its height is set, since that is measured from row 0.
    for (int step : ZoomSteps) {
        auto* item = new QListWidgetItem(QString::fromStdString(ZoomListText(step)), m_list);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Eight lines of the list are visible at a time.
    m_list->setFixedHeight(m_list->sizeHintForRow(0) * 8 + 2 * m_list->frameWidth());
    m_edit->setAlignment(Qt::AlignRight);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        // While the user is typing, a selection change must not overwrite the text.
        if (!m_edit->hasFocus()) {
            m_edit->setText(text);
        }
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    // textEdited fires for user input but not for setText, so text copied from the list does not
    // come back to TrackEdit.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& t) { TrackEdit(t); });
    layout->addWidget(m_edit);
    layout->addWidget(m_list);
    layout->addSpacing(8);
    layout->addWidget(buttons);

    // Open on the current zoom: its list item when there is one, shown as
    // the third visible line; otherwise its text in the edit field.
    const QString text = QString::fromStdString(ZoomListText(*m_zoom));
    int found = -1;
    for (int i = 0; i < m_list->count(); ++i) {
        // The leading blanks take part in the comparison; 10 has six and 100 has four, so one
        // cannot match the other.
        if (m_list->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        m_list->setCurrentRow(found);
        m_edit->setText(m_list->item(found)->text());
        // Zoom 100 is row 12, so row 10 goes to the top.
        SetTopIndex(found < 2 ? found : found - 2);
    } else {
        m_edit->setText(text);
        SetTopIndex(10);
    }
    m_edit->selectAll();
    m_edit->setFocus();
}

void ZoomDialog::TrackEdit(const QString& text) {
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
            // Blocks currentTextChanged, whose handler could replace the partly typed text with
            // the whole item.
            const QSignalBlocker block(m_list);
            m_list->setCurrentRow(i);
            m_list->scrollToItem(m_list->item(i));
            return;
        }
    }
}

void ZoomDialog::SetTopIndex(int index) {
    // Kept separately because the scroll bar limits values to its range, which may not exist yet;
    // showEvent applies the index again.
    m_topIndex = index;
    m_list->verticalScrollBar()->setValue(index);
}

int ZoomDialog::TopIndex() const {
    return isVisible() ? m_list->verticalScrollBar()->value() : m_topIndex;
}

void ZoomDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The scroll range exists only once the list is laid out.
    m_list->verticalScrollBar()->setValue(m_topIndex);
}

// Reached from the OK button and from a double click. The value is stored before accept closes the
// dialog; cancelling leaves it unchanged.
void ZoomDialog::OnOK() {
    *m_zoom = ZoomFromText(m_edit->text().toStdString());
    accept();
}
