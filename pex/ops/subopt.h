#pragma once
// Drill path suboptimization: every hole set is reordered by a greedy
// nearest-neighbour walk from the origin, with distances measured on a
// 10-mil grid (ties go to the hole earlier in the list), while a progress
// window counts the placed holes.

#include <cstdint>
#include <vector>

#include "pex/model/pcb.h"

class IOperationUi;
class ISuboptProgress;

/// Texts and ids of the progress window (a Qt CSuboptDlg shows it).
struct SuboptDlgTexts {
    static constexpr int IDD = 169;
    static constexpr const char* kCaption = " Suboptimalizace";
    static constexpr const char* kTotalLabel = "Celkový počet děr v souboru";
    static constexpr const char* kDoneLabel = "Počet zpracovaných děr";
    static constexpr const char* kSetLabelInitial = "Počet děr v sadě Txyz";
    static constexpr const char* kSetLabelFormat = "Počet děr v sadě T%d";
    static constexpr const char* kSumInitial = "sum";
    static constexpr const char* kDoneInitial = "done";
    static constexpr int IDC_TOTAL = 1134;
    static constexpr int IDC_RUN_DONE = 1135;
    static constexpr int IDC_SET_LABEL = 1139;
    static constexpr int IDC_SET_TOTAL = 1137;
    static constexpr int IDC_SET_DONE = 1138;
    static constexpr int IDC_RUN_BAR = 1133;
    static constexpr int IDC_SET_BAR = 1136;
};

inline constexpr const char* kDialogCtorFailedText = "Chyba konstruktoru dialogu";
inline constexpr const char* kEmptySetText = "Chyba - hCount == 0";

/// The state of one run across its hole sets.
struct SuboptRun {
    ISuboptProgress* progress = nullptr;  ///< none: nothing shown
    std::int64_t done = 0;                ///< holes placed in the whole run
    bool firstSet = false;                ///< set before the first OptimizeSet
};

/// Reorders every hole set in board order, empty ones included, with the
/// progress window of `ui`. Without a window: "Chyba konstruktoru dialogu"
/// and nothing is reordered.
void Suboptimize(CPcb& pcb, IOperationUi& ui);

/// Reorders one hole set by the walk and leaves all its holes unselected.
/// An empty set shows "Chyba - hCount == 0".
void OptimizeSet(CHoleSet& set, SuboptRun& run);

/// The walk itself: positions in the list (0 = head) in the order the walk
/// places the holes of `set`. The distance from the current point (cx, cy)
/// is (dx / 10)^2 + (dy / 10)^2, the divisions truncating toward zero; the
/// nearest hole is placed next, the earliest in the list among equals.
std::vector<std::uint32_t> WalkOrder(const CHoleSet& set);

/// Puts the holes of `set` in `order`: positions in the list, each once.
void ReorderSet(CHoleSet& set, const std::vector<std::uint32_t>& order);
