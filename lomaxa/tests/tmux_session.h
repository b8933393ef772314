// The real menu program in a private tmux server: a fixture that starts one
// server per test with its own working directory, runs the program in an
// 80x25 pane, types keys and reads the screen. Skips the test without tmux.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

namespace lomaxa::test {

namespace fs = std::filesystem;

// The text as one word for sh, in single quotes.
inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// The standard output of a shell command.
inline std::string commandOutput(const std::string& command) {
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

class TmuxSession : public ::testing::Test {
  protected:
    // The server's name starts with the prefix, then the process and the test.
    explicit TmuxSession(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        if (commandOutput("command -v tmux").empty()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        // The menu program beside this test program's folder.
        std::error_code ec;
        program_ = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "lomaxa";
        ASSERT_TRUE(fs::exists(program_)) << program_ << " is not built";
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        server_ = prefix_ + "-" + std::to_string(getpid()) + "-" + name;
        dir_ = fs::temp_directory_path() / server_;
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!server_.empty()) {
            commandOutput(tmux("kill-server"));
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
    }

    std::string tmux(const std::string& args) const {
        return "tmux -L " + shellQuote(server_) + " " + args;
    }
    // Starts the program in session "t" in the test's directory, with the
    // environment settings `env` (sh words); when it ends the pane prints
    // its exit status and runs `after`. Returns when the menus are up (a
    // fatal failure if they do not come).
    void start(const std::string& after, const std::string& env = "LANG=C.UTF-8") const {
        const std::string pane = "cd " + shellQuote(dir_.string()) + " && ulimit -c 0; " + env +
                                 " " + shellQuote(program_.string()) +
                                 "; echo LOMAXA-ENDED rc=$?; " + after;
        // The server stays up when a test ends the session, so that the next
        // start does not meet a server on its way out; a start that still
        // does not take is tried again.
        for (int i = 0; i < 3 && commandOutput(tmux("has-session -t t") + " && echo up").empty();
             ++i) {
            commandOutput(tmux("-f /dev/null new-session -d -s t -x 80 -y 25 " + shellQuote(pane) +
                               " \\; set -s exit-empty off"));
        }
        ASSERT_TRUE(waitFor("Alt-X Exit")) << screen();
    }
    std::string screen() const { return commandOutput(tmux("capture-pane -p -t t")); }
    // Waits up to 15 s for the text to appear on the screen (or to go).
    bool waitFor(const std::string& text, bool present = true) const {
        for (int i = 0; i < 300; ++i) {
            if ((screen().find(text) != std::string::npos) == present) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void keys(const std::string& k) const { commandOutput(tmux("send-keys -t t " + k)); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    fs::path program_;
    fs::path dir_;
    std::string server_;

  private:
    std::string prefix_;
};

}  // namespace lomaxa::test
