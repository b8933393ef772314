/*
 * Runs the operations' dialogs through m_runModal, each built around the caller's rules object,
 * and reports whether the user accepted. Progress windows are handed over instead: the caller owns
 * the returned object and so decides how long it exists. Beep thins out rapid calls with a clock
 * and a counter kept in the object.
 */
#include "qt_operation_ui.h"

#include <QApplication>
#include <ctime>

#include "edit_dialogs.h"
#include "pex/doc/edit_commands.h"
#include "progress_windows.h"
#include "shift_dialog.h"

bool QtOperationUi::HasWindowsFor(int commandId) {
    return CEditCommands::Handles(commandId);
}

// The dialog ends with this call, so its results reach the caller through the rules, passed by
// reference.
template <class Dlg, class Rules>
bool QtOperationUi::Run(Rules& rules) {
    Dlg dlg(rules, *this, m_parent);
    return m_runModal(dlg) == QDialog::Accepted;
}

bool QtOperationUi::RunShiftDlg(ShiftDlgRules& rules) {
    return Run<CShiftDlg>(rules);
}

bool QtOperationUi::RunCorrectionDlg(CorrectionDlgRules& rules) {
    return Run<CCorrectionDlg>(rules);
}

bool QtOperationUi::RunPanelDlg(PanelDlgRules& rules) {
    return Run<CPanelDlg>(rules);
}

bool QtOperationUi::RunDuplicityDlg(DuplicityDlgRules& rules) {
    return Run<CDuplicityDlg>(rules);
}

bool QtOperationUi::RunControlHolesDlg(ControlHolesDlgRules& rules) {
    return Run<CControlHolesDlg>(rules);
}

bool QtOperationUi::RunOrderNumberDlg(OrderNumberDlgRules& rules) {
    return Run<COrderNumberDlg>(rules);
}

bool QtOperationUi::RunPredrillDlg(PredrillDlgRules& rules) {
    return Run<CPredrillDlg>(rules);
}

bool QtOperationUi::RunPathOptDlg(PathOptDlgRules& rules) {
    return Run<CPathOptDlg>(rules);
}

std::unique_ptr<IPathOptProgress> QtOperationUi::OpenPathOptProgress() {
    return std::make_unique<CPathOptProgressDlg>(m_parent);
}

std::unique_ptr<ISuboptProgress> QtOperationUi::OpenSuboptProgress() {
    return std::make_unique<CSuboptDlg>(m_parent);
}

std::unique_ptr<IDupSearchProgress> QtOperationUi::OpenDupSearchProgress() {
    return std::make_unique<CDupSearchDlg>(m_parent, m_runModal);
}

void QtOperationUi::Beep() {
    // The coarse clock costs a few nanoseconds, and a search may ask for a
    // beep a million times; its steps of a few milliseconds do not matter
    // against the gap.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    // Whole milliseconds: 12 s and 345678901 ns give 12345.
    const std::int64_t ms = std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
    // The counter lets the first beep through, when m_lastBeepMs is not yet a real time. A dropped
    // beep leaves m_lastBeepMs alone, so a steady stream still sounds: after a beep at 1000, 1099
    // is dropped and 1100 is heard.
    if (m_beeps > 0 && ms - m_lastBeepMs < kBeepGapMs) {
        return;
    }
    m_lastBeepMs = ms;
    ++m_beeps;
    QApplication::beep();
}
