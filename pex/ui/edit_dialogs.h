#pragma once
// The dialogs of the "Úpr&avy" menu's board operations: size correction,
// panelization, the duplicate check's parameters, control holes, the order
// number and pre-drilling. Each shows the data of its rule class (ops/) and
// hands every OK press to the rules; a refused value gets the rules' box and
// the focus, with its whole text selected, goes back to the named field.
// Controls carry their ids in their object names ("edit1144", "list1018").

#include <QDialog>

#include "dialog_widgets.h"
#include "pex/ops/dlg_verdict.h"
#include "pex/ops/drill_ops.h"
#include "pex/ops/duplicates.h"
#include "pex/ops/marking.h"
#include "pex/ops/panel.h"
#include "pex/ops/path_optimizer.h"
#include "pex/ops/transforms.h"

class IOperationUi;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

/// What every dialog here shares: an OK press resolved by a verdict.
class CEditDlg : public QDialog {
  public:
    CEditDlg(const char* caption, IOperationUi& ui, QWidget* parent);

    /// Reads the controls into the rules and asks them; closes or stays open.
    virtual void OnOK() = 0;

    /// The edit field with control id `id` (none for another id).
    QLineEdit* Edit(int id) const;

  protected:
    /// The OK and Cancel buttons, OK the default.
    QWidget* MakeButtons(Qt::Orientation orientation = Qt::Horizontal);
    /// An edit field named after its id; digits only from the keyboard when asked.
    QLineEdit* MakeEdit(int id, bool digitsOnly, bool rightAligned, int widthChars = 10);
    /// The integer in field `id`, or the framework's message for a field
    /// that holds none, with the focus and selection on the field.
    bool ReadInteger(int id, std::int32_t& value);
    bool ReadUnsigned(int id, std::uint32_t& value);
    /// Carries out the rules' verdict: close with OK, close as cancelled, or
    /// the box (and the beep) with the focus back on the field it names.
    void Finish(const DlgVerdict& verdict);
    /// The focus into field `id` with its whole text selected.
    void FocusField(int id);

    IOperationUi& m_ui;
};

/// Size correction " Korekce rozměrů X a Y": the two percentages as text.
class CCorrectionDlg : public CEditDlg {
  public:
    CCorrectionDlg(CorrectionDlgRules& rules, IOperationUi& ui, QWidget* parent = nullptr);
    void OnOK() override;

  private:
    CorrectionDlgRules& m_rules;
};

/// Panelization " Panelizace": counts and steps per axis, their unit.
class CPanelDlg : public CEditDlg {
  public:
    CPanelDlg(PanelDlgRules& rules, IOperationUi& ui, QWidget* parent = nullptr);
    void OnOK() override;

    QRadioButton* Mils() const { return m_mils; }
    QRadioButton* Hundredths() const { return m_mm; }

  private:
    PanelDlgRules& m_rules;
    QRadioButton* m_mils;
    QRadioButton* m_mm;
};

/// The duplicate check's parameters " Kontrola a mazání duplicit ".
class CDuplicityDlg : public CEditDlg {
  public:
    CDuplicityDlg(DuplicityDlgRules& rules, IOperationUi& ui, QWidget* parent = nullptr);
    void OnOK() override;

    QCheckBox* Remove() const { return m_remove; }

  private:
    DuplicityDlgRules& m_rules;
    QCheckBox* m_remove;
};

/// The budget of the path optimisation " Optimalizace trasy": seconds.
class CPathOptDlg : public CEditDlg {
  public:
    CPathOptDlg(PathOptDlgRules& rules, IOperationUi& ui, QWidget* parent = nullptr);
    void OnOK() override;

  private:
    PathOptDlgRules& m_rules;
};

/// Control holes " Kontrolní díry": the first hole, the direction and the spacing.
class CControlHolesDlg : public CEditDlg {
  public:
    CControlHolesDlg(ControlHolesDlgRules& rules, IOperationUi& ui, QWidget* parent = nullptr);
    void OnOK() override;

    /// The radio of orientation 0 .. 3.
    QRadioButton* Orientation(int index) const;

  private:
    ControlHolesDlgRules& m_rules;
    QButtonGroup* m_orientation;
};

/// The order number " Označení PCB": the text (typed letters in upper
/// case), its corner, its orientation and the hole set that gets it.
class COrderNumberDlg : public CEditDlg {
  public:
    COrderNumberDlg(OrderNumberDlgRules& rules, IOperationUi& ui, QWidget* parent = nullptr);
    void OnOK() override;

    QRadioButton* Orientation(int index) const;
    TabbedList* Sets() const { return m_sets; }

  private:
    OrderNumberDlgRules& m_rules;
    QButtonGroup* m_orientation;
    TabbedList* m_sets;
};

/// Pre-drilling " Předvrtání děr velkých průměrů": the used drills, the
/// pre-drill and the sets to pre-drill, with the buttons that move lines.
class CPredrillDlg : public CEditDlg {
  public:
    CPredrillDlg(PredrillDlgRules& rules, IOperationUi& ui, QWidget* parent = nullptr);
    void OnOK() override;

    TabbedList* Used() const { return m_used; }
    TabbedList* ToPredrill() const { return m_toPredrill; }
    QPushButton* Button(int id) const;

  private:
    /// The selections into the rules, then `action` (when given), then the
    /// rules shown.
    void Press(void (PredrillDlgRules::*action)());
    void Show();

    PredrillDlgRules& m_rules;
    TabbedList* m_used;
    TabbedList* m_toPredrill;
};

/// The selected row of a single-selection list, -1 when none is selected.
int SelectedRow(const QListWidget* list);
/// Selects `row` of `list` (none when it is outside the list).
void SelectRow(QListWidget* list, int row);
