/*
 * Supplies the parts the dialogs share: a keyboard filter for number fields, a list box with tab
 * stops, and the naming of controls. TabbedList keeps its stops in character widths, and
 * TabStopsPixels converts them both for the delegate that paints the lines and for MakeHeader, so
 * titles and columns agree.
 */
#include "dialog_widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace {

// Blocks typed characters other than digits; editing keys pass.
class DigitsOnlyFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Backspace, Delete and the arrows pass because their text is empty or not printable,
            // and Ctrl or Alt combinations pass so that shortcuts keep working. Only key presses
            // are looked at, so pasted text is not filtered and still has to be checked when the
            // field is read.
            if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit() &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                QApplication::beep();
                // Returning true ends the event here, so the character never reaches the field.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Paints a line with its tabs expanded to the list's tab stops.
class TabStopDelegate : public QStyledItemDelegate {
  public:
    TabStopDelegate(const TabbedList* list, QObject* parent)
        : QStyledItemDelegate(parent), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With the text removed, the style draws only background, selection and focus; otherwise
        // the line would appear twice, once without its tab stops.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
        textOption.setWrapMode(QTextOption::NoWrap);
        QList<QTextOption::Tab> tabs;
        for (int stop : m_list->TabStopsPixels()) {
            tabs.append(QTextOption::Tab(stop, QTextOption::LeftTab));
        }
        textOption.setTabs(tabs);
        const QRect textRect =
            style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, 0, 0);
        // The painter is shared with the other items, so the font and pen set here must be undone.
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(
            opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect, text, textOption);
        painter->restore();
    }

  private:
    const TabbedList* m_list;
};

}  // namespace

int ExecModal(QDialog& dlg) {
    return dlg.exec();
}

void AcceptDigitsOnly(QLineEdit* edit) {
    // The edit field is the filter's parent and deletes it.
    edit->installEventFilter(new DigitsOnlyFilter(edit));
}

QString ControlName(const char* kind, int id) {
    return QString::fromLatin1(kind) + QString::number(id);
}

TabbedList::TabbedList(std::vector<int> tabStops, QWidget* parent)
    : QListWidget(parent), m_tabStops(std::move(tabStops)) {
    // setItemDelegate does not take ownership, so the list is also passed as the parent. That
    // keeps the delegate's pointer to the list valid.
    setItemDelegate(new TabStopDelegate(this, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void TabbedList::SetLines(const std::vector<std::string>& lines) {
    clear();
    for (const std::string& line : lines) {
        addItem(QString::fromStdString(line));
    }
}

// Worked out anew on each call, so the stops follow the current font: stop 7 with an average width
// of 8 pixels gives 56.
std::vector<int> TabbedList::TabStopsPixels() const {
    const int unit = fontMetrics().averageCharWidth();
    std::vector<int> pixels;
    for (int stop : m_tabStops) {
        pixels.push_back(stop * unit);
    }
    return pixels;
}

QWidget* TabbedList::MakeHeader(const std::vector<const char*>& titles, QWidget* parent) {
    auto* header = new QWidget(parent);
    const std::vector<int> stops = TabStopsPixels();
    // Titles line up with the text of the lines: the list's frame and the
    // item's text margin come first.
    const int indent = frameWidth() + 2 + style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    int height = 0;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto* label = new QLabel(QString::fromUtf8(titles[i]), header);
        // The first title stands at the indent, title i at stop i - 1; titles beyond the last stop
        // share that stop. The positions are fixed here, so the list's font has to be set before.
        const int x = indent + (i == 0 ? 0 : stops[std::min(i - 1, stops.size() - 1)]);
        label->move(x, 0);
        label->adjustSize();
        height = std::max(height, label->height());
    }
    header->setMinimumHeight(height);
    return header;
}
