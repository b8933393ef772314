/*
 * Builds the page's controls empty, then moves values between them and a rules object the caller
 * passes in: Load fills the controls, Read copies them back as typed. Neither checks a value, so
 * judging the texts is left to the caller, which can point at a bad field through FocusField. The
 * numeric fields run parallel to the rules' kFields table, whose entry i gives the label, the id
 * and the text member for slot i.
 */
#include "gcode_settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialog_widgets.h"

namespace {

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

CGcodePage::CGcodePage(QWidget* parent) : QWidget(parent) {
    using R = GcodePageRules;
    auto* form = new QFormLayout;
    m_profile = new QComboBox(this);
    m_profile->setObjectName(ControlName("combo", R::IDC_PROFILE));
    for (const char* item : R::kProfileItems) {
        m_profile->addItem(Utf8(item));
    }
    form->addRow(Utf8(R::kLabelProfile), m_profile);
    // m_numbers takes its size from the same table, so a new table entry gets its row, loading,
    // reading and lookup without changes here.
    for (std::size_t i = 0; i < R::kFields.size(); ++i) {
        m_numbers[i] = new QLineEdit(this);
        m_numbers[i]->setObjectName(ControlName("edit", R::kFields[i].id));
        m_numbers[i]->setMaximumWidth(100);
        form->addRow(Utf8(R::kFields[i].label), m_numbers[i]);
    }
    m_bits = new QLineEdit(this);
    m_bits->setObjectName(ControlName("edit", R::IDC_BITS));
    // The placeholder is only a display hint; an untouched field still reads back as empty text.
    m_bits->setPlaceholderText(QStringLiteral("0.6 0.8 1.0 1.2 3.0"));
    form->addRow(Utf8(R::kLabelBits), m_bits);
    m_tolerance = new QLineEdit(this);
    m_tolerance->setObjectName(ControlName("edit", R::IDC_TOLERANCE));
    m_tolerance->setMaximumWidth(100);
    form->addRow(Utf8(R::kLabelTolerance), m_tolerance);

    auto* units = new QGroupBox(Utf8(R::kUnitsGroup), this);
    auto* unitsLayout = new QHBoxLayout(units);
    // Both radios have the group box as parent, which makes them exclusive: checking one in Load
    // clears the other.
    m_mm = new QRadioButton(Utf8(R::kUnitsMm), units);
    m_inch = new QRadioButton(Utf8(R::kUnitsInch), units);
    m_mm->setObjectName(ControlName("radio", R::IDC_UNITS_MM));
    m_inch->setObjectName(ControlName("radio", R::IDC_UNITS_INCH));
    unitsLayout->addWidget(m_mm);
    unitsLayout->addWidget(m_inch);
    unitsLayout->addStretch();
    m_mirror = new QCheckBox(Utf8(R::kMirrorText), this);
    m_mirror->setObjectName(ControlName("check", R::IDC_MIRROR));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(units);
    layout->addWidget(m_mirror);
    layout->addStretch();
}

// Any m_inch other than 1 selects mm, so a loaded 2 would come back from Read as 0.
void CGcodePage::Load(const GcodePageRules& rules) {
    m_profile->setCurrentIndex(rules.m_profile);
    (rules.m_inch == 1 ? m_inch : m_mm)->setChecked(true);
    m_mirror->setChecked(rules.m_mirror);
    for (std::size_t i = 0; i < m_numbers.size(); ++i) {
        // The table holds a pointer to member, so this picks the string of `rules` that belongs to
        // slot i.
        m_numbers[i]->setText(QString::fromStdString(rules.*GcodePageRules::kFields[i].text));
    }
    m_bits->setText(QString::fromStdString(rules.m_bitsText));
    m_tolerance->setText(QString::fromStdString(rules.m_toleranceText));
}

void CGcodePage::Read(GcodePageRules& rules) const {
    rules.m_profile = m_profile->currentIndex();
    rules.m_inch = m_inch->isChecked() ? 1 : 0;
    rules.m_mirror = m_mirror->isChecked();
    for (std::size_t i = 0; i < m_numbers.size(); ++i) {
        rules.*GcodePageRules::kFields[i].text = m_numbers[i]->text().toStdString();
    }
    rules.m_bitsText = m_bits->text().toStdString();
    rules.m_toleranceText = m_tolerance->text().toStdString();
}

// Covers edit fields only; the ids of the combo, radios and check box give null.
QLineEdit* CGcodePage::Edit(int id) const {
    for (std::size_t i = 0; i < m_numbers.size(); ++i) {
        if (GcodePageRules::kFields[i].id == id) {
            return m_numbers[i];
        }
    }
    if (id == GcodePageRules::IDC_BITS) {
        return m_bits;
    }
    return id == GcodePageRules::IDC_TOLERANCE ? m_tolerance : nullptr;
}

// An id without an edit field is ignored. Bringing the page to the front is not done here.
void CGcodePage::FocusField(int id) {
    if (QLineEdit* edit = Edit(id)) {
        edit->setFocus();
        edit->selectAll();
    }
}
