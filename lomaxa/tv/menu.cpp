/*
 * The menu bar and the status line turn keys and clicks into command events. Shortcuts and status
 * items rewrite the event in place, while an Alt-letter or a click on a title enters execute(), a
 * modal loop that takes its own events from the application and returns the chosen command for
 * handleEvent() to queue. The loop shares active_, item_ and running_ with the drawing code and
 * resets them when it ends. A Box holds no items itself but reads them and the highlight through
 * its bar, so it must not outlive the bar.
 */
#include "lomaxa/tv/menu.h"

#include <algorithm>

#include "lomaxa/tv/app.h"

namespace tv {

MenuItem menuItem(std::string name, Command cmd, Key key, std::string keyText) {
    MenuItem m;
    m.name = std::move(name);
    m.command = cmd;
    m.key = key;
    m.keyText = std::move(keyText);
    return m;
}

MenuItem subMenu(std::string name, std::vector<MenuItem> items) {
    MenuItem m;
    m.name = std::move(name);
    // Held by pointer because Menu is still incomplete where MenuItem is defined; copies of the
    // item share one submenu.
    m.submenu = std::make_shared<Menu>(Menu{std::move(items)});
    return m;
}

MenuItem separatorLine() {
    // An empty name and no submenu are exactly what separator() tests for.
    return MenuItem{};
}

// The pulled-down box of one top item.
class MenuBar::Box : public View {
  public:
    // top must be the index of an item with a submenu, because itemAt() and draw() dereference it
    // unchecked; execute() tests this before it creates a Box.
    Box(MenuBar* bar, int top, Rect bounds) : View(bounds), bar_(bar), top_(top) {
        hasShadow = true;
    }
    int top() const { return top_; }
    // Item index at a screen point, -1 outside the items.
    int itemAt(Point screen) const {
        Point p = toLocal(screen);
        const Menu& m = *bar_->menu_.items[top_].submenu;
        // Leaves out the frame: row 0 and the outer columns. With three items, rows 1 to 3 give
        // indexes 0 to 2. Separators count as items here, so the caller has to filter them.
        if (p.x < 1 || p.x >= width() - 1 || p.y < 1 || p.y > static_cast<int>(m.items.size())) {
            return -1;
        }
        return p.y - 1;
    }
    void draw(DrawContext& dc) override {
        const Menu& m = *bar_->menu_.items[top_].submenu;
        dc.fill({0, 0, width(), height()}, U' ', colors::menuNormal);
        dc.frame({0, 0, width(), height()}, false, colors::menuNormal);
        for (std::size_t i = 0; i < m.items.size(); ++i) {
            int y = static_cast<int>(i) + 1;
            const MenuItem& it = m.items[i];
            if (it.separator()) {
                dc.put(0, y, glyphs::teeLeft, colors::menuNormal);
                dc.fill({1, y, width() - 1, y + 1}, glyphs::hLine, colors::menuNormal);
                dc.put(width() - 1, y, glyphs::teeRight, colors::menuNormal);
                continue;
            }
            bool sel = static_cast<int>(i) == bar_->item_;
            Attr n = sel ? colors::menuSelected : colors::menuNormal;
            Attr h = sel ? colors::menuSelectedHot : colors::menuHot;
            dc.fill({1, y, width() - 1, y + 1}, U' ', n);
            dc.hotText(2, y, it.name, n, h);
            if (!it.keyText.empty()) {
                // Right-aligned with a blank before the frame: in a box 20 wide, "Alt-X" starts at
                // column 13 and ends at 17.
                dc.text(width() - 2 - cellWidth(it.keyText), y, it.keyText, n);
            }
        }
    }

  private:
    MenuBar* bar_;
    int top_;
};

MenuBar::MenuBar(const Rect& bounds, Menu menu) : View(bounds), menu_(std::move(menu)) {}

// Each title takes its width without hot-key marks plus a blank on either side, so names of 4 and
// 5 cells put the first three titles at columns 1, 7 and 14. topAt() and draw() depend on the same
// layout.
int MenuBar::topX(int index) const {
    int x = 1;
    for (int i = 0; i < index; ++i) {
        x += cellWidth(stripHot(menu_.items[i].name)) + 2;
    }
    return x;
}

int MenuBar::topAt(Point screen) const {
    Point p = toLocal(screen);
    if (p.y != 0) {
        return -1;
    }
    for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
        int x = topX(i), w = cellWidth(stripHot(menu_.items[i].name)) + 2;
        if (p.x >= x && p.x < x + w) {
            return i;
        }
    }
    return -1;
}

void MenuBar::draw(DrawContext& dc) {
    dc.fill({0, 0, width(), 1}, U' ', colors::menuNormal);
    for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
        int x = topX(i);
        bool sel = running_ && i == active_;
        Attr n = sel ? colors::menuSelected : colors::menuNormal;
        Attr h = sel ? colors::menuSelectedHot : colors::menuHot;
        int w = cellWidth(stripHot(menu_.items[i].name));
        dc.fill({x, 0, x + w + 2, 1}, U' ', n);
        dc.hotText(x + 1, 0, menu_.items[i].name, n, h);
    }
}

// Looks at the top items and one level below them; the first match in bar order wins. The key of a
// top item that has a submenu is ignored. The result points into menu_.
const MenuItem* MenuBar::findShortcut(Key k) const {
    for (const MenuItem& top : menu_.items) {
        if (top.key == k && k != kbNoKey && !top.submenu) {
            return &top;
        }
        if (top.submenu) {
            for (const MenuItem& it : top.submenu->items) {
                if (it.key == k && k != kbNoKey) {
                    return &it;
                }
            }
        }
    }
    return nullptr;
}

int MenuBar::firstItem(int top) const {
    // Starting at -1 makes index 0 the first one tried.
    return step(top, -1, 1);
}

// Finds the next item that is not a separator, wrapping at both ends; the second modulo keeps the
// index from going negative, so going up from 0 among four items gives 3. The last try is from
// itself, so a lone selectable item stays highlighted. Returns -1 if there is none.
int MenuBar::step(int top, int from, int dir) const {
    const auto& items = menu_.items[top].submenu->items;
    int n = static_cast<int>(items.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from + dir * k) % n + n) % n;
        if (!items[i].separator()) {
            return i;
        }
    }
    return -1;
}

void MenuBar::handleEvent(Event& e) {
    if (e.what == EventType::KeyDown) {
        if (e.key & kbAlt) {
            char32_t c = foldKey(e.key);
            for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
                if (hotLetter(menu_.items[i].name) == c) {
                    // Cleared before the modal loop starts, so the key counts as used even when no
                    // command is chosen.
                    e.clear();
                    if (Command cmd = execute(i)) {
                        application()->putEvent(Event::makeCommand(cmd));
                    }
                    return;
                }
            }
        }
        // Alt keys that match no title also get here, which lets shortcuts such as Alt-X work. The
        // event is rewritten in place as the command.
        if (const MenuItem* it = findShortcut(e.key)) {
            e = Event::makeCommand(it->command);
        }
    } else if (e.what == EventType::MouseDown) {
        int i = topAt(e.mouse);
        // A click is consumed even when it misses every title.
        e.clear();
        if (i >= 0) {
            if (Command cmd = execute(i)) {
                application()->putEvent(Event::makeCommand(cmd));
            }
        }
    }
}

Command MenuBar::execute(int open) {
    Application* app = application();
    if (menu_.items.empty() || !app) {
        return 0;
    }
    running_ = true;
    active_ = open >= 0 ? open : 0;
    // dropped says whether a box should be open; the box itself is brought into line at the top of
    // the loop.
    bool dropped = open >= 0;
    item_ = dropped ? firstItem(active_) : -1;
    Box* box = nullptr;
    // Forgetting the pointer makes a second call do nothing, which matters because Finish closes
    // the box again.
    auto closeBox = [&] {
        if (box) {
            app->remove(box);
            box = nullptr;
        }
    };
    // Cleans up on every way out, including the return from inside the loop. The copied lambda
    // refers to box and app, which are declared earlier and so still exist when this destructor
    // runs.
    struct Finish {
        MenuBar* bar;
        std::function<void()> close;
        ~Finish() {
            close();
            bar->running_ = false;
            bar->active_ = bar->item_ = -1;
        }
    } finish{this, closeBox};

    Command result = 0;
    int n = static_cast<int>(menu_.items.size());
    for (;;) {
        // The event branches below change only active_, item_ and dropped; here a box that no
        // longer fits them is removed, and a new one is created if needed.
        if (box && (!dropped || box->top() != active_)) {
            closeBox();
        }
        if (dropped && !box && menu_.items[active_].submenu) {
            const Menu& m = *menu_.items[active_].submenu;
            int w = 0;
            for (const MenuItem& it : m.items) {
                int iw = cellWidth(stripHot(it.name));
                if (!it.keyText.empty()) {
                    iw += 3 + cellWidth(it.keyText);
                }
                w = std::max(w, iw);
            }
            // Two frame columns and a blank inside each. A 6-cell name with a 5-cell key text
            // needs 6 + 3 + 5 = 14, so the box is 18 wide.
            w += 4;
            // Starts one column left of the title and slides left if it would pass the right edge:
            // with the title at 30, a screen 40 wide and a box of 18, x is 22. A box wider than
            // the screen starts at 0.
            int x = std::max(0, std::min(topX(active_) - 1, app->width() - w));
            box = app->insert(std::make_unique<Box>(
                this, active_, Rect(x, 1, x + w, 1 + static_cast<int>(m.items.size()) + 2)));
        }
        Event e = app->nextEvent();
        if (e.what == EventType::KeyDown) {
            Key k = e.key;
            const auto* items =
                menu_.items[active_].submenu ? &menu_.items[active_].submenu->items : nullptr;
            if (k == kbLeft || k == kbRight) {
                // Wraps around the bar: Left from title 0 of three gives 2. An open box is
                // replaced on the next pass.
                active_ = ((active_ + (k == kbRight ? 1 : -1)) % n + n) % n;
                item_ = dropped ? firstItem(active_) : -1;
            } else if (k == kbDown || k == kbUp) {
                if (!dropped) {
                    dropped = true;
                    item_ = firstItem(active_);
                } else {
                    item_ = step(active_, item_, k == kbDown ? 1 : -1);
                }
            } else if (k == kbEnter) {
                if (!dropped) {
                    dropped = true;
                    item_ = firstItem(active_);
                } else if (items && item_ >= 0) {
                    result = (*items)[item_].command;
                    break;
                }
            } else if (k == kbEsc) {
                // The first Esc only closes the box, and one on the bare bar ends the menu with 0;
                // F10 ends it from either state.
                if (dropped) {
                    dropped = false;
                    item_ = -1;
                } else {
                    break;
                }
            } else if (k == kbF10) {
                break;
            } else {
                bool done = false;
                char32_t c = foldKey(k);
                // With a box open, a plain letter belongs to the items in it, so only Alt-letters
                // move along the bar; on the bare bar either kind opens a title.
                if ((k & kbAlt) || !dropped) {
                    for (int i = 0; i < n && c; ++i) {
                        if (hotLetter(menu_.items[i].name) == c) {
                            active_ = i;
                            dropped = true;
                            item_ = firstItem(i);
                            done = true;
                            break;
                        }
                    }
                }
                if (!done && !(k & kbAlt) && dropped && items && c) {
                    for (const MenuItem& it : *items) {
                        if (!it.separator() && hotLetter(it.name) == c) {
                            // A break would leave only the inner loop, hence the return.
                            return result = it.command;
                        }
                    }
                }
                // Keys that picked no title or item still work as shortcuts while the menu is
                // open.
                if (!done) {
                    if (const MenuItem* it = findShortcut(k)) {
                        result = it->command;
                        break;
                    }
                }
            }
        } else if (e.what == EventType::MouseDown) {
            int i = topAt(e.mouse);
            if (i >= 0) {
                active_ = i;
                dropped = true;
                item_ = firstItem(i);
            } else if (box && box->mouseInView(e.mouse)) {
                // A click on the frame or a separator keeps the menu open; one outside both the
                // box and the titles ends it with 0.
                int it = box->itemAt(e.mouse);
                const auto& items = menu_.items[active_].submenu->items;
                if (it >= 0 && !items[it].separator()) {
                    result = items[it].command;
                    break;
                }
            } else {
                break;
            }
        }
    }
    return result;
}

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusItem> items)
    : View(bounds), items_(std::move(items)) {}

void StatusLine::draw(DrawContext& dc) {
    dc.fill({0, 0, width(), 1}, U' ', colors::menuNormal);
    int x = 1;
    for (const StatusItem& it : items_) {
        // Items without text only bind a key and take no room; handleEvent() must skip them too,
        // or clicks would land on the wrong item.
        if (it.text.empty()) {
            continue;
        }
        x += dc.hotText(x, 0, it.text, colors::menuNormal, colors::menuHot) + 2;
    }
}

void StatusLine::handleEvent(Event& e) {
    if (e.what == EventType::KeyDown) {
        for (const StatusItem& it : items_) {
            if (it.key == e.key && it.key != kbNoKey) {
                e = Event::makeCommand(it.command);
                return;
            }
        }
    } else if (e.what == EventType::MouseDown) {
        // Walks the same layout as draw(): the first text starts at column 1 with two blanks
        // between texts, so after a 10-cell text the next starts at 13. A click in a gap chooses
        // nothing but is still consumed.
        int px = toLocal(e.mouse).x, x = 1;
        for (const StatusItem& it : items_) {
            if (it.text.empty()) {
                continue;
            }
            int w = cellWidth(stripHot(it.text));
            if (px >= x && px < x + w) {
                e = Event::makeCommand(it.command);
                return;
            }
            x += w + 2;
        }
        e.clear();
    }
}

}  // namespace tv
