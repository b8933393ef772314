// The preview in a real terminal: the menu program in a private tmux server
// shows the picture over the whole screen, in half blocks with the text line
// of extents readable, and returns to its menus on a key. Skipped without
// tmux.
#include <gtest/gtest.h>

#include <string>

#include "tmux_session.h"

namespace {

using lomaxa::test::commandOutput;

class TmuxPreview : public lomaxa::test::TmuxSession {
  protected:
    TmuxPreview() : TmuxSession("lomaxa-preview") {}
};

TEST_F(TmuxPreview, PictureFillsTheTerminalUntilAKey) {
    write("DESKA.DRL", "T1\r\nX00000Y00000\r\nX02700Y02000\r\nT2\r\nX05400Y04000");
    write("DESKA.dri", "T1 C0.8\r\nT2 C1.0\r\n");
    ASSERT_NO_FATAL_FAILURE(start("sleep 30"));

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
    const std::string colours = commandOutput(tmux("capture-pane -e -p -t t"));
    EXPECT_NE(colours.find("\x1b["), std::string::npos);

    keys("x");
    ASSERT_TRUE(waitFor("Alt-X Exit")) << screen();
    EXPECT_TRUE(waitFor("Xmin:", false)) << screen();
    EXPECT_NE(screen().find("Vrtaci data"), std::string::npos);
    keys("M-x");
    EXPECT_TRUE(waitFor("LOMAXA-ENDED rc=0")) << screen();
}

}  // namespace
