/*
 * Plays a queue of events and callbacks to a program and records what it shows. The builder calls
 * append to script_ and waitEvent takes from its front, so a callback sees the screen left by the
 * events before it. Of the full-screen grid and the sixel picture at most one is held, and a flush
 * drops both.
 */
#include "lomaxa/tv/scripted.h"

namespace tv {

ScriptedDriver::ScriptedDriver(int width, int height) : size_{width, height} {
    screen_.resize(width, height);
}

ScriptedDriver& ScriptedDriver::key(Key k) {
    script_.emplace_back(Event::keyDown(k));
    return *this;
}

ScriptedDriver& ScriptedDriver::type(std::string_view utf8) {
    for (char32_t c : decodeUtf8(utf8)) {
        key(c == U'\n' ? kbEnter : static_cast<Key>(c));
    }
    return *this;
}

ScriptedDriver& ScriptedDriver::command(Command c) {
    script_.emplace_back(Event::makeCommand(c));
    return *this;
}

ScriptedDriver& ScriptedDriver::click(int x, int y, bool doubleClick) {
    script_.emplace_back(Event::mouseDown({x, y}, doubleClick));
    script_.emplace_back(Event::mouseUp({x, y}));
    return *this;
}

// The size changes in a step of its own just before the event, so size() already gives the new
// value when the program receives Resize, and the old one until then.
ScriptedDriver& ScriptedDriver::resizeTo(int width, int height) {
    script_.emplace_back(Step([width, height](ScriptedDriver& d) { d.size_ = {width, height}; }));
    Event e;
    e.what = EventType::Resize;
    script_.emplace_back(e);
    return *this;
}

ScriptedDriver& ScriptedDriver::then(Step step) {
    script_.emplace_back(std::move(step));
    return *this;
}

// Cells outside the screen are skipped, so the result may hold fewer than n characters.
std::string ScriptedDriver::cells(int x, int y, int n) const {
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (screen_.inside(x + i, y)) {
            appendUtf8(out, screen_.at(x + i, y).ch);
        }
    }
    return out;
}

bool ScriptedDriver::screenContains(std::string_view s) const {
    return screen_.text().find(s) != std::string::npos;
}

Event ScriptedDriver::waitEvent() {
    while (!script_.empty()) {
        auto next = std::move(script_.front());
        // Popped before it runs, so a callback may itself append steps; they go to the end of the
        // script.
        script_.pop_front();
        if (auto* e = std::get_if<Event>(&next)) {
            return *e;
        }
        std::get<Step>(next)(*this);
    }
    throw ScriptExhausted();
}

void ScriptedDriver::flush(const CellGrid& screen, const Cursor& cursor) {
    screen_ = screen;
    cursor_ = cursor;
    shown_.reset();
    shownSixel_.reset();
    ++flushes_;
}

void ScriptedDriver::showCells(const CellGrid& cells) {
    shown_ = cells;
    shownSixel_.reset();
}

void ScriptedDriver::showSixel(std::string_view sixel) {
    shownSixel_ = std::string(sixel);
    shown_.reset();
}

void ScriptedDriver::suspend() {
    suspended_ = true;
    ++suspends_;
}

void ScriptedDriver::resume() {
    suspended_ = false;
}

void ScriptedDriver::clearConsole() {
    // A visible mark, so a test can check where a clear fell among the writes.
    console_ += "<cls>";
}

void ScriptedDriver::writeConsole(std::string_view text) {
    console_ += text;
}

}  // namespace tv
