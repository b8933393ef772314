/*
 * Draws and drives windows, dialogs and their controls. Controls clear an event they have used,
 * and Dialog depends on this: it runs Window::handleEvent first and acts on Esc, Enter and Tab
 * only if the key is still there. A button does not end a dialog itself; press() hands a command
 * to the application, and Dialog::handleEvent turns such a command into endModal. Input lines hold
 * code points but measure their limit in UTF-8 bytes, and they share the History lists by id,
 * which openHistory shows in a nested modal window.
 */
#include "lomaxa/tv/dialog.h"

#include <algorithm>
#include <map>

#include "lomaxa/tv/app.h"

namespace tv {

namespace {

// Must agree with the branches of appendUtf8: InputLine adds up these sizes to keep text() within
// its byte limit without encoding it.
std::size_t utf8Bytes(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

std::string encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        appendUtf8(out, c);
    }
    return out;
}

// Plain letters work as hot keys unless the focused control is an input line.
bool plainHotAllowed(const View* v) {
    // A view without an owner may use plain letters, and so may one whose group has no current
    // view, because dynamic_cast of a null pointer gives null.
    const Group* g = v->owner();
    return !g || !dynamic_cast<const InputLine*>(g->current());
}

// Bounds are the first printable ASCII code and one past the last Unicode code point; 0x7F is the
// DEL control character.
bool isPrintable(Key k) {
    return k >= 0x20 && k < 0x110000 && k != 0x7F;
}

}  // namespace

// ---- Window / Dialog -------------------------------------------------------

Window::Window(const Rect& bounds, std::string title) : Group(bounds), title_(std::move(title)) {
    selectable = true;
    hasShadow = true;
}

void Window::drawBackground(DrawContext& dc) {
    bool active = isFocused();
    Attr fa = active ? colors::dialogFrame : colors::dialogFramePassive;
    dc.fill({0, 0, width(), height()}, U' ', colors::dialogBack);
    dc.frame({0, 0, width(), height()}, active, fa);
    // The close box takes columns 2 to 4 of the top row, the same columns that handleEvent tests
    // for a click. Move both together.
    if (active && width() > 8) {
        dc.text(2, 0, "[", fa);
        dc.put(3, 0, glyphs::block, makeAttr(10, 7));
        dc.text(4, 0, "]", fa);
    }
    int tw = cellWidth(title_);
    // Centres the title: width 30 and a title of 10 cells start at column 10. A title wider than
    // the window starts at column 1, which keeps the corner visible.
    int x = std::max(1, (width() - tw) / 2);
    dc.text(x, 0, title_, active ? colors::dialogTitle : colors::dialogFramePassive);
}

void Window::handleEvent(Event& e) {
    if (e.what == EventType::MouseDown) {
        Point p = toLocal(e.mouse);
        if (p.y == 0 && p.x >= 2 && p.x <= 4) {
            // The click is rewritten in place, so Group::handleEvent below gets a command instead
            // of a mouse event, and Dialog::handleEvent can act on it in the same call.
            e = Event::makeCommand(cmClose);
        }
    }
    Group::handleEvent(e);
}

void Dialog::handleEvent(Event& e) {
    Window::handleEvent(e);
    if (e.what == EventType::KeyDown) {
        if (e.key == kbEsc) {
            // No return here: the event is now a command and falls into the Command branch below,
            // so Esc ends the dialog in this same call.
            e = Event::makeCommand(cmCancel);
        } else if (e.key == kbEnter) {
            // Enter is used up even if the dialog has no default button. With several, the first
            // in child order is pressed.
            e.clear();
            for (auto& c : children()) {
                if (auto* b = dynamic_cast<Button*>(c.get()); b && b->isDefault()) {
                    b->press();
                    break;
                }
            }
            return;
        } else if (e.key == kbTab || e.key == kbShiftTab) {
            selectNext(e.key == kbTab);
            e.clear();
            return;
        }
    }
    if (e.what == EventType::Command) {
        Command c = e.command;
        if (c == cmOK || c == cmCancel || c == cmYes || c == cmNo || c == cmClose) {
            Application* app = application();
            // Only the topmost modal dialog may end itself. The command is cleared in either case,
            // also when valid() refuses it, so the dialog then simply stays open.
            if (app && app->topModal() == this) {
                Command r = c == cmClose ? Command{cmCancel} : c;
                // Closing counts as cancelling, and cancelling skips valid(), so a dialog can be
                // left while a control holds an invalid entry. The other results need valid() to
                // agree.
                if (r == cmCancel || valid(r)) {
                    endModal(r);
                }
            }
            e.clear();
        }
    }
}

// ---- StaticText ------------------------------------------------------------

StaticText::StaticText(const Rect& bounds, std::string text)
    : View(bounds), text_(std::move(text)) {}

// Works on code points, one per cell, and is computed anew on each call, so setText has no cached
// lines to update. An empty text gives one empty line.
std::vector<std::u32string> StaticText::layout() const {
    std::vector<std::u32string> lines;
    std::u32string all = decodeUtf8(text_);
    int w = std::max(1, width());
    std::size_t p = 0;
    while (p <= all.size()) {
        std::size_t nl = all.find(U'\n', p);
        std::size_t len = nl == std::u32string::npos ? all.size() - p : nl - p;
        std::u32string para = all.substr(p, len);
        // The marker applies to the whole paragraph and is removed before wrapping, so it takes no
        // cell and each wrapped piece is centred.
        bool centre = !para.empty() && para[0] == U'\x03';
        if (centre) {
            para.erase(0, 1);
        }
        // Break into lines of at most w cells at blanks where possible.
        std::vector<std::u32string> pieces;
        std::size_t s = 0;
        do {
            if (para.size() - s <= static_cast<std::size_t>(w)) {
                pieces.push_back(para.substr(s));
                break;
            }
            // The search starts at s + w, one past the last cell, so a word that exactly fills the
            // line stays whole. With w = 5, "hello world" finds the blank at 5 and gives "hello"
            // and "world"; the blank itself is dropped.
            std::size_t cut = para.rfind(U' ', s + w);
            // No usable blank: the word is cut hard after w cells. The test cut <= s also covers a
            // blank found at or before the start of this piece, which would otherwise give an
            // empty piece or move backwards.
            if (cut == std::u32string::npos || cut <= s) {
                cut = s + w;
                pieces.push_back(para.substr(s, w));
                s = cut;
            } else {
                pieces.push_back(para.substr(s, cut - s));
                s = cut + 1;
            }
        } while (s < para.size());
        for (auto& piece : pieces) {
            if (centre) {
                // Half the free cells go in front, rounded down: 11 characters in 20 cells are
                // indented by 4.
                int pad = (w - static_cast<int>(piece.size())) / 2;
                piece.insert(0, static_cast<std::size_t>(std::max(0, pad)), U' ');
            }
            lines.push_back(std::move(piece));
        }
        if (nl == std::u32string::npos) {
            break;
        }
        p = nl + 1;
        if (p == all.size()) {
            break;  // a final line break starts no further line
        }
    }
    return lines;
}

void StaticText::draw(DrawContext& dc) {
    dc.fill({0, 0, width(), height()}, U' ', colors::staticText);
    auto lines = layout();
    for (int y = 0; y < height() && y < static_cast<int>(lines.size()); ++y) {
        dc.text(0, y, lines[y], colors::staticText);
    }
}

// ---- Button ----------------------------------------------------------------

Button::Button(const Rect& bounds, std::string title, Command command, bool isDefault)
    : View(bounds), title_(std::move(title)), command_(command), default_(isDefault) {
    selectable = true;
    postProcess = true;
}

void Button::press() {
    // A button outside a running application does nothing when pressed.
    if (Application* app = application()) {
        app->putEvent(Event::makeCommand(command_));
    }
}

void Button::draw(DrawContext& dc) {
    // The default button gives up its highlight while another button is current, because Enter
    // would then press that other one. It keeps it while a control of another kind is current.
    bool otherFocused = false;
    if (owner()) {
        otherFocused = dynamic_cast<Button*>(owner()->current()) && owner()->current() != this;
    }
    Attr a = isFocused() && owner() && owner()->isFocused() ? colors::buttonFocused
             : (default_ && !otherFocused)                  ? colors::buttonDefault
                                                            : colors::buttonNormal;
    // The face is w - 1 cells wide; the last column and the second row, shifted right by one, hold
    // the shadow. The title is centred on the face only: w = 10 and 4 cells of title give column
    // 2.
    int w = width();
    dc.fill({0, 0, w - 1, 1}, U' ', a);
    int tw = cellWidth(stripHot(title_));
    dc.hotText(std::max(0, (w - 1 - tw) / 2), 0, title_, a, colors::buttonHot);
    dc.put(w - 1, 0, glyphs::lowerHalf, colors::buttonShadow);
    if (height() > 1) {
        dc.fill({1, 1, w, 2}, glyphs::upperHalf, colors::buttonShadow);
    }
}

void Button::handleEvent(Event& e) {
    if (e.what == EventType::MouseDown) {
        press();
        e.clear();
        return;
    }
    if (e.what != EventType::KeyDown) {
        return;
    }
    char32_t hot = hotLetter(title_);
    bool focused = owner() && owner()->current() == this;
    // Space and Enter work only on the current button; Alt with the hot letter works regardless of
    // which control is current; the bare letter works only where it would not be typed into an
    // input line. A title without a hot letter gives 0, which the hot test rejects.
    if ((focused && (e.key == U' ' || e.key == kbEnter)) ||
        (hot && (e.key & kbAlt) && foldKey(e.key) == hot) ||
        (hot && !(e.key & kbAlt) && foldKey(e.key) == hot && plainHotAllowed(this))) {
        if (owner()) {
            owner()->setCurrent(this);
        }
        press();
        e.clear();
    }
}

// ---- History ---------------------------------------------------------------

namespace {
// Built on first use, so it is ready even if an entry is added during static initialisation. It is
// handed out by reference and shared by all ids.
std::map<int, std::vector<std::string>>& histories() {
    static std::map<int, std::vector<std::string>> h;
    return h;
}
}  // namespace

// An entry that is already listed moves to the front instead of appearing twice: adding "b" to a,
// b, c gives b, a, c. Beyond 20 entries the oldest is dropped.
void History::add(int id, const std::string& entry) {
    if (entry.empty()) {
        return;
    }
    auto& list = histories()[id];
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
    list.insert(list.begin(), entry);
    if (list.size() > 20) {
        list.resize(20);
    }
}

// Looks up with find rather than [], so asking for an unknown id creates no empty list. The result
// is a copy and stays unchanged if add() is called later.
std::vector<std::string> History::entries(int id) {
    auto it = histories().find(id);
    return it == histories().end() ? std::vector<std::string>{} : it->second;
}

void History::clearAll() {
    histories().clear();
}

// ---- InputLine -------------------------------------------------------------

InputLine::InputLine(const Rect& bounds, std::size_t maxBytes) : View(bounds), maxBytes_(maxBytes) {
    selectable = true;
}

std::string InputLine::text() const {
    return encode(text_);
}

// Stops at the first character that would pass the byte limit, so no character is split: with a
// limit of 4, "aé€" takes 1 + 2 bytes and drops the 3-byte euro sign. onChange is not called here;
// callers that need it call it themselves.
void InputLine::setText(const std::string& t) {
    std::u32string u = decodeUtf8(t);
    text_.clear();
    std::size_t bytes = 0;
    for (char32_t c : u) {
        if (bytes + utf8Bytes(c) > maxBytes_) {
            break;
        }
        bytes += utf8Bytes(c);
        text_.push_back(c);
    }
    cursor_ = text_.size();
    first_ = 0;
    selectAll_ = true;
    scrollToCursor();
}

// Moves first_ just far enough to show the cursor. Two columns are kept for the scroll arrows, so
// width 12 shows 10 characters; with the cursor at 10 and first_ at 0, first_ becomes 1. Call it
// after moving the cursor by key or changing the text.
void InputLine::scrollToCursor() {
    std::size_t vis = static_cast<std::size_t>(std::max(1, width() - 2));
    if (cursor_ < first_) {
        first_ = cursor_;
    } else if (cursor_ >= first_ + vis) {
        first_ = cursor_ - vis + 1;
    }
}

// Refuses the character, leaving text and cursor alone, if it would pass the byte limit. The size
// is summed anew each time, so there is no counter to keep in step with text_.
bool InputLine::insertChar(char32_t c) {
    std::size_t bytes = 0;
    for (char32_t d : text_) {
        bytes += utf8Bytes(d);
    }
    if (bytes + utf8Bytes(c) > maxBytes_) {
        return false;
    }
    text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(cursor_), c);
    ++cursor_;
    return true;
}

// Becoming current selects the whole text, so the next typed character replaces it.
void InputLine::focusChanged() {
    if (owner() && owner()->current() == this) {
        selectAll_ = true;
        cursor_ = text_.size();
        scrollToCursor();
    }
}

void InputLine::draw(DrawContext& dc) {
    int w = width();
    dc.fill({0, 0, w, 1}, U' ', colors::inputNormal);
    bool focused = owner() && owner()->current() == this;
    Attr ta = focused && selectAll_ && !text_.empty() ? colors::inputSelected : colors::inputNormal;
    int vis = std::max(1, w - 2);
    for (int i = 0; i < vis && first_ + i < text_.size(); ++i) {
        dc.put(1 + i, 0, text_[first_ + i], ta);
    }
    // The arrows show that text continues beyond that edge; they use the two columns left out of
    // vis.
    if (first_ > 0) {
        dc.put(0, 0, glyphs::arrowLeft, colors::inputArrow);
    }
    if (text_.size() > first_ + vis) {
        dc.put(w - 1, 0, glyphs::arrowRight, colors::inputArrow);
    }
    // Being current in its group is enough for the selection colour, but the screen cursor is set
    // only if isFocused() holds as well.
    if (focused && isFocused()) {
        if (Application* app = application()) {
            app->setCursor(toScreen({1 + static_cast<int>(cursor_ - first_), 0}));
        }
    }
}

void InputLine::handleEvent(Event& e) {
    if (e.what == EventType::MouseDown) {
        Point p = toLocal(e.mouse);
        // Column 0 is the arrow, so text starts at column 1. A click past the end puts the cursor
        // after the last character.
        cursor_ = std::min(text_.size(), first_ + static_cast<std::size_t>(std::max(0, p.x - 1)));
        selectAll_ = false;
        e.clear();
        return;
    }
    if (e.what != EventType::KeyDown) {
        return;
    }
    Key k = e.key;
    bool changed = false;
    if (isPrintable(k)) {
        if (selectAll_) {
            text_.clear();
            cursor_ = 0;
            changed = true;
        }
        // insertChar stands first so that it still runs when clearing the selection has already
        // set changed; the other order would skip it by short-circuit.
        changed = insertChar(static_cast<char32_t>(k)) || changed;
    } else if (k == kbBack || k == kbDel || k == kbCtrlY) {
        if (selectAll_ || k == kbCtrlY) {
            text_.clear();
            cursor_ = 0;
        } else if (k == kbBack && cursor_ > 0) {
            text_.erase(--cursor_, 1);
        } else if (k == kbDel && cursor_ < text_.size()) {
            text_.erase(cursor_, 1);
        }
        changed = true;
    } else if (k == kbLeft) {
        cursor_ = cursor_ > 0 ? cursor_ - 1 : 0;
    } else if (k == kbRight) {
        cursor_ = std::min(text_.size(), cursor_ + 1);
    } else if (k == kbHome) {
        cursor_ = 0;
    } else if (k == kbEnd) {
        cursor_ = text_.size();
    } else if (k == kbDown && historyId) {
        // Cleared before the nested modal run. The return skips the shared ending below:
        // openHistory scrolls and calls onChange itself, and a chosen entry has to stay selected.
        e.clear();
        openHistory();
        return;
    } else {
        // Other keys stay uncleared, which is how Tab, Enter and Esc get through to the dialog.
        return;
    }
    // Any key handled above, cursor movement included, ends the selection, so later typing inserts
    // instead of replacing.
    selectAll_ = false;
    scrollToCursor();
    e.clear();
    if (changed && onChange) {
        onChange();
    }
}

namespace {
// Modal popup around one list box that leaves a one-cell border for the frame. list_ does not own
// the list, which was passed to insert().
class HistoryWindow : public Dialog {
  public:
    HistoryWindow(const Rect& r, std::vector<std::string> entries) : Dialog(r, {}) {
        list_ = insert(std::make_unique<ListBox>(Rect(1, 1, r.width() - 1, r.height() - 1),
                                                 std::move(entries)));
        // Ends with cmOK straight away, without the valid() check in Dialog::handleEvent. Esc
        // still reaches that handler and cancels.
        list_->onActivate = [this](int) { endModal(cmOK); };
    }
    int chosen() const { return list_->focusedItem(); }

  private:
    ListBox* list_;
};
}  // namespace

void InputLine::openHistory() {
    Application* app = application();
    auto entries = History::entries(historyId);
    if (!app || entries.empty()) {
        return;
    }
    Point d = app->desktop()->toLocal(toScreen({0, 0}));
    // At most 7 entries show at once, plus 2 rows of frame: 3 entries give height 5, and 12 give
    // 9.
    int h = std::min<int>(static_cast<int>(entries.size()), 7) + 2;
    // One column left of the line, so that the entries stand under the typed text: frame and list
    // margin take two columns, the line's own margin one.
    int x = std::max(0, d.x - 1);
    Rect r(x, d.y + 1, x + std::max(width() + 2, 12), d.y + 1 + h);
    int dh = app->desktop()->height();
    // If it would pass the bottom of the desktop, the popup moves up to end there. With 23 rows, a
    // line at row 20 and 5 entries, it covers rows 16 to 22 instead of 21 to 27.
    if (r.b.y > dh) {
        r = Rect(r.a.x, std::max(0, dh - h), r.b.x, dh);
    }
    // The window gets its own copy of the entries; this one is still needed to look up the chosen
    // text.
    auto win = std::make_unique<HistoryWindow>(r, entries);
    HistoryWindow* hw = win.get();
    Command c = 0;
    View* inserted = app->insertWindow(std::move(win));
    try {
        c = app->execView(inserted);
    } catch (...) {
        app->removeWindow(inserted);
        throw;
    }
    // Read before removeWindow, because hw does not own the window and must not be used once it is
    // removed.
    int chosen = hw->chosen();
    app->removeWindow(inserted);
    // Only cmOK changes the text. setText cuts an entry that is too long for this line, as the
    // history may be shared with lines of another limit.
    if (c == cmOK && chosen >= 0 && chosen < static_cast<int>(entries.size())) {
        setText(entries[chosen]);
        if (onChange) {
            onChange();
        }
    }
    focus();
}

// link is kept without ownership and used without a null check, so it must be a real input line
// that outlives the button.
HistoryButton::HistoryButton(const Rect& bounds, InputLine* link) : View(bounds), link_(link) {}

void HistoryButton::draw(DrawContext& dc) {
    dc.put(0, 0, glyphs::rightHalf, makeAttr(2, 7));
    dc.put(1, 0, glyphs::arrowDownSmall, colors::historyButton);
    dc.put(2, 0, glyphs::leftHalf, makeAttr(2, 7));
}

void HistoryButton::handleEvent(Event& e) {
    if (e.what == EventType::MouseDown) {
        e.clear();
        // The line takes the focus first, so it is the one in use before its popup opens and again
        // after it closes.
        link_->focus();
        link_->openHistory();
    }
}

// ---- Label -----------------------------------------------------------------

Label::Label(const Rect& bounds, std::string text, View* link)
    : View(bounds), text_(std::move(text)), link_(link) {
    postProcess = true;
}

void Label::draw(DrawContext& dc) {
    bool lit = link_ && link_->isFocused();
    Attr a = lit ? colors::labelFocused : colors::label;
    dc.fill({0, 0, width(), height()}, U' ', a);
    dc.hotText(1, 0, text_, a, colors::labelHot);
}

void Label::handleEvent(Event& e) {
    // A label without a link ignores events and leaves them for others.
    if (!link_) {
        return;
    }
    if (e.what == EventType::MouseDown) {
        link_->focus();
        e.clear();
        return;
    }
    if (e.what != EventType::KeyDown) {
        return;
    }
    char32_t hot = hotLetter(text_);
    // Alt with the letter works even while an input line is current; the bare letter does not,
    // since it belongs to the text being typed.
    if (hot && foldKey(e.key) == hot && ((e.key & kbAlt) || plainHotAllowed(this))) {
        link_->focus();
        e.clear();
    }
}

// ---- RadioButtons ----------------------------------------------------------

RadioButtons::RadioButtons(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
    selectable = true;
    postProcess = true;
}

// A value outside the items is ignored. value_ (the marked item) and sel_ (the highlighted one)
// are set together here and in handleEvent, so they stay equal.
void RadioButtons::setValue(unsigned v) {
    if (v < items_.size()) {
        value_ = v;
        sel_ = static_cast<int>(v);
    }
}

// The longest item plus 6: a margin, three cells of "( )", a blank, and one cell between columns.
// The text offset 5 in draw() depends on this sum.
int RadioButtons::columnWidth() const {
    int w = 0;
    for (auto& it : items_) {
        w = std::max(w, cellWidth(stripHot(it)) + 6);
    }
    return w;
}

// Items fill columns from top to bottom: with height 3 and column width 10, item 4 is at column
// 10, row 1. itemAt reverses this, so change both together.
Point RadioButtons::itemPos(int i) const {
    int h = std::max(1, height());
    return {(i / h) * columnWidth(), i % h};
}

int RadioButtons::itemAt(Point p) const {
    int h = std::max(1, height());
    int cw = std::max(1, columnWidth());
    int i = (p.x / cw) * h + p.y;
    // The row is checked on its own, since a row beyond the height would otherwise count as an
    // item of the next column. -1 means no item.
    return p.y >= 0 && p.y < h && i >= 0 && i < static_cast<int>(items_.size()) ? i : -1;
}

void RadioButtons::draw(DrawContext& dc) {
    dc.fill({0, 0, width(), height()}, U' ', colors::clusterNormal);
    bool focused = isFocused();
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        Point p = itemPos(i);
        Attr a = focused && i == sel_ ? colors::clusterFocused : colors::clusterNormal;
        dc.text(p.x + 1, p.y, "( )", colors::clusterNormal);
        if (static_cast<unsigned>(i) == value_) {
            dc.put(p.x + 2, p.y, glyphs::bullet, colors::clusterNormal);
        }
        dc.hotText(p.x + 5, p.y, items_[i], a, colors::clusterHot);
        if (focused && i == sel_) {
            if (Application* app = application()) {
                app->setCursor(toScreen({p.x + 2, p.y}));
            }
        }
    }
}

void RadioButtons::handleEvent(Event& e) {
    int n = static_cast<int>(items_.size());
    // Leaves early because the arrow keys below divide by n.
    if (n == 0) {
        return;
    }
    if (e.what == EventType::MouseDown) {
        int i = itemAt(toLocal(e.mouse));
        if (i >= 0) {
            sel_ = i;
            value_ = static_cast<unsigned>(i);
        }
        e.clear();
        return;
    }
    if (e.what != EventType::KeyDown) {
        return;
    }
    bool focused = owner() && owner()->current() == this;
    int h = std::max(1, height());
    if (focused) {
        // -1 means that the key chose nothing and goes on to the hot letters below.
        int to = -1;
        if (e.key == kbDown) {
            to = (sel_ + 1) % n;
        } else if (e.key == kbUp) {
            // Adding n - 1 steps back by one without going negative, so Up on item 0 wraps to the
            // last item.
            to = (sel_ + n - 1) % n;
        } else if (e.key == kbRight && sel_ + h < n) {
            to = sel_ + h;
        } else if (e.key == kbLeft && sel_ - h >= 0) {
            to = sel_ - h;
        } else if (e.key == U' ') {
            to = sel_;
        }
        if (to >= 0) {
            sel_ = to;
            value_ = static_cast<unsigned>(to);
            e.clear();
            return;
        }
    }
    char32_t c = foldKey(e.key);
    if (!c || !((e.key & kbAlt) || focused || plainHotAllowed(this))) {
        return;
    }
    // The first item with this letter wins. It takes the focus as well as the mark, so a hot key
    // works from another control.
    for (int i = 0; i < n; ++i) {
        if (hotLetter(items_[i]) == c) {
            focus();
            sel_ = i;
            value_ = static_cast<unsigned>(i);
            e.clear();
            return;
        }
    }
}

// ---- ListBox ---------------------------------------------------------------

ListBox::ListBox(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
    selectable = true;
}

// Starts again at the first item. onFocus is not called, even though the text under the highlight
// may differ.
void ListBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    focused_ = 0;
    top_ = 0;
}

// Clamps i, so callers may pass focused_ - 1 or focused_ + h without checking. It scrolls only as
// far as needed: with height 5 and top_ 0, item 7 makes top_ 3. onFocus comes last, when both
// fields are up to date, and only if the index changed.
void ListBox::focusItem(int i) {
    int n = static_cast<int>(items_.size());
    if (n == 0) {
        focused_ = top_ = 0;
        return;
    }
    i = std::clamp(i, 0, n - 1);
    bool changed = i != focused_;
    focused_ = i;
    int h = std::max(1, height());
    if (focused_ < top_) {
        top_ = focused_;
    } else if (focused_ >= top_ + h) {
        top_ = focused_ - h + 1;
    }
    if (changed && onFocus) {
        onFocus(focused_);
    }
}

void ListBox::draw(DrawContext& dc) {
    int w = width(), h = height();
    dc.fill({0, 0, w, h}, U' ', colors::listNormal);
    bool focused = isFocused();
    for (int row = 0; row < h; ++row) {
        int i = top_ + row;
        if (i >= static_cast<int>(items_.size())) {
            break;
        }
        if (i == focused_) {
            dc.fill({0, row, w - 1, row + 1}, U' ',
                    focused ? colors::listFocused : colors::listSelected);
        }
        dc.text(1, row, items_[i],
                i == focused_ ? (focused ? colors::listFocused : colors::listSelected)
                              : colors::listNormal);
        // Blanks the last column again, because a long text can run into it.
        dc.put(w - 1, row, U' ', colors::listNormal);
    }
    int n = static_cast<int>(items_.size());
    // The bar needs three rows: two arrows and at least one cell between them for the marker.
    if (n > h && h >= 3) {
        dc.fill({w - 1, 0, w, h}, glyphs::shade, colors::scrollBar);
        dc.put(w - 1, 0, glyphs::arrowUp, colors::scrollBar);
        dc.put(w - 1, h - 1, glyphs::arrowDown, colors::scrollBar);
        // Spreads the items over the h - 2 cells between the arrows. With h = 10 and 20 items,
        // item 0 gives row 1 and item 19 gives row 8; max() avoids a division by zero.
        int pos = 1 + (h - 3) * focused_ / std::max(1, n - 1);
        dc.put(w - 1, pos, glyphs::block, colors::scrollBar);
    }
}

void ListBox::handleEvent(Event& e) {
    int h = std::max(1, height());
    if (e.what == EventType::MouseDown) {
        Point p = toLocal(e.mouse);
        if (p.x == width() - 1 && static_cast<int>(items_.size()) > h) {
            focusItem(p.y == 0 ? focused_ - 1 : p.y == h - 1 ? focused_ + 1 : focused_ + h / 2);
        } else if (top_ + p.y < static_cast<int>(items_.size())) {
            // Focused before onActivate runs, so a handler that reads focusedItem(), as
            // HistoryWindow does through chosen(), gets the clicked item.
            focusItem(top_ + p.y);
            if (e.doubleClick && onActivate) {
                onActivate(focused_);
            }
        }
        e.clear();
        return;
    }
    if (e.what != EventType::KeyDown || items_.empty()) {
        return;
    }
    Key k = e.key;
    int n = static_cast<int>(items_.size());
    if (k == kbUp) {
        focusItem(focused_ - 1);
    } else if (k == kbDown) {
        focusItem(focused_ + 1);
    } else if (k == kbPgUp) {
        focusItem(focused_ - h);
    } else if (k == kbPgDn) {
        focusItem(focused_ + h);
    } else if (k == kbHome) {
        focusItem(0);
    } else if (k == kbEnd) {
        focusItem(n - 1);
    } else if (k == kbEnter && onActivate) {
        onActivate(focused_);
    } else if (!(k & kbAlt) && k > 0x20 && k < 0x110000 && k != 0x7F) {
        char32_t c = foldKey(k);
        // Starts after the current item and wraps, testing the current one last, so repeating a
        // letter steps through its matches: with 4 items and item 1 focused the order is 2, 3, 0,
        // 1. The key is used up even without a match.
        for (int s = 1; s <= n; ++s) {
            int i = (focused_ + s) % n;
            std::u32string t = decodeUtf8(items_[i]);
            if (!t.empty() && foldKey(t[0]) == c) {
                focusItem(i);
                break;
            }
        }
    } else {
        return;
    }
    e.clear();
}

}  // namespace tv
