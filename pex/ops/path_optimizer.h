#pragma once
// Drill path optimisation beyond the nearest-hole walk: every hole set is
// reordered so that the path from the origin through its holes (no return
// leg, each leg truncated to whole mils as the editor measures it) gets
// shorter, within a time budget for the whole board. It starts from the walk
// (or from the set's own order when that is shorter), improves it with 2-opt
// and Or-opt moves over the nearest neighbours of every hole, and then,
// while time remains, kicks the path locally (a double bridge of two short
// neighbouring stretches, or a short stretch moved next to a hole near its
// start) and improves again, keeping only what is shorter.
// Only the order changes: holes, sets and their order stay as they are.

#include <cstdint>
#include <vector>

#include "dlg_verdict.h"
#include "operation_ui.h"
#include "pex/model/pcb.h"

struct PathOptOptions {
    double budgetSeconds = 2.0;  ///< for the whole board, shared by the sets by their size
    std::uint64_t seed = 1;      ///< the kicks' random numbers
};

struct PathOptSummary {
    std::int64_t before = 0;  ///< PathLength of the board before the run
    std::int64_t after = 0;   ///< and after it
    bool cancelled = false;
};

/// The budget dialog of the command "Optimalizace trasy..." (a Qt
/// CPathOptDlg shows it): seconds for the whole board, 1 to 600.
class PathOptDlgRules {
  public:
    static constexpr const char* kCaption = " Optimalizace trasy";
    static constexpr int IDC_SECONDS = 1141;  ///< edit, digits only, right-aligned
    static constexpr const char* kSecondsLabel = "Doba optimalizace v sekundách";
    static constexpr std::uint32_t kMinSeconds = 1;
    static constexpr std::uint32_t kMaxSeconds = 600;
    static constexpr const char* kRangeText = "Zadejte celé číslo mezi 1 a 600.";

    std::uint32_t m_seconds = 2;

    /// Refuses a budget outside 1 .. 600 with the focus on the field.
    DlgVerdict OnOK() const;
};

/// Texts and ids of the progress window (a Qt CPathOptProgressDlg shows it).
struct PathOptProgressTexts {
    static constexpr const char* kCaption = " Optimalizace trasy";
    static constexpr const char* kStartLabel = "Délka trasy na začátku";
    static constexpr const char* kCurrentLabel = "Současná délka trasy";
    static constexpr const char* kSavedLabel = "Zkrácení";
    static constexpr const char* kInitial = "0";
    static constexpr int IDC_START = 1142;
    static constexpr int IDC_CURRENT = 1143;
    static constexpr int IDC_SAVED = 1144;  ///< "%.1f %%" of the start
};

/// Reorders every hole set of the board; no set gets longer than both the
/// walk and its own order. Selections are left as they are.
PathOptSummary OptimizePath(CPcb& pcb, const PathOptOptions& options,
                            IPathOptProgress* progress = nullptr);

/// The whole command's operation: the budget dialog (Cancel: nothing
/// changes), then the optimisation with its progress window, whose Cancel
/// keeps the best order found so far. Without a window: "Chyba
/// konstruktoru dialogu" and nothing changes.
void OptimizeDrillPath(CPcb& pcb, IOperationUi& ui);

/// The order one set would get with the whole budget to itself: positions
/// in the list (0 = head), each exactly once.
std::vector<std::uint32_t> OptimizedOrder(const CHoleSet& set, const PathOptOptions& options);
