#pragma once
// The two operations that change which drill makes which hole: drill
// unification (diameters rounded to 0.05 mm or 0.10 mm, sets renumbered
// with the rounded diameter in hundredths of a millimetre and merged, the
// drill table rebuilt) and pre-drilling of large holes.

#include <memory>
#include <string>
#include <vector>

#include "dlg_verdict.h"
#include "pex/model/drill.h"
#include "pex/model/pcb.h"

class IOperationUi;

inline constexpr const char* kNoDrillsText = "Nejsou načteny vrtáky, operace nebude provedena";
inline constexpr const char* kNoHolesText = "Nejsou načteny žádné diry, operace nebude provedena";
/// %1 is the T number.
inline constexpr const char* kDrillUndefinedText =
    "Vrták T%1 není definován, operace nebude provedena.";
/// %1 is the T number.
inline constexpr const char* kDiameterOutOfRangeText =
    "Průměr vrtáku T%1 nelze zaokrouhlit, operace nebude provedena.";
inline constexpr const char* kPredrillSetMissingText = "Sada der nenalezena !";
inline constexpr const char* kLargeSetMissingText = "Sada velkych der nenalezena !";

/// The new T number of a drill of `diameter` tenths of a mil: the diameter
/// rounded to 0.10 mm (unifround not 0) or 0.05 mm, in hundredths of a
/// millimetre; a remainder of 0.49 of a step or more rounds up.
long long UnifiedNumber(int diameter, int unifround);
/// The diameter of the drill made for T number `n`: n * 3.937 + 0.5 tenths of a mil.
long long UnifiedDiameter(long long n);

/// Renumbers and merges the hole sets and rebuilds the drill table; with
/// no drill table (or an empty one), no hole set or a set whose drill is
/// missing it shows why and changes nothing.
void UnifyDrills(CPcb& pcb, CDrillSet* drills, int unifround);

/// The pre-drilling dialog (a Qt CPredrillDlg shows it): the used drills,
/// the pre-drill, the sets to pre-drill, and on OK the collection of the
/// holes to pre-drill.
class PredrillDlgRules {
  public:
    static constexpr int IDD = 175;
    static constexpr const char* kCaption = " Předvrtání děr velkých průměrů";
    static constexpr int IDC_USED = 1156;           ///< list box
    static constexpr int IDC_SET_PREDRILL = 1160;   ///< button
    static constexpr int IDC_ADD = 1161;            ///< button
    static constexpr int IDC_REMOVE = 1162;         ///< button
    static constexpr int IDC_PREDRILL_LINE = 1159;  ///< read-only edit
    static constexpr int IDC_TO_PREDRILL = 1157;    ///< list box
    static constexpr const char* kUsedLabel = "Použité vrtáky";
    static constexpr const char* kPredrillLabel = "Předvrtat vrtákem";
    static constexpr const char* kToPredrillLabel = "Budou předvrtány";
    static constexpr const char* kSetPredrillText = "Předvrták";
    static constexpr const char* kAddText = "Přidat";
    static constexpr const char* kRemoveText = "Odebrat";

    /// Every set in the used list; those above 2.54 mm to be pre-drilled;
    /// the pre-drill the smallest drill above 0.8 mm (the first of equal
    /// ones), "?" when there is none; the first line of each list selected.
    PredrillDlgRules(const CPcb& pcb, const CDrillSet* drills);

    std::string m_predrillLine;             ///< edit 1159
    std::vector<std::string> m_used;        ///< list 1156
    std::vector<std::string> m_toPredrill;  ///< list 1157
    /// The hole set of each line of 1157, by index in board order: two sets
    /// of one T number give equal lines, and each line stands for its own set.
    std::vector<std::size_t> m_toPredrillSets;
    int m_usedSelected = -1;        ///< -1 for none
    int m_toPredrillSelected = -1;  ///< -1 for none
    /// Made by OK: copies of the holes to pre-drill.
    std::unique_ptr<CHoleSet> m_collection;

    /// "Předvrták": the selected used line becomes the pre-drill line.
    void OnSetPredrill();
    /// "Přidat": the selected used line joins the list to pre-drill, or is
    /// selected there when its set is in it already.
    void OnAdd();
    /// "Odebrat": the selected line leaves the list to pre-drill.
    void OnRemove();
    /// Empties the list to pre-drill.
    void ClearToPredrill();
    /// Collects copies of the holes of the set of each listed line, in list
    /// order, and closes: every listed set is pre-drilled once.
    DlgVerdict OnOK();

    /// A line as the pre-drill edit shows it: its tab as ten blanks.
    static std::string PredrillText(const std::string& line);

  private:
    const CPcb& m_pcb;
};

/// The dialog, then copies of the collected holes appended to the pre-drill set.
void Predrill(CPcb& pcb, const CDrillSet* drills, IOperationUi& ui);
