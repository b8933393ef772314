/*
 * Fills the format controls once from the rules object the dialog owns, and OnOK carries them back
 * in one go before asking the rules. Until an OK press, Overrides() still answers with the preset.
 * A refused press leaves the dialog open with the rules already holding the refused values.
 */
#include "excellon_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CExcellonDlg::CExcellonDlg(const ExcellonReport& report, bool slotsAsHoles, QWidget* parent)
    : QDialog(parent), m_rules(report, slotsAsHoles) {
    setWindowTitle(QString::fromUtf8(ExcellonDlgRules::kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_units = new QComboBox(this);
    // Item order matters: index 1 stands for a true flag, here mm and below trailing zeros, and
    // OnOK compares against the same index.
    m_units->addItem(QStringLiteral("palce"));
    m_units->addItem(QStringLiteral("mm"));
    m_units->setCurrentIndex(m_rules.m_metric ? 1 : 0);
    form->addRow(QString::fromUtf8(ExcellonDlgRules::kUnitsLabel), m_units);

    auto* digits = new QHBoxLayout;
    m_integers = new QSpinBox(this);
    m_decimals = new QSpinBox(this);
    // The range comes before the values because setValue clamps: a preset of 12 would show as 9,
    // and OnOK would write 9 back.
    for (QSpinBox* box : {m_integers, m_decimals}) {
        box->setRange(0, 9);
    }
    m_integers->setValue(m_rules.m_integers);
    m_decimals->setValue(m_rules.m_decimals);
    digits->addWidget(m_integers);
    digits->addWidget(new QLabel(QStringLiteral(":"), this));
    digits->addWidget(m_decimals);
    form->addRow(QString::fromUtf8(ExcellonDlgRules::kDigitsLabel), digits);

    m_zeros = new QComboBox(this);
    m_zeros->addItem(QStringLiteral("LZ (úvodní)"));
    m_zeros->addItem(QStringLiteral("TZ (koncové)"));
    m_zeros->setCurrentIndex(m_rules.m_trailingZeros ? 1 : 0);
    form->addRow(QString::fromUtf8(ExcellonDlgRules::kZerosLabel), m_zeros);
    layout->addLayout(form);

    m_slots = new QCheckBox(QString::fromUtf8(ExcellonDlgRules::kSlotsLabel), this);
    m_slots->setChecked(m_rules.m_slotsAsHoles);
    layout->addWidget(m_slots);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // Goes through OnOK, not straight to accept(), so that the rules can keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CExcellonDlg::OnOK() {
    m_rules.m_metric = m_units->currentIndex() == 1;
    m_rules.m_integers = m_integers->value();
    m_rules.m_decimals = m_decimals->value();
    m_rules.m_trailingZeros = m_zeros->currentIndex() == 1;
    m_rules.m_slotsAsHoles = m_slots->isChecked();
    if (m_rules.OnOK()) {
        accept();
        return;
    }
    // Focus lands on the first digit box whichever of the two counts was refused.
    m_integers->setFocus();
}
