// Keys of the terminal turned into framework keys, and its answer to the
// device attributes request read for sixel graphics.
#include <curses.h>
#include <gtest/gtest.h>

#include "lomaxa/tv/keymap.h"
#include "lomaxa/tv/terminal.h"

namespace tv {
namespace {

// Backspace comes in three forms, KEY_BACKSPACE, 127 and 8, which must all give kbBack. Alt with x
// or X gives the same key, while 0x161 passes through as its own code point. F13 and character 3
// have no mapping and give kbNoKey, which waitEvent skips.
TEST(TerminalKeys, Table) {
    struct Case {
        // Tells a curses KEY_ constant from a character, as in the result of get_wch. The number
        // alone isn't enough, because the constants overlap with Unicode code points.
        bool keyCode;
        std::uint32_t code;
        bool alt;
        Key want;
    } cases[] = {
        {true, KEY_F(10), false, kbF10},     {true, KEY_F(1), false, kbF1},
        {true, KEY_UP, false, kbUp},         {true, KEY_DOWN, false, kbDown},
        {true, KEY_LEFT, false, kbLeft},     {true, KEY_RIGHT, false, kbRight},
        {true, KEY_HOME, false, kbHome},     {true, KEY_END, false, kbEnd},
        {true, KEY_PPAGE, false, kbPgUp},    {true, KEY_NPAGE, false, kbPgDn},
        {true, KEY_DC, false, kbDel},        {true, KEY_BACKSPACE, false, kbBack},
        {true, KEY_BTAB, false, kbShiftTab}, {true, KEY_ENTER, false, kbEnter},
        {true, KEY_F(13), false, kbNoKey},   {false, 27, false, kbEsc},
        {false, '\r', false, kbEnter},       {false, '\n', false, kbEnter},
        {false, '\t', false, kbTab},         {false, 127, false, kbBack},
        {false, 8, false, kbBack},           {false, 25, false, kbCtrlY},
        {false, 'x', true, kbAltX},          {false, 'X', true, kbAltX},
        {false, 's', true, altKey('s')},     {false, 'v', false, 'v'},
        {false, 0x161, false, 0x161},        {false, 3, false, kbNoKey},
    };
    // The code printed on failure points to the row.
    for (const Case& c : cases) {
        EXPECT_EQ(mapTerminalKey(c.keyCode, c.code, c.alt), c.want) << c.code;
    }
}

// The rows that must fail cover each condition of the parser: a missing question mark, a missing
// final c, an empty answer, and fields that merely contain a 4.
TEST(TerminalAnswers, SixelIsParameterFourOfTheDeviceAttributes) {
    struct Case {
        const char* reply;
        bool sixel;
    } cases[] = {
        {"\x1b[?62;4;9;22c", true},  // a VT340-like terminal
        {"\x1b[?64;1;2;4;6;9;15;18;21;22c", true},
        {"\x1b[?4c", true},
        {"ab\x1b[?1;2;4c", true},    // keys typed before the answer
        {"\x1b[?1;2c", false},       // tmux
        {"\x1b[?62;14;22c", false},  // 14 is not 4
        {"\x1b[?62;44c", false},
        {"\x1b[?62;4", false},  // cut short
        {"", false},            // no answer at all
        {"\x1b[62;4c", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deviceAttributesHaveSixel(c.reply), c.sixel) << c.reply + 1;
    }
}

}  // namespace
}  // namespace tv
