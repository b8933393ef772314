// A driver for tests: events come from a script, the screen is kept as a
// cell buffer the test can read. Steps may be callbacks that run when the
// script reaches them, with the screen as it is at that moment.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "lomaxa/tv/driver.h"

namespace tv {

// Thrown when the program waits for an event after the script's last step.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the script has no more events") {}
};

class ScriptedDriver : public Driver {
  public:
    using Step = std::function<void(ScriptedDriver&)>;

    explicit ScriptedDriver(int width = 80, int height = 25);

    // Script steps, served in order.
    ScriptedDriver& key(Key k);
    ScriptedDriver& type(std::string_view utf8);  // one key per character
    ScriptedDriver& command(Command c);
    ScriptedDriver& click(int x, int y, bool doubleClick = false);
    ScriptedDriver& resizeTo(int width, int height);
    ScriptedDriver& then(Step step);
    bool scriptDone() const { return script_.empty(); }

    // The screen as last flushed.
    const CellGrid& screen() const { return screen_; }
    std::string screenText() const { return screen_.text(); }
    std::string row(int y) const { return screen_.rowText(y); }
    // The text of n cells from (x, y).
    std::string cells(int x, int y, int n) const;
    bool screenContains(std::string_view s) const;
    const Cursor& cursor() const { return cursor_; }
    int flushCount() const { return flushes_; }

    // The last grid shown full screen, while it is shown.
    const std::optional<CellGrid>& shownCells() const { return shown_; }
    // Sixel pictures: off unless a test turns them on; the last one shown,
    // while it is shown.
    void setSixel(bool on) { sixel_ = on; }
    const std::optional<std::string>& shownSixel() const { return shownSixel_; }
    int suspendCount() const { return suspends_; }
    bool suspended() const { return suspended_; }
    const std::string& console() const { return console_; }

    Point size() const override { return size_; }
    Event waitEvent() override;
    void flush(const CellGrid& screen, const Cursor& cursor) override;
    void showCells(const CellGrid& cells) override;
    bool canShowSixel(int, int) const override { return sixel_; }
    void showSixel(std::string_view sixel) override;
    void suspend() override;
    void resume() override;
    void clearConsole() override;
    void writeConsole(std::string_view text) override;

  private:
    std::deque<std::variant<Event, Step>> script_;
    Point size_;
    CellGrid screen_;
    Cursor cursor_;
    std::optional<CellGrid> shown_;
    bool sixel_ = false;
    std::optional<std::string> shownSixel_;
    int flushes_ = 0;
    int suspends_ = 0;
    bool suspended_ = false;
    std::string console_;
};

// A driver without a screen for programs that never run an event loop.
class NullDriver : public Driver {
  public:
    Point size() const override { return {80, 25}; }
    Event waitEvent() override { throw std::logic_error("no terminal to read events from"); }
    void flush(const CellGrid&, const Cursor&) override {}
    void showCells(const CellGrid&) override {}
    void suspend() override {}
    void resume() override {}
    void clearConsole() override {}
    void writeConsole(std::string_view) override {}
};

}  // namespace tv
