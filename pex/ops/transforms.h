#pragma once
// The simple whole-board edits: sorting, swapping X and Y, shifting,
// mirroring and size correction, with the rules of the shift and the size
// correction dialogs.

#include <cstdint>
#include <string>

#include "dlg_verdict.h"
#include "pex/model/pcb.h"

class IOperationUi;

/// The offset that Shift is not given: the dialog proposes the one that
/// moves the lower-left corner of the extent to 0,0.
inline constexpr std::int32_t NO_PRESET = -10000000;

/// The shift dialog (a Qt CShiftDlg shows it): the offsets and their unit.
class ShiftDlgRules {
  public:
    static constexpr int IDD = 165;
    static constexpr const char* kCaption = " Posuv";
    static constexpr int IDC_OFFSET_X = 1112;
    static constexpr int IDC_OFFSET_Y = 1113;
    static constexpr int IDC_UNITS_MILS = 1114;  ///< first radio of the group
    static constexpr int IDC_UNITS_MM = 1115;
    static constexpr const char* kLabelX = "Posuv ve směru osy X";
    static constexpr const char* kLabelY = "Posuv ve směru osy Y";
    static constexpr const char* kUnitsGroup = "Jednotky posuvu";
    static constexpr const char* kUnitsMils = "     miles";
    static constexpr const char* kUnitsMm = "0.01 mm";

    ShiftDlgRules(std::int32_t offsetX, std::int32_t offsetY) : m_x(offsetX), m_y(offsetY) {}

    int m_units = 0;  ///< 0 mils, 1 hundredths of a millimetre
    std::int32_t m_x;
    std::int32_t m_y;

    /// Offsets in hundredths of a millimetre become mils (v * 0.3937 + 0.49,
    /// truncated) and the units go back to mils; then the dialog closes.
    DlgVerdict OnOK();
};

/// The size correction dialog (a Qt CCorrectionDlg shows it): the two
/// percentages and the texts of their edit fields.
class CorrectionDlgRules {
  public:
    static constexpr int IDD = 170;
    static constexpr const char* kCaption = " Korekce rozměrů X a Y";
    static constexpr int IDC_PERCENT_X = 1144;
    static constexpr int IDC_PERCENT_Y = 1143;
    static constexpr const char* kLabelX = "Korekce osy  X  [ % ]";
    static constexpr const char* kLabelY = "Korekce osy  Y  [ % ]";
    static constexpr const char* kBadValue = "Nesprávně zadaná hodnota";  // string 33006

    /// Both percentages 100, each field showing "  100.00".
    CorrectionDlgRules();

    float m_percentY = 100.0f;
    float m_percentX = 100.0f;
    std::string m_textX;  ///< edit 1144
    std::string m_textY;  ///< edit 1143

    /// Cleans both texts (blanks at the ends removed, ',' read as '.') and
    /// writes them back, converts them, and refuses a percentage that is 0
    /// or whose text holds anything but digits and '.'.
    DlgVerdict OnOK();
};

/// Sorts every hole set into serpentine order by 'x' or 'y'.
void SortAll(CPcb& pcb, char axis);
void SwapXY(CPcb& pcb);
/// The shift dialog with the presets (NO_PRESET: minus the extent's
/// minimum), then every hole moved by the offsets.
void Shift(CPcb& pcb, std::int32_t presetX, std::int32_t presetY, IOperationUi& ui);
/// Moves every hole; false (and nothing moved) when a coordinate would not fit.
bool ShiftBy(CPcb& pcb, std::int64_t dx, std::int64_t dy);
/// Y becomes minimum Y + maximum Y - Y, with the extent as stored.
void MirrorX(CPcb& pcb);
/// X becomes minimum X + maximum X - X, with the extent as stored.
void MirrorY(CPcb& pcb);
/// The size correction dialog, then every coordinate scaled about 0,0.
void CorrectSize(CPcb& pcb, IOperationUi& ui);
/// X * fx + 0.5 and Y * fy + 0.5, truncated, with fx and fy the
/// percentages / 100 in single precision; false (nothing changed) when a
/// coordinate would not fit.
bool ScaleBy(CPcb& pcb, float percentX, float percentY);
