#pragma once
// Editing one hole by a double click in the view: the holes under the
// mouse, the choice among them when there are several, the hole parameters
// dialog and its effects on the board and the document. The view converts
// the click to mils.

#include <cstdint>

#include "pex/dialogs/hole_edit.h"
#include "pex_doc.h"

/// The two dialogs and the view's repaint, as the double click needs them.
class IHoleEditUi {
  public:
    virtual ~IHoleEditUi() = default;
    // Both dialogs get their rules with OnInitDialog done.
    /// True when a line was chosen (written into the rules' m_chosen).
    virtual bool RunHoleChoiceDlg(HoleChoiceDlgRules& dlg) = 0;
    /// True when the dialog closed with OK (its values filled in).
    virtual bool RunHoleParamsDlg(HoleParamsDlgRules& dlg) = 0;
    /// The whole view is repainted, its background erased first.
    virtual void InvalidateView() = 0;
};

/// What a double click did.
enum class HoleEditResult {
    Nothing,    ///< no hole set, no hole near, or the choice was cancelled
    Cancelled,  ///< the parameters dialog was cancelled
    Unchanged,  ///< OK without any change
    Changed,    ///< selection, position or hole set changed
    Deleted,    ///< the hole was deleted
};

/// The double click at (x, y) mils in a view of scale `scale`: the hit
/// list, the choice, the parameters dialog and its changes, which take the
/// undo copy and mark the document modified as every edit does; whenever
/// the parameters dialog was opened, the board's bounds are recomputed
/// afterwards.
HoleEditResult OnHoleDoubleClick(CPexDoc& doc, std::int64_t x, std::int64_t y, int scale,
                                 IHoleEditUi& ui);
