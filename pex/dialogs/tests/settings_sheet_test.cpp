// The settings sheet's pages (what each loads and stores, and when), the
// Options page's check, and the colour picker's palette.

#include "pex/dialogs/settings_sheet.h"

#include <gtest/gtest.h>

namespace {

using Sheet = PropertyRules;

// Showing a page loads it from the settings and marks it as one that OK may store. Each page gets
// values that differ from the settings, so a store by a page never shown would be noticed.
TEST(SettingsSheet, OnlyPagesThatWereShownWriteTheSettings) {
    CSettings s;
    s.autoDriLoad = 1;
    s.vicinity = 7;
    s.backColor = MakeColor(1, 2, 3);
    Sheet sheet(s);
    sheet.OnShowPage(Sheet::kDataPage);
    // The first box stands for autoDriLoad, the only one of the four switched on above.
    EXPECT_EQ(sheet.m_data.m_checked, (std::array<bool, 4>{true, false, false, false}));
    sheet.m_data.m_checked = {false, true, true, true};
    // The Options and Colours pages hold nonsense until they are shown.
    sheet.m_setup.m_vicinityText = "999";
    sheet.m_color.m_colors = {0, 0, 0};

    // The argument is the page in front when OK is pressed; its check has to pass before anything
    // is stored.
    EXPECT_EQ(sheet.OnOK(Sheet::kDataPage).outcome, DlgOutcome::Accept);
    EXPECT_EQ(s.autoDriLoad, 0);
    EXPECT_EQ(s.autoDriSave, 1);
    EXPECT_EQ(s.autoBackup, 1);
    EXPECT_EQ(s.multiColor, 1);
    EXPECT_EQ(s.vicinity, 7);
    EXPECT_EQ(s.backColor, MakeColor(1, 2, 3));
}

TEST(SettingsSheet, OptionsPageLoadsChecksAndStores) {
    CSettings s;
    s.unifround = 1;
    s.cUnits = 1;
    s.undefSize = 42;
    Sheet sheet(s);
    sheet.OnShowPage(Sheet::kSetupPage);
    EXPECT_EQ(sheet.m_setup.m_roundIndex, 1);  // "0.10 mm"
    EXPECT_EQ(sheet.m_setup.m_cUnits, 1);
    EXPECT_EQ(sheet.m_setup.m_vicinityText, "3");
    EXPECT_EQ(sheet.m_setup.m_undefSizeText, "42");

    // One row per attempt to leave the page: the two texts, the verdict, its message and the
    // control that gets the focus. In these rows 1109 goes with the vicinity text and 1108 with
    // the size text.
    struct Case {
        const char* vicinity;
        const char* size;
        DlgOutcome outcome;
        const char* text;
        int focus;
    } cases[] = {
        {"51", "42", DlgOutcome::Refuse, "Zadejte celé číslo mezi 0 a 50.", 1109},
        {"x", "42", DlgOutcome::Refuse, "Zadejte kladné celé číslo.", 1109},
        {"-1", "42", DlgOutcome::Refuse, "Zadejte kladné celé číslo.", 1109},
        {"5", "", DlgOutcome::Refuse, "Zadejte kladné celé číslo.", 1108},
        {"0", "4294967295", DlgOutcome::Accept, "", 0},
        {" 50 ", "0", DlgOutcome::Accept, "", 0},
    };
    for (const Case& c : cases) {
        sheet.m_setup.m_vicinityText = c.vicinity;
        sheet.m_setup.m_undefSizeText = c.size;
        const DlgVerdict v = sheet.OnLeavePage(Sheet::kSetupPage);
        EXPECT_EQ(v.outcome, c.outcome) << c.vicinity << " " << c.size;
        EXPECT_EQ(v.text, c.text);
        EXPECT_EQ(v.focus, c.focus);
    }

    sheet.m_setup.m_vicinityText = std::string("0");
    sheet.m_setup.m_undefSizeText = "4294967295";
    sheet.m_setup.m_roundIndex = 0;  // "0.05 mm"
    sheet.m_setup.m_cUnits = 0;
    ASSERT_EQ(sheet.OnOK(Sheet::kSetupPage).outcome, DlgOutcome::Accept);
    EXPECT_EQ(s.vicinity, 0);
    // The check accepts the full unsigned 32-bit range, but the setting is a signed int, so
    // 4294967295 is cut to the highest int when stored.
    EXPECT_EQ(s.undefSize, 2147483647);  // the largest the setting holds
    EXPECT_EQ(s.unifround, 0);
    EXPECT_EQ(s.cUnits, 0);

    // A refused OK writes nothing.
    sheet.m_setup.m_vicinityText = "51";
    EXPECT_EQ(sheet.OnOK(Sheet::kSetupPage).outcome, DlgOutcome::Refuse);
    // Still the 0 stored by the accepted OK above, not the 51 in the text.
    EXPECT_EQ(s.vicinity, 0);
}

// An index of -1 means no selection in the list. It is stored like any other index, so OK replaces
// the 7 with -1 even when the user chose nothing.
TEST(SettingsSheet, RoundingStepOutsideTheListSelectsNothing) {
    CSettings s;
    s.unifround = 7;
    Sheet sheet(s);
    sheet.OnShowPage(Sheet::kSetupPage);
    EXPECT_EQ(sheet.m_setup.m_roundIndex, -1);
    ASSERT_EQ(sheet.OnOK(Sheet::kSetupPage).outcome, DlgOutcome::Accept);
    EXPECT_EQ(s.unifround, -1);
}

TEST(SettingsSheet, ColourPageAndPicker) {
    CSettings s;
    Sheet sheet(s);
    sheet.OnShowPage(Sheet::kColorPage);
    EXPECT_EQ(sheet.m_color.m_colors[0], MakeColor(192, 192, 192));

    // Double click on the background swatch, the white cell, OK, OK.
    ColorDlgRules picker(sheet.m_color.m_colors[0]);
    // A click on the swatch of the current colour picks nothing: it returns false and leaves the
    // colour alone.
    EXPECT_FALSE(picker.OnCellClicked(ColorDlgRules::kCurrentCellId));
    EXPECT_EQ(picker.m_color, MakeColor(192, 192, 192));
    // Row 3, column 0 is the white cell, with id 180 + 4 * 3 + 0 = 192.
    EXPECT_TRUE(picker.OnCellClicked(ColorDlgRules::CellId(3, 0)));
    // The picker works on its own copy, so the chosen colour has to be handed back to the page
    // before OK can store it.
    sheet.m_color.m_colors[0] = picker.m_color;
    // OK comes from the Data page, which was not shown here; the Colours page is stored because it
    // was shown earlier.
    ASSERT_EQ(sheet.OnOK(Sheet::kDataPage).outcome, DlgOutcome::Accept);
    EXPECT_EQ(s.backColor, MakeColor(255, 255, 255));
    // The page stores its colours together, so an untouched one is written back with the value it
    // was loaded with.
    EXPECT_EQ(s.holeColor, MakeColor(0, 0, 255));
}

TEST(ColorPicker, PaletteOfSixteenCells) {
    const COLORREF expected[4][4] = {
        {MakeColor(0, 0, 0), MakeColor(255, 0, 0), MakeColor(0, 255, 0), MakeColor(0, 0, 255)},
        {MakeColor(128, 128, 128), MakeColor(0, 255, 255), MakeColor(255, 0, 255),
         MakeColor(255, 255, 0)},
        {MakeColor(192, 192, 192), MakeColor(128, 0, 0), MakeColor(0, 128, 0),
         MakeColor(0, 0, 128)},
        {MakeColor(255, 255, 255), MakeColor(0, 128, 128), MakeColor(128, 0, 128),
         MakeColor(128, 128, 0)},
    };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(ColorDlgRules::CellColor(r, c), expected[r][c]) << r << "," << c;
            // Starts from a colour that is not in the palette, so the comparison below can only
            // succeed if the click set it.
            ColorDlgRules picker(1);
            // Cell ids run row by row from 180 to 195.
            EXPECT_TRUE(picker.OnCellClicked(180 + 4 * r + c));
            EXPECT_EQ(picker.m_color, expected[r][c]);
        }
    }
    EXPECT_EQ(ColorDlgRules::CellBox(3, 2).left, 78);
    EXPECT_EQ(ColorDlgRules::CellBox(3, 2).bottom, 112);
}

}  // namespace
