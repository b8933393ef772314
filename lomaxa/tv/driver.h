// What the framework needs of a screen: its size, events, showing the cell
// buffer, handing the terminal to another program and taking it back.
// The terminal driver talks to a real terminal; the scripted driver serves
// tests and the batch front end.
#pragma once

#include <string_view>

#include "lomaxa/tv/cell.h"
#include "lomaxa/tv/event.h"

namespace tv {

struct Cursor {
    Point pos;
    bool visible = false;
};

class Driver {
  public:
    virtual ~Driver() = default;

    // Screen size in cells.
    virtual Point size() const = 0;
    // Blocks until the next event.
    virtual Event waitEvent() = 0;
    // Shows the buffer (the whole screen) and the text cursor.
    virtual void flush(const CellGrid& screen, const Cursor& cursor) = 0;
    // Shows a full-screen grid given by the caller instead of the buffer;
    // it stays until the next flush.
    virtual void showCells(const CellGrid& cells) = 0;
    // Pictures drawn pixel by pixel: whether the terminal shows sixel
    // graphics and has room for `width` x `height` pixels, and showing such
    // a picture (a sixel string) from the top-left corner of an otherwise
    // empty screen; it stays until the next flush.
    virtual bool canShowSixel(int /*width*/, int /*height*/) const { return false; }
    virtual void showSixel(std::string_view /*sixel*/) {}
    // Gives the terminal back to the system (normal screen, normal keys)
    // and takes it again.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // While suspended: clear the console and write to it.
    virtual void clearConsole() = 0;
    virtual void writeConsole(std::string_view text) = 0;
};

}  // namespace tv
