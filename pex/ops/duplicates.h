#pragma once
// Duplicate check and removal: every hole within a distance D of an
// earlier hole that is not itself a duplicate, anywhere on the board and
// whatever its drill, is marked as selected and, on request, deleted. The
// earlier hole (earlier set on the board, or earlier in the same set) is
// always the one kept.

#include <cstdint>

#include "dlg_verdict.h"
#include "pex/model/pcb.h"

class IOperationUi;
class IDupSearchProgress;

/// The parameter dialog (a Qt CDuplicityDlg shows it).
class DuplicityDlgRules {
  public:
    static constexpr int IDD = 167;
    static constexpr const char* kCaption = " Kontrola a mazání duplicit ";
    static constexpr int IDC_REMOVE = 1128;    ///< check box
    static constexpr int IDC_DISTANCE = 1129;  ///< edit, digits only, right-aligned
    static constexpr const char* kRemoveText = "  Odstranit nalezené duplicity";
    static constexpr const char* kDistanceLabel = "Kontrolovat do vzdálenosti";

    int m_remove = 0;              ///< 1: delete the duplicates found
    std::uint32_t m_distance = 0;  ///< D in mils

    /// OK reads both controls and closes.
    DlgVerdict OnOK() const { return DlgVerdict::Accepted(); }
};

/// Texts and ids of the progress and summary window (a Qt CDupSearchDlg shows it).
struct DupSearchDlgTexts {
    static constexpr int IDD = 168;
    static constexpr const char* kCaption = " Hledání duplicit";
    static constexpr const char* kTotalLabel = "Celkový počet děr v souboru";
    static constexpr const char* kCheckedLabel = "Počet zkontrolovaných děr";
    static constexpr const char* kFoundLabel = "Počet nalezených duplicit";
    static constexpr int IDC_TOTAL = 1130;
    static constexpr int IDC_CHECKED = 1131;
    static constexpr int IDC_FOUND = 1132;
    static constexpr int IDC_BAR = 1133;
    static constexpr const char* kTotalInitial = "sum";
    static constexpr const char* kCheckedInitial = "checked";
    static constexpr const char* kFoundInitial = "dupcount";
};

/// The counters of one search.
struct DupCounts {
    std::int64_t total = 0;
    std::int64_t checked = 0;
    std::int64_t found = 0;
};

/// The whole command's operation: the selection cleared (and the board
/// redrawn), the dialog, the search with its progress window, the summary.
void FindDuplicates(CPcb& pcb, IOperationUi& ui);

/// The search on a board without selected holes: marks (selects and draws
/// in `selColor`) every hole within `distance` of an earlier unmarked hole,
/// with a beep each through `ui`, and with `remove` erases (draws in
/// `backColor`) and deletes it. Distances are exact for every D: the
/// squares are compared in 64 bits.
DupCounts SearchDuplicates(CPcb& pcb, std::uint32_t distance, bool remove,
                           IDupSearchProgress* progress, IOperationUi* ui);
