/*
 * Turns one curses input, a KEY_ code or a character, into a framework key. The two number ranges
 * overlap, so isKeyCode picks the table first, and input without a mapping becomes kbNoKey.
 */
#include "lomaxa/tv/keymap.h"

#include <curses.h>

namespace tv {

Key mapTerminalKey(bool isKeyCode, std::uint32_t code, bool alt) {
    if (isKeyCode) {
        switch (code) {
            case KEY_UP:
                return kbUp;
            case KEY_DOWN:
                return kbDown;
            case KEY_LEFT:
                return kbLeft;
            case KEY_RIGHT:
                return kbRight;
            case KEY_HOME:
                return kbHome;
            case KEY_END:
                return kbEnd;
            case KEY_PPAGE:
                return kbPgUp;
            case KEY_NPAGE:
                return kbPgDn;
            case KEY_DC:
                return kbDel;
            case KEY_IC:
                return kbIns;
            case KEY_BACKSPACE:
                return kbBack;
            case KEY_BTAB:
                return kbShiftTab;
            case KEY_ENTER:
                return kbEnter;
            default:
                break;
        }
        // Both F-key ranges are consecutive, so the offset carries over: KEY_F(5) gives kbF1 + 4,
        // which is kbF5.
        if (code >= static_cast<std::uint32_t>(KEY_F(1)) &&
            code <= static_cast<std::uint32_t>(KEY_F(12))) {
            return kbF1 + (code - KEY_F(1));
        }
        return kbNoKey;
    }
    switch (code) {
        case 27:
            return kbEsc;
        case '\r':
        case '\n':
            return kbEnter;
        case '\t':
            return kbTab;
        // Terminals send either code for Backspace.
        case 8:
        case 127:
            return kbBack;
        case 25:
            return kbCtrlY;
        default:
            break;
    }
    // Codes from 0x110000 up would collide with the framework's special keys.
    if (code < 0x20 || code >= 0x110000) {
        return kbNoKey;
    }
    // Alt applies to ASCII only; any other character is returned as if Alt were absent.
    if (alt && code < 0x80) {
        return altKey(static_cast<char>(code));
    }
    return code;
}

}  // namespace tv
