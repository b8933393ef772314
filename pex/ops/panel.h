#pragma once
// Panelization: the board's whole motif repeated on a grid of X count by
// Y count motifs, the copies added to the hole sets they came from, after
// the dialog's strict check of counts and steps.

#include <cstdint>

#include "dlg_verdict.h"
#include "pex/model/pcb.h"

class IOperationUi;

/// The panelization dialog (a Qt CPanelDlg shows it).
class PanelDlgRules {
  public:
    static constexpr int IDD = 161;
    static constexpr const char* kCaption = " Panelizace";
    static constexpr int IDC_STEP_X = 1099;
    static constexpr int IDC_COUNT_X = 1100;
    static constexpr int IDC_STEP_Y = 1101;
    static constexpr int IDC_COUNT_Y = 1102;
    static constexpr int IDC_UNITS_MILS = 1103;  ///< first radio of the group
    static constexpr int IDC_UNITS_MM = 1067;
    static constexpr const char* kLabelStepX = "Posuv ve směru osy X";
    static constexpr const char* kLabelCountX = "Počet kopií v ose X";
    static constexpr const char* kLabelStepY = "Posuv ve směru osy Y";
    static constexpr const char* kLabelCountY = "Počet kopií v ose Y";
    static constexpr const char* kUnitsGroup = "Jednotky posuvu";
    static constexpr const char* kUnitsMils = "     miles";
    static constexpr const char* kUnitsMm = "0.01 mm";

    // The OK check's messages (string table numbers 33008 to 33015).
    static constexpr const char* kNegativeStep = "Posuv nesmí být záporný !";
    static constexpr const char* kNegativeCount = "Počet motivů nesmí být záporný !";
    static constexpr const char* kBothStepsZero = "Alespoň jeden posuv musí být nenulový !";
    static constexpr const char* kZeroStepOneMotif =
        "Při nulovém posuvu musí být jen jeden motiv !";
    static constexpr const char* kOneMotifZeroStep =
        "Je-li v ose jeden motiv, posuv musí být nulový !";
    static constexpr const char* kZeroCount = "Počet kopií nesmí být nulový !";
    static constexpr const char* kShortStep = "Posuv meší než 10 mm ! Pokračovat ?";

    /// One motif on each axis, the steps the width and height of the
    /// board's stored extent, mils.
    explicit PanelDlgRules(const CPcb& pcb);

    std::int32_t m_countX = 1;
    std::int32_t m_countY = 1;
    std::int32_t m_stepX = 0;
    std::int32_t m_stepY = 0;
    int m_units = 0;  ///< 0 mils, 1 hundredths of a millimetre

    /// The rules in order; the first that fails refuses with its field. A
    /// step shorter than 10 mm asks whether to go on.
    DlgVerdict OnOK() const;

    /// The steps in mils (hundredths of a millimetre: v * 0.3937 + 0.5, truncated).
    std::int32_t StepXMils() const;
    std::int32_t StepYMils() const;
};

/// The dialog, then the copies.
void Panelize(CPcb& pcb, IOperationUi& ui);

/// Appends to every set, behind its holes, the copies of its first n holes
/// (its count now): for each source hole, i = 0 .. countX - 1 and inside
/// that j = 0 .. countY - 1 except (0, 0), a hole at (X + i * stepX,
/// Y + j * stepY). False, and nothing added, when a copy's coordinate would
/// not fit.
bool PanelizeBy(CPcb& pcb, std::int32_t countX, std::int32_t countY, std::int32_t stepX,
                std::int32_t stepY);
