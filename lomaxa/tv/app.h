// The application: menu bar on the top line, status line on the bottom line,
// desktop between them; the event queue and the modal loops.
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "lomaxa/tv/driver.h"
#include "lomaxa/tv/menu.h"
#include "lomaxa/tv/view.h"

namespace tv {

class Dialog;

class Desktop : public Group {
  public:
    using Group::Group;

  protected:
    void drawBackground(DrawContext& dc) override;
};

class Application : public Group {
  public:
    using MenuBarFactory = std::function<std::unique_ptr<MenuBar>(Rect)>;
    using StatusLineFactory = std::function<std::unique_ptr<StatusLine>(Rect)>;

    // The factories receive the whole screen and return views placed on
    // their line of it.
    Application(Driver& driver, const MenuBarFactory& menuBar, const StatusLineFactory& statusLine);
    ~Application() override;

    Driver& driver() { return driver_; }
    Desktop* desktop() const { return desktop_; }
    MenuBar* menuBar() const { return menuBar_; }
    StatusLine* statusLine() const { return statusLine_; }

    // Runs the main event loop until cmQuit.
    void run();
    void handleEvent(Event& e) override;

    // Events: the queue is served before the driver.
    void putEvent(const Event& e) { queue_.push_back(e); }
    Event nextEvent();

    // Runs v modally (it must already be in the view tree) until it calls
    // endModal; returns that command.
    Command execView(View* v);
    // Inserts a dialog into the desktop, runs it modally, removes it;
    // done (if given) sees the dialog and its result before it goes.
    Command execDialog(std::unique_ptr<Dialog> d,
                       const std::function<void(Dialog&, Command)>& done = {});
    // Non-modal windows in the desktop.
    View* insertWindow(std::unique_ptr<View> w);
    void removeWindow(View* w);
    // The modal view now running (this application when none).
    View* topModal() const { return modal_.empty() ? nullptr : modal_.back(); }

    // Renders the view tree and shows it.
    void redraw();
    const CellGrid& screen() const { return screen_; }
    void setCursor(Point screenPos) { cursor_ = {screenPos, true}; }

    // Shows a full-screen grid of cells until a key is pressed, then the
    // normal screen again.
    void showCells(const CellGrid& cells);
    // The same for a full-screen picture that `show` puts on the screen
    // (with the driver's showCells or showSixel); it is called again
    // whenever the screen changes its size.
    void showUntilKey(const std::function<void()>& show);
    // Hands the terminal to the system and takes it back (full redraw).
    void suspend();
    void resume();

    // Called when a view cannot be made for lack of memory.
    virtual void outOfMemory() {}

  protected:
    // Size change of the screen: re-lays out the three parts.
    void resize(Point size);

  private:
    Driver& driver_;
    Desktop* desktop_ = nullptr;
    MenuBar* menuBar_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    std::deque<Event> queue_;
    std::vector<View*> modal_;
    CellGrid screen_;
    Cursor cursor_;
};

}  // namespace tv
