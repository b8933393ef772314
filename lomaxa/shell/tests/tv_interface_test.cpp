// The framework's dialogs and controls as the commands use them through the
// menu program's interface: forms with input lines, labels, radio buttons
// and buttons, OK rules, progress windows, message boxes, full-screen cells.
// The forms are the commands' own (shift, control holes), so the controls
// are driven as the commands show them.
#include <gtest/gtest.h>

#include <filesystem>

#include "lomaxa/gfx/sixel.h"
#include "lomaxa/ops/file_commands.h"
#include "lomaxa/ops/records.h"
#include "lomaxa/shell/tv_interface.h"
#include "lomaxa/tests/support/support.h"
#include "lomaxa/tv/dialog.h"
#include "lomaxa/tv/filedialog.h"

namespace lomaxa::test {
namespace {

// Calls the interface directly, without going through the menus. The order of the members matters:
// ui is built on the application in s, so s has to be made first and destroyed last. A dialog call
// plays the script while it runs, so each test queues its keys before the call.
struct Screen {
    Session s;
    TvInterface ui{*s.app};
};

TEST(FormDialog, InitialValuesTypingTabAndOk) {
    Screen t;
    Record dd = records::DD();
    dd.setText("cdx", "-500");
    t.s.driver.then([](tv::ScriptedDriver& d) {
        EXPECT_EQ(d.cells(32, 6, 15), "Posuv souradnic");
        EXPECT_EQ(d.cells(23, 8, 20), "Posuv ve smeru osy X");
        EXPECT_EQ(d.cells(46, 8, 4), "-500");
        // The field starts at column 46 and "-500" takes four cells, so the cursor stands at 50.
        EXPECT_EQ(d.cursor().pos.x, 50) << "the cursor stands after the text";
    });
    // Typing replaces the selected initial text; Tab goes to Y.
    t.s.driver.type("123").key(tv::kbTab).type("-7").key(tv::kbEnter);
    EXPECT_EQ(t.ui.dialog(shiftForm(), dd), tv::cmOK);
    EXPECT_EQ(dd.text("cdx"), "123");
    EXPECT_EQ(dd.text("cdy"), "-7");
}

// Input is copied into the record only on OK; after Esc the digits typed are lost and cdx stays
// empty.
TEST(FormDialog, CancelKeepsTheRecordAndInputsHoldTheirByteLimit) {
    Screen t;
    Record dd = records::DD();
    t.s.driver.type("1234567890123").key(tv::kbEsc);
    EXPECT_EQ(t.ui.dialog(shiftForm(), dd), tv::cmCancel);
    EXPECT_EQ(dd.text("cdx"), "");

    t.s.driver.type("1234567890123").key(tv::kbEnter);
    EXPECT_EQ(t.ui.dialog(shiftForm(), dd), tv::cmOK);
    EXPECT_EQ(dd.text("cdx"), "123456789") << "9 characters in a 10-byte field";

    // Hot keys: Alt-letter of a label focuses its input; C presses Cancel
    // only when the focus is not in an input line.
    t.s.driver.key(tv::altKey('c'));
    EXPECT_EQ(t.ui.dialog(shiftForm(), dd), tv::cmCancel);
}

TEST(FormDialog, RadioButtonsSelectByArrowsAndHotKeys) {
    Screen t;
    Record kv = records::KV();
    const Form f = controlForm();
    t.s.driver.then([](tv::ScriptedDriver& d) {
        EXPECT_EQ(d.cells(27, 7, 24), "(•) Diry na konci osy X ");
        EXPECT_EQ(d.cells(27, 9, 27), "( ) Nevrtat kontrolni diry ");
        EXPECT_EQ(d.cells(51, 11, 3), "400");
    });
    // Down moves from the first choice to the second, index 1. The next dialog starts from the
    // same record, and N jumps to "Nevrtat", the third choice, index 2.
    t.s.driver.key(tv::kbDown).key(tv::kbEnter);
    EXPECT_EQ(t.ui.dialog(f, kv), tv::cmOK);
    EXPECT_EQ(kv.choice("rbdat"), 1u);
    t.s.driver.type("n").key(tv::kbEnter);
    EXPECT_EQ(t.ui.dialog(f, kv), tv::cmOK);
    EXPECT_EQ(kv.choice("rbdat"), 2u);
    // The delta field was never touched, so its initial 400 must come back unchanged through both
    // dialogs.
    EXPECT_EQ(kv.text("cdelta"), "400");
}

TEST(FormDialog, OkRuleRefusesWithAMessageAndMovesTheFocus) {
    Screen t;
    Record dd = records::DD();
    Form f = shiftForm();
    // The rule is asked when OK is pressed. A refusal carries the message and the name of the
    // field that gets the focus, and the dialog stays open.
    f.okRule = [](const Record& r) {
        return r.text("cdy").empty() ? OkVerdict::refuse("\x03Zadej Y", "cdy") : OkVerdict::yes();
    };
    t.s.driver.type("5").key(tv::kbEnter).then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Zadej Y"));
    });
    // The first Enter closes the message. The 6 then has to land in cdy: had the focus stayed in
    // cdx, that field would not still hold 5 below.
    t.s.driver.key(tv::kbEnter).type("6").key(tv::kbEnter);
    EXPECT_EQ(t.ui.dialog(f, dd), tv::cmOK);
    EXPECT_EQ(dd.text("cdx"), "5");
    EXPECT_EQ(dd.text("cdy"), "6");
}

TEST(ProgressWindow, RedrawnWhileShownThenModalUntilOk) {
    Screen t;
    Form f(" Konverze souboru ", {20, 4, 60, 11});
    f.button({15, 4, 25, 6}, "~O~K", tv::cmOK, true)
        .staticText({7, 2, 29, 3}, "Zpracovano souradnic : ")
        .staticText({30, 2, 35, 3}, "0", "count");
    // Unlike dialog(), window() returns while the window is still shown, so a command can go on
    // working and update it. The third argument of staticText, "count", is the name setText uses
    // to find the text.
    auto w = t.ui.window(f);
    EXPECT_EQ(t.s.driver.cells(27, 7, 24), "Zpracovano souradnic : 0");
    w->setText("count", "17");
    EXPECT_EQ(t.s.driver.cells(50, 7, 2), "17") << "shown at once, no event needed";
    // The x must neither close nor disturb the window; Enter presses the default button, and only
    // then does run() return.
    t.s.driver.type("x").key(tv::kbEnter);
    EXPECT_EQ(w->run(), tv::cmOK);
    EXPECT_TRUE(t.s.driver.scriptDone());
    // Destroying the window takes it off the desktop; the redraw makes that visible on the screen
    // checked next.
    w.reset();
    t.s.app->redraw();
    EXPECT_FALSE(t.s.driver.screenContains("Konverze"));
}

TEST(MessageBox, LongLinesWidenTheBoxAndEveryLineIsCentred) {
    Screen t;
    // With its X the line has 61 characters, and the 60 digits must appear in one piece, which a
    // box too narrow for them would break up.
    std::string line = "X" + std::string(60, '1') + "\n";
    t.s.driver.then([&](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains(std::string(60, '1'))) << d.screenText();
        EXPECT_TRUE(d.screenContains("Souradnice mimo limit !"));
        EXPECT_TRUE(d.screenContains("Error"));
    });
    t.s.driver.key(tv::kbEnter);
    t.ui.error(centred("Souradnice mimo limit !\n" + line));
    EXPECT_TRUE(t.s.driver.scriptDone());
}

TEST(FullScreenCells, ShownUntilAKeyThenTheScreenReturns) {
    Screen t;
    tv::CellGrid pic(80, 25, tv::Cell{U'▀', 14, 1});
    t.s.driver.then([](tv::ScriptedDriver& d) {
        ASSERT_TRUE(d.shownCells().has_value());
        EXPECT_EQ(d.shownCells()->at(3, 3).fg, 14);
    });
    // The click is sent ahead of the space; the space is the key that ends the display.
    t.s.driver.click(1, 1).key(U' ');
    t.ui.showCells(pic);
    // When showCells returns, the picture must be gone and the program's own screen drawn again.
    EXPECT_FALSE(t.s.driver.shownCells().has_value());
    EXPECT_EQ(t.s.driver.row(24), " Alt-X Exit");
}

// The screen's ASCII text without blanks, row after row: what a reader
// makes of a text wrapped over several lines.
std::string readAcrossLines(const tv::ScriptedDriver& d) {
    std::string all;
    for (int y = 0; y < d.size().y; ++y) {
        for (char c : d.row(y)) {
            // The loop runs over bytes. Those of a multibyte UTF-8 character are 0x80 and above,
            // or negative where char is signed, so one of the two conditions drops them either
            // way. Frames and background vanish, and a path broken over two rows reads as one.
            if (c > ' ' && c < 0x7F) {
                all += c;
            }
        }
    }
    return all;
}

TEST(OverwriteQuestion, TheBoxGrowsUntilTheWholePathShows) {
    struct Case {
        std::string path;
        int titleRow;  // the box's top line on the screen
    } cases[] = {
        {"DESKA.001", 5},  // the box of 50 x 8 cells as it always was
        {"/home/uzivatel/desky/2024/vrtani/DESKA.001", 8},
        {"/home/uzivatel/" + std::string(150, 'x') + "/DESKA.001", 7},
    };
    for (const Case& c : cases) {
        Screen t;
        // Both values are taken while the box is open, because it is gone by the time
        // confirmOverwrite returns and they are compared.
        std::string seen;
        int title = -1;
        t.s.driver.then([&](tv::ScriptedDriver& d) {
            seen = readAcrossLines(d);
            // Ends at the first row that holds the title; title stays -1 if none does, which
            // matches no expected row.
            for (int y = 0; y < 25 && title < 0; ++y) {
                title = d.row(y).find(" Potvrzeni prepisu ") != std::string::npos ? y : -1;
            }
        });
        // The key a accepts the question, hence the true expected from the call.
        t.s.driver.type("a");
        EXPECT_TRUE(t.ui.confirmOverwrite(c.path)) << c.path;
        // Blanks are missing from the expected text because readAcrossLines drops them. The path
        // with 150 x's cannot fit on one row of 80 columns, so only a comparison across rows can
        // show that none of it was cut off.
        EXPECT_NE(seen.find("Soubor" + c.path + "jizexistuje.Prepsat?"), std::string::npos)
            << c.path << "\n"
            << seen;
        EXPECT_EQ(title, c.titleRow) << c.path;
    }
}

TEST(Preview, SixelsWhereTheTerminalHasThemElseCellsAndASmallWindowIsTold) {
    gfx::GraphicsScreen picture;
    picture.putPixel(100, 100, gfx::kYellow);
    picture.printTextWindow(0, 0, "Xmin:0=0.0");
    Screen t;
    // Cells at 80 x 25, the notice at 60 x 20, cells again at 100 x 30.
    t.s.driver.then([](tv::ScriptedDriver& d) {
        ASSERT_TRUE(d.shownCells().has_value());
        EXPECT_EQ(d.shownCells()->width(), 80);
        EXPECT_EQ(d.shownCells()->rowText(0).substr(0, 10), "Xmin:0=0.0");
    });
    t.s.driver.resizeTo(60, 20).then([](tv::ScriptedDriver& d) {
        ASSERT_TRUE(d.shownCells().has_value());
        EXPECT_EQ(d.shownCells()->width(), 60);
        // The notice has 23 characters; centred in 60 columns it starts at (60 - 23) / 2 = 18.
        EXPECT_EQ(d.shownCells()->rowText(8).find("Okno je male pro nahled"), 18u);
        EXPECT_NE(d.shownCells()->rowText(10).find("okno ma 60 x 20."), std::string::npos);
    });
    t.s.driver.resizeTo(100, 30).then([](tv::ScriptedDriver& d) {
        ASSERT_TRUE(d.shownCells().has_value());
        EXPECT_EQ(d.shownCells()->width(), 100);
        EXPECT_EQ(d.shownCells()->rowText(0).substr(0, 10), "Xmin:0=0.0");
    });
    t.s.driver.key(U' ');
    t.ui.showPicture(picture);
    EXPECT_FALSE(t.s.driver.shownCells().has_value());

    // A terminal with sixel graphics gets the picture pixel by pixel.
    t.s.driver.setSixel(true);
    t.s.driver.then([&](tv::ScriptedDriver& d) {
        ASSERT_TRUE(d.shownSixel().has_value());
        // Compared with the encoder's whole output, so one differing pixel would fail the test.
        EXPECT_EQ(*d.shownSixel(), gfx::toSixel(picture));
    });
    t.s.driver.key(U' ');
    t.ui.showPicture(picture);
    EXPECT_FALSE(t.s.driver.shownSixel().has_value());
}

TEST(Text, CentringAndWordWrap) {
    // The literal is split after \x03 because a hex escape takes in every hex digit that follows,
    // and a, b and c are hex digits. The mark centres one line up to its newline: "abc" in 20
    // columns gets (20 - 3) / 2 = 8 blanks, while "left" has no mark and starts at column 0.
    tv::StaticText t({0, 0, 20, 5},
                     "\x03"
                     "abc\nleft\n\x03"
                     "one two three four five");
    // "one two three four" has 18 characters and gets 1 blank; " five" would make 23, more than
    // 20, so it wraps. The wrapped rest is still centred, with (20 - 4) / 2 = 8 blanks.
    std::vector<std::u32string> want = {U"        abc", U"left", U" one two three four",
                                        U"        five"};
    EXPECT_EQ(t.layout(), want);
}

TEST(Wildcards, MatchTheDosWay) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "DESKA", true},        {"*.*", "a.b.c", true},     {"*.drl", "DESKA.DRL", true},
        {"*.DRL", "DESKA.001", false}, {"DESKA.*", "DESKA", true}, {"D?SKA.0*", "DESKA.001", true},
        {"*.dri", "x.drill", false},   {"*", ".hidden", true},
    };
    // Case is ignored, and *.* also fits a name without a dot. The whole name has to match: *.dri
    // does not take x.drill, although the name begins in the same way.
    for (const Case& c : cases) {
        EXPECT_EQ(tv::matchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
}

TEST(FileDialog, WildcardsAndDirectoriesRelistFilesChoose) {
    TempDir dir;
    std::filesystem::create_directory(dir.path("sub"));
    dir.write("sub/B.DRL", "");
    dir.write("A.DRL", "");
    dir.write("A.TXT", "");
    Screen t;
    // The string works in both directions: it brings in the directory and the pattern, and holds
    // the full path of the chosen file when the call returns true.
    std::string name = dir.path("*.DRL");
    t.s.driver.then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("A.DRL"));
        EXPECT_FALSE(d.screenContains("A.TXT"));
        EXPECT_TRUE(d.screenContains("sub/"));
    });
    // Typing a directory's name does not end the dialog but lists that directory; the next name
    // typed is then taken relative to it.
    t.s.driver.type("sub\n").then(
        [](tv::ScriptedDriver& d) { EXPECT_TRUE(d.screenContains("B.DRL")); });
    t.s.driver.type("B.DRL\n");
    ASSERT_TRUE(t.ui.fileDialog(FileDialogKind::Open, name));
    EXPECT_EQ(name, dir.path("sub/B.DRL"));

    // The history list (id shared by open and save) offers what was typed.
    t.s.driver.key(tv::kbDown).then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("B.DRL"));
    });
    // The first Enter takes the entry from the history list into the input line, the second
    // accepts it. The result lies in sub because the pattern given to this dialog does.
    t.s.driver.key(tv::kbEnter).key(tv::kbEnter);
    std::string again = dir.path("sub/*.*");
    ASSERT_TRUE(t.ui.fileDialog(FileDialogKind::Save, again));
    EXPECT_EQ(again, dir.path("sub/B.DRL"));
}

}  // namespace
}  // namespace lomaxa::test
