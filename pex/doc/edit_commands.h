#pragma once
// The commands of the editor's "Úpr&avy" menu as the document runs them:
// each takes the undo copy (U), runs its operation on the board, then
// recomputes the bounds (E), updates the views (V) and marks the document
// and the drill data modified (M), with the exceptions each command has.
// A front end binds the menu ids to Run and asks IsEnabled for its items.

#include <span>

#include "pex_doc.h"

class IOperationUi;

/// Menu ids of the commands.
enum EditCommandId : int {
    ID_EDIT_SORT_X = 32777,
    ID_EDIT_SORT_Y = 32778,
    ID_EDIT_SUBOPTIMIZE = 32779,
    ID_EDIT_SWAP_XY = 32780,
    ID_EDIT_SHIFT = 32781,
    ID_EDIT_MIRROR_X = 32782,
    ID_EDIT_MIRROR_Y = 32783,
    ID_EDIT_CORRECT_SIZE = 32784,
    ID_EDIT_PANELIZE = 32785,
    ID_EDIT_DUPLICATES = 32786,
    ID_EDIT_CONTROL_HOLES = 32788,
    ID_EDIT_UNIFY_DRILLS = 32789,
    ID_EDIT_ORDER_NUMBER = 32811,
    ID_EDIT_PREDRILL = 32812,
    ID_EDIT_CLEAR_SELECTION = 32813,
    ID_EDIT_DELETE_SELECTED = 32814,
    ID_EDIT_OPTIMIZE_PATH = 32815,
    ID_EDIT_UNDO = 57643,
};

inline constexpr const char* kConfirmDeleteText = "Opravdu smazat všechny vybrané díry ?";
inline constexpr const char* kOutOfMemoryText = "Nedostatek paměti, operace nebude provedena.";

class CEditCommands {
  public:
    CEditCommands(CPexDoc& doc, IOperationUi& ui) : m_doc(doc), m_ui(ui) {}

    /// Every command id this class runs, in id order.
    static std::span<const int> Ids();
    static bool Handles(int id);
    /// Whether the document enables the command now.
    bool IsEnabled(int id) const;
    /// Runs the command as the menu does (it does not check IsEnabled);
    /// false for an id that is not one of these commands. Running out of
    /// memory ends the command with a message box.
    bool Run(int id);

    void OnSortX();
    void OnSortY();
    /// U, the standard colours and radii, the walk, M (no E, no V).
    void OnSuboptimize();
    /// U, the budget dialog, the optimisation, M (no E, no V: only the
    /// order of the holes changes).
    void OnOptimizePath();
    void OnSwapXY();
    void OnShift();
    void OnMirrorX();
    void OnMirrorY();
    void OnCorrectSize();
    void OnPanelize();
    void OnDuplicates();
    void OnControlHoles();
    void OnOrderNumber();
    /// The undo copy emptied, unification, E, the drill info, V, M and the
    /// drill table modified.
    void OnUnifyDrills();
    /// The undo copy emptied, pre-drilling, E, V, M and the drill table modified.
    void OnPredrill();
    /// U, the selection cleared without redraw, V; not modified.
    void OnClearSelection();
    /// The question first; Yes: U, the selected holes deleted, V, M (no E).
    void OnDeleteSelected();
    void OnUndo();

  private:
    // U (when asked), the operation, then E, V, M: also after a cancelled dialog.
    template <class Op>
    void Edit(Op&& op, unsigned steps = EDIT_ALL);
    void DrillsChanged();

    CPexDoc& m_doc;
    IOperationUi& m_ui;
};
