// Events of the framework: keys, mouse, commands; key codes and the
// framework's own command codes.
#pragma once

#include <cstdint>

#include "lomaxa/tv/geometry.h"

namespace tv {

// Key codes. Printable keys are their Unicode code point; special keys lie
// above the Unicode range; Alt-letter is kbAlt | the lower-case letter.
using Key = std::uint32_t;
enum : Key {
    kbNoKey = 0,
    kbEnter = 0x110000,
    kbEsc,
    kbTab,
    kbShiftTab,
    kbBack,
    kbDel,
    kbIns,
    kbHome,
    kbEnd,
    kbUp,
    kbDown,
    kbLeft,
    kbRight,
    kbPgUp,
    kbPgDn,
    kbF1,
    kbF2,
    kbF3,
    kbF4,
    kbF5,
    kbF6,
    kbF7,
    kbF8,
    kbF9,
    kbF10,
    kbF11,
    kbF12,
    kbCtrlY,
};
constexpr Key kbAlt = 0x80000000u;
constexpr Key altKey(char letter) {
    return kbAlt | static_cast<Key>(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter);
}
constexpr Key kbAltX = altKey('x');

// Command codes owned by the framework.
using Command = std::uint16_t;
enum : Command {
    cmValid = 0,
    cmQuit = 1,
    cmError = 2,
    cmMenu = 3,
    cmClose = 4,
    cmOK = 10,
    cmCancel = 11,
    cmYes = 12,
    cmNo = 13,
    cmDefault = 14,
    cmChangeDir = 1005,
};

enum class EventType { Nothing, KeyDown, MouseDown, MouseUp, Command, Resize };

struct Event {
    EventType what = EventType::Nothing;
    Key key = kbNoKey;         // KeyDown
    Point mouse;               // MouseDown/MouseUp: screen position
    bool doubleClick = false;  // MouseDown
    Command command = 0;       // Command

    static Event keyDown(Key k) {
        Event e;
        e.what = EventType::KeyDown;
        e.key = k;
        return e;
    }
    static Event makeCommand(Command c) {
        Event e;
        e.what = EventType::Command;
        e.command = c;
        return e;
    }
    static Event mouseDown(Point p, bool dbl = false) {
        Event e;
        e.what = EventType::MouseDown;
        e.mouse = p;
        e.doubleClick = dbl;
        return e;
    }
    static Event mouseUp(Point p) {
        Event e;
        e.what = EventType::MouseUp;
        e.mouse = p;
        return e;
    }
    bool isKey(Key k) const { return what == EventType::KeyDown && key == k; }
    void clear() { what = EventType::Nothing; }
};

}  // namespace tv
