#pragma once
// Holes that carry information for the people handling the drilled board:
// a row of control holes, one per drill, and an order number written as a
// dot-matrix text whose dots are holes (HoleFont).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dlg_verdict.h"
#include "pex/model/drill.h"
#include "pex/model/pcb.h"

class IOperationUi;

/// The radio group of both dialogs: 0°, 90°, 180°, 270°.
struct OrientationRadios {
    static constexpr const char* kGroup = "Orientace";
    static constexpr int kIds[4] = {1154, 1118, 1119, 1120};
    static constexpr const char* kTexts[4] = {"     0°", "   90°", " 180°", " 270°"};
};

/// The control holes dialog (a Qt CControlHolesDlg shows it).
class ControlHolesDlgRules {
  public:
    static constexpr int IDD = 174;
    static constexpr const char* kCaption = " Kontrolní díry";
    static constexpr int IDC_X = 1152;        ///< edit, digits only
    static constexpr int IDC_Y = 1153;        ///< edit, digits only
    static constexpr int IDC_SPACING = 1163;  ///< edit, any characters
    static constexpr const char* kPositionGroup = "Poloha [miles]";
    static constexpr const char* kLabelX = "X";
    static constexpr const char* kLabelY = "Y";
    static constexpr const char* kSpacingLabel = "Vzdálenost mezí dírami [miles]";

    int m_orientation = 0;  ///< 0 .. 3: 0°, 90°, 180°, 270°
    std::int32_t m_y = 0;
    std::int32_t m_x = 0;
    std::int32_t m_spacing = 400;

    /// OK reads the four values and closes.
    DlgVerdict OnOK() const { return DlgVerdict::Accepted(); }
};

/// One dot of a glyph: 10 grid units are one step; gy 0 is the bottom.
struct HoleDot {
    int gx;
    int gy;
};

/// The dot-matrix font of the order number: the digits and the letters P,
/// M, H, F, E, L, O, V and Z; the dots in the order their holes are added.
struct HoleFont {
    static constexpr int kPitch = 60;  ///< grid units from one character to the next
    static constexpr int kScale = 36;  ///< mils per 10 grid units
    /// The dots of `c`; empty for a character without a glyph.
    static std::span<const HoleDot> Glyph(char c);
};

/// The order-number dialog (a Qt COrderNumberDlg shows it).
class OrderNumberDlgRules {
  public:
    static constexpr int IDD = 172;
    static constexpr const char* kCaption = " Označení PCB";
    static constexpr int IDC_TEXT = 1151;  ///< edit, typed letters become upper case
    static constexpr int IDC_X = 1152;     ///< edit, digits only
    static constexpr int IDC_Y = 1153;     ///< edit, digits only
    static constexpr int IDC_SETS = 1018;  ///< list box, one line per hole set
    static constexpr const char* kTextLabel = "Text";
    static constexpr const char* kPositionGroup = "Poloha rohu [miles]";
    static constexpr const char* kLabelX = "X";
    static constexpr const char* kLabelY = "Y";
    static constexpr const char* kSetsLabel = "Přidat do sady";
    static constexpr const char* kBadCharacter =
        "Lze zadat pouze znaky P,M,H,F,E,L,O,V,Z, mezery a cisla !";

    /// The list of hole sets in board order, the first line selected.
    OrderNumberDlgRules(const CPcb& pcb, const CDrillSet* drills);

    std::int32_t m_y = 0;
    std::int32_t m_x = 0;
    int m_orientation = 0;
    std::string m_text;
    std::int32_t m_t = 0;  ///< T number of the chosen set, set by OnOK

    std::vector<std::string> m_lines;  ///< list 1018
    int m_selected = -1;               ///< selected line of 1018, -1 for none

    /// What typing `text` into the field gives: letters in upper case.
    static std::string Typed(const std::string& text);

    /// An empty text or a negative corner closes as cancelled. Otherwise T
    /// is read from the selected line, and a character other than digits,
    /// blanks and the font's letters refuses with a beep and the focus in
    /// the text.
    DlgVerdict OnOK();
};

/// The control holes dialog, then the holes.
void AddControlHoles(CPcb& pcb, IOperationUi& ui);
/// One hole appended to every set in board order, the first at (x, y),
/// each next `spacing` further to the right (0°), up (90°), left (180°)
/// or down (270°). False, and nothing added, when one would not fit.
bool AddControlHoleRow(CPcb& pcb, std::int32_t x, std::int32_t y, int orientation,
                       std::int32_t spacing);

/// The order-number dialog, then the text's holes.
void AddOrderNumber(CPcb& pcb, const CDrillSet* drills, IOperationUi& ui);
/// The holes of `text` with its corner at (x, y), turned counter-clockwise
/// by the orientation, appended to the first set with T number `t` (none:
/// nothing added). False, and nothing added, when a hole would not fit.
bool AddOrderNumberText(CPcb& pcb, const std::string& text, std::int32_t x, std::int32_t y,
                        int orientation, int t);
