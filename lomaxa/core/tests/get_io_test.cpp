// Choosing input, drill table and output: the open, save and overwrite
// dialogs on the screen, the proposed names, and every failure message.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "lomaxa/tests/support/support.h"

namespace lomaxa::test {
namespace {

// Its single coordinate line becomes X02000Y00100 when a command exchanges the axes, so the output
// shows at once that this file was the input.
const char* kBoard = "T1\r\nX00100Y02000\r\n";
// The decimal point marks millimetres: 0.8 mm is 31.496 mil, which the table keeps as 315 tenths
// of a mil.
const char* kTable = "T1 C0.8\r\n";

// ---- On the screen ----------------------------------------------------------------

TEST(GetIoScreen, OpenSaveOverwriteSequenceWithProposedNames) {
    TempDir dir;
    dir.write("DESKA.DRL", kBoard);
    dir.write("DESKA.dri", kTable);
    dir.write("DESKA.001", "old");
    // The dialogs start from "*.*", a name without a directory, so the current directory must be
    // the one that holds the files. Declared after dir, wd is also destroyed before it.
    WorkingDir wd(dir.path());
    Session s;
    // Vrtaci data / Vymena souradnic: the open dialog lists the directory.
    s.driver.key(tv::altKey('v')).type("v").then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Otevreni souboru"));
        EXPECT_TRUE(d.screenContains("Jmeno"));
        EXPECT_TRUE(d.screenContains("Open"));
        EXPECT_TRUE(d.screenContains("DESKA.DRL"));
        EXPECT_TRUE(d.screenContains("DESKA.dri"));
    });
    // The extension DRL holds no number, so the proposal counts from 001, a name that is already
    // taken here.
    s.driver.type("DESKA.DRL\n").then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Ulozeni souboru"));
        EXPECT_NE(d.screenText().find("DESKA.001"), std::string::npos);
    });
    // Accept the proposal: it exists, so the overwrite question comes.
    s.driver.key(tv::kbEnter).then([&](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains(" Potvrzeni prepisu "));
        EXPECT_TRUE(d.screenContains("Ano"));
        EXPECT_TRUE(d.screenContains("Ne"));
        EXPECT_TRUE(d.screenContains("jiz existuje. Prepsat ?"));
    });
    // No: the save dialog again; then a new name that does not exist.
    s.driver.type("n").then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Ulozeni souboru"));
        EXPECT_FALSE(d.screenContains("Potvrzeni prepisu"));
    });
    // SWAP.OUT does not exist yet, so no overwrite question comes between this answer and the
    // closing message.
    s.driver.type("SWAP.OUT\n").then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Zpracovano 1 souradnic."));
    });
    s.driver.key(tv::kbEnter);
    // The next command proposes the output just written.
    s.driver.key(tv::altKey('v')).type("v").then([&](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("SWAP.OUT"));
    });
    s.driver.key(tv::kbEsc).key(tv::kbAltX);
    EXPECT_TRUE(s.run());
    // Line breaks are written in front of a line, not after it, so the file ends without one.
    EXPECT_EQ(dir.read("SWAP.OUT"), "T1\r\nX02000Y00100");
    // Answering No must leave the refused file as it was, so nothing may be opened for writing
    // before the name is settled.
    EXPECT_EQ(dir.read("DESKA.001"), "old");
    // The closing message made the output the next input, and cancelling the second open dialog
    // with Esc did not change that.
    EXPECT_EQ(s.app->inname, dir.path("SWAP.OUT"));
}

TEST(GetIoScreen, FirstOpenDialogStartsFromAllFilesAndYesOverwrites) {
    TempDir dir;
    dir.write("DESKA.DRL", kBoard);
    dir.write("DESKA.dri", kTable);
    dir.write("DESKA.001", "old");
    WorkingDir wd(dir.path());
    Session s;
    EXPECT_EQ(s.app->inname, "*.*");
    EXPECT_EQ(s.app->outname, "*.*");
    s.driver.key(tv::altKey('v')).type("v").then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("*.*"));
    });
    // Down into the list, pick the first file (DESKA.001 sorts first).
    s.driver.key(tv::kbTab).key(tv::kbDown).type("D\n").key(tv::kbEnter).type("a");
    // Enter closes the message box of the finished command; Alt+X can only then end the
    // application.
    s.driver.key(tv::kbEnter).key(tv::kbAltX);
    EXPECT_TRUE(s.run());
    // DESKA.001 is the proposal only for the input DESKA.DRL; with DESKA.001 itself as input the
    // proposal would have been DESKA.002.
    EXPECT_EQ(dir.read("DESKA.001"), "T1\r\nX02000Y00100");
}

TEST(GetIoScreen, CancelInEitherDialogWritesNothing) {
    TempDir dir;
    dir.write("DESKA.DRL", kBoard);
    dir.write("DESKA.dri", kTable);
    WorkingDir wd(dir.path());
    Session s;
    // Esc in the open dialog ends the command before any name is taken.
    s.driver.key(tv::altKey('v')).type("v").key(tv::kbEsc);
    // Here Esc comes one step later, in the save dialog, when the input has already been chosen
    // and opened.
    s.driver.key(tv::altKey('v')).type("v").type("DESKA.DRL\n").key(tv::kbEsc);
    s.driver.key(tv::kbAltX);
    EXPECT_TRUE(s.run());
    EXPECT_FALSE(dir.exists("DESKA.001"));
    // The input name is set as soon as the file is chosen, so it stays even though the command was
    // cancelled afterwards.
    EXPECT_EQ(s.app->inname, dir.path("DESKA.DRL"));
}

// ---- The rules, through a recording interface ---------------------------------------

struct Case {
    std::string name;
    // Fills a fresh directory before get_io runs; input is a name inside that directory.
    std::function<void(TempDir&)> setup;
    std::string input;
    std::string message;  // the error box, "" for none
};

TEST(GetIo, FailureMessages) {
    std::vector<Case> cases = {
        {"missing input", [](TempDir&) {}, "NONE.DRL", "Soubor nelze otevrit"},
        {"directory as input",
         [](TempDir& d) { std::filesystem::create_directory(d.path("DIR.DRL")); }, "DIR.DRL",
         "Soubor nelze otevrit"},
        {"missing drill table", [](TempDir& d) { d.write("A.DRL", kBoard); }, "A.DRL",
         "Soubor *.dri nelze otevrit"},
        {"bad drill table",
         [](TempDir& d) {
             d.write("A.DRL", kBoard);
             // The line has no C before the diameter, so the loader rejects it and get_io has to
             // fail with the loader's message alone.
             d.write("A.dri", "T1 32\r\n");
         },
         "A.DRL", "Chybny vrtak : T1 32"},
        {"output is a directory",
         [](TempDir& d) {
             d.write("A.DRL", kBoard);
             d.write("A.dri", kTable);
             std::filesystem::create_directory(d.path("A.001"));
         },
         "A.DRL", "Soubor nelze otevrit"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.setup(dir);
        Bench b;
        // No save answer is queued, so the interface accepts whatever name get_io proposes.
        b.ui.openAnswers.push_back(dir.path(c.input));
        b.ui.overwriteAnswers.push_back(true);
        EXPECT_FALSE(b.app.get_io("")) << c.name;
        // A failure must be reported once only. ASSERT also guards the access to boxes[0] below,
        // but it ends the whole test, so later cases do not run after it fails.
        ASSERT_EQ(b.ui.boxes.size(), 1u) << c.name;
        EXPECT_EQ(b.ui.boxes[0].kind, BoxKind::Error);
        EXPECT_EQ(b.ui.lastText(), c.message) << c.name;
    }
}

TEST(GetIo, UnwritableOutput) {
    TempDir dir;
    dir.write("A.DRL", kBoard);
    dir.write("A.dri", kTable);
    {
        Bench b;  // into a directory that does not exist
        b.ui.openAnswers.push_back(dir.path("A.DRL"));
        b.ui.saveAnswers.push_back(dir.path("no/such/A.001"));
        EXPECT_FALSE(b.app.get_io(""));
        EXPECT_EQ(b.ui.lastText(), "Soubor nelze otevrit");
    }
    // Read and execute permission still lets the input and the table be opened, while creating
    // A.001 in the directory fails.
    if (geteuid() != 0) {  // root writes anywhere
        chmod(dir.path().c_str(), 0555);
        Bench b;
        b.ui.openAnswers.push_back(dir.path("A.DRL"));
        EXPECT_FALSE(b.app.get_io(""));
        EXPECT_EQ(b.ui.lastText(), "Soubor nelze otevrit");
        // Without write permission the directory's entries could not be deleted. The checks above
        // are EXPECT, not ASSERT, so that this line is reached even when they fail.
        chmod(dir.path().c_str(), 0755);
    }
}

TEST(GetIo, OutputOverTheInputIsRefused) {
    TempDir dir;
    dir.write("A.DRL", kBoard);
    dir.write("A.dri", kTable);
    for (const char* target : {"A.DRL", "A.dri"}) {
        Bench b;
        b.ui.openAnswers.push_back(dir.path("A.DRL"));
        b.ui.saveAnswers.push_back(dir.path(target));
        // Even a Yes to the overwrite question must not let the output replace a file that the
        // command is reading.
        b.ui.overwriteAnswers.push_back(true);
        EXPECT_FALSE(b.app.get_io(""));
        EXPECT_EQ(b.ui.errors(), 1);
    }
    // Opening a file for writing empties it, so unchanged contents prove that the refusal came
    // before the open.
    EXPECT_EQ(dir.read("A.DRL"), kBoard);
    EXPECT_EQ(dir.read("A.dri"), kTable);
}

TEST(GetIo, ProposesNamesAndAsksBeforeReplacing) {
    TempDir dir;
    dir.write("DESKA.009", kBoard);
    dir.write("DESKA.dri", kTable);
    dir.write("DESKA.010", "x");
    Bench b;
    b.ui.openAnswers.push_back(dir.path("DESKA.009"));
    // The No brings the save dialog back with the same proposal, and the Yes then lets the command
    // go on; hence two proposals and two questions.
    b.ui.overwriteAnswers = {false, true};
    ASSERT_TRUE(b.app.get_io(""));
    EXPECT_EQ(b.ui.saveProposed,
              (std::vector<std::string>{dir.path("DESKA.010"), dir.path("DESKA.010")}));
    EXPECT_EQ(b.ui.overwriteAsked.size(), 2u);
    EXPECT_EQ(b.app.driname, dir.path("DESKA.dri"));
    EXPECT_TRUE(b.app.infile.isOpen() && b.app.outfile.isOpen() && b.app.drifile.isOpen());
    EXPECT_EQ(b.app.m_vrtak[0].prumer, 315);
    EXPECT_EQ(dir.read("DESKA.010"), "") << "truncated";

    // A fixed extension replaces the number; the files of the last command
    // are closed first.
    b.ui.openAnswers.push_back(dir.path("DESKA.009"));
    // All three files are still open from the first call. DESKA.DUP does not exist, so no further
    // overwrite answer is needed.
    ASSERT_TRUE(b.app.get_io("DUP"));
    EXPECT_EQ(b.ui.saveProposed.back(), dir.path("DESKA.DUP"));
}

TEST(GetIo, FullPathsAreKeptWhole) {
    TempDir dir;
    std::string deep = dir.path();
    // Each pass adds 29 characters, 348 in all, so the path is well over the 300 checked at the
    // end.
    for (int i = 0; i < 12; ++i) {
        deep += "/a_rather_long_directory_name";
    }
    std::filesystem::create_directories(deep);
    std::string in = deep + "/DESKA.DRL";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before get_io reads it.
    std::ofstream(in) << kBoard;
    std::ofstream(deep + "/DESKA.dri") << kTable;
    Bench b;
    b.ui.openAnswers.push_back(in);
    ASSERT_TRUE(b.app.get_io(""));
    EXPECT_EQ(b.app.outname, deep + "/DESKA.001");
    EXPECT_GT(b.app.outname.size(), 300u);
}

}  // namespace
}  // namespace lomaxa::test
