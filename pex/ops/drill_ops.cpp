/*
 * Carries out two operations on the board's drills: merging hole sets whose diameters round to the
 * same size, and copying the holes of large sets into a smaller set for pre-drilling. UnifyDrills
 * checks every set before it changes the first one, then rebuilds the board and the drill table
 * together. Predrill hands a PredrillDlgRules to the front end and afterwards takes the target
 * from its line and the holes from the collection that OnOK builds.
 */
#include "drill_ops.h"

#include <algorithm>
#include <unordered_map>

#include "coord_guard.h"
#include "drill_lines.h"
#include "operation_ui.h"

namespace {

// Only the first "%1" is replaced; text without one comes back unchanged.
std::string WithNumber(const char* text, long long n) {
    std::string s = text;
    const std::size_t at = s.find("%1");
    if (at != std::string::npos) {
        s.replace(at, 2, std::to_string(n));
    }
    return s;
}

}  // namespace

// The result is in hundredths of a millimetre, in steps of 10 when unifround is set and of 5
// otherwise. A diameter of 340 (0.86 mm) gives 340 / 39.37 + 0.51 = 9.15, so 90, or 340 / 19.685 +
// 0.51 = 17.78, so 85.
long long UnifiedNumber(int diameter, int unifround) {
    if (unifround != 0) {
        return 10 * static_cast<long long>(diameter / 39.37 + 0.51);
    }
    return 5 * static_cast<long long>(diameter / 19.685 + 0.51);
}

// The way back from hundredths of a millimetre to the board's diameter unit: 85 * 3.937 + 0.5 =
// 335.1, so 335.
long long UnifiedDiameter(long long n) {
    return static_cast<long long>(static_cast<double>(n) * 3.937 + 0.5);
}

void UnifyDrills(CPcb& pcb, CDrillSet* drills, int unifround) {
    if (drills == nullptr || drills->IsEmpty()) {
        ShowMessage(kNoDrillsText, MsgIcon::Warning);
        return;
    }
    if (pcb.IsEmpty()) {
        ShowMessage(kNoHolesText, MsgIcon::Warning);
        return;
    }
    // Holds one number for each set, in board order. This pass only reads, so an early return
    // leaves the board and table as they were.
    std::vector<long long> numbers;
    numbers.reserve(pcb.GetCount());
    for (const CHoleSet& set : pcb) {
        const CDrill* drill = drills->FindDrill(set.m_tNumber);
        if (drill == nullptr) {
            ShowMessage(WithNumber(kDrillUndefinedText, set.m_tNumber), MsgIcon::Warning);
            return;
        }
        const long long n = UnifiedNumber(drill->m_diameter, unifround);
        // Only diameters near the ends of the 32-bit range round to a drill
        // whose diameter no longer fits.
        if (!FitsCoordinate(n) || !FitsCoordinate(UnifiedDiameter(n))) {
            ShowMessage(WithNumber(kDiameterOutOfRangeText, set.m_tNumber), MsgIcon::Warning);
            return;
        }
        numbers.push_back(n);
    }

    // The renumbered sets, merged by number, in order of first appearance.
    CPcb::Storage& sets = pcb.Items();
    CPcb::Storage unified;
    std::unordered_map<long long, CHoleSet*> byNumber;
    // Moving the sets out leaves null pointers in the board until it is cleared, so nothing may
    // walk the board in between.
    for (std::size_t i = 0; i < sets.size(); ++i) {
        std::unique_ptr<CHoleSet> set = std::move(sets[i]);
        set->m_tNumber = static_cast<std::int32_t>(numbers[i]);
        // The first set with a number stays and later ones add their holes to it. The stored
        // pointer remains good after the move below, as only ownership changes hands, not the
        // set's address.
        auto [at, added] = byNumber.try_emplace(numbers[i], set.get());
        if (added) {
            unified.push_back(std::move(set));
        } else {
            at->second->AddTail(*set);  // the set itself is dropped
        }
    }
    sets.clear();
    // The old table must go as a whole: its T numbers could clash with the new ones, which are now
    // sizes.
    drills->DeleteAll();
    for (std::unique_ptr<CHoleSet>& set : unified) {
        // Read before the move, which leaves the pointer null.
        const int n = set->m_tNumber;
        pcb.AddTail(std::move(set));
        drills->AddDrill(n, static_cast<int>(UnifiedDiameter(n)));
    }
}

// Walks the board once, so a position in m_used is also the index of the set. Sets above 1000
// (2.54 mm) are proposed for pre-drilling, and the smallest diameter above 315 (0.80 mm) becomes
// the pre-drill. If no diameter lies between 316 and 9998, the line stays "?".
PredrillDlgRules::PredrillDlgRules(const CPcb& pcb, const CDrillSet* drills)
    : m_predrillLine("?"), m_pcb(pcb) {
    int smallest = 9999;
    std::size_t index = 0;
    for (const CHoleSet& set : pcb) {
        // Without a drill table the -1 fails both thresholds, so such sets are listed but not
        // proposed.
        const int d = drills != nullptr ? drills->GetDiameter(set.m_tNumber) : -1;
        const std::string line = DrillLine(set, drills);
        m_used.push_back(line);
        if (d > 1000) {
            m_toPredrill.push_back(line);
            m_toPredrillSets.push_back(index);
        }
        ++index;
        if (d > 315 && d < smallest) {
            smallest = d;
            m_predrillLine = PredrillText(line);
        }
    }
    m_usedSelected = m_used.empty() ? -1 : 0;
    m_toPredrillSelected = m_toPredrill.empty() ? -1 : 0;
}

// Ten blanks replace each tab. ScanTNumber can still read the result, since it stops after the
// digits.
std::string PredrillDlgRules::PredrillText(const std::string& line) {
    std::string text;
    for (char c : line) {
        if (c == '\t') {
            text += "          ";
        } else {
            text += c;
        }
    }
    return text;
}

void PredrillDlgRules::OnSetPredrill() {
    if (m_usedSelected >= 0 && m_usedSelected < static_cast<int>(m_used.size())) {
        m_predrillLine = PredrillText(m_used[static_cast<std::size_t>(m_usedSelected)]);
    }
}

void PredrillDlgRules::OnAdd() {
    if (m_usedSelected < 0 || m_usedSelected >= static_cast<int>(m_used.size())) {
        return;
    }
    const auto set = static_cast<std::size_t>(m_usedSelected);
    // The search goes by set index, because two sets may have the same line text. A set already
    // listed is just selected, so its holes are not collected twice.
    auto at = std::find(m_toPredrillSets.begin(), m_toPredrillSets.end(), set);
    if (at != m_toPredrillSets.end()) {
        m_toPredrillSelected = static_cast<int>(at - m_toPredrillSets.begin());
    } else {
        m_toPredrill.push_back(m_used[set]);
        m_toPredrillSets.push_back(set);
    }
}

void PredrillDlgRules::OnRemove() {
    if (m_toPredrillSelected < 0 || m_toPredrillSelected >= static_cast<int>(m_toPredrill.size())) {
        return;
    }
    // Both lists lose the same position, as entry i of one describes entry i of the other.
    m_toPredrill.erase(m_toPredrill.begin() + m_toPredrillSelected);
    m_toPredrillSets.erase(m_toPredrillSets.begin() + m_toPredrillSelected);
    // With nothing selected, a repeated remove has no effect until a new choice is made.
    m_toPredrillSelected = -1;
}

void PredrillDlgRules::ClearToPredrill() {
    m_toPredrill.clear();
    m_toPredrillSets.clear();
    m_toPredrillSelected = -1;
}

DlgVerdict PredrillDlgRules::OnOK() {
    // Starting afresh on each OK keeps holes from an earlier press out of the collection. The
    // holes are copied and the board is not touched.
    m_collection = std::make_unique<CHoleSet>();
    for (std::size_t index : m_toPredrillSets) {
        if (index >= m_pcb.GetCount()) {
            continue;
        }
        for (const CHole& h : *m_pcb.GetAt(index)) {
            m_collection->AddHole(h.m_x, h.m_y);
        }
    }
    return DlgVerdict::Accepted();
}

void Predrill(CPcb& pcb, const CDrillSet* drills, IOperationUi& ui) {
    PredrillDlgRules dlg(pcb, drills);
    if (!ui.RunPredrillDlg(dlg)) {
        return;
    }
    // A line such as "?" has no T number and becomes -1, which leads to the message below unless a
    // set carries that number.
    CHoleSet* target = FindSetByT(pcb, ScanTNumber(dlg.m_predrillLine).value_or(-1));
    if (target == nullptr) {
        ShowMessage(kPredrillSetMissingText, MsgIcon::None);
        return;
    }
    // The collection exists only once OnOK has run.
    if (!dlg.m_collection) {
        ShowMessage(kLargeSetMissingText, MsgIcon::None);
        return;
    }
    target->Items().reserve(target->GetCount() + dlg.m_collection->GetCount());
    // The collection is a separate copy, so adding to the target cannot disturb this loop even
    // when the target was itself one of the chosen sets.
    for (const CHole& h : *dlg.m_collection) {
        target->AddHole(h.m_x, h.m_y);
    }
}
