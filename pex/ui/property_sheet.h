#pragma once
// The settings sheet "Parametry" (CProperty) with its pages Data
// (CDataPage), Options (CSetupPage), Colours (CColorPage) and G-code
// (CGcodePage). Each page
// takes the settings when it is first shown; OK checks the visible page and
// stores every page that was shown; leaving the Options page with a value
// it refuses keeps the sheet on it.

#include <QDialog>
#include <array>

#include "dialog_widgets.h"
#include "gcode_settings_page.h"
#include "pex/dialogs/settings_sheet.h"
#include "pex/model/settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class CColorSwatch;
class IOperationUi;

class CDataPage : public QWidget {
  public:
    explicit CDataPage(QWidget* parent = nullptr);
    void Load(const DataPageRules& rules);
    void Read(DataPageRules& rules) const;
    QCheckBox* Box(int id) const;

  private:
    std::array<QCheckBox*, DataPageRules::kBoxes.size()> m_boxes{};
};

class CSetupPage : public QWidget {
  public:
    explicit CSetupPage(QWidget* parent = nullptr);
    void Load(const SetupPageRules& rules);
    void Read(SetupPageRules& rules) const;
    /// Puts the focus into the field with that id and selects its text.
    void FocusField(int id);

    QLineEdit* UndefSize() const { return m_undefSize; }
    QLineEdit* Vicinity() const { return m_vicinity; }
    QComboBox* Rounding() const { return m_round; }
    QRadioButton* UnitsMils() const { return m_mils; }
    QRadioButton* UnitsMm() const { return m_mm; }

  private:
    QLineEdit* m_undefSize;
    QLineEdit* m_vicinity;
    QComboBox* m_round;
    QRadioButton* m_mils;
    QRadioButton* m_mm;
};

class CColorPage : public QWidget {
  public:
    CColorPage(ModalRunner runModal, QWidget* parent = nullptr);
    /// Makes the three swatches with the colours (when the page opens).
    void Load(const ColorPageRules& rules);
    void Read(ColorPageRules& rules) const;
    /// Swatch k (0 background, 1 holes, 2 selection); null before Load.
    CColorSwatch* Swatch(int k) const;

  private:
    ModalRunner m_runModal;
    std::array<CColorSwatch*, 3> m_swatches{};
};

class CProperty : public QDialog {
  public:
    /// The sheet on `settings`, which change only when it ends with OK.
    /// The colour page opens the picker through `runModal`.
    CProperty(CSettings& settings, IOperationUi& ui, ModalRunner runModal,
              QWidget* parent = nullptr);

    /// OK: the visible page is checked (a refusal shows the framework's
    /// message and stays on the field); then the shown pages store the
    /// settings and the sheet closes with OK.
    void OnOK();

    QTabWidget* Tabs() const { return m_tabs; }
    CDataPage* DataPage() const { return m_data; }
    CSetupPage* SetupPage() const { return m_setup; }
    CColorPage* ColorPage() const { return m_color; }
    CGcodePage* GcodePage() const { return m_gcode; }
    const PropertyRules& Rules() const { return m_rules; }

  private:
    void OnPageChanged(int page);
    /// The controls of a shown page into the rules.
    void ReadPage(int page);
    /// Carries out a refusal; true when the sheet may go on.
    bool Resolve(const DlgVerdict& verdict);

    PropertyRules m_rules;
    IOperationUi& m_ui;
    QTabWidget* m_tabs;
    CDataPage* m_data;
    CSetupPage* m_setup;
    CColorPage* m_color;
    CGcodePage* m_gcode;
    int m_page = 0;
    bool m_reverting = false;
};
