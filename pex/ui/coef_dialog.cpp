/*
 * Shows the coefficient as text and leaves judging it to m_rules. OK copies the text there first,
 * and the dialog closes as accepted only if the rules agree.
 */
#include "coef_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCoefDlg::CCoefDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(CoefDlgRules::kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QString::fromUtf8(CoefDlgRules::kPrompt), this);
    m_edit = new QLineEdit(QString::fromStdString(m_rules.m_text), this);
    m_edit->setObjectName(QStringLiteral("edit%1").arg(CoefDlgRules::IDC_COEFFICIENT));
    prompt->setBuddy(m_edit);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // Goes through OnOK and not straight to accept, since a refused text must keep the window
    // open. Cancel needs no check.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(prompt);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    m_edit->selectAll();
    m_edit->setFocus();
}

void CCoefDlg::OnOK() {
    m_rules.m_text = m_edit->text().toStdString();
    if (m_rules.OnOK()) {
        accept();
        return;
    }
    // With the text selected again, the next key typed replaces the refused entry.
    m_edit->setFocus();
    m_edit->selectAll();
}
