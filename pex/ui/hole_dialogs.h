#pragma once
// The dialogs of hole editing by double click: the choice among several
// holes under the mouse (CHoleChoiceDlg) and the hole's parameters
// (CHoleParamsDlg), with the Qt side of the double click that runs them.

#include <QDialog>

#include "dialog_widgets.h"
#include "pex/doc/hole_double_click.h"

class QCheckBox;
class QLineEdit;

class CHoleChoiceDlg : public QDialog {
  public:
    /// `rules` has its lines; a double click on a line chooses it.
    explicit CHoleChoiceDlg(HoleChoiceDlgRules& rules, QWidget* parent = nullptr);
    QListWidget* List() const { return m_list; }

  private:
    HoleChoiceDlgRules& m_rules;
    QListWidget* m_list;
};

class CHoleParamsDlg : public QDialog {
  public:
    explicit CHoleParamsDlg(HoleParamsDlgRules& rules, QWidget* parent = nullptr);

    /// OK: the controls into the rules, which read X and Y; the dialog closes.
    void OnOK();

    TabbedList* List() const { return m_list; }
    QLineEdit* EditX() const { return m_x; }
    QLineEdit* EditY() const { return m_y; }
    QCheckBox* Selected() const { return m_selected; }
    QCheckBox* Delete() const { return m_delete; }

  private:
    HoleParamsDlgRules& m_rules;
    TabbedList* m_list;
    QLineEdit* m_x;
    QLineEdit* m_y;
    QCheckBox* m_selected;
    QCheckBox* m_delete;
};

/// The double click's dialogs as Qt windows over `parent`, run through
/// `runModal`; a repaint of the view is noted for the caller.
class QtHoleEditUi : public IHoleEditUi {
  public:
    QtHoleEditUi(QWidget* parent, ModalRunner runModal)
        : m_parent(parent), m_runModal(std::move(runModal)) {}

    bool RunHoleChoiceDlg(HoleChoiceDlgRules& dlg) override;
    bool RunHoleParamsDlg(HoleParamsDlgRules& dlg) override;
    void InvalidateView() override { m_repaint = true; }

    /// Whether the view is to be repainted.
    bool RepaintAsked() const { return m_repaint; }

  private:
    QWidget* m_parent;
    ModalRunner m_runModal;
    bool m_repaint = false;
};
