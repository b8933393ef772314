/*
 * Builds the editing dialogs over rules objects that hold the values and decide what OK means. A
 * constructor fills the controls from its rules object; OnOK reads them back, asks the rules for a
 * verdict and passes it to Finish, which closes the dialog or leaves it open. The base class
 * CEditDlg supplies the fields, the buttons and the checked reading of numbers. Controls are found
 * again by the object name made from their id, so the id used for creating and for reading must be
 * the same. The rules are held by reference and must outlive the dialog.
 */
#include "edit_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

#include "pex/model/messages.h"

namespace {

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// Every letter typed (or pasted) becomes upper case, one character for one,
// so the cursor stays where it was.
class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // Nothing is refused, not even an empty text. The line edit takes over the changed input, and
    // as QChar::toUpper gives exactly one character for one, the length stays the same.
    State validate(QString& input, int&) const override {
        for (QChar& c : input) {
            c = c.toUpper();
        }
        return Acceptable;
    }
};

// The radio group of two units, mils first.
QGroupBox* UnitsGroup(QWidget* parent, int idMils, int idMm, const char* title, const char* mils,
                      const char* mm, QRadioButton*& milsButton, QRadioButton*& mmButton) {
    auto* group = new QGroupBox(Utf8(title), parent);
    auto* layout = new QHBoxLayout(group);
    // Radio buttons with the same parent exclude each other, so no QButtonGroup is needed. Neither
    // is checked here; the caller does that through the two references.
    milsButton = new QRadioButton(Utf8(mils), group);
    mmButton = new QRadioButton(Utf8(mm), group);
    milsButton->setObjectName(ControlName("radio", idMils));
    mmButton->setObjectName(ControlName("radio", idMm));
    layout->addWidget(milsButton);
    layout->addWidget(mmButton);
    return group;
}

// The group "Orientace" with its four radios; the button ids are the
// orientation indexes 0 .. 3.
QGroupBox* OrientationGroup(QWidget* parent, QButtonGroup*& buttons, int checked) {
    using O = OrientationRadios;
    auto* group = new QGroupBox(Utf8(O::kGroup), parent);
    auto* layout = new QVBoxLayout(group);
    buttons = new QButtonGroup(group);
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(Utf8(O::kTexts[i]), group);
        radio->setObjectName(ControlName("radio", O::kIds[i]));
        // The loop index is the button id, so checkedId() later gives the orientation index
        // directly.
        buttons->addButton(radio, i);
        layout->addWidget(radio);
    }
    // For an index outside 0 .. 3 button() returns null and no radio is checked; the OnOK methods
    // then turn the resulting -1 into 0.
    if (QAbstractButton* b = buttons->button(checked)) {
        b->setChecked(true);
    }
    return group;
}

// A list box of drill lines (" T%d\t%s"), its diameters in a column.
TabbedList* DrillList(QWidget* parent, int id, const std::vector<std::string>& lines, int selected,
                      int rows) {
    auto* list = new TabbedList({7}, parent);
    list->setObjectName(ControlName("list", id));
    list->SetLines(lines);
    // Has to follow SetLines, which clears the list and the selection with it.
    SelectRow(list, selected);
    const int unit = list->fontMetrics().averageCharWidth();
    list->setMinimumWidth(unit * 18 + 2 * list->frameWidth());
    // An empty list has no row to measure and sizeHintForRow gives -1, so the font height plus 2
    // is the lower limit. With 18 pixels a row, 8 rows and a frame of 1, the list is 8 * 18 + 2 =
    // 146 pixels high.
    const int row = std::max(list->sizeHintForRow(0), list->fontMetrics().height() + 2);
    list->setFixedHeight(row * rows + 2 * list->frameWidth());
    return list;
}

}  // namespace

// Asks for the selection, not the current row: clearSelection leaves the current row in place, so
// currentRow() could name a line that is no longer selected. -1 means no selection.
int SelectedRow(const QListWidget* list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

// A row outside the list, such as the -1 of SelectedRow, clears the selection, so a value read by
// SelectedRow can be passed back unchanged.
void SelectRow(QListWidget* list, int row) {
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
    } else {
        list->clearSelection();
    }
}

// ---------------------------------------------------------------------------

CEditDlg::CEditDlg(const char* caption, IOperationUi& ui, QWidget* parent)
    : QDialog(parent), m_ui(ui) {
    setWindowTitle(Utf8(caption));
}

// The search goes through nested children too. That matters because fields placed in a group box
// become children of that box and not of the dialog. Gives null when there is no field with this
// id.
QLineEdit* CEditDlg::Edit(int id) const {
    return findChild<QLineEdit*>(ControlName("edit", id));
}

QWidget* CEditDlg::MakeButtons(Qt::Orientation orientation) {
    auto* buttons = new QDialogButtonBox(orientation, this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(ControlName("button", 1));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(ControlName("button", 2));
    // OK does not close the dialog by itself: it runs OnOK, and only Finish accepts. Cancel
    // rejects at once, without reading the fields.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

QLineEdit* CEditDlg::MakeEdit(int id, bool digitsOnly, bool rightAligned, int widthChars) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(ControlName("edit", id));
    if (digitsOnly) {
        AcceptDigitsOnly(edit);
    }
    if (rightAligned) {
        edit->setAlignment(Qt::AlignRight);
    }
    // The width is that of widthChars zeros plus 12 pixels for frame and margins; 6 characters of
    // 8 pixels give 60. It limits what is visible, not how much can be typed.
    const QString sample(widthChars, QLatin1Char('0'));
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(sample) + 12);
    return edit;
}

// Selecting the whole text lets the next typed character replace the wrong value. An id without an
// edit field is ignored.
void CEditDlg::FocusField(int id) {
    if (QLineEdit* edit = Edit(id)) {
        edit->setFocus();
        edit->selectAll();
    }
}

// On a bad text it shows the message, puts the focus into the field and returns false with `value`
// untouched, so the caller only has to return. The field must exist, as its text is read without a
// test.
bool CEditDlg::ReadInteger(int id, std::int32_t& value) {
    const std::optional<std::int32_t> v = ParseIntegerField(Text(Edit(id)));
    if (!v) {
        ShowMessage(kBadIntegerText, MsgIcon::Warning);
        FocusField(id);
        return false;
    }
    value = *v;
    return true;
}

// Works as ReadInteger does, with the parser and the message for unsigned numbers.
bool CEditDlg::ReadUnsigned(int id, std::uint32_t& value) {
    const std::optional<std::uint32_t> v = ParseUnsignedField(Text(Edit(id)));
    if (!v) {
        ShowMessage(kBadUnsignedText, MsgIcon::Warning);
        FocusField(id);
        return false;
    }
    value = *v;
    return true;
}

// PressOK makes the final decision from the verdict and the user interface. Apart from Ok and
// Cancel the dialog stays open, with the focus in the field that the result names.
void CEditDlg::Finish(const DlgVerdict& verdict) {
    const OkPress press = PressOK(verdict, m_ui);
    if (press.end == DlgEnd::Ok) {
        accept();
    } else if (press.end == DlgEnd::Cancel) {
        reject();
    } else {
        FocusField(press.focus);
    }
}

// ---------------------------------------------------------------------------

CCorrectionDlg::CCorrectionDlg(CorrectionDlgRules& rules, IOperationUi& ui, QWidget* parent)
    : CEditDlg(CorrectionDlgRules::kCaption, ui, parent), m_rules(rules) {
    using R = CorrectionDlgRules;
    // The percentages are texts and not filtered to digits, since the filter would also block a
    // decimal separator or a sign. Checking them is left to the rules.
    QLineEdit* x = MakeEdit(R::IDC_PERCENT_X, false, true);
    QLineEdit* y = MakeEdit(R::IDC_PERCENT_Y, false, true);
    x->setText(QString::fromStdString(m_rules.m_textX));
    y->setText(QString::fromStdString(m_rules.m_textY));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(Utf8(R::kLabelX), this), 0, 0);
    fields->addWidget(x, 0, 1);
    fields->addWidget(new QLabel(Utf8(R::kLabelY), this), 1, 0);
    fields->addWidget(y, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeButtons());
    FocusField(R::IDC_PERCENT_X);
}

void CCorrectionDlg::OnOK() {
    using R = CorrectionDlgRules;
    // The raw texts go into the rules first, because m_rules.OnOK takes no arguments and works on
    // its own members.
    m_rules.m_textX = Text(Edit(R::IDC_PERCENT_X));
    m_rules.m_textY = Text(Edit(R::IDC_PERCENT_Y));
    const DlgVerdict verdict = m_rules.OnOK();
    // The cleaned texts go back into the fields whatever the verdict.
    Edit(R::IDC_PERCENT_X)->setText(QString::fromStdString(m_rules.m_textX));
    Edit(R::IDC_PERCENT_Y)->setText(QString::fromStdString(m_rules.m_textY));
    // Must come after the texts are written back: setText drops the selection that FocusField
    // makes when the dialog stays open.
    Finish(verdict);
}

// ---------------------------------------------------------------------------

CPanelDlg::CPanelDlg(PanelDlgRules& rules, IOperationUi& ui, QWidget* parent)
    : CEditDlg(PanelDlgRules::kCaption, ui, parent), m_rules(rules) {
    using R = PanelDlgRules;
    // One line of the field table. `row` and `column` are the cell of the label; the edit goes
    // into the next column, so a label in column 2 has its field in column 3.
    struct Field {
        int id;
        const char* label;
        std::int32_t value;
        int row, column;
    };
    const Field fields[] = {
        {R::IDC_STEP_X, R::kLabelStepX, m_rules.m_stepX, 0, 0},
        {R::IDC_COUNT_X, R::kLabelCountX, m_rules.m_countX, 0, 2},
        {R::IDC_STEP_Y, R::kLabelStepY, m_rules.m_stepY, 1, 0},
        {R::IDC_COUNT_Y, R::kLabelCountY, m_rules.m_countY, 1, 2},
    };
    auto* grid = new QGridLayout;
    for (const Field& f : fields) {
        QLineEdit* edit = MakeEdit(f.id, true, true);
        edit->setText(QString::number(f.value));
        grid->addWidget(new QLabel(Utf8(f.label), this), f.row, f.column);
        grid->addWidget(edit, f.row, f.column + 1);
    }
    grid->setHorizontalSpacing(10);
    // The group hands back both radio buttons. Units 1 checks the second one (mm), and any other
    // value checks mils, so one of them is always preset.
    QGroupBox* units = UnitsGroup(this, R::IDC_UNITS_MILS, R::IDC_UNITS_MM, R::kUnitsGroup,
                                  R::kUnitsMils, R::kUnitsMm, m_mils, m_mm);
    (m_rules.m_units == 1 ? m_mm : m_mils)->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(units);
    layout->addWidget(MakeButtons());
    FocusField(R::IDC_STEP_X);
}

void CPanelDlg::OnOK() {
    using R = PanelDlgRules;
    // The || stops at the first bad field, so the user gets one message at a time. Values read
    // before it are already stored in the rules, although the dialog stays open.
    if (!ReadInteger(R::IDC_STEP_X, m_rules.m_stepX) ||
        !ReadInteger(R::IDC_COUNT_X, m_rules.m_countX) ||
        !ReadInteger(R::IDC_STEP_Y, m_rules.m_stepY) ||
        !ReadInteger(R::IDC_COUNT_Y, m_rules.m_countY)) {
        return;
    }
    m_rules.m_units = m_mm->isChecked() ? 1 : 0;
    Finish(m_rules.OnOK());
}

// ---------------------------------------------------------------------------

CDuplicityDlg::CDuplicityDlg(DuplicityDlgRules& rules, IOperationUi& ui, QWidget* parent)
    : CEditDlg(DuplicityDlgRules::kCaption, ui, parent), m_rules(rules) {
    using R = DuplicityDlgRules;
    m_remove = new QCheckBox(Utf8(R::kRemoveText), this);
    m_remove->setObjectName(ControlName("check", R::IDC_REMOVE));
    // Only the value 1 counts as checked; OnOK writes back 1 or 0.
    m_remove->setChecked(m_rules.m_remove == 1);
    QLineEdit* distance = MakeEdit(R::IDC_DISTANCE, true, true);
    distance->setText(QString::number(m_rules.m_distance));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Utf8(R::kDistanceLabel), this));
    row->addWidget(distance);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_remove);
    layout->addLayout(row);
    layout->addWidget(MakeButtons());
    FocusField(R::IDC_DISTANCE);
}

void CDuplicityDlg::OnOK() {
    // The checkbox is read only once the distance is valid, so after a bad number m_remove still
    // has its old value.
    if (!ReadUnsigned(DuplicityDlgRules::IDC_DISTANCE, m_rules.m_distance)) {
        return;
    }
    m_rules.m_remove = m_remove->isChecked() ? 1 : 0;
    Finish(m_rules.OnOK());
}

// ---------------------------------------------------------------------------

CPathOptDlg::CPathOptDlg(PathOptDlgRules& rules, IOperationUi& ui, QWidget* parent)
    : CEditDlg(PathOptDlgRules::kCaption, ui, parent), m_rules(rules) {
    using R = PathOptDlgRules;
    QLineEdit* seconds = MakeEdit(R::IDC_SECONDS, true, true, 6);
    seconds->setText(QString::number(m_rules.m_seconds));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Utf8(R::kSecondsLabel), this));
    row->addWidget(seconds);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(MakeButtons());
    FocusField(R::IDC_SECONDS);
}

void CPathOptDlg::OnOK() {
    // The digit filter does not make this check superfluous: the field can be empty, hold pasted
    // text or a number that is too large.
    if (!ReadUnsigned(PathOptDlgRules::IDC_SECONDS, m_rules.m_seconds)) {
        return;
    }
    Finish(m_rules.OnOK());
}

// ---------------------------------------------------------------------------

namespace {

// The group of the X and Y fields of a position.
QGroupBox* PositionGroup(CEditDlg* dlg, const char* title, const char* labelX, QLineEdit* x,
                         const char* labelY, QLineEdit* y) {
    auto* group = new QGroupBox(Utf8(title), dlg);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(Utf8(labelX), group), 0, 0);
    // The layout makes the group the new parent of the edits that MakeEdit created under the
    // dialog. CEditDlg::Edit still finds them there.
    grid->addWidget(x, 0, 1);
    grid->addWidget(new QLabel(Utf8(labelY), group), 1, 0);
    grid->addWidget(y, 1, 1);
    // The empty third row takes up the spare height, so the two fields stay at the top beside the
    // taller orientation group.
    grid->setRowStretch(2, 1);
    return group;
}

}  // namespace

CControlHolesDlg::CControlHolesDlg(ControlHolesDlgRules& rules, IOperationUi& ui, QWidget* parent)
    : CEditDlg(ControlHolesDlgRules::kCaption, ui, parent), m_rules(rules) {
    using R = ControlHolesDlgRules;
    QLineEdit* x = MakeEdit(R::IDC_X, true, false);
    QLineEdit* y = MakeEdit(R::IDC_Y, true, false);
    // Unlike X and Y, the spacing has no digit filter, so other characters can be typed as well;
    // ReadInteger still has to accept the text on OK.
    QLineEdit* spacing = MakeEdit(R::IDC_SPACING, false, false);
    x->setText(QString::number(m_rules.m_x));
    y->setText(QString::number(m_rules.m_y));
    spacing->setText(QString::number(m_rules.m_spacing));

    auto* groups = new QHBoxLayout;
    groups->addWidget(PositionGroup(this, R::kPositionGroup, R::kLabelX, x, R::kLabelY, y));
    groups->addWidget(OrientationGroup(this, m_orientation, m_rules.m_orientation));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Utf8(R::kSpacingLabel), this));
    row->addWidget(spacing);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(row);
    layout->addWidget(MakeButtons());
    FocusField(R::IDC_X);
}

QRadioButton* CControlHolesDlg::Orientation(int index) const {
    // The cast holds because OrientationGroup adds nothing but radio buttons to this group. An
    // index outside 0 .. 3 gives null.
    return static_cast<QRadioButton*>(m_orientation->button(index));
}

void CControlHolesDlg::OnOK() {
    using R = ControlHolesDlgRules;
    if (!ReadInteger(R::IDC_X, m_rules.m_x) || !ReadInteger(R::IDC_Y, m_rules.m_y) ||
        !ReadInteger(R::IDC_SPACING, m_rules.m_spacing)) {
        return;
    }
    // checkedId() is -1 when no radio is checked; max turns that into orientation 0, so the rules
    // never receive a negative index.
    m_rules.m_orientation = std::max(0, m_orientation->checkedId());
    Finish(m_rules.OnOK());
}

// ---------------------------------------------------------------------------

COrderNumberDlg::COrderNumberDlg(OrderNumberDlgRules& rules, IOperationUi& ui, QWidget* parent)
    : CEditDlg(OrderNumberDlgRules::kCaption, ui, parent), m_rules(rules) {
    using R = OrderNumberDlgRules;
    QLineEdit* text = MakeEdit(R::IDC_TEXT, false, false, 16);
    text->setValidator(new UpperCaseValidator(text));
    text->setText(QString::fromStdString(m_rules.m_text));
    QLineEdit* x = MakeEdit(R::IDC_X, true, false);
    QLineEdit* y = MakeEdit(R::IDC_Y, true, false);
    x->setText(QString::number(m_rules.m_x));
    y->setText(QString::number(m_rules.m_y));
    // The preset row may be -1, and then the list opens without a selection.
    m_sets = DrillList(this, R::IDC_SETS, m_rules.m_lines, m_rules.m_selected, 8);

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(Utf8(R::kTextLabel), this));
    textRow->addWidget(text);
    textRow->addStretch(1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(PositionGroup(this, R::kPositionGroup, R::kLabelX, x, R::kLabelY, y));
    groups->addWidget(OrientationGroup(this, m_orientation, m_rules.m_orientation));
    auto* left = new QVBoxLayout;
    left->addLayout(textRow);
    left->addLayout(groups);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(Utf8(R::kSetsLabel), this));
    right->addWidget(m_sets);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MakeButtons());
    FocusField(R::IDC_TEXT);
}

QRadioButton* COrderNumberDlg::Orientation(int index) const {
    return static_cast<QRadioButton*>(m_orientation->button(index));
}

void COrderNumberDlg::OnOK() {
    using R = OrderNumberDlgRules;
    // Stored before the coordinates are checked, so the text reaches the rules even when a
    // coordinate is bad and OK stops below.
    m_rules.m_text = Text(Edit(R::IDC_TEXT));
    if (!ReadInteger(R::IDC_X, m_rules.m_x) || !ReadInteger(R::IDC_Y, m_rules.m_y)) {
        return;
    }
    m_rules.m_orientation = std::max(0, m_orientation->checkedId());
    // -1 goes to the rules when no line is selected; m_rules.OnOK has to deal with that.
    m_rules.m_selected = SelectedRow(m_sets);
    Finish(m_rules.OnOK());
}

// ---------------------------------------------------------------------------

CPredrillDlg::CPredrillDlg(PredrillDlgRules& rules, IOperationUi& ui, QWidget* parent)
    : CEditDlg(PredrillDlgRules::kCaption, ui, parent), m_rules(rules) {
    using R = PredrillDlgRules;
    m_used = DrillList(this, R::IDC_USED, m_rules.m_used, m_rules.m_usedSelected, 10);
    m_toPredrill =
        DrillList(this, R::IDC_TO_PREDRILL, m_rules.m_toPredrill, m_rules.m_toPredrillSelected, 6);
    QLineEdit* line = MakeEdit(R::IDC_PREDRILL_LINE, false, false, 18);
    // The line only displays m_predrillLine, which changes through the rules. Without a focus
    // policy the Tab key skips it too.
    line->setReadOnly(true);
    line->setFocusPolicy(Qt::NoFocus);
    line->setText(QString::fromStdString(m_rules.m_predrillLine));

    // Pairs a button with the rules method it runs, so a further action needs only a line in the
    // table below.
    struct Action {
        int id;
        const char* text;
        void (PredrillDlgRules::*run)();
    };
    const Action actions[] = {
        {R::IDC_SET_PREDRILL, R::kSetPredrillText, &PredrillDlgRules::OnSetPredrill},
        {R::IDC_ADD, R::kAddText, &PredrillDlgRules::OnAdd},
        {R::IDC_REMOVE, R::kRemoveText, &PredrillDlgRules::OnRemove},
    };
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    for (const Action& a : actions) {
        auto* button = new QPushButton(Utf8(a.text), this);
        button->setObjectName(ControlName("button", a.id));
        // Push buttons in a dialog are auto-default, and Enter would press the one with the focus.
        // Switched off, Enter stays with OK.
        button->setAutoDefault(false);
        // The method pointer is copied into the lambda, because `a` refers to a local array that
        // is gone once the constructor returns.
        connect(button, &QPushButton::clicked, this, [this, run = a.run] { Press(run); });
        middle->addWidget(button);
    }
    middle->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(Utf8(R::kUsedLabel), this));
    left->addWidget(m_used);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(Utf8(R::kPredrillLabel), this));
    right->addWidget(line);
    right->addSpacing(8);
    right->addWidget(new QLabel(Utf8(R::kToPredrillLabel), this));
    right->addWidget(m_toPredrill);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(middle);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MakeButtons());
    m_used->setFocus();
}

QPushButton* CPredrillDlg::Button(int id) const {
    return findChild<QPushButton*>(ControlName("button", id));
}

// Each button press runs the same round: the selections on screen go into the rules, the action
// changes the rules, and Show brings the result back. Reading the selections first is essential,
// since the action takes no arguments and would otherwise work on old rows.
void CPredrillDlg::Press(void (PredrillDlgRules::*action)()) {
    m_rules.m_usedSelected = SelectedRow(m_used);
    m_rules.m_toPredrillSelected = SelectedRow(m_toPredrill);
    // OnOK passes null to make the round without an action.
    if (action != nullptr) {
        (m_rules.*action)();
    }
    Show();
}

// Rewrites only the predrill line and the right-hand list. The list of used drills keeps its lines
// and selection, so an action that changed m_used would not be seen on screen.
void CPredrillDlg::Show() {
    Edit(PredrillDlgRules::IDC_PREDRILL_LINE)
        ->setText(QString::fromStdString(m_rules.m_predrillLine));
    m_toPredrill->SetLines(m_rules.m_toPredrill);
    // SetLines has dropped the selection, so it is set again from the rules, where the action may
    // have moved it.
    SelectRow(m_toPredrill, m_rules.m_toPredrillSelected);
}

void CPredrillDlg::OnOK() {
    // Brings the selected rows into the rules before they give their verdict.
    Press(nullptr);
    Finish(m_rules.OnOK());
}
