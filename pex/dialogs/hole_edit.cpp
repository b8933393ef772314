/*
 * Supports editing a hole picked with the mouse. PickToleranceMils turns screen pixels into mils,
 * CollectNearHoles gathers the candidates, HoleChoiceDlgRules lets one of several be chosen and
 * HoleParamsDlgRules presents its values and reads them back. The parameters dialog keeps the
 * results in its own members and leaves the board untouched, so applying them is up to the caller.
 */
#include "hole_edit.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>

#include "inspect.h"
#include "pex/model/app_context.h"

namespace {

std::int32_t Clamped(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

int PickToleranceMils(int vicinity, int scale) {
    // The product is formed in 64 bits and a zero scale counts as 1; 5 pixels at scale 100 give 50
    // mils.
    return Clamped(std::int64_t{vicinity} * 1000 / (scale == 0 ? 1 : scale));
}

std::vector<HoleHit> CollectNearHoles(const CPcb& pcb, int x, int y) {
    std::vector<HoleHit> hits;
    for (const CHoleSet& set : pcb) {
        for (const CHole& hole : set) {
            if (hole.IsNear(x, y, set.m_radius)) {
                // The hits point into the board itself, and const is cast away so that the caller
                // can edit the hole.
                hits.push_back({const_cast<CHoleSet*>(&set), const_cast<CHole*>(&hole)});
            }
        }
    }
    return hits;
}

// ---------------------------------------------------------------------------
// Hole choice dialog

std::string HoleChoiceLine(const CHoleSet& set, const CHole& hole, const CDrillSet& drills) {
    const int diameter = drills.GetDiameter(set.m_tNumber);
    const bool known = diameter != -1;
    const std::string text = known ? FormatText("%d", diameter / 10) : "?";
    // Each further digit of the tool number takes two off the width: diameter 315 shows as 31 in
    // width 5 + 2 * 3 = 11 for T1, but in 5 + 2 * 2 = 9 for T12.
    const int width = (known ? AlignWidth(diameter / 10, 7) : 6) + 2 * AlignWidth(set.m_tNumber, 4);
    return FormatText("X%05d Y%05d  T%d%*s", hole.m_x, hole.m_y, set.m_tNumber, width,
                      text.c_str());
}

void HoleChoiceDlgRules::OnInitDialog() {
    m_lines.clear();
    for (const HoleHit& hit : m_hits) {
        m_lines.push_back(HoleChoiceLine(*hit.set, *hit.hole, m_drills));
    }
    m_selected = m_lines.empty() ? -1 : 0;
}

bool HoleChoiceDlgRules::OnDoubleClickLine(int line) {
    if (line < 0 || static_cast<std::size_t>(line) >= m_hits.size()) {
        return false;
    }
    m_selected = line;
    m_chosen = m_hits[static_cast<std::size_t>(line)];
    return true;
}

// ---------------------------------------------------------------------------
// Hole parameters dialog

HoleParamsDlgRules::HoleParamsDlgRules(const CPcb& pcb, const CDrillSet& drills,
                                       const CHoleSet& ownSet, const CHole& hole)
    : m_x(hole.m_x), m_y(hole.m_y), m_pcb(pcb), m_drills(drills), m_ownSet(ownSet), m_hole(hole) {}

void HoleParamsDlgRules::OnInitDialog() {
    m_lines.clear();
    for (const CHoleSet& set : m_pcb) {
        m_lines.push_back(HoleSetLine(set, m_drills));
    }
    const auto own = m_pcb.IndexOf(&m_ownSet);
    m_setIndex = own ? static_cast<int>(*own) : 0;
    m_textX = FormatText("%05d", m_x);
    m_textY = FormatText("%05d", m_y);
    m_selected = m_hole.IsSelected();
    m_delete = false;
}

DlgVerdict HoleParamsDlgRules::OnOK() {
    m_x = AtoiValue(m_textX);
    m_y = AtoiValue(m_textY);
    return DlgVerdict::Accepted();
}

std::int32_t AtoiValue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The cap keeps a long run of digits from overflowing 64 bits, yet lies beyond the 32-bit
        // range, so Clamped still ends at the limit.
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), std::int64_t{1} << 40);
    }
    return Clamped(negative ? -magnitude : magnitude);
}
