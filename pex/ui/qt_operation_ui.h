#pragma once
// The windows the board operations of the "Úpr&avy" menu ask for, as the
// Qt editor shows them. Commands whose dialog this front end does not show
// yet stay unbound (and so disabled in the menu and the toolbar).

#include <QPointer>
#include <QWidget>

#include "ops/operation_ui.h"

class QtOperationUi : public IOperationUi {
  public:
    explicit QtOperationUi(QWidget* parent) : m_parent(parent) {}

    /// Whether every window the command needs can be shown here.
    static bool HasWindowsFor(int commandId);

    bool RunShiftDlg(ShiftDlgRules& dlg) override;
    bool RunCorrectionDlg(CorrectionDlgRules& dlg) override;
    bool RunPanelDlg(PanelDlgRules& dlg) override;
    bool RunDuplicityDlg(DuplicityDlgRules& dlg) override;
    bool RunControlHolesDlg(ControlHolesDlgRules& dlg) override;
    bool RunOrderNumberDlg(OrderNumberDlgRules& dlg) override;
    bool RunPredrillDlg(PredrillDlgRules& dlg) override;
    std::unique_ptr<ISuboptProgress> OpenSuboptProgress() override;
    std::unique_ptr<IDupSearchProgress> OpenDupSearchProgress() override;
    void Beep() override;

  private:
    QPointer<QWidget> m_parent;
};
