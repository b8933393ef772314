/*
 * Two modal dialogs for holes and the functions that run them. One offers a list of lines and
 * closes on a double click; the other edits a hole's set, position and two flags and closes on OK.
 * Both fill their controls from a rules object in the constructor and let that object decide
 * whether they may close. The run functions reduce the outcome to a bool, true only for an
 * accepted dialog.
 */
#include "hole_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

// There are no buttons: a double click is the one accepting path connected here, while Esc or
// closing the window rejects.
CHoleChoiceDlg::CHoleChoiceDlg(HoleChoiceDlgRules& rules, QWidget* parent)
    : QDialog(parent), m_rules(rules) {
    setWindowTitle(Utf8(HoleChoiceDlgRules::kCaption));
    m_list = new QListWidget(this);
    m_list->setObjectName(ControlName("list", HoleChoiceDlgRules::IDC_LIST));
    for (const std::string& line : m_rules.m_lines) {
        m_list->addItem(QString::fromStdString(line));
    }
    m_list->setCurrentRow(m_rules.m_selected);
    // Measured from the widest line, so the items must already be in the list; the rest is the
    // frame on both sides and some spare room.
    m_list->setMinimumWidth(m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth() + 24);
    // Up to ten lines at once; more scroll.
    const int rows = std::clamp(m_list->count(), 3, 10);
    // Row 0 sets the height for every row. Two lines get room for three, and 25 lines get room for
    // ten.
    m_list->setFixedHeight(m_list->sizeHintForRow(0) * rows + 2 * m_list->frameWidth());
    // The rules receive the row number and may refuse it, in which case the list stays open for
    // another choice.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (m_rules.OnDoubleClickLine(m_list->row(item))) {
            accept();
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
}

CHoleParamsDlg::CHoleParamsDlg(HoleParamsDlgRules& rules, QWidget* parent)
    : QDialog(parent), m_rules(rules) {
    using R = HoleParamsDlgRules;
    setWindowTitle(Utf8(R::kCaption));
    m_list = new TabbedList({7, 17}, this);
    m_list->setObjectName(ControlName("list", R::IDC_LIST));
    QWidget* header = m_list->MakeHeader({"Vrták", "Průměr", "Počet"}, this);
    // Lines go in before the row is selected, since a row that does not exist yet cannot become
    // current.
    m_list->SetLines(m_rules.m_lines);
    m_list->setCurrentRow(m_rules.m_setIndex);
    m_list->setMinimumSize(m_list->fontMetrics().averageCharWidth() * 28, 120);

    m_x = new QLineEdit(QString::fromStdString(m_rules.m_textX), this);
    m_y = new QLineEdit(QString::fromStdString(m_rules.m_textY), this);
    m_x->setObjectName(ControlName("edit", R::IDC_X));
    m_y->setObjectName(ControlName("edit", R::IDC_Y));
    for (QLineEdit* edit : {m_x, m_y}) {
        AcceptDigitsOnly(edit);
        // Wide enough for about ten digits; this limits the width on screen, not the length of the
        // text.
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    }
    m_selected = new QCheckBox(Utf8(R::kLabelSelected), this);
    m_delete = new QCheckBox(Utf8(R::kLabelDelete), this);
    m_selected->setObjectName(ControlName("check", R::IDC_SELECTED));
    m_delete->setObjectName(ControlName("check", R::IDC_DELETE));
    m_selected->setChecked(m_rules.m_selected);
    m_delete->setChecked(m_rules.m_delete);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(Utf8(R::kLabelX), this), 0, 0);
    fields->addWidget(m_x, 0, 1);
    fields->addWidget(new QLabel(Utf8(R::kLabelY), this), 1, 0);
    fields->addWidget(m_y, 1, 1);
    fields->addWidget(m_selected, 2, 0, 1, 2);
    fields->addWidget(m_delete, 3, 0, 1, 2);
    fields->setRowStretch(4, 1);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(2);
    listColumn->addWidget(header);
    listColumn->addWidget(m_list, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listColumn, 1);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    m_x->setFocus();
}

// All five values are stored before the rules are asked, because their verdict rests on m_rules
// and not on the controls. The set index is -1 when no line is current. Every outcome other than
// Accept leaves the dialog open with the entries intact.
void CHoleParamsDlg::OnOK() {
    m_rules.m_textX = m_x->text().toStdString();
    m_rules.m_textY = m_y->text().toStdString();
    m_rules.m_setIndex = m_list->currentRow();
    m_rules.m_selected = m_selected->isChecked();
    m_rules.m_delete = m_delete->isChecked();
    if (m_rules.OnOK().outcome == DlgOutcome::Accept) {
        accept();
    }
}

// The dialog lives on the stack, so m_runModal must not return before the dialog has finished.
// Being a callable member, it lets the owner decide how the dialog is run.
bool QtHoleEditUi::RunHoleChoiceDlg(HoleChoiceDlgRules& rules) {
    CHoleChoiceDlg dlg(rules, m_parent);
    return m_runModal(dlg) == QDialog::Accepted;
}

bool QtHoleEditUi::RunHoleParamsDlg(HoleParamsDlgRules& rules) {
    CHoleParamsDlg dlg(rules, m_parent);
    return m_runModal(dlg) == QDialog::Accepted;
}
