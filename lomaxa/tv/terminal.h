// The terminal driver: shows the cell buffer with ncursesw in colour, turns
// keys and mouse into events, restores the terminal on exit and on fatal
// signals. Works in xterm-like terminals and tmux; frames fall back to ASCII
// when the locale is not UTF-8.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string_view>

#include "lomaxa/tv/driver.h"

namespace tv {

// Whether a terminal's answer to the primary device attributes request
// (ESC [ c), such as ESC [ ? 62 ; 4 ; 22 c, lists parameter 4: sixel graphics.
bool deviceAttributesHaveSixel(std::string_view reply);

class TerminalDriver : public Driver {
  public:
    // Throws std::runtime_error when there is no usable terminal. The caller
    // sets the locale (setlocale(LC_ALL, "")) first.
    TerminalDriver();
    ~TerminalDriver() override;

    Point size() const override;
    Event waitEvent() override;
    void flush(const CellGrid& screen, const Cursor& cursor) override;
    void showCells(const CellGrid& cells) override;
    bool canShowSixel(int width, int height) const override;
    void showSixel(std::string_view sixel) override;
    void suspend() override;
    void resume() override;
    void clearConsole() override;
    void writeConsole(std::string_view text) override;

  private:
    void paint(const CellGrid& grid, bool all);
    void doFlush();
    short pairFor(int fg, int bg);

    bool utf8_ = true;
    bool sixel_ = false;
    bool colors16_ = false;
    bool haveColors_ = false;
    short pairs_[256] = {};
    short nextPair_ = 1;
    CellGrid shown_;
    CellGrid pending_;
    Cursor cursor_;
    bool dirty_ = false;
    bool repaintAll_ = true;
    std::chrono::steady_clock::time_point lastFlush_{};
    std::chrono::steady_clock::time_point lastClick_{};
    Point lastClickPos_{-1, -1};
};

}  // namespace tv
