#pragma once
// The rules of editing one hole by a double click in the view: the holes
// under the mouse, the choice among them when there are several, and the
// hole parameters dialog (position, selection, hole set, delete). The Qt
// dialogs CHoleChoiceDlg and CHoleParamsDlg show the rules' data.

#include <cstdint>
#include <string>
#include <vector>

#include "pex/model/drill.h"
#include "pex/model/pcb.h"
#include "pex/ops/dlg_verdict.h"

/// One hole under the mouse and the set it belongs to.
struct HoleHit {
    CHoleSet* set = nullptr;
    CHole* hole = nullptr;
    friend bool operator==(const HoleHit&, const HoleHit&) = default;
};

/// The pick tolerance in mils for `vicinity` screen pixels at the view's
/// scale (pixels per inch at the zoom): vicinity * 1000 / scale.
int PickToleranceMils(int vicinity, int scale);

/// Every hole near (x, y) mils with the current pick tolerance, sets in
/// board order and holes in list order, each once: what the board's
/// FindNear gives when it is called again and again with the pair it
/// returned, in one pass over the board.
std::vector<HoleHit> CollectNearHoles(const CPcb& pcb, int x, int y);

/// The hole choice dialog (IDD 160): one line per hole under the mouse; a
/// double click on a line chooses it.
class HoleChoiceDlgRules {
  public:
    static constexpr int IDD = 160;
    static constexpr const char* kCaption = " Výběr díry";
    static constexpr int IDC_LIST = 1018;

    HoleChoiceDlgRules(const std::vector<HoleHit>& hits, const CDrillSet& drills)
        : m_hits(hits), m_drills(drills) {}

    /// The lines, line 0 selected.
    void OnInitDialog();
    /// A double click on a line: that hole is chosen and the dialog closes
    /// with OK (true); false for a click beside the lines.
    bool OnDoubleClickLine(int line);

    std::vector<std::string> m_lines;
    int m_selected = -1;
    HoleHit m_chosen;

  private:
    const std::vector<HoleHit>& m_hits;
    const CDrillSet& m_drills;
};

/// "X%05d Y%05d  T%d" and the diameter in mils ("?" when the drill table
/// has none), right-aligned so that the lines line up.
std::string HoleChoiceLine(const CHoleSet& set, const CHole& hole, const CDrillSet& drills);

/// The hole parameters dialog (IDD 159).
class HoleParamsDlgRules {
  public:
    static constexpr int IDD = 159;
    static constexpr const char* kCaption = " Parametry díry";
    static constexpr int IDC_LIST = 1018;
    static constexpr int IDC_X = 1094;
    static constexpr int IDC_Y = 1095;
    static constexpr int IDC_SELECTED = 1097;
    static constexpr int IDC_DELETE = 1096;
    static constexpr const char* kLabelX = "X";
    static constexpr const char* kLabelY = "Y";
    static constexpr const char* kLabelSelected = "Výběr";
    static constexpr const char* kLabelDelete = "Odstranit";

    HoleParamsDlgRules(const CPcb& pcb, const CDrillSet& drills, const CHoleSet& ownSet,
                       const CHole& hole);

    /// The hole set lines with the hole's own set selected, X and Y as
    /// "%05d", the selection box from the hole, the delete box clear.
    void OnInitDialog();
    /// X and Y read from their texts as atoi does; the dialog closes.
    DlgVerdict OnOK();

    std::vector<std::string> m_lines;  ///< list 1018
    int m_setIndex = 0;                ///< selected line, -1 for none
    std::string m_textX;               ///< edit 1094
    std::string m_textY;               ///< edit 1095
    bool m_selected = false;           ///< check box 1097
    bool m_delete = false;             ///< check box 1096
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;

  private:
    const CPcb& m_pcb;
    const CDrillSet& m_drills;
    const CHoleSet& m_ownSet;
    const CHole& m_hole;
};

/// The standard atoi reading: blanks, a sign, digits, anything after them
/// ignored; no digits give 0. Values beyond 32 bits are clamped.
std::int32_t AtoiValue(const std::string& text);
