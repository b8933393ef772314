#pragma once
// The rules of the editor's inspection dialogs: the information dialog
// (counts, path length, extents and the holes by diameter class, in metric
// or imperial units) and the hole sets dialog (visibility, colours and
// extent of each hole set). The Qt dialogs CInfoDlg and CHoleSetsDlg only
// show these texts and pass the user's clicks on; `pex --batch --info`
// prints the same figures.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pex/model/drill.h"
#include "pex/model/pcb.h"

/// printf into a string (short texts of the dialogs: at most 255 bytes).
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The width that lines numbers up in a proportional font: b minus the
/// number of decimal digits of v (a value below 10, negative ones included,
/// counts as one digit).
int AlignWidth(std::int64_t v, int b);

/// A hole set's line in the hole lists of the hole sets and hole parameters
/// dialogs: " T%d\t%s %*d" with the diameter in mils ("?" when the drill
/// table has none) and the hole count.
std::string HoleSetLine(const CHoleSet& set, const CDrillSet& drills);

/// The information dialog (IDD 131).
class InfoDlgRules {
  public:
    static constexpr int IDD = 131;
    static constexpr const char* kCaptionPrefix = "Informace - ";
    static constexpr const char* kTemplateCaption = " Informace - Filename.ext";
    static constexpr int IDC_LIST = 1018;
    static constexpr int IDC_METRIC = 1021;
    static constexpr int IDC_IMPERIAL = 1022;
    static constexpr int IDC_PATH_LENGTH = 1020;
    static constexpr int IDC_DRILL_COUNT = 1028;
    static constexpr int IDC_HOLE_COUNT = 1029;
    static constexpr int IDC_BOARD_MIN_X = 1030;
    static constexpr int IDC_BOARD_MAX_X = 1031;
    static constexpr int IDC_BOARD_MIN_Y = 1032;
    static constexpr int IDC_BOARD_MAX_Y = 1033;
    static constexpr int IDC_SET_GROUP = 1035;
    static constexpr int IDC_SET_MIN_X = 1010;
    static constexpr int IDC_SET_MIN_Y = 1011;
    static constexpr int IDC_SET_MAX_X = 1012;
    static constexpr int IDC_SET_MAX_Y = 1013;
    static constexpr int IDC_CLASS_UNKNOWN = 1145;  ///< "???"
    static constexpr int IDC_CLASS_06 = 1149;       ///< "<0.6"
    static constexpr int IDC_CLASS_07 = 1147;       ///< "<0.7"
    static constexpr int IDC_CLASS_64 = 1146;       ///< "<=6.4"
    static constexpr int IDC_CLASS_OVER = 1148;     ///< ">6.4"

    /// The diameter classes: field id and label, in the order the dialog
    /// shows them.
    struct DiameterClass {
        int id;
        const char* label;
    };
    static constexpr std::array<DiameterClass, 5> kClasses = {{
        {IDC_CLASS_UNKNOWN, "???"},
        {IDC_CLASS_06, "<0.6"},
        {IDC_CLASS_07, "<0.7"},
        {IDC_CLASS_64, "<=6.4"},
        {IDC_CLASS_OVER, ">6.4"},
    }};

    /// The read-only fields and their labels, in the order the dialog shows
    /// them (labels of the board and set extents are "min X" ...).
    static constexpr const char* kLabelDrillCount = "Počet vrtáků na desce";
    static constexpr const char* kLabelHoleCount = "Celkový počet děr";
    static constexpr const char* kLabelPathLength = "Délka trasy";
    static constexpr const char* kLabelMetric = "&Metrické";
    static constexpr const char* kLabelImperial = "&Imperial";
    static constexpr const char* kLabelClose = "&Zavřít";
    static constexpr std::array<const char*, 3> kColumns = {"Vrták", "Průměr", "Počet"};

    static constexpr int kMetric = 0;
    static constexpr int kImperial = 1;

    /// Nothing is shown until OnInitDialog.
    InfoDlgRules(const CPcb& pcb, const CDrillSet& drills, std::string fileName);

    /// The caption, the drill count, the list, the counters, the path
    /// length, the board extent and the group of line 0, which is selected.
    void OnInitDialog();
    /// Another list line selected: the group shows that set.
    void OnSelectLine(int line);
    /// A click on one of the unit radios: switching redoes every figure
    /// and keeps the selected line; the radio already on does nothing.
    void OnUnits(int units);

    int m_units = kImperial;
    int m_selected = -1;  ///< selected list line, -1 for none
    std::string m_caption;
    std::vector<std::string> m_lines;  ///< list 1018
    std::string m_groupTitle;          ///< group box 1035
    /// The texts of the read-only fields by control id; fields never
    /// written are missing (they keep the template's empty text).
    std::map<int, std::string> m_fields;

    /// The text of a field, empty when it was never written.
    std::string Field(int id) const;

  private:
    void FillList();
    void FillPathLength();
    void FillBoardExtent();
    void ShowSet(int line);
    /// Minimum X, maximum X, minimum Y and maximum Y into four fields.
    void ShowExtent(const std::array<int, 4>& ids, const std::array<std::int32_t, 4>& values);
    /// A length in mils in the dialog's units: millimetres (v * 0.0254) or
    /// mils, truncated toward zero.
    std::int64_t Converted(std::int64_t mils) const;

    const CPcb& m_pcb;
    const CDrillSet& m_drills;
    std::string m_fileName;
};

/// The hole sets dialog (IDD 130): changes go straight into the board; the
/// caller redraws the view when an action returns true.
class HoleSetsDlgRules {
  public:
    static constexpr int IDD = 130;
    static constexpr int IDC_LIST = 1049;
    static constexpr int IDC_VISIBLE = 1050;
    static constexpr int IDC_HIDE_ALL = 1053;
    static constexpr int IDC_SHOW_ALL = 1052;
    static constexpr int IDC_COLOR = 1002;
    static constexpr int IDC_STANDARD_COLORS = 1054;
    static constexpr int IDC_MIN_X = 1010;
    static constexpr int IDC_MIN_Y = 1011;
    static constexpr int IDC_MAX_X = 1012;
    static constexpr int IDC_MAX_Y = 1013;
    static constexpr const char* kLabelVisible = " Zobrazit vybranou sadu děr";
    static constexpr const char* kLabelHideAll = "Skrýt vše";
    static constexpr const char* kLabelShowAll = "Zobrazit vše";
    static constexpr const char* kLabelColor = "Barva";
    static constexpr const char* kLabelStandardColors = "Standardní barvy";
    static constexpr const char* kLabelClose = "Zavřít";
    static constexpr std::array<const char*, 3> kColumns = {"Vrták", "Průměr", "Počet"};

    HoleSetsDlgRules(CPcb& pcb, const CDrillSet& drills) : m_pcb(pcb), m_drills(drills) {}

    /// The list, set 0 shown and line 0 selected.
    void OnInitDialog();
    /// A list line selected: that set is shown.
    void OnSelectLine(int line);
    /// Check box 1050 clicked into `checked`: the selected set's visibility.
    bool OnVisible(bool checked);
    bool OnShowAll();
    bool OnHideAll();
    /// The colour of the selected set, the picker's starting colour.
    COLORREF SelectedColor() const;
    /// The picker closed with OK on `color`: true when the set took it.
    bool OnColorPicked(COLORREF color);
    /// The standard colours and radii of every set from the drill table.
    bool OnStandardColors();

    int m_selected = -1;  ///< selected list line, -1 for none
    std::string m_caption;
    std::vector<std::string> m_lines;
    bool m_visibleChecked = false;
    std::string m_minX, m_minY, m_maxX, m_maxY;

  private:
    CHoleSet* SetAt(int line) const;

    CPcb& m_pcb;
    const CDrillSet& m_drills;
};

/// The information dialog's figures as `pex --batch --info` prints them:
/// the caption, the fields with their labels, the list and every set's
/// extent, one item a line.
std::string InfoReport(const CPcb& pcb, const CDrillSet& drills, const std::string& fileName,
                       int units);
