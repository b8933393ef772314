#pragma once
// The shift dialog " Posuv": the X and Y offsets and their unit (mils or
// hundredths of a millimetre). The export asks for its offset with it; its
// OK is ShiftDlgRules' OK.

#include <QDialog>

#include "pex/ops/transforms.h"

class IOperationUi;
class QLineEdit;
class QRadioButton;

class CShiftDlg : public QDialog {
  public:
    CShiftDlg(ShiftDlgRules& rules, IOperationUi& ui, QWidget* parent = nullptr);

    /// OK: both offsets must be integers (else the framework's message and
    /// the focus in the field); the rules convert hundredths of a
    /// millimetre to mils and the converted values are shown; then the
    /// dialog closes.
    void OnOK();

    QLineEdit* EditX() const { return m_x; }
    QLineEdit* EditY() const { return m_y; }
    QRadioButton* Mils() const { return m_mils; }
    QRadioButton* Hundredths() const { return m_mm; }

  private:
    void Show();

    ShiftDlgRules& m_rules;
    IOperationUi& m_ui;
    QLineEdit* m_x;
    QLineEdit* m_y;
    QRadioButton* m_mils;
    QRadioButton* m_mm;
};
