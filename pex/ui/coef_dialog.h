#pragma once
// The coefficient dialog of File Open: the factor every X and Y of the file
// is multiplied by while it is read. The rules of its OK button live in
// CoefDlgRules; this window only shows them.

#include <QDialog>

#include "pex/dialogs/coef_dlg.h"

class QLineEdit;

class CCoefDlg : public QDialog {
  public:
    explicit CCoefDlg(QWidget* parent = nullptr);

    /// OK: closes with the coefficient, or shows "Chybný koeficient" and
    /// stays open with the whole text selected.
    void OnOK();
    double Coefficient() const { return m_rules.m_coefficient; }
    QLineEdit* Edit() const { return m_edit; }

  private:
    CoefDlgRules m_rules;
    QLineEdit* m_edit;
};
