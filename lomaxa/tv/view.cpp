/*
 * Draws a tree of views into a cell grid and routes events through it. A Group owns its children,
 * draws them first to last, so later ones lie on top, and hands each a DrawContext moved and
 * clipped to its bounds. Mouse events go to the topmost child hit; keys and commands go through
 * preprocessing children, the current child and postprocessing children until one sets the event
 * to Nothing. Focus is the chain of current_ pointers from the root down.
 */
#include "lomaxa/tv/view.h"

#include <algorithm>

#include "lomaxa/tv/app.h"

namespace tv {

// ---- DrawContext -----------------------------------------------------------

DrawContext::DrawContext(CellGrid& grid, Rect clip, Point origin)
    : grid_(grid), clip_(clip.intersected({0, 0, grid.width(), grid.height()})), origin_(origin) {}

// Bounds are relative to this context: with origin (10, 5), a child at (2, 1) gets origin (12, 6).
// The clip can only shrink, so a child can't draw outside its parent.
DrawContext DrawContext::child(const Rect& bounds) const {
    Rect abs = bounds.moved(origin_.x, origin_.y);
    return DrawContext(grid_, clip_.intersected(abs), abs.a);
}

// Takes grid coordinates, with the origin already added.
bool DrawContext::visible(int x, int y) const {
    return clip_.contains({x, y});
}

void DrawContext::put(int x, int y, char32_t ch, Attr a) {
    int gx = x + origin_.x, gy = y + origin_.y;
    if (visible(gx, gy)) {
        Cell& c = grid_.at(gx, gy);
        // Control characters and NUL from data never reach the terminal.
        c.ch = (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) ? U'·' : ch;
        c.setAttr(a);
    }
}

int DrawContext::text(int x, int y, std::string_view s, Attr a) {
    return text(x, y, decodeUtf8(s), a);
}

int DrawContext::text(int x, int y, std::u32string_view s, Attr a) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        put(x + static_cast<int>(i), y, s[i], a);
    }
    // The full length, even when part of the text was clipped.
    return static_cast<int>(s.size());
}

// A tilde switches between the two colours and takes no cell: "~Y~es" draws a hot Y, then es, and
// returns 3.
int DrawContext::hotText(int x, int y, std::string_view s, Attr normal, Attr hot) {
    std::u32string u = decodeUtf8(s);
    int n = 0;
    bool inHot = false;
    for (char32_t c : u) {
        if (c == U'~') {
            inHot = !inHot;
            continue;
        }
        put(x + n, y, c, inHot ? hot : normal);
        ++n;
    }
    return n;
}

void DrawContext::fill(const Rect& r, char32_t ch, Attr a) {
    for (int y = r.a.y; y < r.b.y; ++y) {
        for (int x = r.a.x; x < r.b.x; ++x) {
            put(x, y, ch, a);
        }
    }
}

// Changes colours but keeps the characters, which is how Group::draw lays a shadow over what is
// already there.
void DrawContext::recolor(const Rect& r, Attr a) {
    for (int y = r.a.y; y < r.b.y; ++y) {
        for (int x = r.a.x; x < r.b.x; ++x) {
            int gx = x + origin_.x, gy = y + origin_.y;
            if (visible(gx, gy)) {
                grid_.at(gx, gy).setAttr(a);
            }
        }
    }
}

void DrawContext::frame(const Rect& r, bool dbl, Attr a) {
    // Smaller than this, there is no room for separate corners.
    if (r.width() < 2 || r.height() < 2) {
        return;
    }
    char32_t h = dbl ? glyphs::hDouble : glyphs::hLine, v = dbl ? glyphs::vDouble : glyphs::vLine;
    for (int x = r.a.x + 1; x < r.b.x - 1; ++x) {
        put(x, r.a.y, h, a);
        put(x, r.b.y - 1, h, a);
    }
    for (int y = r.a.y + 1; y < r.b.y - 1; ++y) {
        put(r.a.x, y, v, a);
        put(r.b.x - 1, y, v, a);
    }
    put(r.a.x, r.a.y, dbl ? glyphs::tlDouble : glyphs::tl, a);
    put(r.b.x - 1, r.a.y, dbl ? glyphs::trDouble : glyphs::tr, a);
    put(r.a.x, r.b.y - 1, dbl ? glyphs::blDouble : glyphs::bl, a);
    put(r.b.x - 1, r.b.y - 1, dbl ? glyphs::brDouble : glyphs::br, a);
}

std::string stripHot(std::string_view s) {
    // Working on bytes is fine here: in UTF-8 the byte of a tilde is never part of a longer
    // character.
    std::string out;
    for (char c : s) {
        if (c != '~') {
            out += c;
        }
    }
    return out;
}

char32_t hotLetter(std::string_view s) {
    auto p = s.find('~');
    if (p == std::string_view::npos || p + 1 >= s.size()) {
        return 0;
    }
    char c = s[p + 1];
    return static_cast<char32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// Drops the Alt bit and the case, so Alt+X and x both give x, the form hotLetter returns. Values
// beyond Unicode give 0, which hotLetter also uses for no letter, so callers must rule out 0
// before comparing.
char32_t foldKey(Key k) {
    Key base = k & ~kbAlt;
    if (base >= 'A' && base <= 'Z') {
        base = base - 'A' + 'a';
    }
    return base < 0x110000 ? static_cast<char32_t>(base) : 0;
}

int cellWidth(std::string_view s) {
    // One cell per code point, the same step that text uses.
    return static_cast<int>(decodeUtf8(s).size());
}

// ---- View ------------------------------------------------------------------

Application* View::application() const {
    const View* v = this;
    while (v->owner_) {
        v = v->owner_;
    }
    // Null when the topmost owner is not an Application, as for a view not yet inserted.
    return dynamic_cast<Application*>(const_cast<View*>(v));
}

void View::draw(DrawContext&) {}
void View::handleEvent(Event&) {}
bool View::valid(Command) {
    return true;
}

// True only if each view on the way up is the current one of its owner; a view without an owner
// counts as focused.
bool View::isFocused() const {
    if (!owner_) {
        return true;
    }
    return owner_->current() == this && owner_->isFocused();
}

void View::focus() {
    if (owner_) {
        owner_->setCurrent(this);
        // Goes on upwards, so the owners become current too, up to the root.
        owner_->focus();
    }
}

// Adds the offsets of the view itself and all its owners: (0, 0) in a view at (3, 2) inside a root
// at (10, 5) gives (13, 7).
Point View::toScreen(Point p) const {
    for (const View* v = this; v; v = v->owner_) {
        p.x += v->bounds_.a.x;
        p.y += v->bounds_.a.y;
    }
    return p;
}

Point View::toLocal(Point p) const {
    Point o = toScreen({0, 0});
    return {p.x - o.x, p.y - o.y};
}

Rect View::screenBounds() const {
    Point o = toScreen({0, 0});
    return {o.x, o.y, o.x + width(), o.y + height()};
}

void View::redraw() const {
    if (Application* app = application()) {
        app->redraw();
    }
}

// ---- Group -----------------------------------------------------------------

void Group::insertView(std::unique_ptr<View> v) {
    // Set before setCurrent, whose focusChanged call may need the owner.
    v->owner_ = this;
    View* raw = v.get();
    children_.push_back(std::move(v));
    // The first selectable child becomes current; later ones do not take over from it.
    if (raw->selectable && (!current_ || !current_->selectable)) {
        setCurrent(raw);
    }
}

// Hands ownership to the caller, or returns null if v is not a child. If v was current, the
// topmost selectable child left replaces it.
std::unique_ptr<View> Group::remove(View* v) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [v](const std::unique_ptr<View>& c) { return c.get() == v; });
    if (it == children_.end()) {
        return nullptr;
    }
    std::unique_ptr<View> out = std::move(*it);
    children_.erase(it);
    out->owner_ = nullptr;
    if (current_ == v) {
        current_ = nullptr;
        for (auto r = children_.rbegin(); r != children_.rend(); ++r) {
            if ((*r)->selectable) {
                current_ = r->get();
                break;
            }
        }
    }
    return out;
}

void Group::setCurrent(View* v) {
    if (current_ == v) {
        return;
    }
    View* old = current_;
    // Changed before both notifications, so isFocused already gives the new state inside them.
    current_ = v;
    if (old) {
        old->focusChanged();
    }
    if (v) {
        v->focusChanged();
    }
}

void Group::selectNext(bool forward) {
    int n = static_cast<int>(children_.size());
    if (n == 0) {
        return;
    }
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (children_[i].get() == current_) {
            start = i;
        }
    }
    // Running to k = n tries the starting child last. Adding n keeps the index positive going
    // backwards: with 3 children, from 0, (-1 + 3) % 3 = 2.
    for (int k = 1; k <= n; ++k) {
        int i = ((start + (forward ? k : -k)) % n + n) % n;
        if (children_[i]->selectable && children_[i]->visible) {
            setCurrent(children_[i].get());
            return;
        }
    }
}

void Group::draw(DrawContext& dc) {
    drawBackground(dc);
    for (auto& c : children_) {
        if (!c->visible) {
            continue;
        }
        DrawContext sub = dc.child(c->bounds());
        c->draw(sub);
        if (c->hasShadow) {
            const Rect& b = c->bounds();
            // The shadow is two columns wide at the right, starting a row down, and one row high
            // below, starting two columns in. For a child from (5, 3) to (15, 8) these are (15, 4)
            // to (17, 9) and (7, 8) to (15, 9).
            dc.recolor({b.b.x, b.a.y + 1, b.b.x + 2, b.b.y + 1}, colors::shadow);
            dc.recolor({b.a.x + 2, b.b.y, b.b.x, b.b.y + 1}, colors::shadow);
        }
    }
}

void Group::handleEvent(Event& e) {
    if (e.what == EventType::MouseDown || e.what == EventType::MouseUp) {
        // From last to first, so the topmost child under the mouse gets the event, and those below
        // it never do, even if it ignores it.
        for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
            View* c = it->get();
            if (c->visible && c->mouseInView(e.mouse)) {
                if (e.what == EventType::MouseDown && c->selectable) {
                    setCurrent(c);
                }
                c->handleEvent(e);
                return;
            }
        }
        return;
    }
    // Other kinds, such as Resize, are not passed on to children.
    if (e.what != EventType::KeyDown && e.what != EventType::Command) {
        return;
    }
    // Copy: a handler may insert or remove views.
    std::vector<View*> pre, post;
    for (auto& c : children_) {
        if (c->preProcess && c->visible) {
            pre.push_back(c.get());
        }
        if (c->postProcess && c->visible) {
            post.push_back(c.get());
        }
    }
    for (View* v : pre) {
        if (e.what == EventType::Nothing) {
            return;
        }
        v->handleEvent(e);
    }
    if (e.what != EventType::Nothing && current_) {
        current_->handleEvent(e);
    }
    for (View* v : post) {
        if (e.what == EventType::Nothing) {
            return;
        }
        // The current child has already had its turn.
        if (v != current_) {
            v->handleEvent(e);
        }
    }
}

// A single refusal is enough, and children after it are not asked.
bool Group::valid(Command cmd) {
    for (auto& c : children_) {
        if (!c->valid(cmd)) {
            return false;
        }
    }
    return true;
}

}  // namespace tv
