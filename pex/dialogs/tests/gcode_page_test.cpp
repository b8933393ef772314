// The settings sheet's G-code page: what it shows of the settings, what its
// check refuses (the message and the field that gets the focus), and that
// it writes the settings only when it was shown.

#include "pex/dialogs/gcode_page.h"

#include <gtest/gtest.h>

#include "pex/dialogs/settings_sheet.h"

namespace {

using Sheet = PropertyRules;

TEST(GcodePage, ShowsTheDefaultsAndStoresWhatWasTyped) {
    CSettings s;
    Sheet sheet(s);
    sheet.OnShowPage(Sheet::kGcodePage);
    // A reference, so the edits below land in the sheet's own page, the one OnOK checks and
    // stores.
    GcodePageRules& page = sheet.m_gcode;
    EXPECT_EQ(page.m_profile, 0);
    EXPECT_EQ(page.m_inch, 0);
    EXPECT_FALSE(page.m_mirror);
    // Comparing whole lists shows every field in one failure; the order of the two lists must
    // match.
    EXPECT_EQ(std::vector<std::string>({page.m_depthText, page.m_safeText, page.m_changeText,
                                        page.m_plungeText, page.m_spindleText, page.m_peckText,
                                        page.m_dwellText, page.m_bitsText, page.m_toleranceText}),
              std::vector<std::string>({"-1.8", "2", "20", "60", "10000", "0", "2", "", "0.05"}));

    page.m_profile = 2;
    page.m_inch = 1;
    page.m_mirror = true;
    page.m_depthText = "-2,2";  // a decimal comma reads too
    page.m_peckText = "0.5";
    page.m_spindleText = "24000";
    // The semicolon and the blanks separate bits while the comma is a decimal mark, so this must
    // come out as three diameters, with the outer and doubled blanks gone.
    page.m_bitsText = " 0.6;0,8  3 ";
    page.m_toleranceText = "0.1";
    ASSERT_EQ(sheet.OnOK(Sheet::kGcodePage).outcome, DlgOutcome::Accept);
    EXPECT_EQ(s.gcodeProfile, 2);
    EXPECT_EQ(s.gcodeInch, 1);
    EXPECT_EQ(s.gcodeMirror, 1);
    // Exact comparison of doubles: the text must parse to the very value the compiler gives the
    // literal.
    EXPECT_EQ(s.gcodeDepth, -2.2);
    EXPECT_EQ(s.gcodePeck, 0.5);
    EXPECT_EQ(s.gcodeSpindle, 24000);
    EXPECT_EQ(s.drillBits, "0.6 0.8 3");
    EXPECT_EQ(s.bitTolerance, 0.1);
}

TEST(GcodePage, CheckRefusesWithTheFieldToFix) {
    struct Case {
        std::string GcodePageRules::*field;
        const char* text;
        const char* message;
        int focus;
    };
    using R = GcodePageRules;
    // Each row spoils one field and leaves the others at their defaults, which some rows rely on:
    // depth "2" equals the default safe height of 2, so equality is refused too, and change height
    // "1" lies below it. Spindle "1.5" fails as a whole number, while "-5" parses and fails the
    // range.
    const Case cases[] = {
        {&R::m_depthText, "x", "Zadejte číslo.", R::IDC_DEPTH},
        {&R::m_dwellText, "", "Zadejte číslo.", R::IDC_DWELL},
        {&R::m_spindleText, "1.5", "Zadejte celé číslo.", R::IDC_SPINDLE},
        {&R::m_depthText, "2", "Hloubka vrtání musí ležet pod bezpečnou výškou.", R::IDC_DEPTH},
        {&R::m_changeText, "1", "Výška pro výměnu vrtáku nesmí být pod bezpečnou výškou.",
         R::IDC_CHANGE},
        {&R::m_plungeText, "0", "Posuv do materiálu musí být větší než 0.", R::IDC_PLUNGE},
        {&R::m_spindleText, "-5", "Otáčky vřetena musí být větší než 0.", R::IDC_SPINDLE},
        {&R::m_peckText, "-0.1", "Hloubka jednoho záběru nesmí být záporná.", R::IDC_PECK},
        {&R::m_bitsText, "0.6 0", "Neplatný průměr vrtáku: 0", R::IDC_BITS},
        {&R::m_toleranceText, "1.5", "Tolerance vrtáků musí být mezi 0 a 1 mm.", R::IDC_TOLERANCE},
        {&R::m_toleranceText, "-0.01", "Tolerance vrtáků musí být mezi 0 a 1 mm.",
         R::IDC_TOLERANCE},
    };
    for (const Case& c : cases) {
        // Fresh settings and a fresh sheet for each row, so that one bad field cannot cause the
        // next row's refusal.
        CSettings s;
        Sheet sheet(s);
        // Needed for the check to run at all: OnLeavePage accepts a page that was never shown.
        sheet.OnShowPage(Sheet::kGcodePage);
        sheet.m_gcode.*c.field = c.text;
        // Leaving the page checks it as OK does; the settings stay as they were.
        const DlgVerdict v = sheet.OnLeavePage(Sheet::kGcodePage);
        // The loop goes on after a failure, so the streamed text tells which row it was.
        EXPECT_EQ(v.outcome, DlgOutcome::Refuse) << c.text;
        EXPECT_EQ(v.text, c.message) << c.text;
        EXPECT_EQ(v.focus, c.focus) << c.text;
        // OnOK repeats the leave check and returns before any Store, so the depth and bits below
        // are still the defaults.
        EXPECT_EQ(sheet.OnOK(Sheet::kGcodePage).outcome, DlgOutcome::Refuse);
        EXPECT_EQ(s.gcodeDepth, -1.8);
        EXPECT_EQ(s.drillBits, "");
    }
}

TEST(GcodePage, APageNeverShownWritesNothing) {
    CSettings s;
    s.drillBits = "0.8";
    Sheet sheet(s);
    sheet.OnShowPage(Sheet::kDataPage);
    // Typed into a page whose shown flag is still false: OnOK on the Data page neither checks nor
    // stores it, so the bits set above must survive.
    sheet.m_gcode.m_bitsText = "nonsense";
    EXPECT_EQ(sheet.OnOK(Sheet::kDataPage).outcome, DlgOutcome::Accept);
    EXPECT_EQ(s.drillBits, "0.8");
}

}  // namespace
