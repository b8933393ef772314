/*
 * Moves values between CSettings and the pages of the settings sheet, and works out the picker's
 * palette colours. The first OnShowPage copies the settings into a page, the user edits that copy,
 * and OnOK writes the shown pages back. Checking has to come before storing, because the Options
 * page's Store writes the numbers its last accepted Check parsed, not the edit texts. A refusal
 * returns before the first Store, so the settings stay untouched.
 */
#include "settings_sheet.h"

#include <algorithm>
#include <limits>

#include "inspect.h"

void DataPageRules::Load(const CSettings& s) {
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        m_checked[i] = s.*kBoxes[i].setting != 0;
    }
}

void DataPageRules::Store(CSettings& s) const {
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        s.*kBoxes[i].setting = m_checked[i] ? 1 : 0;
    }
}

void SetupPageRules::Load(const CSettings& s) {
    m_cUnits = s.cUnits != 0 ? 1 : 0;
    m_vicinityText = FormatText("%u", static_cast<unsigned>(s.vicinity));
    m_undefSizeText = FormatText("%u", static_cast<unsigned>(s.undefSize));
    // Item 0 or 1 has the same number as the setting's value, so Store can write the index back as
    // it is.
    m_roundIndex = s.unifround == 0 || s.unifround == 1 ? s.unifround : -1;
    // Store writes these two members, not the texts; without this a Store that no Check preceded
    // would write 0 for both.
    m_vicinity = static_cast<unsigned>(s.vicinity);
    m_undefSize = static_cast<std::uint32_t>(s.undefSize);
}

DlgVerdict SetupPageRules::Check() {
    const std::optional<std::uint32_t> vicinity = ParseUnsignedField(m_vicinityText);
    if (!vicinity) {
        return DlgVerdict::Refused(kBadUnsignedText, MsgIcon::Warning, IDC_VICINITY);
    }
    if (*vicinity > kVicinityMax) {
        return DlgVerdict::Refused(kVicinityRangeText, MsgIcon::Warning, IDC_VICINITY);
    }
    const std::optional<std::uint32_t> size = ParseUnsignedField(m_undefSizeText);
    if (!size) {
        return DlgVerdict::Refused(kBadUnsignedText, MsgIcon::Warning, IDC_UNDEF_SIZE);
    }
    // Kept only once both fields have parsed: with "10" and a refused size, the tolerance accepted
    // earlier stays.
    m_vicinity = *vicinity;
    m_undefSize = *size;
    return DlgVerdict::Accepted();
}

void SetupPageRules::Store(CSettings& s) const {
    // A size beyond the setting's 32-bit signed range keeps the largest one
    // rather than turning negative.
    s.undefSize = static_cast<int>(
        std::min<std::uint32_t>(m_undefSize, std::numeric_limits<std::int32_t>::max()));
    s.vicinity = static_cast<int>(m_vicinity);
    s.cUnits = m_cUnits == 1 ? 1 : 0;
    s.unifround = m_roundIndex;
}

void ColorPageRules::Load(const CSettings& s) {
    m_colors = {s.backColor, s.holeColor, s.selColor};
}

void ColorPageRules::Store(CSettings& s) const {
    s.backColor = m_colors[0];
    s.holeColor = m_colors[1];
    s.selColor = m_colors[2];
}

COLORREF ColorDlgRules::CellColor(int r, int c) {
    struct Levels {
        int g, h, l;
    };
    static constexpr std::array<Levels, kRows> kLevels = {{
        {0, 255, 0},
        {128, 0, 255},
        {192, 128, 0},
        {255, 0, 128},
    }};
    // The row is not tested here, so callers must pass 0 to 3.
    const Levels& v = kLevels[static_cast<std::size_t>(r)];
    switch (c) {
        case 0:
            return MakeColor(v.g, v.g, v.g);
        case 1:
            return MakeColor(v.h, v.l, v.l);
        case 2:
            return MakeColor(v.l, v.h, v.l);
        default:
            return MakeColor(v.l, v.l, v.h);
    }
}

bool ColorDlgRules::OnCellClicked(int id) {
    // Id 186 gives index 6, row 1 and column 2, hence MakeColor(255, 0, 255). The current-colour
    // cell, 147, gives -33 and is turned away before it can index the palette.
    const int index = id - kFirstCellId;
    if (index < 0 || index >= kRows * kColumns) {
        return false;
    }
    m_color = CellColor(index / kColumns, index % kColumns);
    return true;
}

void PropertyRules::OnShowPage(int page) {
    // The range test must stay first, since it guards the index into m_shown. A page shown again
    // keeps its edits.
    if (page < 0 || page >= kPageCount || m_shown[static_cast<std::size_t>(page)]) {
        return;
    }
    m_shown[static_cast<std::size_t>(page)] = true;
    switch (page) {
        case kDataPage:
            m_data.Load(m_settings);
            break;
        case kSetupPage:
            m_setup.Load(m_settings);
            break;
        case kGcodePage:
            m_gcode.Load(m_settings);
            break;
        default:
            m_color.Load(m_settings);
            break;
    }
}

DlgVerdict PropertyRules::OnLeavePage(int page) {
    if (page == kSetupPage && WasShown(kSetupPage)) {
        return m_setup.Check();
    }
    if (page == kGcodePage && WasShown(kGcodePage)) {
        return m_gcode.Check();
    }
    return DlgVerdict::Accepted();
}

DlgVerdict PropertyRules::OnOK(int page) {
    const DlgVerdict verdict = OnLeavePage(page);
    if (verdict.outcome != DlgOutcome::Accept) {
        return verdict;
    }
    // A page never shown still holds its initial values; storing this one would switch all four
    // settings off.
    if (WasShown(kDataPage)) {
        m_data.Store(m_settings);
    }
    if (WasShown(kSetupPage)) {
        m_setup.Store(m_settings);
    }
    if (WasShown(kColorPage)) {
        m_color.Store(m_settings);
    }
    if (WasShown(kGcodePage)) {
        m_gcode.Store(m_settings);
    }
    return verdict;
}
