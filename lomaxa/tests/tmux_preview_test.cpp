// The preview in a real terminal: the menu program in a private tmux server
// shows the picture over the whole screen, in half blocks with the text line
// of extents readable, and returns to its menus on a key. Skipped without
// tmux.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

std::string output(const std::string& command) {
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

class TmuxPreview : public ::testing::Test {
  protected:
    void SetUp() override {
        if (output("command -v tmux").empty()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        std::error_code ec;
        program_ = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "lomaxa";
        ASSERT_TRUE(fs::exists(program_)) << program_ << " is not built";
        server_ = "lomaxa-preview-" + std::to_string(getpid());
        dir_ = fs::temp_directory_path() / server_;
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!server_.empty()) {
            output(tmux("kill-server"));
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
    }
    std::string tmux(const std::string& args) const {
        return "tmux -L " + quote(server_) + " " + args;
    }
    std::string screen() const { return output(tmux("capture-pane -p -t t")); }
    bool waitFor(const std::string& text, bool present = true) const {
        for (int i = 0; i < 300; ++i) {
            if ((screen().find(text) != std::string::npos) == present) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void keys(const std::string& k) const { output(tmux("send-keys -t t " + k)); }

    fs::path program_;
    fs::path dir_;
    std::string server_;
};

TEST_F(TmuxPreview, PictureFillsTheTerminalUntilAKey) {
    std::ofstream(dir_ / "DESKA.DRL", std::ios::binary)
        << "T1\r\nX00000Y00000\r\nX02700Y02000\r\nT2\r\nX05400Y04000";
    std::ofstream(dir_ / "DESKA.dri", std::ios::binary) << "T1 C0.8\r\nT2 C1.0\r\n";
    const std::string pane = "cd " + quote(dir_.string()) + " && LANG=C.UTF-8 " +
                             quote(program_.string()) + "; echo LOMAXA-ENDED rc=$?; sleep 30";
    output(tmux("-f /dev/null new-session -d -s t -x 80 -y 25 " + quote(pane)));
    ASSERT_TRUE(waitFor("Alt-X Exit")) << screen();

    keys("M-v");
    ASSERT_TRUE(waitFor("Preview")) << screen();
    keys("p");
    ASSERT_TRUE(waitFor("Otevreni souboru")) << screen();
    keys("-l DESKA.DRL");
    keys("Enter");
    ASSERT_TRUE(waitFor("Xmin:0=0.0")) << screen();
    const std::string picture = screen();
    EXPECT_NE(picture.find("Poc.:3"), std::string::npos) << picture;
    EXPECT_EQ(picture.find("Alt-X Exit"), std::string::npos) << "the menus are hidden\n" << picture;
    EXPECT_TRUE(picture.find("\u2580") != std::string::npos ||
                picture.find("\u2584") != std::string::npos ||
                picture.find("\u2588") != std::string::npos)
        << "holes and marks as half blocks\n"
        << picture;
    // The colours of the two drills reach the terminal.
    const std::string colours = output(tmux("capture-pane -e -p -t t"));
    EXPECT_NE(colours.find("\x1b["), std::string::npos);

    keys("x");
    ASSERT_TRUE(waitFor("Alt-X Exit")) << screen();
    EXPECT_TRUE(waitFor("Xmin:", false)) << screen();
    EXPECT_NE(screen().find("Vrtaci data"), std::string::npos);
    keys("M-x");
    EXPECT_TRUE(waitFor("LOMAXA-ENDED rc=0")) << screen();
}

}  // namespace
