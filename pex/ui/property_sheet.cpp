/*
 * Moves settings between the controls of a four-page dialog and the rules object that checks and
 * stores them. A page is filled by Load on its first visit only and read back when it is left or
 * OK is pressed. Both events hand the verdict of the rules to Resolve, which on a refusal returns
 * to the page in m_page and focuses the field. m_page trails the tab widget: it keeps the old page
 * until leaving it has been allowed. Cancel asks the rules nothing, so the edits go with the
 * dialog.
 */
#include "property_sheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "color_dialog.h"
#include "pex/ops/operation_ui.h"

namespace {

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

// ---------------------------------------------------------------------------
// Data

CDataPage::CDataPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        // Position i links three arrays: the box described by kBoxes[i] is held in m_boxes[i] and
        // its state in m_checked[i]. Load and Read rely on this order and do not look at the ids.
        const DataPageRules::Box& box = DataPageRules::kBoxes[i];
        m_boxes[i] = new QCheckBox(Utf8(box.text), this);
        m_boxes[i]->setObjectName(ControlName("check", box.id));
        layout->addWidget(m_boxes[i]);
    }
    layout->addStretch();
}

void CDataPage::Load(const DataPageRules& rules) {
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i]->setChecked(rules.m_checked[i]);
    }
}

void CDataPage::Read(DataPageRules& rules) const {
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        rules.m_checked[i] = m_boxes[i]->isChecked();
    }
}

QCheckBox* CDataPage::Box(int id) const {
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        if (DataPageRules::kBoxes[i].id == id) {
            return m_boxes[i];
        }
    }
    // No box has this id, so a caller must expect null.
    return nullptr;
}

// ---------------------------------------------------------------------------
// Options

CSetupPage::CSetupPage(QWidget* parent) : QWidget(parent) {
    using R = SetupPageRules;
    auto* form = new QFormLayout;
    m_undefSize = new QLineEdit(this);
    m_vicinity = new QLineEdit(this);
    for (QLineEdit* edit : {m_undefSize, m_vicinity}) {
        AcceptDigitsOnly(edit);
        edit->setMaximumWidth(80);
    }
    m_undefSize->setObjectName(ControlName("edit", R::IDC_UNDEF_SIZE));
    m_vicinity->setObjectName(ControlName("edit", R::IDC_VICINITY));
    m_round = new QComboBox(this);
    m_round->setObjectName(ControlName("combo", R::IDC_UNIFROUND));
    for (const char* item : R::kRoundItems) {
        m_round->addItem(Utf8(item));
    }
    form->addRow(Utf8(R::kLabelUndefSize), m_undefSize);
    form->addRow(Utf8(R::kLabelVicinity), m_vicinity);
    form->addRow(Utf8(R::kLabelUnifround), m_round);

    auto* units = new QGroupBox(Utf8(R::kUnitsGroup), this);
    auto* unitsLayout = new QHBoxLayout(units);
    // Radio buttons with the same parent exclude each other. Checking one clears the other, which
    // is why Load sets just one of them and Read asks just one.
    m_mils = new QRadioButton(Utf8(R::kUnitsMils), units);
    m_mm = new QRadioButton(Utf8(R::kUnitsMm), units);
    m_mils->setObjectName(ControlName("radio", R::IDC_UNITS_MILS));
    m_mm->setObjectName(ControlName("radio", R::IDC_UNITS_MM));
    unitsLayout->addWidget(m_mils);
    unitsLayout->addWidget(m_mm);
    unitsLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(units);
    layout->addStretch();
}

// Only 1 chooses millimetres; any other value is shown as mils and read back as 0.
void CSetupPage::Load(const SetupPageRules& rules) {
    (rules.m_cUnits == 1 ? m_mm : m_mils)->setChecked(true);
    m_vicinity->setText(QString::fromStdString(rules.m_vicinityText));
    m_undefSize->setText(QString::fromStdString(rules.m_undefSizeText));
    m_round->setCurrentIndex(rules.m_roundIndex);
}

void CSetupPage::Read(SetupPageRules& rules) const {
    rules.m_cUnits = m_mm->isChecked() ? 1 : 0;
    // The texts go over as typed, even when empty. Whether a value will do is decided by the rules
    // when the page is left or OK is pressed.
    rules.m_vicinityText = m_vicinity->text().toStdString();
    rules.m_undefSizeText = m_undefSize->text().toStdString();
    rules.m_roundIndex = m_round->currentIndex();
}

void CSetupPage::FocusField(int id) {
    // Any id other than IDC_VICINITY, an unknown one included, leads to m_undefSize.
    QLineEdit* edit = id == SetupPageRules::IDC_VICINITY ? m_vicinity : m_undefSize;
    edit->setFocus();
    edit->selectAll();
}

// ---------------------------------------------------------------------------
// Colours

CColorPage::CColorPage(ModalRunner runModal, QWidget* parent)
    : QWidget(parent), m_runModal(std::move(runModal)) {
    for (int k = 0; k < 3; ++k) {
        auto* label = new QLabel(Utf8(ColorPageRules::kLabels[static_cast<std::size_t>(k)]), this);
        // The page has no layout. Each label takes the top and height of the box that Load gives
        // the swatch of the same k, so text and swatch stand on one line.
        const PixelBox box = ColorPageRules::SwatchBox(k);
        label->setGeometry(12, box.top, 150, box.bottom - box.top);
    }
    const PixelBox last = ColorPageRules::SwatchBox(2);
    // Without a layout Qt cannot work out the space needed, so it is taken from the far corner of
    // the last box plus a margin of 12 pixels.
    setMinimumSize(last.right + 12, last.bottom + 12);
}

void CColorPage::Load(const ColorPageRules& rules) {
    for (int k = 0; k < 3; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Each call makes new swatches and leaves earlier ones in place, so Load is meant to run
        // once per page; OnPageChanged guards this with WasShown.
        auto* swatch = new CColorSwatch(ColorPageRules::kFirstSwatchId + k, rules.m_colors[i],
                                        m_runModal, this);
        const PixelBox b = ColorPageRules::SwatchBox(k);
        swatch->setGeometry(b.left, b.top, b.right - b.left, b.bottom - b.top);
        // A child created after its parent became visible stays hidden until it is shown
        // explicitly.
        swatch->show();
        m_swatches[i] = swatch;
    }
}

void CColorPage::Read(ColorPageRules& rules) const {
    for (std::size_t i = 0; i < m_swatches.size(); ++i) {
        // Before Load there are no swatches, and the colours in the rules stay as they are.
        if (m_swatches[i] != nullptr) {
            rules.m_colors[i] = m_swatches[i]->Color();
        }
    }
}

CColorSwatch* CColorPage::Swatch(int k) const {
    return k >= 0 && k < 3 ? m_swatches[static_cast<std::size_t>(k)] : nullptr;
}

// ---------------------------------------------------------------------------
// The sheet

CProperty::CProperty(CSettings& settings, IOperationUi& ui, ModalRunner runModal, QWidget* parent)
    : QDialog(parent), m_rules(settings), m_ui(ui) {
    setWindowTitle(Utf8(PropertyRules::kCaption));
    m_tabs = new QTabWidget(this);
    m_data = new CDataPage(m_tabs);
    m_setup = new CSetupPage(m_tabs);
    m_color = new CColorPage(std::move(runModal), m_tabs);
    // The tab index serves directly as the page number of PropertyRules, so the tabs must be added
    // in the order of its page constants.
    m_tabs->addTab(m_data, Utf8(DataPageRules::kTitle));
    m_tabs->addTab(m_setup, Utf8(SetupPageRules::kTitle));
    m_tabs->addTab(m_color, Utf8(ColorPageRules::kTitle));
    m_gcode = new CGcodePage(m_tabs);
    m_tabs->addTab(m_gcode, Utf8(GcodePageRules::kTitle));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    ok->setObjectName(ControlName("button", 1));
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(ControlName("button", 2));
    // OK goes through OnOK and not straight to accept(), since a refused value must keep the sheet
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    // The first tab is already current before the signal is connected, so its page is loaded by
    // hand. m_page is 0 as well, so this call makes no leaving check.
    OnPageChanged(0);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int page) { OnPageChanged(page); });
}

void CProperty::ReadPage(int page) {
    // The controls of a page not yet shown were never loaded; reading them would put their blank
    // state over the values in the rules.
    if (!m_rules.WasShown(page)) {
        return;
    }
    switch (page) {
        case PropertyRules::kDataPage:
            m_data->Read(m_rules.m_data);
            break;
        case PropertyRules::kSetupPage:
            m_setup->Read(m_rules.m_setup);
            break;
        case PropertyRules::kGcodePage:
            m_gcode->Read(m_rules.m_gcode);
            break;
        default:
            m_color->Read(m_rules.m_color);
            break;
    }
}

bool CProperty::Resolve(const DlgVerdict& verdict) {
    const OkPress press = PressOK(verdict, m_ui);
    if (press.end == DlgEnd::StayOpen) {
        // setCurrentIndex() emits currentChanged before it returns and so enters OnPageChanged
        // again; the flag makes that nested call do nothing. When OK was refused the page is
        // already the current one and no signal comes.
        m_reverting = true;
        m_tabs->setCurrentIndex(m_page);
        m_reverting = false;
        if (m_page == PropertyRules::kGcodePage) {
            m_gcode->FocusField(press.focus);
        } else {
            m_setup->FocusField(press.focus);
        }
        return false;
    }
    return true;
}

void CProperty::OnPageChanged(int page) {
    if (m_reverting) {
        return;
    }
    // The tab widget has already switched when this runs. Going from Options to Colours, page is
    // the index of Colours while m_page is still Options, so Options is read and checked first. On
    // a refusal Resolve turns the tab back, and the early return leaves m_page unchanged and
    // Colours neither loaded nor marked as shown.
    if (page != m_page) {
        ReadPage(m_page);
        if (!Resolve(m_rules.OnLeavePage(m_page))) {
            return;
        }
    }
    m_page = page;
    if (!m_rules.WasShown(page)) {
        // The rules get their turn before Load copies their data into the controls. Later visits
        // skip both steps, so what the user entered earlier stays in the controls.
        m_rules.OnShowPage(page);
        switch (page) {
            case PropertyRules::kDataPage:
                m_data->Load(m_rules.m_data);
                break;
            case PropertyRules::kSetupPage:
                m_setup->Load(m_rules.m_setup);
                break;
            case PropertyRules::kGcodePage:
                m_gcode->Load(m_rules.m_gcode);
                break;
            default:
                m_color->Load(m_rules.m_color);
                break;
        }
    }
}

void CProperty::OnOK() {
    // Pages left earlier were read then, but the visible one may hold newer edits. All shown pages
    // have to be in the rules before OnOK is asked for its verdict.
    for (int page = 0; page < PropertyRules::kPageCount; ++page) {
        ReadPage(page);
    }
    if (Resolve(m_rules.OnOK(m_page))) {
        accept();
    }
}
