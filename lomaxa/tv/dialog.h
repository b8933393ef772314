// Windows, dialogs and their controls: static texts, buttons, input lines
// with a byte limit and history, labels, radio buttons, list boxes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lomaxa/tv/view.h"

namespace tv {

// A framed window with a title; the frame is double while it is active.
class Window : public Group {
  public:
    Window(const Rect& bounds, std::string title);

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    void handleEvent(Event& e) override;

  protected:
    void drawBackground(DrawContext& dc) override;

  private:
    std::string title_;
};

// A window whose buttons end it: run modally it ends on cmOK, cmCancel,
// cmYes or cmNo (cmOK only when every control is valid); Esc is cmCancel,
// Enter presses the default button, Tab and Shift-Tab move the focus.
class Dialog : public Window {
  public:
    using Window::Window;
    void handleEvent(Event& e) override;
};

// Text in lines ("\n" breaks a line); a line that starts with "\x03" is
// centred; long lines wrap at word boundaries.
class StaticText : public View {
  public:
    StaticText(const Rect& bounds, std::string text);

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    // The text as it is laid out in the view's width: one entry per line,
    // with its indent.
    std::vector<std::u32string> layout() const;
    void draw(DrawContext& dc) override;

  private:
    std::string text_;
};

class Button : public View {
  public:
    Button(const Rect& bounds, std::string title, Command command, bool isDefault);

    const std::string& title() const { return title_; }
    Command command() const { return command_; }
    bool isDefault() const { return default_; }
    // Sends the button's command to the application.
    void press();
    void draw(DrawContext& dc) override;
    void handleEvent(Event& e) override;

  private:
    std::string title_;
    Command command_;
    bool default_;
};

// Remembered input-line entries, shared by every input line with the same
// history id for the whole run.
class History {
  public:
    static void add(int id, const std::string& entry);
    static std::vector<std::string> entries(int id);  // newest first
    static void clearAll();
};

// One line of text input holding at most maxBytes bytes (UTF-8).
class InputLine : public View {
  public:
    InputLine(const Rect& bounds, std::size_t maxBytes);

    std::string text() const;
    void setText(const std::string& t);
    std::size_t maxBytes() const { return maxBytes_; }
    void selectAll(bool on) { selectAll_ = on; }

    void draw(DrawContext& dc) override;
    void handleEvent(Event& e) override;

    // The history whose list opens on Down (0: none).
    int historyId = 0;
    // Called after every change of the text.
    std::function<void()> onChange;

    // Opens the history list below the line (Down key, history button).
    void openHistory();

  protected:
    void focusChanged() override;

  private:
    bool insertChar(char32_t c);
    void scrollToCursor();

    std::u32string text_;
    std::size_t maxBytes_;
    std::size_t cursor_ = 0;
    std::size_t first_ = 0;
    bool selectAll_ = true;
};

// The small button right of an input line that opens its history.
class HistoryButton : public View {
  public:
    HistoryButton(const Rect& bounds, InputLine* link);
    void draw(DrawContext& dc) override;
    void handleEvent(Event& e) override;

  private:
    InputLine* link_;
};

// A label: its hot key and a click focus the linked control.
class Label : public View {
  public:
    Label(const Rect& bounds, std::string text, View* link);
    const std::string& text() const { return text_; }
    View* link() const { return link_; }
    void setLink(View* v) { link_ = v; }
    void draw(DrawContext& dc) override;
    void handleEvent(Event& e) override;

  private:
    std::string text_;
    View* link_;
};

class RadioButtons : public View {
  public:
    RadioButtons(const Rect& bounds, std::vector<std::string> items);

    const std::vector<std::string>& items() const { return items_; }
    unsigned value() const { return value_; }
    void setValue(unsigned v);
    void draw(DrawContext& dc) override;
    void handleEvent(Event& e) override;

  private:
    Point itemPos(int i) const;
    int itemAt(Point local) const;
    int columnWidth() const;

    std::vector<std::string> items_;
    unsigned value_ = 0;
    int sel_ = 0;
};

// A list of texts with a scroll bar in its last column.
class ListBox : public View {
  public:
    ListBox(const Rect& bounds, std::vector<std::string> items = {});

    void setItems(std::vector<std::string> items);
    const std::vector<std::string>& items() const { return items_; }
    int focusedItem() const { return focused_; }
    void focusItem(int i);

    void draw(DrawContext& dc) override;
    void handleEvent(Event& e) override;

    std::function<void(int)> onFocus;     // the highlighted item changed
    std::function<void(int)> onActivate;  // Enter or a double click

  private:
    std::vector<std::string> items_;
    int focused_ = 0;
    int top_ = 0;
};

}  // namespace tv
