/*
 * Runs the Edit menu's commands on the document. Run turns a menu id into a handler, and most
 * handlers pass their operation to Edit, which leaves the undo copy, the bounds, the views and the
 * modified flags to RunEditCommand. Unifying and pre-drilling also change the drill table, so they
 * do these steps themselves and empty the undo copy. Run does not ask IsEnabled, so the caller has
 * to do so first.
 */
#include "edit_commands.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

#include "doc_commands.h"
#include "pex/model/app_context.h"
#include "pex/ops/drill_ops.h"
#include "pex/ops/duplicates.h"
#include "pex/ops/marking.h"
#include "pex/ops/operation_ui.h"
#include "pex/ops/panel.h"
#include "pex/ops/path_optimizer.h"
#include "pex/ops/subopt.h"
#include "pex/ops/transforms.h"

namespace {

// The array size is written out: an id left out would leave a zero at the end, which Handles would
// then accept. A new command needs an entry here, a case in Run and a rule in IsCommandEnabled.
constexpr std::array<int, 18> kIds = {
    ID_EDIT_SORT_X,        ID_EDIT_SORT_Y,     ID_EDIT_SUBOPTIMIZE,     ID_EDIT_SWAP_XY,
    ID_EDIT_SHIFT,         ID_EDIT_MIRROR_X,   ID_EDIT_MIRROR_Y,        ID_EDIT_CORRECT_SIZE,
    ID_EDIT_PANELIZE,      ID_EDIT_DUPLICATES, ID_EDIT_CONTROL_HOLES,   ID_EDIT_UNIFY_DRILLS,
    ID_EDIT_ORDER_NUMBER,  ID_EDIT_PREDRILL,   ID_EDIT_CLEAR_SELECTION, ID_EDIT_DELETE_SELECTED,
    ID_EDIT_OPTIMIZE_PATH, ID_EDIT_UNDO,
};

}  // namespace

std::span<const int> CEditCommands::Ids() {
    return kIds;
}

bool CEditCommands::Handles(int id) {
    return std::find(kIds.begin(), kIds.end(), id) != kIds.end();
}

bool CEditCommands::IsEnabled(int id) const {
    return IsCommandEnabled(m_doc, id);
}

// The result says whether the id is known, not whether the command changed anything: a refused
// question or a memory error still gives true.
bool CEditCommands::Run(int id) {
    try {
        switch (id) {
            case ID_EDIT_SORT_X:
                OnSortX();
                return true;
            case ID_EDIT_SORT_Y:
                OnSortY();
                return true;
            case ID_EDIT_SUBOPTIMIZE:
                OnSuboptimize();
                return true;
            case ID_EDIT_OPTIMIZE_PATH:
                OnOptimizePath();
                return true;
            case ID_EDIT_SWAP_XY:
                OnSwapXY();
                return true;
            case ID_EDIT_SHIFT:
                OnShift();
                return true;
            case ID_EDIT_MIRROR_X:
                OnMirrorX();
                return true;
            case ID_EDIT_MIRROR_Y:
                OnMirrorY();
                return true;
            case ID_EDIT_CORRECT_SIZE:
                OnCorrectSize();
                return true;
            case ID_EDIT_PANELIZE:
                OnPanelize();
                return true;
            case ID_EDIT_DUPLICATES:
                OnDuplicates();
                return true;
            case ID_EDIT_CONTROL_HOLES:
                OnControlHoles();
                return true;
            case ID_EDIT_UNIFY_DRILLS:
                OnUnifyDrills();
                return true;
            case ID_EDIT_ORDER_NUMBER:
                OnOrderNumber();
                return true;
            case ID_EDIT_PREDRILL:
                OnPredrill();
                return true;
            case ID_EDIT_CLEAR_SELECTION:
                OnClearSelection();
                return true;
            case ID_EDIT_DELETE_SELECTED:
                OnDeleteSelected();
                return true;
            case ID_EDIT_UNDO:
                OnUndo();
                return true;
            default:
                return false;
        }
    } catch (const std::bad_alloc&) {
        ShowMessage(kOutOfMemoryText, MsgIcon::Error);
    } catch (const std::length_error&) {
        ShowMessage(kOutOfMemoryText, MsgIcon::Error);
    }
    return true;
}

// Wraps an operation without a result for RunEditCommand. The wrapper returns true in every case,
// so a dialog cancelled inside the operation does not stop the later steps. The steps argument is
// a set of EDIT_ flags; left out, it means all of them.
template <class Op>
void CEditCommands::Edit(Op&& op, unsigned steps) {
    m_doc.RunEditCommand(
        [&](CPcb& pcb) {
            op(pcb);
            return true;
        },
        steps);
}

// For the commands that bypass RunEditCommand: marks both the board data and the drill table as
// modified, so that both count as unsaved.
void CEditCommands::DrillsChanged() {
    m_doc.SetModifiedFlag(true);
    m_doc.m_dataModified = true;
    m_doc.SetModifiedFlag(true);
    m_doc.m_drillsModified = true;
}

void CEditCommands::OnSortX() {
    Edit([](CPcb& pcb) { SortAll(pcb, 'x'); });
}

void CEditCommands::OnSortY() {
    Edit([](CPcb& pcb) { SortAll(pcb, 'y'); });
}

void CEditCommands::OnSuboptimize() {
    Edit(
        [&](CPcb& pcb) {
            // Done inside the operation, so the undo copy still has the colours and radii from
            // before the command.
            pcb.UpdateDrillInfo(&m_doc.m_drills);
            Suboptimize(pcb, m_ui);
        },
        // The new order and the colours from the drill table show at once.
        EDIT_UNDO | EDIT_VIEWS | EDIT_MODIFIED);
}

void CEditCommands::OnOptimizePath() {
    // Only the order of the holes changes, so the bounds stay valid and EDIT_BOUNDS-like work is
    // left out of the steps.
    Edit([&](CPcb& pcb) { OptimizeDrillPath(pcb, m_ui); }, EDIT_UNDO | EDIT_VIEWS | EDIT_MODIFIED);
}

void CEditCommands::OnSwapXY() {
    Edit([](CPcb& pcb) { SwapXY(pcb); });
}

void CEditCommands::OnShift() {
    // With no preset for either axis, the offsets have to come through the user interface.
    Edit([&](CPcb& pcb) { Shift(pcb, NO_PRESET, NO_PRESET, m_ui); });
}

void CEditCommands::OnMirrorX() {
    Edit([](CPcb& pcb) { MirrorX(pcb); });
}

void CEditCommands::OnMirrorY() {
    Edit([](CPcb& pcb) { MirrorY(pcb); });
}

void CEditCommands::OnCorrectSize() {
    Edit([&](CPcb& pcb) { CorrectSize(pcb, m_ui); });
}

void CEditCommands::OnPanelize() {
    Edit([&](CPcb& pcb) { Panelize(pcb, m_ui); });
}

void CEditCommands::OnDuplicates() {
    Edit([&](CPcb& pcb) { FindDuplicates(pcb, m_ui); });
}

void CEditCommands::OnControlHoles() {
    Edit([&](CPcb& pcb) { AddControlHoles(pcb, m_ui); });
}

void CEditCommands::OnOrderNumber() {
    Edit([&](CPcb& pcb) { AddOrderNumber(pcb, &m_doc.m_drills, m_ui); });
}

void CEditCommands::OnUnifyDrills() {
    // Once the copy is empty CanUndo is false, so this command cannot be undone, and neither can
    // the edit before it.
    m_doc.m_undo.DeleteAll();
    UnifyDrills(m_doc.m_pcb, &m_doc.m_drills, Settings().unifround);
    m_doc.m_pcb.CalcBounds();
    // The sets take their colours and radii from the drill table, so this has to follow the
    // unification and precede the redraw.
    m_doc.m_pcb.UpdateDrillInfo(&m_doc.m_drills);
    m_doc.UpdateAllViews();
    DrillsChanged();
}

void CEditCommands::OnPredrill() {
    m_doc.m_undo.DeleteAll();
    // No result is looked at, so the document is marked as modified even if the user cancels.
    Predrill(m_doc.m_pcb, &m_doc.m_drills, m_ui);
    m_doc.m_pcb.CalcBounds();
    m_doc.UpdateAllViews();
    DrillsChanged();
}

void CEditCommands::OnClearSelection() {
    // A selection is not a change to the data, so the modified flags are left out, but the undo
    // copy is still taken.
    Edit([](CPcb& pcb) { pcb.ClearSelection(false); }, EDIT_UNDO | EDIT_VIEWS);
}

void CEditCommands::OnDeleteSelected() {
    // Asked before Edit, so that answering No also keeps the existing undo copy.
    if (ShowMessage(kConfirmDeleteText, MsgIcon::None, MsgButtons::YesNo) != MsgAnswer::Yes) {
        return;
    }
    Edit([](CPcb& pcb) { pcb.DeleteSelected(Settings().backColor); },
         EDIT_UNDO | EDIT_VIEWS | EDIT_MODIFIED);
}

void CEditCommands::OnUndo() {
    m_doc.OnEditUndo();
}
