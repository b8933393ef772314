// Views: rectangles of the screen that draw themselves into the cell buffer
// and handle events; groups own views and pass events to them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lomaxa/tv/cell.h"
#include "lomaxa/tv/event.h"

namespace tv {

class Group;
class Application;

// Colours of the classic look.
namespace colors {
constexpr Attr desktop = makeAttr(1, 7);
constexpr Attr menuNormal = makeAttr(0, 7);
constexpr Attr menuHot = makeAttr(4, 7);
constexpr Attr menuSelected = makeAttr(0, 2);
constexpr Attr menuSelectedHot = makeAttr(4, 2);
constexpr Attr dialogBack = makeAttr(0, 7);
constexpr Attr dialogFrame = makeAttr(15, 7);
constexpr Attr dialogFramePassive = makeAttr(0, 7);
constexpr Attr dialogTitle = makeAttr(15, 7);
constexpr Attr staticText = makeAttr(0, 7);
constexpr Attr label = makeAttr(0, 7);
constexpr Attr labelFocused = makeAttr(15, 7);
constexpr Attr labelHot = makeAttr(14, 7);
constexpr Attr buttonNormal = makeAttr(0, 2);
constexpr Attr buttonDefault = makeAttr(11, 2);
constexpr Attr buttonFocused = makeAttr(15, 2);
constexpr Attr buttonHot = makeAttr(14, 2);
constexpr Attr buttonShadow = makeAttr(0, 7);
constexpr Attr inputNormal = makeAttr(15, 1);
constexpr Attr inputSelected = makeAttr(15, 2);
constexpr Attr inputArrow = makeAttr(10, 1);
constexpr Attr clusterNormal = makeAttr(0, 3);
constexpr Attr clusterFocused = makeAttr(15, 3);
constexpr Attr clusterHot = makeAttr(14, 3);
constexpr Attr listNormal = makeAttr(0, 3);
constexpr Attr listFocused = makeAttr(15, 2);
constexpr Attr listSelected = makeAttr(14, 3);
constexpr Attr scrollBar = makeAttr(1, 3);
constexpr Attr historyButton = makeAttr(0, 2);
constexpr Attr shadow = makeAttr(8, 0);
}  // namespace colors

// Box-drawing characters of frames and controls.
namespace glyphs {
constexpr char32_t hLine = U'─', vLine = U'│', tl = U'┌', tr = U'┐', bl = U'└', br = U'┘';
constexpr char32_t hDouble = U'═', vDouble = U'║', tlDouble = U'╔', trDouble = U'╗',
                   blDouble = U'╚', brDouble = U'╝';
constexpr char32_t teeLeft = U'├', teeRight = U'┤';
constexpr char32_t shade = U'░', block = U'■', lowerHalf = U'▄', upperHalf = U'▀';
constexpr char32_t arrowUp = U'▲', arrowDown = U'▼', arrowLeft = U'◄', arrowRight = U'►';
constexpr char32_t bullet = U'•', arrowDownSmall = U'↓', leftHalf = U'▌', rightHalf = U'▐';
}  // namespace glyphs

// Drawing into a part of the cell buffer: coordinates are relative to
// origin, everything outside clip is left untouched.
class DrawContext {
  public:
    DrawContext(CellGrid& grid, Rect clip, Point origin);

    // Context of a child whose bounds are given relative to this origin.
    DrawContext child(const Rect& bounds) const;

    void put(int x, int y, char32_t ch, Attr a);
    // UTF-8 text; returns the number of cells it took (drawn or clipped).
    int text(int x, int y, std::string_view s, Attr a);
    int text(int x, int y, std::u32string_view s, Attr a);
    // Text whose "~x~" parts are drawn in the hot colour.
    int hotText(int x, int y, std::string_view s, Attr normal, Attr hot);
    void fill(const Rect& r, char32_t ch, Attr a);
    // Re-colour the cells of r, keeping their characters (shadows).
    void recolor(const Rect& r, Attr a);
    void frame(const Rect& r, bool doubleLine, Attr a);

  private:
    bool visible(int x, int y) const;

    CellGrid& grid_;
    Rect clip_;  // in buffer coordinates
    Point origin_;
};

// Text of "~x~" strings: without the tildes, and the hot letter (lower case,
// 0 when there is none).
std::string stripHot(std::string_view s);
char32_t hotLetter(std::string_view s);
// Lower-case form of a key for comparing with hot letters.
char32_t foldKey(Key k);
// Cells a UTF-8 string takes.
int cellWidth(std::string_view s);

class View {
  public:
    explicit View(const Rect& bounds) : bounds_(bounds) {}
    virtual ~View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const Rect& bounds() const { return bounds_; }
    virtual void setBounds(const Rect& r) { bounds_ = r; }
    int width() const { return bounds_.width(); }
    int height() const { return bounds_.height(); }
    Group* owner() const { return owner_; }
    Application* application() const;

    virtual void draw(DrawContext& dc);
    virtual void handleEvent(Event& e);
    // Called by a modal loop before it ends with cmd; false keeps it open.
    virtual bool valid(Command cmd);

    bool isFocused() const;
    void focus();
    Point toScreen(Point local) const;
    Point toLocal(Point screen) const;
    Rect screenBounds() const;
    bool mouseInView(Point screen) const { return screenBounds().contains(screen); }
    void redraw() const;

    // Modal state: a modal loop on this view runs until endState is set.
    void endModal(Command cmd) { endState_ = cmd; }
    Command endState() const { return endState_; }
    void resetEndState() { endState_ = 0; }

    bool selectable = false;   // can take the focus
    bool preProcess = false;   // sees keys before the focused view
    bool postProcess = false;  // sees keys the focused view left
    bool hasShadow = false;
    bool visible = true;

  protected:
    friend class Group;
    virtual void focusChanged() {}

  private:
    Rect bounds_;
    Group* owner_ = nullptr;
    Command endState_ = 0;
};

class Group : public View {
  public:
    using View::View;

    template <class T>
    T* insert(std::unique_ptr<T> v) {
        T* raw = v.get();
        insertView(std::move(v));
        return raw;
    }
    std::unique_ptr<View> remove(View* v);
    const std::vector<std::unique_ptr<View>>& children() const { return children_; }

    View* current() const { return current_; }
    void setCurrent(View* v);
    // Moves the focus to the next (or previous) selectable child.
    void selectNext(bool forward);

    void draw(DrawContext& dc) override;
    void handleEvent(Event& e) override;
    bool valid(Command cmd) override;

  protected:
    virtual void drawBackground(DrawContext&) {}

  private:
    void insertView(std::unique_ptr<View> v);

    std::vector<std::unique_ptr<View>> children_;
    View* current_ = nullptr;
};

}  // namespace tv
