// The preview in a real terminal: the menu program in a private tmux server
// (which has no sixel graphics) shows the picture over the whole screen in
// braille cells with the text line of extents readable, follows changes of
// the terminal's size, says so in a window too small for it, and returns to
// its menus on a key. Skipped without tmux.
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
    // Holes and marks as braille dots (U+2800 to U+28FF: E2 A0..A3 in UTF-8).
    EXPECT_TRUE(picture.find("\xE2\xA0") != std::string::npos ||
                picture.find("\xE2\xA1") != std::string::npos ||
                picture.find("\xE2\xA2") != std::string::npos ||
                picture.find("\xE2\xA3") != std::string::npos)
        << "holes and marks as braille dots\n"
        << picture;
    EXPECT_EQ(picture.find("\u2580"), std::string::npos) << "no half blocks\n" << picture;
    // The colours of the two drills reach the terminal.
    const std::string colours = commandOutput(tmux("capture-pane -e -p -t t"));
    EXPECT_NE(colours.find("\x1b["), std::string::npos);

    // Too small a window is told so, instead of a picture over the line of
    // extents; grown again, the picture comes back at the new size.
    commandOutput(tmux("resize-window -t t -x 60 -y 20"));
    ASSERT_TRUE(waitFor("Okno je male pro nahled")) << screen();
    EXPECT_TRUE(waitFor("okno ma 60 x 20.")) << screen();
    EXPECT_EQ(screen().find("Xmin:"), std::string::npos) << screen();
    commandOutput(tmux("resize-window -t t -x 100 -y 30"));
    ASSERT_TRUE(waitFor("Xmin:0=0.0")) << screen();
    EXPECT_EQ(screen().find("Okno je male"), std::string::npos) << screen();

    keys("x");
    ASSERT_TRUE(waitFor("Alt-X Exit")) << screen();
    EXPECT_TRUE(waitFor("Xmin:", false)) << screen();
    EXPECT_NE(screen().find("Vrtaci data"), std::string::npos);
    keys("M-x");
    EXPECT_TRUE(waitFor("LOMAXA-ENDED rc=0")) << screen();
}

}  // namespace
