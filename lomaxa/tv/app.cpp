/*
 * Runs the program as nested modal loops over one view tree. Each loop takes an event from
 * nextEvent, passes it to its modal view and stops once that view has a nonzero end state; the
 * main loop is the same mechanism with the application itself as the view. Drawing goes into a
 * shared cell grid that redraw sends to the driver.
 */
#include "lomaxa/tv/app.h"

#include "lomaxa/tv/dialog.h"

namespace tv {

void Desktop::drawBackground(DrawContext& dc) {
    dc.fill({0, 0, width(), height()}, glyphs::shade, colors::desktop);
}

Application::Application(Driver& driver, const MenuBarFactory& menuBar,
                         const StatusLineFactory& statusLine)
    : Group(Rect(0, 0, driver.size().x, driver.size().y)), driver_(driver) {
    Point s = driver.size();
    // The desktop leaves out the first and last rows: with 25 rows it spans 1 to 24, end excluded.
    // The max keeps a one-row screen from giving a bottom above the top.
    auto desk = std::make_unique<Desktop>(Rect(0, 1, s.x, std::max(1, s.y - 1)));
    desk->selectable = true;
    desktop_ = insert(std::move(desk));
    menuBar_ = insert(menuBar(Rect(0, 0, s.x, s.y)));
    statusLine_ = insert(statusLine(Rect(0, 0, s.x, s.y)));
    menuBar_->preProcess = true;
    statusLine_->preProcess = true;
    screen_.resize(s.x, s.y);
}

Application::~Application() = default;

void Application::resize(Point s) {
    setBounds({0, 0, s.x, s.y});
    desktop_->setBounds({0, 1, s.x, std::max(1, s.y - 1)});
    menuBar_->setBounds({0, 0, s.x, 1});
    statusLine_->setBounds({0, s.y - 1, s.x, s.y});
}

void Application::run() {
    execView(this);
}

void Application::handleEvent(Event& e) {
    Group::handleEvent(e);
    if (e.what != EventType::Command) {
        return;
    }
    if (e.command == cmQuit) {
        endModal(cmQuit);
        e.clear();
    } else if (e.command == cmMenu) {
        e.clear();
        if (Command c = menuBar_->execute(0)) {
            // The chosen command is queued, not handled here, so it reaches the running modal view
            // through the normal event path. Zero means nothing was chosen.
            putEvent(Event::makeCommand(c));
        }
    }
}

Event Application::nextEvent() {
    for (;;) {
        // Queued events are handed out without drawing; the screen is refreshed only when the loop
        // is about to wait for the driver.
        if (!queue_.empty()) {
            Event e = queue_.front();
            queue_.pop_front();
            return e;
        }
        redraw();
        Event e = driver_.waitEvent();
        if (e.what == EventType::Resize) {
            resize(driver_.size());
            continue;
        }
        return e;
    }
}

namespace {
// Keeps the modal stack right when a modal loop is left by an exception.
struct ModalGuard {
    std::vector<View*>& stack;
    ~ModalGuard() { stack.pop_back(); }
};
}  // namespace

Command Application::execView(View* v) {
    modal_.push_back(v);
    ModalGuard guard{modal_};
    // A result left from an earlier run would end the loop before its first event.
    v->resetEndState();
    while (v->endState() == 0) {
        Event e = nextEvent();
        v->handleEvent(e);
    }
    Command c = v->endState();
    v->resetEndState();
    return c;
}

Command Application::execDialog(std::unique_ptr<Dialog> d,
                                const std::function<void(Dialog&, Command)>& done) {
    Dialog* dialog = d.get();
    View* w = insertWindow(std::move(d));
    // Declared after the insertion, so the dialog is removed even if the loop or done throws, and
    // the raw pointer stays valid while done runs.
    struct Remove {
        Application* app;
        View* w;
        ~Remove() { app->removeWindow(w); }
    } remove{this, w};
    Command c = execView(w);
    if (done) {
        done(*dialog, c);
    }
    return c;
}

View* Application::insertWindow(std::unique_ptr<View> w) {
    View* raw = desktop_->insert(std::move(w));
    desktop_->setCurrent(raw);
    return raw;
}

void Application::removeWindow(View* w) {
    desktop_->remove(w);
}

void Application::redraw() {
    Point s = driver_.size();
    // resize lays out the views but leaves the grid alone, so the grid catches up here.
    if (s.x != screen_.width() || s.y != screen_.height()) {
        resize(s);
        screen_.resize(s.x, s.y);
    }
    // The cursor stays hidden unless setCursor is called during this draw.
    cursor_ = {};
    DrawContext dc(screen_, {0, 0, s.x, s.y}, {0, 0});
    draw(dc);
    driver_.flush(screen_, cursor_);
}

void Application::showCells(const CellGrid& cells) {
    showUntilKey([&] { driver_.showCells(cells); });
}

void Application::showUntilKey(const std::function<void()>& show) {
    show();
    for (;;) {
        // Events are read straight from the driver, so queued ones wait until later. The key that
        // ends the picture is used up here.
        Event e = driver_.waitEvent();
        if (e.what == EventType::KeyDown) {
            break;
        }
        if (e.what == EventType::Resize) {
            resize(driver_.size());
            show();
        }
    }
    redraw();
}

void Application::suspend() {
    driver_.suspend();
}

void Application::resume() {
    driver_.resume();
    redraw();
}

}  // namespace tv
