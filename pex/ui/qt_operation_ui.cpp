#include "qt_operation_ui.h"

#include <QApplication>

#include "command_table.h"
#include "files/doc_commands.h"
#include "shift_dialog.h"

bool QtOperationUi::HasWindowsFor(int commandId) {
    switch (commandId) {
        case cmd::kSortX:
        case cmd::kSortY:
        case cmd::kSuboptimize:  // its progress window is optional
        case cmd::kSwapXY:
        case cmd::kShift:
        case cmd::kMirrorX:
        case cmd::kMirrorY:
        case cmd::kUnifyDrills:
        case cmd::kClearSelection:
        case cmd::kDeleteSelected:  // its question is a message box
            return true;
        default:
            return false;
    }
}

bool QtOperationUi::RunShiftDlg(ShiftDlgRules& rules) {
    CShiftDlg dlg(rules, *this, m_parent);
    return dlg.exec() == QDialog::Accepted;
}

// The dialogs below are not shown by this front end yet: their commands are
// not bound, so none of these is reached from the menus.
bool QtOperationUi::RunCorrectionDlg(CorrectionDlgRules&) {
    return false;
}

bool QtOperationUi::RunPanelDlg(PanelDlgRules&) {
    return false;
}

bool QtOperationUi::RunDuplicityDlg(DuplicityDlgRules&) {
    return false;
}

bool QtOperationUi::RunControlHolesDlg(ControlHolesDlgRules&) {
    return false;
}

bool QtOperationUi::RunOrderNumberDlg(OrderNumberDlgRules&) {
    return false;
}

bool QtOperationUi::RunPredrillDlg(PredrillDlgRules&) {
    return false;
}

std::unique_ptr<ISuboptProgress> QtOperationUi::OpenSuboptProgress() {
    return nullptr;
}

std::unique_ptr<IDupSearchProgress> QtOperationUi::OpenDupSearchProgress() {
    return nullptr;
}

void QtOperationUi::Beep() {
    QApplication::beep();
}
