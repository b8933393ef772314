#pragma once
// The windows the board operations of the "Úpr&avy" menu ask for, as the
// Qt editor shows them: the operations' dialogs, modal to the main window,
// and their progress windows.

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "dialog_widgets.h"
#include "pex/ops/operation_ui.h"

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
    bool RunPathOptDlg(PathOptDlgRules& dlg) override;
    std::unique_ptr<ISuboptProgress> OpenSuboptProgress() override;
    std::unique_ptr<IDupSearchProgress> OpenDupSearchProgress() override;
    std::unique_ptr<IPathOptProgress> OpenPathOptProgress() override;
    /// The system's beep; beeps that follow one another within
    /// kBeepGapMs sound as one (a duplicate search beeps for every hole it
    /// marks, up to a million times).
    void Beep() override;

    static constexpr int kBeepGapMs = 100;

    /// How the dialogs and the duplicate search's summary are run (tests
    /// work them instead).
    ModalRunner m_runModal = ExecModal;
    /// Beeps that sounded.
    int m_beeps = 0;

  private:
    template <class Dlg, class Rules>
    bool Run(Rules& rules);

    QPointer<QWidget> m_parent;
    std::int64_t m_lastBeepMs = 0;  ///< when the last beep sounded
};
