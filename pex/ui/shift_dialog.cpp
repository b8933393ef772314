/*
 * Builds the dialog from the captions and control ids of ShiftDlgRules and carries the values both
 * ways. Show copies the rules into the widgets; OnOK parses the widgets into the rules, lets the
 * rules do their own OK and shows the result. The verdict of the rules, passed through PressOK,
 * then decides whether the dialog closes.
 */
#include "shift_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialog_widgets.h"
#include "pex/ops/dlg_verdict.h"

CShiftDlg::CShiftDlg(ShiftDlgRules& rules, IOperationUi& ui, QWidget* parent)
    : QDialog(parent), m_rules(rules), m_ui(ui) {
    using R = ShiftDlgRules;
    setWindowTitle(QString::fromUtf8(R::kCaption));
    m_x = new QLineEdit(this);
    m_y = new QLineEdit(this);
    m_x->setObjectName(ControlName("edit", R::IDC_OFFSET_X));
    m_y->setObjectName(ControlName("edit", R::IDC_OFFSET_Y));
    for (QLineEdit* edit : {m_x, m_y}) {
        AcceptDigitsOnly(edit);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")));
    }
    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8(R::kLabelX), m_x);
    form->addRow(QString::fromUtf8(R::kLabelY), m_y);

    auto* units = new QGroupBox(QString::fromUtf8(R::kUnitsGroup), this);
    auto* unitsLayout = new QHBoxLayout(units);
    m_mils = new QRadioButton(QString::fromUtf8(R::kUnitsMils), units);
    m_mm = new QRadioButton(QString::fromUtf8(R::kUnitsMm), units);
    m_mils->setObjectName(ControlName("radio", R::IDC_UNITS_MILS));
    m_mm->setObjectName(ControlName("radio", R::IDC_UNITS_MM));
    unitsLayout->addWidget(m_mils);
    unitsLayout->addWidget(m_mm);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // OK goes to OnOK and not straight to accept, so that a bad field can keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(units);
    layout->addWidget(buttons);
    Show();
    m_x->setFocus();
    m_x->selectAll();
}

void CShiftDlg::Show() {
    m_x->setText(QString::number(m_rules.m_x));
    m_y->setText(QString::number(m_rules.m_y));
    (m_rules.m_units == 1 ? m_mm : m_mils)->setChecked(true);
}

void CShiftDlg::OnOK() {
    // The unit goes in before the rules' OK, which converts by it.
    m_rules.m_units = m_mm->isChecked() ? 1 : 0;
    // Each value is stored as soon as it parses. With "12" in X and a bad Y, the rules already
    // hold the new X while the dialog stays open; the next OK parses both again.
    for (QLineEdit* edit : {m_x, m_y}) {
        const std::optional<std::int32_t> v = ParseIntegerField(edit->text().toStdString());
        if (!v) {
            ShowMessage(kBadIntegerText, MsgIcon::Warning);
            edit->setFocus();
            edit->selectAll();
            return;
        }
        (edit == m_x ? m_rules.m_x : m_rules.m_y) = *v;
    }
    const DlgVerdict verdict = m_rules.OnOK();
    Show();
    // Any other end leaves the dialog open, with the fields as Show has just refreshed them.
    const OkPress press = PressOK(verdict, m_ui);
    if (press.end == DlgEnd::Ok) {
        accept();
    } else if (press.end == DlgEnd::Cancel) {
        reject();
    }
}
