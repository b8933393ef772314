#pragma once
// The page "G-kód" of the settings sheet: the firmware profile, the unit,
// mirroring, the heights, depths, feed, speed and dwell of the G-code
// export, and the user's drill bits with their tolerance. The page checks
// every field before the sheet takes them.

#include <array>
#include <string>

#include "pex/files/gcode.h"
#include "pex/model/settings.h"
#include "pex/ops/dlg_verdict.h"

/// Why the writer would refuse these parameters, as the editor says it.
const char* GcodeFaultText(GcodeParamsFault fault);

class GcodePageRules {
  public:
    static constexpr const char* kTitle = "G-kód";
    static constexpr int IDC_PROFILE = 1201;
    static constexpr int IDC_UNITS_MM = 1202;  ///< first radio of the group
    static constexpr int IDC_UNITS_INCH = 1203;
    static constexpr int IDC_MIRROR = 1204;
    static constexpr int IDC_DEPTH = 1205;
    static constexpr int IDC_SAFE = 1206;
    static constexpr int IDC_CHANGE = 1207;
    static constexpr int IDC_PLUNGE = 1208;
    static constexpr int IDC_SPINDLE = 1209;
    static constexpr int IDC_PECK = 1210;
    static constexpr int IDC_DWELL = 1211;
    static constexpr int IDC_BITS = 1212;
    static constexpr int IDC_TOLERANCE = 1213;

    static constexpr const char* kLabelProfile = "Řídicí systém stroje";
    static constexpr const char* kUnitsGroup = "Jednotky G-kódu";
    static constexpr const char* kUnitsMm = "mm";
    static constexpr const char* kUnitsInch = "palce";
    static constexpr const char* kMirrorText = "Zrcadlit pro vrtání ze spodní strany";
    static constexpr const char* kLabelBits = "Vrtáky v zásobě (mm)";
    static constexpr const char* kLabelTolerance = "Tolerance vrtáků (mm)";
    /// The items of the profile list, in the order of GcodeProfile.
    static constexpr std::array<const char*, 3> kProfileItems = {"linuxcnc", "grbl", "marlin"};

    static constexpr const char* kBadNumberText = "Zadejte číslo.";
    static constexpr const char* kBadBitText = "Neplatný průměr vrtáku: %s";
    static constexpr const char* kBadToleranceText = "Tolerance vrtáků musí být mezi 0 a 1 mm.";

    /// The number fields of the page, top to bottom.
    struct Field {
        int id;
        const char* label;
        std::string GcodePageRules::*text;
    };
    static const std::array<Field, 7> kFields;

    /// Every control from the settings.
    void Load(const CSettings& s);
    /// Each number field must hold a number (the spindle speed a whole
    /// one), the parameters must suit the writer, the bits must read and
    /// the tolerance lie between 0 and 1 mm; a refusal names the problem
    /// and puts the focus into its field. On success the values are kept
    /// for Store.
    DlgVerdict Check();
    /// The values checked last into the settings.
    void Store(CSettings& s) const;

    int m_profile = 0;  ///< index into kProfileItems, -1 for none
    int m_inch = 0;     ///< 0 mm, 1 inch
    bool m_mirror = false;
    std::string m_depthText;
    std::string m_safeText;
    std::string m_changeText;
    std::string m_plungeText;
    std::string m_spindleText;
    std::string m_peckText;
    std::string m_dwellText;
    std::string m_bitsText;
    std::string m_toleranceText;

  private:
    GcodeParams m_params;
    std::string m_bits;
    double m_tolerance = 0.05;
};
