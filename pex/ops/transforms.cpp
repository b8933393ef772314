/*
 * Reorders and moves the holes of a board by sorting, swapping axes, shifting, mirroring and
 * scaling, and holds the checks that two dialogs make on OK. Shift and CorrectSize run a dialog
 * first and pass its accepted values on to ShiftBy and ScaleBy. Shifts, mirrors and scalings go
 * through MapHoles, which changes either the whole board or nothing. The mirrors and the proposed
 * shift read the extent stored in the board instead of measuring the holes.
 */
#include "transforms.h"

#include <cctype>
#include <cfloat>
#include <cmath>

#include "coord_guard.h"
#include "operation_ui.h"
#include "pex/model/text_number.h"

namespace {

// Applies `map(const CHole&) -> {x, y}` (64-bit or double results, already
// truncated) to every hole, but only when every result fits 32 bits.
template <class Map>
bool MapHoles(CPcb& pcb, Map map) {
    // This pass must finish before the first write, or a late overflow would leave the board half
    // changed. The map runs twice per hole, so it must give the same result both times.
    for (const CHoleSet& set : pcb) {
        for (const CHole& h : set) {
            const auto [x, y] = map(h);
            if (!FitsCoordinate(x) || !FitsCoordinate(y)) {
                ShowCoordinateOverflow();
                return false;
            }
        }
    }
    for (CHoleSet& set : pcb) {
        for (CHole& h : set) {
            const auto [x, y] = map(h);
            h.m_x = static_cast<std::int32_t>(x);
            h.m_y = static_cast<std::int32_t>(y);
        }
    }
    return true;
}

// Needed for a negated minimum: -INT32_MIN is 2147483648, one more than fits, and becomes
// 2147483647.
std::int32_t ClampToCoordinate(std::int64_t v) {
    return static_cast<std::int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// v * 0.3937 + 0.49, truncated toward zero: hundredths of a millimetre to mils.
std::int32_t HundredthsMmToMils(std::int32_t v) {
    return static_cast<std::int32_t>(v * 0.3937 + 0.49);
}

// Only the ends are trimmed; a blank inside the text stays and makes OnlyDigitsAndPoints fail.
std::string Cleaned(const std::string& text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) {
        ++b;
    }
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) {
        --e;
    }
    std::string s = text.substr(b, e - b);
    for (char& c : s) {
        if (c == ',') {
            c = '.';
        }
    }
    return s;
}

// atof of a cleaned text, stored in single precision (values beyond its
// range become infinite rather than undefined).
float PercentOf(const std::string& text) {
    double v = 0;
    if (ScanDouble(text.c_str(), v) == nullptr) {
        v = 0;
    }
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
        v = v > 0 ? HUGE_VAL : -HUGE_VAL;
    }
    return static_cast<float>(v);
}

// True for an empty text and for several points; signs and exponents fail.
bool OnlyDigitsAndPoints(const std::string& text) {
    for (char c : text) {
        if (!(c >= '0' && c <= '9') && c != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace

DlgVerdict ShiftDlgRules::OnOK() {
    if (m_units == 1) {
        m_x = HundredthsMmToMils(m_x);
        m_y = HundredthsMmToMils(m_y);
        // The values are mils from here on, so another OnOK does not convert them again.
        m_units = 0;
    }
    return DlgVerdict::Accepted();
}

// The fields open with two blanks before "100.00", eight characters wide.
CorrectionDlgRules::CorrectionDlgRules()
    : m_textX(FormatFixed(m_percentX, 8, 2)), m_textY(FormatFixed(m_percentY, 8, 2)) {}

DlgVerdict CorrectionDlgRules::OnOK() {
    m_textX = Cleaned(m_textX);
    m_textY = Cleaned(m_textY);
    m_percentX = PercentOf(m_textX);
    m_percentY = PercentOf(m_textY);
    // A percentage of 0 marks a bad field, so texts that read as 0 need no character check. Both
    // fields are cleaned and read before either is refused.
    if (m_percentX != 0 && !OnlyDigitsAndPoints(m_textX)) {
        m_percentX = 0;
    }
    if (m_percentY != 0 && !OnlyDigitsAndPoints(m_textY)) {
        m_percentY = 0;
    }
    if (m_percentX == 0) {
        return DlgVerdict::Refused(kBadValue, MsgIcon::Warning, IDC_PERCENT_X);
    }
    if (m_percentY == 0) {
        return DlgVerdict::Refused(kBadValue, MsgIcon::Warning, IDC_PERCENT_Y);
    }
    return DlgVerdict::Accepted();
}

void SortAll(CPcb& pcb, char axis) {
    for (CHoleSet& set : pcb) {
        set.Sort(axis);
    }
}

void SwapXY(CPcb& pcb) {
    for (CHoleSet& set : pcb) {
        for (CHole& h : set) {
            std::swap(h.m_x, h.m_y);
        }
    }
}

// Each axis falls back on its own to the offset that brings the stored minimum to 0. The dialog's
// OnOK has already turned the values into mils when they reach ShiftBy.
void Shift(CPcb& pcb, std::int32_t presetX, std::int32_t presetY, IOperationUi& ui) {
    ShiftDlgRules dlg(
        presetX != NO_PRESET ? presetX : ClampToCoordinate(-std::int64_t{pcb.m_minX}),
        presetY != NO_PRESET ? presetY : ClampToCoordinate(-std::int64_t{pcb.m_minY}));
    if (!ui.RunShiftDlg(dlg)) {
        return;
    }
    ShiftBy(pcb, dlg.m_x, dlg.m_y);
}

bool ShiftBy(CPcb& pcb, std::int64_t dx, std::int64_t dy) {
    return MapHoles(pcb, [&](const CHole& h) { return std::pair{h.m_x + dx, h.m_y + dy}; });
}

void MirrorX(CPcb& pcb) {
    // Reflection swaps the two ends of the extent: with y from 100 to 900 the sum is 1000, and 250
    // becomes 750. The sum is 64-bit because two large coordinates can exceed 32 bits.
    const std::int64_t sum = std::int64_t{pcb.m_minY} + pcb.m_maxY;
    MapHoles(pcb, [&](const CHole& h) { return std::pair{std::int64_t{h.m_x}, sum - h.m_y}; });
}

void MirrorY(CPcb& pcb) {
    const std::int64_t sum = std::int64_t{pcb.m_minX} + pcb.m_maxX;
    MapHoles(pcb, [&](const CHole& h) { return std::pair{sum - h.m_x, std::int64_t{h.m_y}}; });
}

void CorrectSize(CPcb& pcb, IOperationUi& ui) {
    CorrectionDlgRules dlg;
    if (!ui.RunCorrectionDlg(dlg)) {
        return;
    }
    ScaleBy(pcb, dlg.m_percentX, dlg.m_percentY);
}

bool ScaleBy(CPcb& pcb, float percentX, float percentY) {
    const float fx = percentX / 100.0f;
    const float fy = percentY / 100.0f;
    // A result that cannot be truncated to 32 bits maps to a value outside
    // the range, which MapHoles then refuses.
    auto scaled = [](std::int32_t v, float f) -> std::int64_t {
        // The factor is widened first, since a float product would lose digits of large
        // coordinates. At 50 percent, 1001 gives 501.0 and -5 gives -2.0.
        const double r = v * static_cast<double>(f) + 0.5;
        return TruncatesToCoordinate(r) ? static_cast<std::int64_t>(r) : INT64_MAX;
    };
    return MapHoles(pcb, [&](const CHole& h) {
        return std::pair{scaled(h.m_x, fx), scaled(h.m_y, fy)};
    });
}
