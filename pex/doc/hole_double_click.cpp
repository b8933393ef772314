/*
 * Edits one hole picked by a double click and applies the result to the board. OnHoleDoubleClick
 * sets the pick tolerance, collects the near holes, lets the user choose when there are several,
 * and runs the parameters dialog. ApplyHoleParams then compares the dialog's values with the hole
 * and changes just what differs. The chosen set and hole are used by reference, so the hole may
 * not be touched once it has been deleted.
 */
#include "hole_double_click.h"

#include <algorithm>
#include <limits>

#include "pex/model/app_context.h"

namespace {

// Saturates instead of wrapping: 3000000000 becomes 2147483647, so a click far outside the range
// stays on its own side of the board.
std::int32_t Clamped(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Carries out what the parameters dialog decided; true when anything
// changed. A change is an edit like any other: the undo copy is taken
// first and the document is marked modified.
bool ApplyHoleParams(CPexDoc& doc, const HoleParamsDlgRules& dlg, CHoleSet& ownSet, CHole& hole,
                     bool& deleted) {
    // An index outside the board, such as -1, falls back to the hole's own set and so counts as no
    // change of set.
    const bool validIndex =
        dlg.m_setIndex >= 0 && static_cast<std::size_t>(dlg.m_setIndex) < doc.m_pcb.GetCount();
    CHoleSet* target =
        validIndex ? doc.m_pcb.GetAt(static_cast<std::size_t>(dlg.m_setIndex)) : &ownSet;
    const bool reselect = dlg.m_selected != hole.IsSelected();
    const bool move = dlg.m_x != hole.m_x || dlg.m_y != hole.m_y;
    if (!dlg.m_delete && !reselect && !move && target == &ownSet) {
        return false;
    }
    doc.TakeUndoCopy();
    doc.SetModifiedFlag(true);
    doc.m_dataModified = true;
    // Deletion wins over the other changes and returns at once, because `hole` refers to a
    // destroyed object after DeleteHole.
    if (dlg.m_delete) {
        ownSet.DeleteHole(&hole);
        deleted = true;
        return true;
    }
    if (reselect) {
        hole.Select(dlg.m_selected);
    }
    if (move) {
        hole.m_x = dlg.m_x;
        hole.m_y = dlg.m_y;
    }
    // The hole object itself changes sets: RemoveHole takes it out of its own set and AddTail puts
    // it at the end of the target.
    if (target != &ownSet) {
        target->AddTail(ownSet.RemoveHole(&hole));
    }
    return true;
}

}  // namespace

HoleEditResult OnHoleDoubleClick(CPexDoc& doc, std::int64_t x, std::int64_t y, int scale,
                                 IHoleEditUi& ui) {
    CPcb& pcb = doc.m_pcb;
    if (pcb.IsEmpty()) {
        return HoleEditResult::Nothing;
    }
    // The tolerance is set on the class, not on one hole, and depends on the view's scale, so each
    // click sets it anew before the holes are collected.
    CHole::SetPickTolerance(PickToleranceMils(Settings().vicinity, scale));
    const std::vector<HoleHit> hits = CollectNearHoles(pcb, Clamped(x), Clamped(y));
    if (hits.empty()) {
        return HoleEditResult::Nothing;
    }
    HoleHit chosen = hits.front();
    if (hits.size() > 1) {
        HoleChoiceDlgRules choice(hits, doc.m_drills);
        choice.OnInitDialog();
        if (!ui.RunHoleChoiceDlg(choice) || choice.m_chosen.hole == nullptr) {
            return HoleEditResult::Nothing;
        }
        chosen = choice.m_chosen;
    }
    HoleParamsDlgRules dlg(pcb, doc.m_drills, *chosen.set, *chosen.hole);
    dlg.OnInitDialog();
    HoleEditResult result = HoleEditResult::Cancelled;
    if (ui.RunHoleParamsDlg(dlg)) {
        bool deleted = false;
        if (ApplyHoleParams(doc, dlg, *chosen.set, *chosen.hole, deleted)) {
            ui.InvalidateView();
            result = deleted ? HoleEditResult::Deleted : HoleEditResult::Changed;
        } else {
            result = HoleEditResult::Unchanged;
        }
    }
    pcb.CalcBounds();
    return result;
}
