/*
 * Adds two kinds of marking holes to a board: a row with one hole for each hole set, and a text
 * drawn as dot patterns in one chosen set. Each command runs its dialog and, if that is accepted,
 * hands the entered values to a function that works out positions in 64 bits. Both functions
 * gather their holes in a pending list first, and AppendAll then either adds the whole list or
 * leaves the board unchanged. The glyph table serves twice: it decides which characters the text
 * dialog accepts and it supplies the dots to drill.
 */
#include "marking.h"

#include <array>
#include <cctype>

#include "coord_guard.h"
#include "drill_lines.h"
#include "operation_ui.h"

namespace {

// The span only views one of the constant arrays below, so an entry owns no dots.
struct GlyphEntry {
    char c;
    std::span<const HoleDot> dots;
};

// Dots are in font units from the lower left corner of the character, gx up to 30 and gy up to 40.
// Their order here is the order in which the holes are appended to the set.
constexpr HoleDot k0[] = {{10, 0},  {20, 0}, {30, 10}, {30, 20}, {30, 30}, {20, 40},
                          {10, 40}, {0, 30}, {0, 20},  {15, 15}, {15, 25}, {0, 10}};
constexpr HoleDot k1[] = {{0, 20}, {10, 30}, {20, 40}, {20, 30}, {20, 20}, {20, 10}, {20, 0}};
constexpr HoleDot k2[] = {{0, 30},  {10, 40}, {20, 40}, {30, 30}, {20, 20},
                          {10, 10}, {0, 0},   {10, 0},  {20, 0},  {30, 0}};
constexpr HoleDot k3[] = {{0, 40},  {10, 40}, {20, 40}, {30, 40}, {20, 30}, {10, 20},
                          {20, 20}, {30, 10}, {20, 0},  {10, 0},  {0, 0}};
constexpr HoleDot k4[] = {{0, 40},  {0, 30},  {0, 20},  {0, 10}, {10, 10},
                          {20, 10}, {20, 20}, {30, 10}, {20, 0}};
constexpr HoleDot k5[] = {{0, 0},  {10, 0}, {20, 0}, {30, 10}, {20, 20}, {10, 20},
                          {0, 20}, {0, 30}, {0, 40}, {10, 40}, {20, 40}, {30, 40}};
constexpr HoleDot k6[] = {{10, 20}, {20, 20}, {30, 10}, {20, 0},  {10, 0},
                          {0, 10},  {0, 20},  {0, 30},  {10, 40}, {20, 40}};
constexpr HoleDot k7[] = {{0, 40},  {10, 40}, {20, 40}, {30, 40},
                          {30, 30}, {30, 20}, {20, 10}, {20, 0}};
constexpr HoleDot k8[] = {{0, 30},  {10, 40}, {20, 40}, {30, 30}, {20, 20},
                          {10, 20}, {0, 10},  {10, 0},  {20, 0},  {30, 10}};
constexpr HoleDot k9[] = {{10, 0},  {20, 0},  {30, 10}, {30, 20}, {30, 30},
                          {20, 40}, {10, 40}, {0, 30},  {10, 20}, {20, 20}};
constexpr HoleDot kP[] = {{0, 0},   {0, 10},  {0, 20},  {0, 30},  {0, 40},
                          {12, 40}, {24, 40}, {30, 30}, {24, 20}, {12, 20}};
constexpr HoleDot kM[] = {{0, 0},   {0, 10},  {0, 20},  {0, 30},  {0, 40},  {10, 33}, {15, 25},
                          {20, 33}, {30, 40}, {30, 30}, {30, 20}, {30, 10}, {30, 0}};
constexpr HoleDot kH[] = {{0, 0},   {0, 10},  {0, 20},  {0, 30},  {0, 40},  {10, 20},
                          {20, 20}, {30, 40}, {30, 30}, {30, 20}, {30, 10}, {30, 0}};
constexpr HoleDot kF[] = {{0, 0},   {0, 10},  {0, 20},  {0, 30},  {0, 40},
                          {10, 40}, {20, 40}, {30, 40}, {10, 20}, {20, 20}};
constexpr HoleDot kE[] = {{0, 0},   {0, 10},  {0, 20},  {0, 30}, {0, 40}, {10, 40}, {20, 40},
                          {30, 40}, {10, 20}, {20, 20}, {10, 0}, {20, 0}, {30, 0}};
constexpr HoleDot kL[] = {{0, 0}, {0, 10}, {0, 20}, {0, 30}, {0, 40}, {10, 0}, {20, 0}, {30, 0}};
constexpr HoleDot kO[] = {{10, 0},  {20, 0},  {30, 10}, {30, 20}, {30, 30},
                          {20, 40}, {10, 40}, {0, 30},  {0, 20},  {0, 10}};
constexpr HoleDot kV[] = {{0, 40},  {3, 30},  {7, 20},  {10, 10}, {15, 0},
                          {20, 10}, {23, 20}, {27, 30}, {30, 40}};
constexpr HoleDot kZ[] = {{0, 40}, {10, 40}, {20, 40}, {30, 40}, {23, 30}, {15, 20},
                          {7, 10}, {0, 0},   {10, 0},  {20, 0},  {30, 0}};

// The size must grow with each new glyph: too small fails to compile, while too large leaves
// entries for the zero character with no dots.
constexpr std::array<GlyphEntry, 19> kGlyphs = {{
    {'0', k0}, {'1', k1}, {'2', k2}, {'3', k3}, {'4', k4}, {'5', k5}, {'6', k6},
    {'7', k7}, {'8', k8}, {'9', k9}, {'P', kP}, {'M', kM}, {'H', kH}, {'F', kF},
    {'E', kE}, {'L', kL}, {'O', kO}, {'V', kV}, {'Z', kZ},
}};

// A space needs its own test because it has no glyph, and an empty glyph otherwise means an
// unsupported character.
bool IsAllowed(char c) {
    return c == ' ' || !HoleFont::Glyph(c).empty();
}

// Appends holes to sets only once every one of them fits 32 bits.
struct PendingHole {
    // Not owned; it points into the board, so no set may be removed between collecting the holes
    // and appending them.
    CHoleSet* set;
    std::int64_t x;
    std::int64_t y;
};

// The check is a separate pass so that one position out of range, even the last, leaves every set
// untouched instead of a half-drilled marking.
bool AppendAll(const std::vector<PendingHole>& holes) {
    for (const PendingHole& h : holes) {
        if (!FitsCoordinate(h.x) || !FitsCoordinate(h.y)) {
            ShowCoordinateOverflow();
            return false;
        }
    }
    for (const PendingHole& h : holes) {
        h.set->AddHole(static_cast<std::int32_t>(h.x), static_cast<std::int32_t>(h.y));
    }
    return true;
}

}  // namespace

// The match is case-sensitive, and a character without an entry, the space included, gives an
// empty span.
std::span<const HoleDot> HoleFont::Glyph(char c) {
    for (const GlyphEntry& g : kGlyphs) {
        if (g.c == c) {
            return g.dots;
        }
    }
    return {};
}

OrderNumberDlgRules::OrderNumberDlgRules(const CPcb& pcb, const CDrillSet* drills) {
    for (const CHoleSet& set : pcb) {
        m_lines.push_back(DrillLine(set, drills));
    }
    m_selected = m_lines.empty() ? -1 : 0;
}

// Changes only the letters a to z, whatever the locale; other bytes stay as they are and are left
// for OnOK to judge.
std::string OrderNumberDlgRules::Typed(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// An empty text or a negative coordinate counts as a cancel and shows no message; only an
// unsupported character is refused with one. Lower-case letters are refused too, since the text is
// not converted here.
DlgVerdict OrderNumberDlgRules::OnOK() {
    if (m_text.empty() || m_x < 0 || m_y < 0) {
        return DlgVerdict::Cancelled();
    }
    // Stays 0 when no line is selected or its T number cannot be read.
    m_t = 0;
    if (m_selected >= 0 && m_selected < static_cast<int>(m_lines.size())) {
        if (std::optional<int> t = ScanTNumber(m_lines[static_cast<std::size_t>(m_selected)])) {
            m_t = *t;
        }
    }
    for (char c : m_text) {
        if (!IsAllowed(c)) {
            return DlgVerdict::Refused(kBadCharacter, MsgIcon::None, IDC_TEXT, true);
        }
    }
    return DlgVerdict::Accepted();
}

void AddControlHoles(CPcb& pcb, IOperationUi& ui) {
    ControlHolesDlgRules dlg;
    if (!ui.RunControlHolesDlg(dlg)) {
        return;
    }
    AddControlHoleRow(pcb, dlg.m_x, dlg.m_y, dlg.m_orientation, dlg.m_spacing);
}

// Orientations 1 and 3 run along Y, others along X; 0 and 1 count upwards, others downwards. From
// x = 1000 with spacing 100, three sets get 1000, 1100, 1200 for orientation 0 and 1000, 900, 800
// for orientation 2. Sets without holes take a place as well.
bool AddControlHoleRow(CPcb& pcb, std::int32_t x, std::int32_t y, int orientation,
                       std::int32_t spacing) {
    std::vector<PendingHole> holes;
    std::int64_t k = 0;
    for (CHoleSet& set : pcb) {
        const std::int64_t along = std::int64_t{spacing} * k;
        if (orientation == 1 || orientation == 3) {
            holes.push_back({&set, x, y + along});
        } else {
            holes.push_back({&set, x + along, y});
        }
        k += (orientation == 0 || orientation == 1) ? 1 : -1;
    }
    return AppendAll(holes);
}

void AddOrderNumber(CPcb& pcb, const CDrillSet* drills, IOperationUi& ui) {
    OrderNumberDlgRules dlg(pcb, drills);
    if (!ui.RunOrderNumberDlg(dlg)) {
        return;
    }
    AddOrderNumberText(pcb, dlg.m_text, dlg.m_x, dlg.m_y, dlg.m_orientation, dlg.m_t);
}

bool AddOrderNumberText(CPcb& pcb, const std::string& text, std::int32_t x, std::int32_t y,
                        int orientation, int t) {
    CHoleSet* target = FindSetByT(pcb, t);
    // Without a matching set nothing is added and no message appears, yet the result is true;
    // false is kept for a position out of range.
    if (target == nullptr) {
        return true;
    }
    std::vector<PendingHole> holes;
    for (std::size_t p = 0; p < text.size(); ++p) {
        for (const HoleDot& dot : HoleFont::Glyph(text[p])) {
            // Multiplying before dividing keeps the fraction until the end: dividing first would
            // turn a gx of 15 into 1. The pitch is counted per character position, so a space adds
            // no holes but still moves the next character along.
            const std::int64_t u =
                ((HoleFont::kPitch * static_cast<std::int64_t>(p) + dot.gx) * HoleFont::kScale) /
                10;
            const std::int64_t v = (std::int64_t{dot.gy} * HoleFont::kScale) / 10;
            // Each step of orientation turns the text a quarter turn counterclockwise about (x,
            // y), with Y pointing up. From (1000, 1000), a dot with u = 30 and v = 40 lands at
            // (1030, 1040), (960, 1030), (970, 960) and (1040, 970) for orientations 0 to 3.
            switch (orientation) {
                case 1:
                    holes.push_back({target, x - v, y + u});
                    break;
                case 2:
                    holes.push_back({target, x - u, y - v});
                    break;
                case 3:
                    holes.push_back({target, x + v, y - u});
                    break;
                default:
                    holes.push_back({target, x + u, y + v});
                    break;
            }
        }
    }
    return AppendAll(holes);
}
