// The menu program as the user meets it: menus, keys, System commands,
// command dispatch. The real TLomax runs on a scripted 80x25 screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "lomaxa/tests/support/support.h"
#include "lomaxa/tv/filedialog.h"

namespace lomaxa::test {
namespace {

using tv::kbF10;

// The script is queued first and played by run(), so the checks inside then() see the screen as it
// stands at that point of the script. Without the final Alt-X the program would not quit and run()
// would not give true.
TEST(Menus, ScreenHasMenuBarStatusLineAndDesktop) {
    Session s;
    s.driver.then([](tv::ScriptedDriver& d) {
        EXPECT_EQ(d.row(0), "  System  Vrtaci data");
        EXPECT_EQ(d.row(24), " Alt-X Exit");
        EXPECT_EQ(d.screen().at(40, 12).ch, U'░');
    });
    s.driver.key(tv::kbAltX);
    EXPECT_TRUE(s.run());
}

TEST(Menus, F10OpensTheFirstMenuWithItsItems) {
    Session s;
    s.driver.key(kbF10).then([](tv::ScriptedDriver& d) {
        // Column 0, row 2, ten cells: row 0 is the menu bar and row 1 the top edge of the box, so
        // the first item stands on row 2.
        EXPECT_EQ(d.cells(0, 2, 10), "│ Info... ");
        EXPECT_TRUE(d.screenContains("Limity..."));
        EXPECT_TRUE(d.screenContains("Change dir..."));
        EXPECT_TRUE(d.screenContains("Dos Shell..."));
        EXPECT_TRUE(d.screenContains("│ Exit    Alt-X │")) << d.screenText();
    });
    // The menu is left before Alt-X here; quitting with a menu still open has its own test below.
    s.driver.key(tv::kbEsc).key(tv::kbEsc).key(tv::kbAltX);
    EXPECT_TRUE(s.run());
}

TEST(Menus, AltVOpensTheDrillDataMenuInOrder) {
    Session s;
    s.driver.key(tv::altKey('v')).then([](tv::ScriptedDriver& d) {
        const char* items[] = {"EXCELLON - transformace z ORBAu",
                               "Kontrola syntaxe souboru",
                               "Zmeny jednotek",
                               "Serazeni podle souradnic osy X",
                               "Serazeni podle souradnic osy Y",
                               "Suboptimalizace",
                               "Vymena souradnic  X a Y",
                               "Posuv souradnic X a Y",
                               "Preklopeni kolem osy X",
                               "Preklopeni kolem osy Y",
                               "Korekce rozmeru X a Y",
                               "Nasobna kopie",
                               "Tisk do soboru ORBA",
                               "Kontrola duplicit",
                               "Mazani duplicit",
                               "Kontrola vzdalenosti der",
                               "Vrtani kontrol",
                               "Preview"};
        // The items follow each other without a separator from row 2 on, so Preview, with index
        // 17, is on row 19. The count 18 has to follow the length of the list, and the list the
        // order in initMenuBar.
        for (int i = 0; i < 18; ++i) {
            EXPECT_NE(d.row(2 + i).find(items[i]), std::string::npos) << items[i];
        }
    });
    s.driver.key(tv::kbAltX);
    EXPECT_TRUE(s.run());
}

// Each way of quitting gets a session of its own, because a successful run ends the program.
TEST(Menus, AltXQuitsFromAnOpenMenuAndExitItemQuits) {
    {
        Session s;
        s.driver.key(tv::altKey('s')).key(tv::kbAltX);
        EXPECT_TRUE(s.run());
    }
    {
        Session s;  // System, then the hot key of Exit
        s.driver.key(tv::altKey('s')).type("x");
        EXPECT_TRUE(s.run());
    }
    {
        Session s;  // a click on the status line item
        // Row 24 reads " Alt-X Exit", so column 3 falls on the t of Alt.
        s.driver.click(3, 24);
        EXPECT_TRUE(s.run());
    }
}

TEST(Menus, EscapeLeavesTheMenuWithoutACommand) {
    Session s;
    s.driver.key(tv::altKey('v')).key(tv::kbEsc).key(tv::kbEsc).then([](tv::ScriptedDriver& d) {
        EXPECT_FALSE(d.screenContains("Preview"));
    });
    // Nothing in the script quits, so run() gives false; true would mean that the escapes had set
    // off Exit.
    EXPECT_FALSE(s.run());
}

TEST(Dispatch, CommandsWithoutHandlerAreClearedWithoutEffect) {
    Session s;
    // Three kinds of code without a table entry: 218 is named in the enum but has no handler, 229
    // is one past cmvP, the last menu code, and 9999 is far outside the range.
    for (tv::Command c : {tv::Command{cmvI}, tv::Command{229}, tv::Command{9999}}) {
        tv::Event e = tv::Event::makeCommand(c);
        s.app->handleEvent(e);
        // handleEvent clears the event whether or not a handler exists; only the result of
        // dispatch tells the two apart.
        EXPECT_EQ(e.what, tv::EventType::Nothing) << c;
        EXPECT_FALSE(s.app->dispatch(c));
    }
    // No handler may have left a window on the desktop.
    EXPECT_EQ(s.app->desktop()->children().size(), 0u);
}

TEST(SystemMenu, InfoShowsTheVersionCentred) {
    Session s;
    // Enter takes the item that is selected when the menu opens, which is Info, the first one.
    s.driver.key(tv::altKey('s')).key(tv::kbEnter).then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Information"));
        std::string row;
        for (int y = 0; y < 25; ++y) {
            if (d.row(y).find("Lomaxa - Version 3.00") != std::string::npos) {
                row = d.row(y);
            }
        }
        // A failed ASSERT leaves only this callback, which keeps the search below from working on
        // an empty row.
        ASSERT_FALSE(row.empty());
        // Centred in the box: as many blanks left of it as right (+-1).
        std::u32string u = tv::decodeUtf8(row);
        // Positions are counted in decoded characters, since the frame characters take several
        // bytes in UTF-8. The 21 below is the length of "Lomaxa - Version 3.00".
        auto start = u.find(U'L');
        auto left = u.rfind(U'║', start);
        auto right = u.find(U'║', start);
        int before = static_cast<int>(start - left), after = static_cast<int>(right - (start + 21));
        EXPECT_LE(std::abs(before - after), 1) << row;
    });
    s.driver.key(tv::kbEnter).then([](tv::ScriptedDriver& d) {
        EXPECT_FALSE(d.screenContains("Lomaxa - Version"));
    });
    s.driver.key(tv::kbAltX);
    EXPECT_TRUE(s.run());
}

TEST(SystemMenu, LimitsBoxHasItsTextsAtTheirPlaces) {
    Session s;
    s.driver.key(tv::altKey('s')).type("l").then([](tv::ScriptedDriver& d) {
        // Dialog (20,4)-(60,15) of the desktop, which starts on row 1.
        EXPECT_NE(d.row(5).find(" Limity programu "), std::string::npos);
        // The form puts this text at (5, 2) inside the dialog: column 20 + 5 = 25, row 1 + 4 + 2 =
        // 7. The button starts at row 8 of the dialog, hence row 13 for OK below.
        EXPECT_EQ(d.cells(25, 7, 28), "Hodnoty souradnic X a Y musi");
        EXPECT_EQ(d.cells(25, 8, 27), " byt v rozsahu < 0, 30000 >");
        EXPECT_EQ(d.cells(25, 10, 28), "Maximalni vysledny pocet der");
        EXPECT_EQ(d.cells(25, 11, 25), "  na desce muze byt 30000");
        EXPECT_NE(d.row(13).find("OK"), std::string::npos);
    });
    s.driver.type("o").then(
        [](tv::ScriptedDriver& d) { EXPECT_FALSE(d.screenContains("Limity programu")); });
    s.driver.key(tv::kbAltX);
    EXPECT_TRUE(s.run());
}

// COMSPEC is looked at before SHELL, so the test decides which program runs whatever shell the
// user has. The script leaves a marker file behind as proof that it was really started.
TEST(SystemMenu, DosShellRunsComspecAndRedraws) {
    TempDir dir;
    std::string marker = dir.path("ran");
    std::string script = dir.write("shell.sh", "#!/bin/sh\ntouch '" + marker + "'\n");
    // The script is started as a program and therefore needs the execute permission.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("COMSPEC", script.c_str(), 1);
    Session s;
    s.driver.key(tv::altKey('s')).type("d").then([](tv::ScriptedDriver& d) {
        // By now the interpreter has ended: the screen must be taken back after exactly one
        // suspension, and the menu bar drawn again.
        EXPECT_FALSE(d.suspended());
        EXPECT_EQ(d.suspendCount(), 1);
        EXPECT_EQ(d.console(), "<cls>Pro navrat do programu napis EXIT ...\n");
        EXPECT_EQ(d.row(0), "  System  Vrtaci data");
    });
    s.driver.key(tv::kbAltX);
    EXPECT_TRUE(s.run());
    EXPECT_TRUE(dir.exists("ran"));

    // An interpreter that cannot be started: the program simply goes on.
    setenv("COMSPEC", dir.path("missing").c_str(), 1);
    Session t;
    t.driver.key(tv::altKey('s')).type("d").key(tv::kbAltX);
    EXPECT_TRUE(t.run());
    // The variable belongs to the whole process and would otherwise reach the tests that follow.
    unsetenv("COMSPEC");
}

TEST(SystemMenu, ChangeDirSetsTheDirectoryTheOpenDialogLists) {
    TempDir dir;
    std::filesystem::create_directory(dir.path("boards"));
    dir.write("boards/PANEL.DRL", "T1\r\n");
    WorkingDir wd(dir.path());
    Session s;
    s.driver.key(tv::altKey('s')).type("c").then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Change Directory"));
        EXPECT_TRUE(d.screenContains("boards"));
    });
    // The newline acts as Enter in the dialog. The directory changed is that of the process
    // itself, which is why the open dialog below lists it without being told.
    s.driver.type("boards\n").then([&](tv::ScriptedDriver& d) {
        EXPECT_FALSE(d.screenContains("Change Directory"));
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.path("boards")));
    });
    // The first open dialog lists the new directory.
    s.driver.key(tv::altKey('v')).type("v").then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Otevreni souboru"));
        EXPECT_TRUE(d.screenContains("PANEL.DRL"));
        EXPECT_TRUE(d.screenContains("Jmeno"));
    });
    s.driver.key(tv::kbEsc).key(tv::kbAltX);
    EXPECT_TRUE(s.run());
}

TEST(SystemMenu, ChangeDirRefusesAMissingDirectory) {
    TempDir dir;
    WorkingDir wd(dir.path());
    Session s;
    s.driver.key(tv::altKey('s')).type("c").type("nowhere\n").then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Invalid directory"));
    });
    // Enter closes the message, Esc the directory dialog still open beneath it, and Alt-X the
    // program.
    s.driver.key(tv::kbEnter).key(tv::kbEsc).key(tv::kbAltX);
    EXPECT_TRUE(s.run());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.path()));
}

// The status line has to follow the last row: 39 of 40 at the start, 29 of 30 after the resize. At
// 20 x 4 even the limits box, 40 columns by 11 rows, no longer fits.
TEST(Screen, LargerTerminalKeepsTheLayoutAndResizes) {
    Session s(120, 40);
    s.driver.then([](tv::ScriptedDriver& d) { EXPECT_EQ(d.row(39), " Alt-X Exit"); });
    s.driver.resizeTo(90, 30).then([](tv::ScriptedDriver& d) {
        EXPECT_EQ(d.screen().height(), 30);
        EXPECT_EQ(d.row(29), " Alt-X Exit");
    });
    // A screen too small for the dialogs clips them and goes on.
    s.driver.resizeTo(20, 4).key(tv::altKey('v')).key(tv::kbEsc).key(tv::kbEsc);
    s.driver.key(tv::altKey('s')).type("l").then([](tv::ScriptedDriver& d) {
        EXPECT_EQ(d.screen().width(), 20);
    });
    s.driver.key(tv::kbEnter).key(tv::kbAltX);
    EXPECT_TRUE(s.run());
}

}  // namespace
}  // namespace lomaxa::test

namespace lomaxa::test {
namespace {

// Memory running out inside a command ends it with the program's box.
struct StarvedUi : RecordingUi {
    // Throws in place of the file question, so the command fails in the middle of its work and the
    // exception has to travel up to dispatch.
    bool fileDialog(FileDialogKind, std::string&) override { throw std::bad_alloc(); }
};

TEST(Dispatch, OutOfMemoryInACommandShowsTheBoxAndTheProgramGoesOn) {
    tv::NullDriver driver;
    StarvedUi ui;
    TLomax app(driver, &ui);
    // True although the command failed: the result only says that a handler was found. The box
    // lands in ui because the constructor was given that interface.
    EXPECT_TRUE(app.dispatch(cmvV));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(ui.boxes[0].text, "\x03Nedostatek pameti pro provedeni operace.");
}

}  // namespace
}  // namespace lomaxa::test
