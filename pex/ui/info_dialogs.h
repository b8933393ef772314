#pragma once
// The inspection dialogs of the "Nastavení" menu: the information dialog
// (CInfoDlg: counts, path length, extents, holes by diameter class, in
// metric or imperial units) and the hole sets dialog (CHoleSetsDlg: show,
// hide and colour hole sets, each set's extent). Their texts and actions
// are InfoDlgRules and HoleSetsDlgRules; these windows show them.

#include <QDialog>
#include <functional>
#include <map>

#include "dialog_widgets.h"
#include "pex/dialogs/inspect.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CInfoDlg : public QDialog {
  public:
    CInfoDlg(const CPcb& pcb, const CDrillSet& drills, const std::string& fileName,
             QWidget* parent = nullptr);

    const InfoDlgRules& Rules() const { return m_rules; }
    /// The read-only field with that control id (null for another id).
    QLineEdit* Field(int id) const;
    TabbedList* List() const { return m_list; }
    QGroupBox* SetGroup() const { return m_group; }
    QRadioButton* Metric() const { return m_metric; }
    QRadioButton* Imperial() const { return m_imperial; }

  private:
    /// Every text of the rules into the controls.
    void Show();

    InfoDlgRules m_rules;
    std::map<int, QLineEdit*> m_fields;
    TabbedList* m_list;
    QGroupBox* m_group;
    QRadioButton* m_metric;
    QRadioButton* m_imperial;
    bool m_showing = false;
};

class CHoleSetsDlg : public QDialog {
  public:
    /// `redraw` repaints the view after a change; the colour button opens
    /// the picker through `runModal`.
    CHoleSetsDlg(CPcb& pcb, const CDrillSet& drills, std::function<void()> redraw,
                 ModalRunner runModal, QWidget* parent = nullptr);

    const HoleSetsDlgRules& Rules() const { return m_rules; }
    TabbedList* List() const { return m_list; }
    QCheckBox* Visible() const { return m_visible; }
    /// The button with that control id (1052, 1053, 1002, 1054, 1).
    QPushButton* Button(int id) const;
    /// The extent field with that control id (1010 .. 1013).
    QLineEdit* Field(int id) const;

  private:
    void Show();
    void Act(bool changed);

    HoleSetsDlgRules m_rules;
    std::function<void()> m_redraw;
    ModalRunner m_runModal;
    TabbedList* m_list;
    QCheckBox* m_visible;
    std::map<int, QPushButton*> m_buttons;
    std::map<int, QLineEdit*> m_fields;
    bool m_showing = false;
};
