// The real menu program in a private tmux server. Ended by a signal (the
// usual ones and a crash) it hands the terminal back: the normal screen
// returns and the shell answers a typed command. A command that fails ends
// with its message and the menus stay. Skipped without tmux.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// The standard output of a shell command.
std::string Output(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) {
            out.append(buf, n);
        }
        pclose(p);
    }
    return out;
}

// The menu program beside this test program's folder.
fs::path MenuProgram() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "lomaxa";
}

class TmuxTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (Output("command -v tmux").empty()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        m_program = MenuProgram();
        ASSERT_TRUE(fs::exists(m_program)) << m_program << " is not built";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->name());
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        m_server = "lomaxa-restore-" + std::to_string(getpid()) + "-" + name;
        m_dir = fs::temp_directory_path() / m_server;
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        if (!m_server.empty()) {
            Output(Tmux("kill-server"));
            std::error_code ec;
            fs::remove_all(m_dir, ec);
        }
    }

    std::string Tmux(const std::string& args) const {
        return "tmux -L " + Quote(m_server) + " " + args;
    }
    // Starts the program in a shell that reports its exit status and then
    // stays as an interactive shell on the same terminal.
    void Start() {
        const std::string pane = "cd " + Quote(m_dir.string()) + " && ulimit -c 0; LANG=C.UTF-8 " +
                                 Quote(m_program.string()) +
                                 "; echo LOMAXA-ENDED rc=$?; PS1='$ ' exec sh -i";
        Output(Tmux("-f /dev/null new-session -d -s t -x 80 -y 25 " + Quote(pane)));
        ASSERT_TRUE(WaitFor("Alt-X Exit")) << Screen();
    }
    std::string Screen() const { return Output(Tmux("capture-pane -p -t t")); }
    bool WaitFor(const std::string& text) const {
        for (int i = 0; i < 300; ++i) {
            if (Screen().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void Keys(const std::string& keys) const { Output(Tmux("send-keys -t t " + keys)); }
    std::string AlternateScreen() const {
        return Output(Tmux("display -p -t t '#{alternate_on}'"));
    }
    pid_t ProgramPid() const {
        const std::string shell = Output(Tmux("list-panes -t t -F '#{pane_pid}'"));
        return static_cast<pid_t>(
            std::atoi(Output("pgrep -P " + std::to_string(std::atoi(shell.c_str()))).c_str()));
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }

    fs::path m_program;
    fs::path m_dir;
    std::string m_server;
};

TEST_F(TmuxTerminal, EndedBySignalTheTerminalIsHandedBack) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGSEGV}) {
        SCOPED_TRACE(strsignal(sig));
        Start();
        EXPECT_EQ(AlternateScreen(), "1\n");
        const pid_t pid = ProgramPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, sig), 0);
        ASSERT_TRUE(WaitFor("LOMAXA-ENDED rc=" + std::to_string(128 + sig))) << Screen();
        EXPECT_EQ(AlternateScreen(), "0\n");
        EXPECT_EQ(Screen().find("Alt-X Exit"), std::string::npos) << Screen();
        // Echo and line ends work again: the shell runs what is typed.
        Keys("-l 'echo PROMPT-$((6*7))'");
        Keys("Enter");
        EXPECT_TRUE(WaitFor("PROMPT-42")) << Screen();
        Output(Tmux("kill-session -t t"));
    }
}

TEST_F(TmuxTerminal, FailingCommandEndsWithItsMessageAndTheMenusStay) {
    Write("DESKA.DRL", "T1\r\nX30001Y00000\r\n");
    Write("DESKA.dri", "T1 C0.8\r\n");
    Start();
    Keys("M-v");
    ASSERT_TRUE(WaitFor("Vymena souradnic  X a Y")) << Screen();
    Keys("v");
    ASSERT_TRUE(WaitFor("Otevreni souboru")) << Screen();
    Keys("-l DESKA.DRL");
    Keys("Enter");
    ASSERT_TRUE(WaitFor("Ulozeni souboru")) << Screen();
    Keys("Enter");
    ASSERT_TRUE(WaitFor("Souradnice mimo limit !")) << Screen();
    Keys("Enter");
    for (int i = 0; i < 100 && Screen().find("Souradnice mimo limit") != std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string screen = Screen();
    EXPECT_EQ(screen.find("Souradnice mimo limit"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Vrtaci data"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Alt-X Exit"), std::string::npos) << screen;
    // The menus still answer, and the program quits normally.
    Keys("F10");
    EXPECT_TRUE(WaitFor("Dos Shell...")) << Screen();
    Keys("Escape");
    Keys("Escape");
    Keys("M-x");
    EXPECT_TRUE(WaitFor("LOMAXA-ENDED rc=0")) << Screen();
    EXPECT_EQ(AlternateScreen(), "0\n");
}

}  // namespace
