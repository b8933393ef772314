#pragma once
// The format dialog of Import: units, digits and zero mode of the Excellon
// file, and whether slots are drilled as rows of holes, preset with what
// the reader worked out. The rules live in ExcellonDlgRules.

#include <QDialog>

#include "pex/dialogs/excellon_dlg.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

class CExcellonDlg : public QDialog {
  public:
    CExcellonDlg(const ExcellonReport& report, bool slotsAsHoles, QWidget* parent = nullptr);

    /// OK: closes with the format, or shows "Chybný počet číslic" and stays open.
    void OnOK();
    ExcellonOverrides Overrides() const { return m_rules.Overrides(); }

    QComboBox* Units() const { return m_units; }
    QSpinBox* Integers() const { return m_integers; }
    QSpinBox* Decimals() const { return m_decimals; }
    QComboBox* Zeros() const { return m_zeros; }
    QCheckBox* Slots() const { return m_slots; }

  private:
    ExcellonDlgRules m_rules;
    QComboBox* m_units;
    QSpinBox* m_integers;
    QSpinBox* m_decimals;
    QComboBox* m_zeros;
    QCheckBox* m_slots;
};
