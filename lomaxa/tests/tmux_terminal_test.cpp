// The real menu program in a private tmux server. Ended by a signal (the
// usual ones and a crash) it hands the terminal back: the normal screen
// returns and the shell answers a typed command. A command that fails ends
// with its message and the menus stay. On a terminal without colours in a
// locale that is not UTF-8 the frames are drawn in ASCII and the menus still
// work. Skipped without tmux.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tmux_session.h"

namespace {

using lomaxa::test::commandOutput;

class TmuxTerminal : public lomaxa::test::TmuxSession {
  protected:
    TmuxTerminal() : TmuxSession("lomaxa-restore") {}

    // Starts the program in a shell that reports its exit status and then
    // stays as an interactive shell on the same terminal.
    void start() const { TmuxSession::start("PS1='$ ' exec sh -i"); }
    std::string alternateScreen() const {
        return commandOutput(tmux("display -p -t t '#{alternate_on}'"));
    }
    pid_t programPid() const {
        const std::string shell = commandOutput(tmux("list-panes -t t -F '#{pane_pid}'"));
        return static_cast<pid_t>(std::atoi(
            commandOutput("pgrep -P " + std::to_string(std::atoi(shell.c_str()))).c_str()));
    }
};

TEST_F(TmuxTerminal, EndedBySignalTheTerminalIsHandedBack) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGSEGV}) {
        SCOPED_TRACE(strsignal(sig));
        start();
        EXPECT_EQ(alternateScreen(), "1\n");
        const pid_t pid = programPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, sig), 0);
        ASSERT_TRUE(waitFor("LOMAXA-ENDED rc=" + std::to_string(128 + sig))) << screen();
        EXPECT_EQ(alternateScreen(), "0\n");
        EXPECT_EQ(screen().find("Alt-X Exit"), std::string::npos) << screen();
        // Echo and line ends work again: the shell runs what is typed.
        keys("-l 'echo PROMPT-$((6*7))'");
        keys("Enter");
        EXPECT_TRUE(waitFor("PROMPT-42")) << screen();
        commandOutput(tmux("kill-session -t t"));
    }
}

TEST_F(TmuxTerminal, FailingCommandEndsWithItsMessageAndTheMenusStay) {
    write("DESKA.DRL", "T1\r\nX30001Y00000\r\n");
    write("DESKA.dri", "T1 C0.8\r\n");
    start();
    keys("M-v");
    ASSERT_TRUE(waitFor("Vymena souradnic  X a Y")) << screen();
    keys("v");
    ASSERT_TRUE(waitFor("Otevreni souboru")) << screen();
    keys("-l DESKA.DRL");
    keys("Enter");
    ASSERT_TRUE(waitFor("Ulozeni souboru")) << screen();
    keys("Enter");
    ASSERT_TRUE(waitFor("Souradnice mimo limit !")) << screen();
    keys("Enter");
    for (int i = 0; i < 100 && screen().find("Souradnice mimo limit") != std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string shown = screen();
    EXPECT_EQ(shown.find("Souradnice mimo limit"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Vrtaci data"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Alt-X Exit"), std::string::npos) << shown;
    // The menus still answer, and the program quits normally.
    keys("F10");
    EXPECT_TRUE(waitFor("Dos Shell...")) << screen();
    keys("Escape");
    keys("Escape");
    keys("M-x");
    EXPECT_TRUE(waitFor("LOMAXA-ENDED rc=0")) << screen();
    EXPECT_EQ(alternateScreen(), "0\n");
}

TEST_F(TmuxTerminal, PlainTerminalGetsAsciiFramesAndWorkingMenus) {
    TmuxSession::start("sleep 30", "LANG=C LC_ALL=C TERM=vt100");
    keys("M-v");
    ASSERT_TRUE(waitFor("Vymena souradnic  X a Y")) << screen();
    const std::string shown = screen();
    EXPECT_NE(shown.find("+-"), std::string::npos) << shown;
    for (char c : shown) {
        EXPECT_GE(static_cast<unsigned char>(c), 0x0A) << shown;
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << shown;
    }
    keys("Escape");
    keys("M-x");
    EXPECT_TRUE(waitFor("LOMAXA-ENDED rc=0")) << screen();
}

}  // namespace
