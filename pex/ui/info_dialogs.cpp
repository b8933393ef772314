/*
 * Builds the two inspection windows and keeps their controls in step with a rules object that
 * holds the texts and the state. Each constructor creates the controls, initialises the rules and
 * then calls Show, which copies the rules into the controls. From then on a user action goes to
 * the rules first, and the controls are brought up to date from them. Both windows set m_showing
 * while Show runs, so that a list row made current by code is not taken for the user's choice.
 */
#include "info_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "color_dialog.h"

namespace {

// Decodes the text as UTF-8, so accented labels do not depend on the system's locale.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// The field belongs to `parent` and is named after its control id. Its minimum width is measured
// in its own font: seven digits plus 12 pixels.
QLineEdit* ReadOnlyField(int id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setObjectName(ControlName("edit", id));
    edit->setAlignment(Qt::AlignRight);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    return edit;
}

// "min X" [field] "max X" [field] / "min Y" [field] "max Y" [field]
QGridLayout* ExtentGrid(const std::array<int, 4>& ids, std::map<int, QLineEdit*>& fields,
                        QWidget* parent) {
    // The order is tied to that of `ids`: callers pass min X, max X, min Y, max Y.
    static constexpr std::array<const char*, 4> kLabels = {"min X", "max X", "min Y", "max Y"};
    auto* grid = new QGridLayout;
    for (std::size_t k = 0; k < ids.size(); ++k) {
        QLineEdit* field = ReadOnlyField(ids[k], parent);
        fields[ids[k]] = field;
        // Two pairs of label and field go in a row: k = 3 gives row 1 and column 2, so the label
        // is in column 2 and its field in column 3.
        const int row = static_cast<int>(k / 2);
        const int column = static_cast<int>(k % 2) * 2;
        grid->addWidget(new QLabel(Utf8(kLabels[k]), parent), row, column);
        grid->addWidget(field, row, column + 1);
    }
    return grid;
}

// The button ends the dialog with accept; being the default one, it also answers the Enter key.
QPushButton* CloseButton(const char* text, QDialog* dlg) {
    auto* close = new QPushButton(Utf8(text), dlg);
    close->setObjectName(ControlName("button", 1));
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, dlg, &QDialog::accept);
    return close;
}

}  // namespace

// ---------------------------------------------------------------------------
// Information dialog

CInfoDlg::CInfoDlg(const CPcb& pcb, const CDrillSet& drills, const std::string& fileName,
                   QWidget* parent)
    : QDialog(parent), m_rules(pcb, drills, fileName) {
    using R = InfoDlgRules;
    // A first title only: Show replaces it with the caption of the rules at the end of the
    // constructor.
    setWindowTitle(Utf8(R::kTemplateCaption));

    // Counts and path length.
    auto* counts = new QGridLayout;
    const std::pair<const char*, int> countFields[] = {{R::kLabelDrillCount, R::IDC_DRILL_COUNT},
                                                       {R::kLabelHoleCount, R::IDC_HOLE_COUNT},
                                                       {R::kLabelPathLength, R::IDC_PATH_LENGTH}};
    int row = 0;
    for (const auto& [label, id] : countFields) {
        QLineEdit* field = ReadOnlyField(id, this);
        // Keeps the field from growing past one and a half times its minimum width: a minimum of
        // 60 pixels allows 90.
        field->setMaximumWidth(field->minimumWidth() * 3 / 2);
        m_fields[id] = field;
        counts->addWidget(new QLabel(Utf8(label), this), row, 0);
        counts->addWidget(field, row, 1);
        ++row;
    }

    // Units.
    auto* units = new QGroupBox(this);
    auto* unitsLayout = new QVBoxLayout(units);
    // Both radio buttons have the same parent, so Qt keeps them exclusive: checking one clears the
    // other.
    m_metric = new QRadioButton(Utf8(R::kLabelMetric), units);
    m_imperial = new QRadioButton(Utf8(R::kLabelImperial), units);
    m_metric->setObjectName(ControlName("radio", R::IDC_METRIC));
    m_imperial->setObjectName(ControlName("radio", R::IDC_IMPERIAL));
    unitsLayout->addWidget(m_metric);
    unitsLayout->addWidget(m_imperial);
    // Qt does not emit clicked for the setChecked calls in Show, so the unit handlers need no
    // m_showing test. The rules take the new unit before Show copies their texts.
    connect(m_metric, &QRadioButton::clicked, this, [this] {
        m_rules.OnUnits(R::kMetric);
        Show();
    });
    connect(m_imperial, &QRadioButton::clicked, this, [this] {
        m_rules.OnUnits(R::kImperial);
        Show();
    });

    auto* top = new QHBoxLayout;
    top->addLayout(counts);
    top->addStretch();
    top->addWidget(units);

    // Board extent.
    auto* board = new QGroupBox(this);
    // The extent fields share m_fields with the counts and the diameter classes, so a control id
    // may be used only once in this dialog.
    board->setLayout(
        ExtentGrid({R::IDC_BOARD_MIN_X, R::IDC_BOARD_MAX_X, R::IDC_BOARD_MIN_Y, R::IDC_BOARD_MAX_Y},
                   m_fields, board));

    // Holes by diameter class: the labels over their fields.
    auto* classes = new QGroupBox(this);
    auto* classGrid = new QGridLayout(classes);
    int column = 0;
    for (const R::DiameterClass& c : R::kClasses) {
        auto* label = new QLabel(Utf8(c.label), classes);
        label->setAlignment(Qt::AlignCenter);
        QLineEdit* field = ReadOnlyField(c.id, classes);
        m_fields[c.id] = field;
        classGrid->addWidget(label, 0, column);
        classGrid->addWidget(field, 1, column);
        ++column;
    }

    // The hole sets and the selected one.
    m_list = new TabbedList({7, 18}, this);
    m_list->setObjectName(ControlName("list", R::IDC_LIST));
    QWidget* header = m_list->MakeHeader({R::kColumns[0], R::kColumns[1], R::kColumns[2]}, this);
    m_list->setMinimumSize(m_list->fontMetrics().averageCharWidth() * 30, 140);
    // Qt emits this signal for changes made by code too. Without the m_showing test, Show would
    // set a row, land here and call itself again.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int line) {
        if (!m_showing) {
            m_rules.OnSelectLine(line);
            Show();
        }
    });
    // The group has no title yet; Show sets it from the rules, as it can change with the selected
    // line.
    m_group = new QGroupBox(this);
    m_group->setObjectName(ControlName("group", R::IDC_SET_GROUP));
    m_group->setLayout(
        ExtentGrid({R::IDC_SET_MIN_X, R::IDC_SET_MAX_X, R::IDC_SET_MIN_Y, R::IDC_SET_MAX_Y},
                   m_fields, m_group));
    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(2);
    listColumn->addWidget(header);
    listColumn->addWidget(m_list);
    auto* right = new QVBoxLayout;
    right->addWidget(board);
    right->addWidget(m_group);
    right->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addLayout(listColumn, 1);
    middle->addLayout(right);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton(R::kLabelClose, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(classes);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // This comes last because Show writes to the fields, the list, the group and the radio
    // buttons, which must all exist. The rules are initialised first, since Show only copies what
    // they hold.
    m_rules.OnInitDialog();
    Show();
}

QLineEdit* CInfoDlg::Field(int id) const {
    const auto it = m_fields.find(id);
    return it == m_fields.end() ? nullptr : it->second;
}

// Copies everything again, whatever changed, so a handler need not know which texts its action
// touched.
void CInfoDlg::Show() {
    m_showing = true;
    setWindowTitle(QString::fromStdString(m_rules.m_caption));
    m_metric->setChecked(m_rules.m_units == InfoDlgRules::kMetric);
    m_imperial->setChecked(m_rules.m_units == InfoDlgRules::kImperial);
    // A text whose id has no field is skipped, and a field for which the rules hold no text keeps
    // its old one.
    for (const auto& [id, text] : m_rules.m_fields) {
        if (QLineEdit* field = Field(id)) {
            field->setText(QString::fromStdString(text));
        }
    }
    // The lines go in before the row is set, because a row can become current only once it exists.
    m_list->SetLines(m_rules.m_lines);
    m_list->setCurrentRow(m_rules.m_selected);
    m_group->setTitle(QString::fromStdString(m_rules.m_groupTitle));
    m_showing = false;
}

// ---------------------------------------------------------------------------
// Hole sets dialog

CHoleSetsDlg::CHoleSetsDlg(CPcb& pcb, const CDrillSet& drills, std::function<void()> redraw,
                           ModalRunner runModal, QWidget* parent)
    : QDialog(parent),
      m_rules(pcb, drills),
      m_redraw(std::move(redraw)),
      m_runModal(std::move(runModal)) {
    using R = HoleSetsDlgRules;
    m_list = new TabbedList({7, 17}, this);
    m_list->setObjectName(ControlName("list", R::IDC_LIST));
    QWidget* header = m_list->MakeHeader({R::kColumns[0], R::kColumns[1], R::kColumns[2]}, this);
    m_list->setMinimumSize(m_list->fontMetrics().averageCharWidth() * 28, 160);
    // A row of -1 means that no line is current; it is ignored, so the rules keep their last
    // selection.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int line) {
        if (!m_showing && line >= 0) {
            m_rules.OnSelectLine(line);
            Show();
        }
    });

    m_visible = new QCheckBox(Utf8(R::kLabelVisible), this);
    m_visible->setObjectName(ControlName("check", R::IDC_VISIBLE));
    // The rules act first and their answer, whether something changed, goes to Act. The setChecked
    // calls in Show and Act do not emit clicked, so they cannot lead back here.
    connect(m_visible, &QCheckBox::clicked, this,
            [this](bool checked) { Act(m_rules.OnVisible(checked)); });

    // Creates a button and registers it under its id. The layout loop below takes the buttons from
    // m_buttons, so they must all be made before it.
    auto button = [this](int id, const char* text) {
        auto* b = new QPushButton(Utf8(text), this);
        b->setObjectName(ControlName("button", id));
        m_buttons[id] = b;
        return b;
    };
    connect(button(R::IDC_SHOW_ALL, R::kLabelShowAll), &QPushButton::clicked, this,
            [this] { Act(m_rules.OnShowAll()); });
    connect(button(R::IDC_HIDE_ALL, R::kLabelHideAll), &QPushButton::clicked, this,
            [this] { Act(m_rules.OnHideAll()); });
    // The picker starts from the selected colour and runs through m_runModal. When it returns no
    // colour, neither the rules nor the view are touched.
    connect(button(R::IDC_COLOR, R::kLabelColor), &QPushButton::clicked, this, [this] {
        if (std::optional<COLORREF> c = PickColor(m_rules.SelectedColor(), m_runModal, this)) {
            Act(m_rules.OnColorPicked(*c));
        }
    });
    connect(button(R::IDC_STANDARD_COLORS, R::kLabelStandardColors), &QPushButton::clicked, this,
            [this] { Act(m_rules.OnStandardColors()); });
    // Registered like the other buttons, so Button(1) finds it, but placed on its own below the
    // stretch.
    QPushButton* close = button(1, R::kLabelClose);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // The set's extent, then the buttons.
    auto* extent = new QGridLayout;
    const std::pair<const char*, int> fields[] = {{"min X", R::IDC_MIN_X},
                                                  {"max X", R::IDC_MAX_X},
                                                  {"min Y", R::IDC_MIN_Y},
                                                  {"max Y", R::IDC_MAX_Y}};
    // k places the pairs two to a row: min Y has k = 2, so its label is in row 1, column 0 and its
    // field in column 1.
    int k = 0;
    for (const auto& [label, id] : fields) {
        auto* field = ReadOnlyField(id, this);
        m_fields[id] = field;
        extent->addWidget(new QLabel(Utf8(label), this), k / 2, (k % 2) * 2);
        extent->addWidget(field, k / 2, (k % 2) * 2 + 1);
        ++k;
    }
    auto* side = new QVBoxLayout;
    side->addLayout(extent);
    side->addSpacing(8);
    for (int id : {R::IDC_SHOW_ALL, R::IDC_HIDE_ALL, R::IDC_COLOR, R::IDC_STANDARD_COLORS}) {
        side->addWidget(m_buttons[id]);
    }
    side->addStretch();
    side->addWidget(close);

    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(2);
    listColumn->addWidget(header);
    listColumn->addWidget(m_list, 1);
    listColumn->addWidget(m_visible);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listColumn, 1);
    layout->addLayout(side);

    // The list's lines are loaded once, here, after the rules are initialised. Show afterwards
    // only moves the current row, so a change to the lines would need another SetLines.
    m_rules.OnInitDialog();
    m_list->SetLines(m_rules.m_lines);
    Show();
}

QPushButton* CHoleSetsDlg::Button(int id) const {
    const auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

QLineEdit* CHoleSetsDlg::Field(int id) const {
    const auto it = m_fields.find(id);
    return it == m_fields.end() ? nullptr : it->second;
}

// Brings the title, the current row, the check box and the extent in line with the rules, with the
// row handler held off by m_showing.
void CHoleSetsDlg::Show() {
    m_showing = true;
    setWindowTitle(QString::fromStdString(m_rules.m_caption));
    m_list->setCurrentRow(m_rules.m_selected);
    m_visible->setChecked(m_rules.m_visibleChecked);
    // The results of Field are used without a null test, which relies on the constructor having
    // registered these four ids.
    Field(HoleSetsDlgRules::IDC_MIN_X)->setText(QString::fromStdString(m_rules.m_minX));
    Field(HoleSetsDlgRules::IDC_MIN_Y)->setText(QString::fromStdString(m_rules.m_minY));
    Field(HoleSetsDlgRules::IDC_MAX_X)->setText(QString::fromStdString(m_rules.m_maxX));
    Field(HoleSetsDlgRules::IDC_MAX_Y)->setText(QString::fromStdString(m_rules.m_maxY));
    m_showing = false;
}

// Finishes an action the rules have already carried out. The check box is set even when nothing
// changed, so it returns to the state of the rules if they did not follow a click.
void CHoleSetsDlg::Act(bool changed) {
    m_visible->setChecked(m_rules.m_visibleChecked);
    // The view is repainted only after a real change, and an empty redraw function is allowed.
    if (changed && m_redraw) {
        m_redraw();
    }
}
