/*
 * Moves the G-code export settings between CSettings and the controls of the page. Load formats
 * the stored values into the controls. Check parses the controls into local variables, stops at
 * the first refusal with a message and a focus, and copies the results to private members once
 * everything has passed. Store writes those members and not the texts, so an accepted Check has to
 * come before it.
 */
#include "pex/dialogs/gcode_page.h"

#include <cstdio>

#include "pex/files/drill_bits.h"

namespace {

constexpr double kLargestTolerance = 1.0;

std::string Number(double value) {
    return FormatMillimetres(value, 4);
}

}  // namespace

const char* GcodeFaultText(GcodeParamsFault fault) {
    switch (fault) {
        case GcodeParamsFault::kNone:
            return "";
        case GcodeParamsFault::kDepthNotBelowSafe:
            return "Hloubka vrtání musí ležet pod bezpečnou výškou.";
        case GcodeParamsFault::kChangeBelowSafe:
            return "Výška pro výměnu vrtáku nesmí být pod bezpečnou výškou.";
        case GcodeParamsFault::kPlungeNotPositive:
            return "Posuv do materiálu musí být větší než 0.";
        case GcodeParamsFault::kSpindleNotPositive:
            return "Otáčky vřetena musí být větší než 0.";
        case GcodeParamsFault::kPeckNegative:
            return "Hloubka jednoho záběru nesmí být záporná.";
        case GcodeParamsFault::kDwellNegative:
            return "Prodleva nesmí být záporná.";
        case GcodeParamsFault::kOutOfRange:
            // kOutOfRange, like a value outside the enumeration, leaves the switch and gets the
            // closing text about the limits.
            break;
    }
    return "Výšky a hloubky mohou být nejvýše 1000 mm, posuv a otáčky nejvýše 100000 a "
           "prodleva nejvýše 3600 s.";
}

const std::array<GcodePageRules::Field, 7> GcodePageRules::kFields = {{
    {IDC_DEPTH, "Hloubka vrtání (mm)", &GcodePageRules::m_depthText},
    {IDC_SAFE, "Bezpečná výška (mm)", &GcodePageRules::m_safeText},
    {IDC_CHANGE, "Výška pro výměnu vrtáku (mm)", &GcodePageRules::m_changeText},
    {IDC_PLUNGE, "Posuv do materiálu (mm/min)", &GcodePageRules::m_plungeText},
    {IDC_SPINDLE, "Otáčky vřetena (ot/min)", &GcodePageRules::m_spindleText},
    {IDC_PECK, "Hloubka záběru, 0 bez záběrů (mm)", &GcodePageRules::m_peckText},
    {IDC_DWELL, "Prodleva po spuštění vřetena (s)", &GcodePageRules::m_dwellText},
}};

void GcodePageRules::Load(const CSettings& s) {
    const GcodeParams p = GcodeParamsOf(s);
    m_profile = static_cast<int>(p.m_profile);
    m_inch = p.m_inch ? 1 : 0;
    m_mirror = p.m_mirror;
    m_depthText = Number(p.m_depth);
    m_safeText = Number(p.m_safe);
    m_changeText = Number(p.m_change);
    m_plungeText = Number(p.m_plunge);
    m_spindleText = std::to_string(p.m_spindle);
    m_peckText = Number(p.m_peck);
    m_dwellText = Number(p.m_dwell);
    m_bitsText = s.drillBits;
    m_toleranceText = Number(s.bitTolerance);
}

DlgVerdict GcodePageRules::Check() {
    GcodeParams p;
    // An index outside 0 to 2, such as -1 for no selection, becomes profile 0, so the cast gives
    // one of the listed profiles.
    p.m_profile = static_cast<GcodeProfile>(m_profile >= 0 && m_profile < 3 ? m_profile : 0);
    p.m_inch = m_inch == 1;
    p.m_mirror = m_mirror;
    // Each row ties a text to its parameter by reference, so parsing fills p directly. The row
    // order decides which of several bad numbers is reported first; the spindle speed, a whole
    // number, is read separately below.
    const struct {
        const std::string& text;
        int id;
        double& value;
    } numbers[] = {
        {m_depthText, IDC_DEPTH, p.m_depth},    {m_safeText, IDC_SAFE, p.m_safe},
        {m_changeText, IDC_CHANGE, p.m_change}, {m_plungeText, IDC_PLUNGE, p.m_plunge},
        {m_peckText, IDC_PECK, p.m_peck},       {m_dwellText, IDC_DWELL, p.m_dwell},
    };
    for (const auto& n : numbers) {
        if (!ParseMillimetres(n.text, n.value)) {
            return DlgVerdict::Refused(kBadNumberText, MsgIcon::Warning, n.id);
        }
    }
    const std::optional<std::int32_t> spindle = ParseIntegerField(m_spindleText);
    if (!spindle) {
        return DlgVerdict::Refused(kBadIntegerText, MsgIcon::Warning, IDC_SPINDLE);
    }
    p.m_spindle = *spindle;
    // Relations between values, such as depth against safe height, can be checked only once all
    // the numbers in p are filled.
    const GcodeParamsFault fault = CheckGcodeParams(p);
    if (fault != GcodeParamsFault::kNone) {
        // Depth is the focus for kDepthNotBelowSafe and also for kOutOfRange, which does not tell
        // which field is meant.
        int focus = IDC_DEPTH;
        switch (fault) {
            case GcodeParamsFault::kChangeBelowSafe:
                focus = IDC_CHANGE;
                break;
            case GcodeParamsFault::kPlungeNotPositive:
                focus = IDC_PLUNGE;
                break;
            case GcodeParamsFault::kSpindleNotPositive:
                focus = IDC_SPINDLE;
                break;
            case GcodeParamsFault::kPeckNegative:
                focus = IDC_PECK;
                break;
            case GcodeParamsFault::kDwellNegative:
                focus = IDC_DWELL;
                break;
            default:
                break;
        }
        return DlgVerdict::Refused(GcodeFaultText(fault), MsgIcon::Warning, focus);
    }
    std::vector<double> bits;
    std::string bad;
    if (!ParseBitList(m_bitsText, bits, &bad)) {
        char text[256];
        // The message is cut to 255 bytes when the rejected entry is very long.
        std::snprintf(text, sizeof text, kBadBitText, bad.c_str());
        return DlgVerdict::Refused(text, MsgIcon::Warning, IDC_BITS);
    }
    double tolerance = 0;
    if (!ParseMillimetres(m_toleranceText, tolerance) || tolerance < 0 ||
        tolerance > kLargestTolerance) {
        return DlgVerdict::Refused(kBadToleranceText, MsgIcon::Warning, IDC_TOLERANCE);
    }
    // Nothing is kept before this point, so a refused Check leaves the values of the last accepted
    // one for Store.
    m_params = p;
    // The list is rebuilt from the parsed numbers, so Store saves it in the form FormatBitList
    // gives and not as typed.
    m_bits = FormatBitList(bits);
    m_tolerance = tolerance;
    return DlgVerdict::Accepted();
}

void GcodePageRules::Store(CSettings& s) const {
    StoreGcodeParams(m_params, s);
    s.drillBits = m_bits;
    s.bitTolerance = m_tolerance;
}
