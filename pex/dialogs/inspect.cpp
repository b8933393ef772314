/*
 * Turns a board and its drill table into the texts of the information and hole sets dialogs.
 * InfoDlgRules writes numbers into m_fields by control id and fills them again when the unit
 * changes, while HoleSetsDlgRules changes visibility and colour directly on the board's sets.
 * InfoReport drives InfoDlgRules without a window: it initialises it, sets the unit, then selects
 * line after line and collects the fields. FormatText and AlignWidth do the shared formatting.
 */
#include "inspect.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "pex/ops/dlg_verdict.h"

namespace {

std::string Decimal(std::int64_t v) {
    return FormatText("%" PRId64, v);
}

// "%*ld" of v with the width AlignWidth(v, b).
std::string Aligned(std::int64_t v, int b) {
    return FormatText("%*" PRId64, AlignWidth(v, b), v);
}

// The diameter text of the information dialog's list.
std::string InfoDiameter(int diameter, int units) {
    if (diameter == -1) {
        return FormatText("%*c", 8, '?');
    }
    if (units == InfoDlgRules::kImperial) {
        // Tenths of a mil are rounded to whole mils here: 315 becomes 32, where HoleSetLine cuts
        // it to 31.
        const auto mils = static_cast<std::int64_t>(diameter / 10.0 + 0.5);
        return Aligned(mils, 9);
    }
    // A tenth of a mil is 0.00254 mm, so 315 comes to 0.80 with two decimals.
    const double mm = diameter * 0.00254;
    return FormatFixed(mm, AlignWidth(static_cast<std::int64_t>(mm), 9), 2);
}

// Index into InfoDlgRules::kClasses of a diameter (tenths of a mil).
std::size_t ClassOf(int diameter) {
    if (diameter == -1) {
        return 0;
    }
    // Each bound belongs to the class above it: 229 is class 1, 230 class 2, 270 class 3 and 2540
    // class 4.
    if (diameter < 230) {
        return 1;
    }
    if (diameter < 270) {
        return 2;
    }
    return diameter < 2540 ? 3 : 4;
}

}  // namespace

std::string FormatText(const char* format, ...) {
    char buf[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would need, so it is limited to the 255 bytes
    // kept in buf; a negative result, which means an error, gives an empty string.
    return std::string(
        buf, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
}

// printf counts the digits within the width, so taking them off b as well leaves fewer blanks
// before longer numbers: 120 with b = 9 gets width 6, which is three blanks and three digits.
int AlignWidth(std::int64_t v, int b) {
    int digits = 1;
    for (std::int64_t rest = v; rest >= 10; rest /= 10) {
        ++digits;
    }
    return b - digits;
}

std::string HoleSetLine(const CHoleSet& set, const CDrillSet& drills) {
    const int diameter = drills.GetDiameter(set.m_tNumber);
    const std::string text = diameter == -1 ? FormatText("%*c", 6, '?') : Aligned(diameter / 10, 7);
    const auto count = static_cast<std::int64_t>(set.GetCount());
    return FormatText(" T%d\t%s %s", set.m_tNumber, text.c_str(), Aligned(count, 12).c_str());
}

// ---------------------------------------------------------------------------
// Information dialog

InfoDlgRules::InfoDlgRules(const CPcb& pcb, const CDrillSet& drills, std::string fileName)
    : m_pcb(pcb), m_drills(drills), m_fileName(std::move(fileName)) {}

std::string InfoDlgRules::Field(int id) const {
    const auto it = m_fields.find(id);
    // A field not filled so far, such as the extent of an empty board, reads as an empty string.
    return it == m_fields.end() ? std::string() : it->second;
}

std::int64_t InfoDlgRules::Converted(std::int64_t mils) const {
    // The cast cuts the fraction: 1000 mils are 25.4 mm and show as 25.
    return m_units == kMetric ? static_cast<std::int64_t>(static_cast<double>(mils) * 0.0254)
                              : mils;
}

void InfoDlgRules::OnInitDialog() {
    m_caption = kCaptionPrefix + m_fileName;
    m_fields[IDC_DRILL_COUNT] = FormatText("%zu", m_pcb.GetCount());
    FillList();
    FillPathLength();
    FillBoardExtent();
    ShowSet(0);
    m_selected = m_lines.empty() ? -1 : 0;
}

void InfoDlgRules::FillList() {
    m_lines.clear();
    // The sums run parallel to kClasses, so the indexes ClassOf returns have to follow the order
    // of that table.
    std::array<std::int64_t, kClasses.size()> sums{};
    std::int64_t total = 0;
    for (const CHoleSet& set : m_pcb) {
        const int diameter = m_drills.GetDiameter(set.m_tNumber);
        const auto n = static_cast<std::int64_t>(set.GetCount());
        m_lines.push_back(FormatText(" T%d\t%s\t%s", set.m_tNumber,
                                     InfoDiameter(diameter, m_units).c_str(),
                                     Aligned(n, 10).c_str()));
        sums[ClassOf(diameter)] += n;
        total += n;
    }
    m_fields[IDC_HOLE_COUNT] = Decimal(total);
    for (std::size_t k = 0; k < kClasses.size(); ++k) {
        m_fields[kClasses[k].id] = Decimal(sums[k]);
    }
}

void InfoDlgRules::FillPathLength() {
    const double length = static_cast<double>(m_pcb.PathLength());
    // Whole units are shown and the rest is cut off: a length of 12500 gives 31 in metric and 12
    // in imperial.
    const double shown = m_units == kMetric ? length * 0.00254 : length * 0.001;
    m_fields[IDC_PATH_LENGTH] = Decimal(static_cast<std::int64_t>(shown));
}

void InfoDlgRules::FillBoardExtent() {
    if (m_pcb.IsEmpty()) {
        return;
    }
    ShowExtent({IDC_BOARD_MIN_X, IDC_BOARD_MAX_X, IDC_BOARD_MIN_Y, IDC_BOARD_MAX_Y},
               {m_pcb.m_minX, m_pcb.m_maxX, m_pcb.m_minY, m_pcb.m_maxY});
}

void InfoDlgRules::ShowExtent(const std::array<int, 4>& ids,
                              const std::array<std::int32_t, 4>& values) {
    for (std::size_t k = 0; k < ids.size(); ++k) {
        m_fields[ids[k]] = Decimal(Converted(values[k]));
    }
}

void InfoDlgRules::ShowSet(int line) {
    const std::size_t i = line < 1 ? 0 : static_cast<std::size_t>(line);
    if (i >= m_pcb.GetCount()) {
        return;
    }
    const CHoleSet& set = *m_pcb.GetAt(i);
    m_groupTitle = FormatText("Vrták - T%d", set.m_tNumber);
    // An empty set changes only the title; the extent fields keep what they held before.
    if (set.IsEmpty()) {
        return;
    }
    ShowExtent({IDC_SET_MIN_X, IDC_SET_MAX_X, IDC_SET_MIN_Y, IDC_SET_MAX_Y},
               {set.m_minX, set.m_maxX, set.m_minY, set.m_maxY});
}

void InfoDlgRules::OnSelectLine(int line) {
    if (line < 0 || static_cast<std::size_t>(line) >= m_lines.size()) {
        return;
    }
    m_selected = line;
    ShowSet(line);
}

void InfoDlgRules::OnUnits(int units) {
    if (units == m_units || (units != kMetric && units != kImperial)) {
        return;
    }
    // With no line selected the first set is shown; on an empty board the selection ends at -1
    // again.
    const int line = m_selected < 0 ? 0 : m_selected;
    // The unit has to change before the refills, since they read m_units, directly or through
    // Converted.
    m_units = units;
    FillList();
    FillPathLength();
    FillBoardExtent();
    ShowSet(line);
    m_selected = static_cast<std::size_t>(line) < m_lines.size() ? line : -1;
}

// ---------------------------------------------------------------------------
// Hole sets dialog

CHoleSet* HoleSetsDlgRules::SetAt(int line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= m_pcb.GetCount()) {
        return nullptr;
    }
    return m_pcb.GetAt(static_cast<std::size_t>(line));
}

void HoleSetsDlgRules::OnInitDialog() {
    m_lines.clear();
    for (const CHoleSet& set : m_pcb) {
        m_lines.push_back(HoleSetLine(set, m_drills));
    }
    OnSelectLine(0);
}

void HoleSetsDlgRules::OnSelectLine(int line) {
    // Anything below 1 means the first set. On a board without sets the method returns before it
    // touches the caption or the selection.
    CHoleSet* set = SetAt(line < 1 ? 0 : line);
    if (set == nullptr) {
        return;
    }
    m_selected = line < 1 ? 0 : line;
    m_caption = FormatText(" Sada děr - T%d", set->m_tNumber);
    m_visibleChecked = set->m_visible;
    // An empty set shows zeros in place of its stored bounds.
    const bool empty = set->IsEmpty();
    m_minX = Aligned(empty ? 0 : set->m_minX, 10);
    m_minY = Aligned(empty ? 0 : set->m_minY, 10);
    m_maxX = Aligned(empty ? 0 : set->m_maxX, 10);
    m_maxY = Aligned(empty ? 0 : set->m_maxY, 10);
}

// Writes straight to the set on the board; the result tells whether there was a selected set to
// change.
bool HoleSetsDlgRules::OnVisible(bool checked) {
    m_visibleChecked = checked;
    CHoleSet* set = SetAt(m_selected);
    if (set == nullptr) {
        return false;
    }
    set->m_visible = checked;
    return true;
}

bool HoleSetsDlgRules::OnShowAll() {
    m_pcb.ShowAll();
    m_visibleChecked = true;
    return true;
}

bool HoleSetsDlgRules::OnHideAll() {
    m_pcb.HideAll();
    m_visibleChecked = false;
    return true;
}

COLORREF HoleSetsDlgRules::SelectedColor() const {
    const CHoleSet* set = SetAt(m_selected);
    return set != nullptr ? set->m_color : 0;
}

bool HoleSetsDlgRules::OnColorPicked(COLORREF color) {
    CHoleSet* set = SetAt(m_selected);
    // Picking the colour the set already has counts as no change and returns false.
    if (set == nullptr || set->m_color == color) {
        return false;
    }
    set->SetColor(color);
    return true;
}

bool HoleSetsDlgRules::OnStandardColors() {
    m_pcb.UpdateDrillInfo(&m_drills);
    return true;
}

// ---------------------------------------------------------------------------
// The batch front end's report

std::string InfoReport(const CPcb& pcb, const CDrillSet& drills, const std::string& fileName,
                       int units) {
    InfoDlgRules dlg(pcb, drills, fileName);
    // OnInitDialog fills everything in the unit the rules start with; OnUnits then refills only if
    // a different known unit is asked for.
    dlg.OnInitDialog();
    dlg.OnUnits(units);
    using D = InfoDlgRules;
    std::string out = dlg.m_caption + "\n";
    out += std::string(units == D::kMetric ? "Metrické" : "Imperial") + "\n";
    auto field = [&](const char* label, int id) {
        out += std::string(label) + ": " + dlg.Field(id) + "\n";
    };
    field(D::kLabelDrillCount, D::IDC_DRILL_COUNT);
    field(D::kLabelHoleCount, D::IDC_HOLE_COUNT);
    field(D::kLabelPathLength, D::IDC_PATH_LENGTH);
    // The extent fields are not filled for an empty board, so their lines are left out.
    if (!pcb.IsEmpty()) {
        field("min X", D::IDC_BOARD_MIN_X);
        field("max X", D::IDC_BOARD_MAX_X);
        field("min Y", D::IDC_BOARD_MIN_Y);
        field("max Y", D::IDC_BOARD_MAX_Y);
    }
    for (const D::DiameterClass& c : D::kClasses) {
        field(c.label, c.id);
    }
    out += std::string(D::kColumns[0]) + "\t" + D::kColumns[1] + "\t" + D::kColumns[2] + "\n";
    for (int i = 0; i < static_cast<int>(dlg.m_lines.size()); ++i) {
        out += dlg.m_lines[static_cast<std::size_t>(i)];
        // FillList adds one line per set in board order, so line i belongs to set i.
        const CHoleSet& set = *pcb.GetAt(static_cast<std::size_t>(i));
        // Selecting the line loads the set's extent into the fields. An empty set is skipped,
        // because the fields could still hold the extent of an earlier set.
        if (!set.IsEmpty()) {
            dlg.OnSelectLine(i);
            out += "\tmin X " + dlg.Field(D::IDC_SET_MIN_X) + ", max X " +
                   dlg.Field(D::IDC_SET_MAX_X) + ", min Y " + dlg.Field(D::IDC_SET_MIN_Y) +
                   ", max Y " + dlg.Field(D::IDC_SET_MAX_Y);
        }
        out += "\n";
    }
    return out;
}
