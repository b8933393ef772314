// Menu bar with pull-down menus (hot keys "~x~", Alt-letter, F10, shortcuts)
// and the status line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lomaxa/tv/view.h"

namespace tv {

struct Menu;

struct MenuItem {
    std::string name;     // "~I~nfo...", empty for a separator
    Command command = 0;  // sent when chosen
    Key key = kbNoKey;    // global shortcut
    std::string keyText;  // shortcut shown right of the name ("Alt-X")
    std::shared_ptr<Menu> submenu;

    bool separator() const { return name.empty() && !submenu; }
};

struct Menu {
    std::vector<MenuItem> items;
};

MenuItem menuItem(std::string name, Command cmd, Key key = kbNoKey, std::string keyText = {});
MenuItem subMenu(std::string name, std::vector<MenuItem> items);
MenuItem separatorLine();

class MenuBar : public View {
  public:
    MenuBar(const Rect& bounds, Menu menu);

    const Menu& menu() const { return menu_; }
    void draw(DrawContext& dc) override;
    void handleEvent(Event& e) override;

    // Runs the menu modally with the top item `open` pulled down (-1: bar
    // only); returns the chosen command or 0.
    Command execute(int open);
    // Index of the open top item and of the highlighted item (for tests
    // and drawing); -1 when none.
    int activeTop() const { return active_; }
    int activeItem() const { return item_; }

  private:
    class Box;
    int topX(int index) const;
    int topAt(Point screen) const;
    const MenuItem* findShortcut(Key k) const;
    int firstItem(int top) const;
    int step(int top, int from, int dir) const;

    Menu menu_;
    int active_ = -1;
    int item_ = -1;
    bool running_ = false;
};

struct StatusItem {
    std::string text;  // "~Alt-X~ Exit"; empty: a key without a visible item
    Key key = kbNoKey;
    Command command = 0;
};

class StatusLine : public View {
  public:
    StatusLine(const Rect& bounds, std::vector<StatusItem> items);

    const std::vector<StatusItem>& items() const { return items_; }
    void draw(DrawContext& dc) override;
    void handleEvent(Event& e) override;

  private:
    std::vector<StatusItem> items_;
};

}  // namespace tv
