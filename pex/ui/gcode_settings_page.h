#pragma once
// The page "G-kód" of the settings sheet (CGcodePage): the firmware
// profile, the unit, mirroring, the drilling heights, feed, speed, pecks
// and dwell, and the drill bits in stock with their tolerance.

#include <QWidget>
#include <array>

#include "pex/dialogs/gcode_page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CGcodePage : public QWidget {
  public:
    explicit CGcodePage(QWidget* parent = nullptr);
    void Load(const GcodePageRules& rules);
    void Read(GcodePageRules& rules) const;
    /// Puts the focus into the field with that id and selects its text.
    void FocusField(int id);

    QComboBox* Profile() const { return m_profile; }
    QRadioButton* UnitsMm() const { return m_mm; }
    QRadioButton* UnitsInch() const { return m_inch; }
    QCheckBox* Mirror() const { return m_mirror; }
    /// The edit field with that id (the numbers, the bits, the tolerance).
    QLineEdit* Edit(int id) const;

  private:
    QComboBox* m_profile;
    QRadioButton* m_mm;
    QRadioButton* m_inch;
    QCheckBox* m_mirror;
    std::array<QLineEdit*, GcodePageRules::kFields.size()> m_numbers{};
    QLineEdit* m_bits;
    QLineEdit* m_tolerance;
};
