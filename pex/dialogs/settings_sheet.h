#pragma once
// The rules of the settings sheet "Parametry" and of the colour picker: the
// three pages (Data, Options, Colours) with their controls, when each page
// loads and stores the settings, the check of the Options page, and the
// picker's palette. The Qt sheet CProperty and the picker CColorDlg show
// these and pass the user's actions on.

#include <array>
#include <string>

#include "pex/dialogs/gcode_page.h"
#include "pex/model/color.h"
#include "pex/model/settings.h"
#include "pex/ops/dlg_verdict.h"

/// A control's rectangle in pixels of its dialog's client area.
struct PixelBox {
    int left, top, right, bottom;
};

/// Page "Data" (IDD 164): four switches.
class DataPageRules {
  public:
    static constexpr int IDD = 164;
    static constexpr const char* kTitle = "Data";
    struct Box {
        int id;
        const char* text;
        int CSettings::*setting;
    };
    static constexpr std::array<Box, 4> kBoxes = {{
        {1107, "    Automaticky načíst soubor vrtáků *.dri", &CSettings::autoDriLoad},
        {1108, "    Automaticky uložit soubor vrtáků *.dri", &CSettings::autoDriSave},
        {1109, "    Automaticky zálohovat data při úpravě", &CSettings::autoBackup},
        {1111, "    Zobrazit každý vrták jinou barvou", &CSettings::multiColor},
    }};

    /// Ticks each box whose setting is not 0.
    void Load(const CSettings& s);
    /// Each setting 1 for a ticked box, else 0.
    void Store(CSettings& s) const;

    std::array<bool, 4> m_checked{};  ///< in the order of kBoxes
};

/// Page "Možnosti" (IDD 163).
class SetupPageRules {
  public:
    static constexpr int IDD = 163;
    static constexpr const char* kTitle = "Možnosti";
    static constexpr int IDC_UNDEF_SIZE = 1108;
    static constexpr int IDC_VICINITY = 1109;
    static constexpr int IDC_UNIFROUND = 1166;
    static constexpr int IDC_UNITS_MILS = 1110;  ///< first radio of the group
    static constexpr int IDC_UNITS_MM = 1067;
    static constexpr const char* kLabelUndefSize = "Výchozí velikost nedefinovaných děr";
    static constexpr const char* kLabelVicinity = "Velikost okoli bodu pro výběr myší";
    static constexpr const char* kLabelUnifround = "Při sjednocení zaokrouhlit na";
    static constexpr const char* kUnitsGroup = "Zobrazení polohy kurzoru";
    static constexpr const char* kUnitsMils = "mile";
    static constexpr const char* kUnitsMm = "mm";
    /// The items of the sorted drop-down list, in list order.
    static constexpr std::array<const char*, 2> kRoundItems = {"0.05 mm", "0.10 mm"};
    static constexpr unsigned kVicinityMax = 50;
    /// The framework's message for a number outside the pick tolerance's range.
    static constexpr const char* kVicinityRangeText = "Zadejte celé číslo mezi 0 a 50.";

    /// The radio from `cUnits`, the edits from `vicinity` and `undefSize`,
    /// the list selection from `unifround` (none unless it is 0 or 1).
    void Load(const CSettings& s);
    /// The framework's check of the fields, in the order the page reads
    /// them: the pick tolerance an unsigned integer from 0 to 50, then the
    /// size an unsigned integer; refused with the standard message and the
    /// focus in the field. On success the values are kept for Store.
    DlgVerdict Check();
    /// The values checked last into the settings.
    void Store(CSettings& s) const;

    int m_cUnits = 0;  ///< 0 mils, 1 millimetres
    std::string m_vicinityText;
    std::string m_undefSizeText;
    int m_roundIndex = -1;  ///< selected list item, -1 for none

  private:
    unsigned m_vicinity = 0;
    std::uint32_t m_undefSize = 0;
};

/// Page "Barvy" (IDD 162): three colour swatches.
class ColorPageRules {
  public:
    static constexpr int IDD = 162;
    static constexpr const char* kTitle = "Barvy";
    static constexpr std::array<const char*, 3> kLabels = {"Barva pozadí", "Barva děr",
                                                           "Barva vybraných děr"};
    static constexpr int kFirstSwatchId = 150;
    /// The swatch k (0 background, 1 holes, 2 selection).
    static constexpr PixelBox SwatchBox(int k) { return {170, 12 + 25 * k, 200, 30 + 25 * k}; }

    /// The swatches show `backColor`, `holeColor` and `selColor`.
    void Load(const CSettings& s);
    void Store(CSettings& s) const;

    std::array<COLORREF, 3> m_colors{};
};

/// The colour picker (IDD 147): a current-colour cell and sixteen palette
/// cells.
class ColorDlgRules {
  public:
    static constexpr int IDD = 147;
    static constexpr const char* kCaption = " Barva";
    static constexpr int kCurrentCellId = 147;
    static constexpr PixelBox kCurrentCellBox = {150, 20, 208, 40};
    static constexpr int kFirstCellId = 180;
    static constexpr int kRows = 4;
    static constexpr int kColumns = 4;

    /// The palette cell of row r, column c: id 180 + 4r + c.
    static constexpr int CellId(int r, int c) { return kFirstCellId + kColumns * r + c; }
    static constexpr PixelBox CellBox(int r, int c) {
        return {30 + 24 * c, 20 + 24 * r, 30 + 24 * c + 20, 20 + 24 * r + 20};
    }
    /// Row r's levels (g, h, l): gray (g, g, g), then (h, l, l), (l, h, l), (l, l, h).
    static COLORREF CellColor(int r, int c);

    explicit ColorDlgRules(COLORREF color) : m_color(color) {}

    /// A click on cell `id`: a palette cell's colour becomes the chosen
    /// one (true: the current-colour cell repaints); any other id changes
    /// nothing.
    bool OnCellClicked(int id);

    COLORREF m_color;
};

/// The sheet "Parametry" (string 33005) with its pages in this order:
/// Data, Options, Colours, G-code. A page loads the settings when it is first
/// shown; OK stores the pages that have been shown.
class PropertyRules {
  public:
    static constexpr const char* kCaption = "Parametry";
    enum Page { kDataPage = 0, kSetupPage = 1, kColorPage = 2, kGcodePage = 3, kPageCount = 4 };

    explicit PropertyRules(CSettings& settings) : m_settings(settings) {}

    /// Page `page` becomes the visible one (it loads the settings the
    /// first time).
    void OnShowPage(int page);
    /// Leaving the visible page for another one: its fields are checked;
    /// a refusal keeps the sheet on it.
    DlgVerdict OnLeavePage(int page);
    /// OK with `page` visible: that page is checked, then every page that
    /// has been shown writes the settings.
    DlgVerdict OnOK(int page);

    bool WasShown(int page) const { return m_shown[static_cast<std::size_t>(page)]; }

    DataPageRules m_data;
    SetupPageRules m_setup;
    ColorPageRules m_color;
    GcodePageRules m_gcode;

  private:
    CSettings& m_settings;
    std::array<bool, kPageCount> m_shown{};
};
