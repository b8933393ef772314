// Dialogs as operations describe them: a title, a rectangle and controls,
// and the data record whose named fields the controls edit. The menu
// program builds real dialogs from a form; the batch front end fills the
// record from NAME=VALUE arguments. Neither needs the other.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lomaxa/tv/event.h"
#include "lomaxa/tv/geometry.h"

namespace lomaxa {

class UserInterface;

// One field of a dialog's data record.
struct Field {
    enum class Kind { Text, Choice };

    std::string name;                  // the record's field name ("ccx")
    std::vector<std::string> aliases;  // other accepted names ("d_value")
    Kind kind = Kind::Text;
    std::size_t size = 0;            // Text: bytes with the terminating zero
    std::vector<std::string> items;  // Choice: the radio items ("~A~ - ...")
    std::string text;                // Text value
    unsigned choice = 0;             // Choice value (item index)
    std::string help;                // one line for `lomaxa --help`

    std::size_t maxChars() const { return size ? size - 1 : 0; }
    bool answersTo(std::string_view n) const;
};

// A dialog's data record: its fields in record order.
class Record {
  public:
    Record() = default;
    explicit Record(std::vector<Field> fields) : fields_(std::move(fields)) {}

    const std::vector<Field>& fields() const { return fields_; }
    std::vector<Field>& fields() { return fields_; }
    // By name or alias; nullptr when there is none.
    Field* find(std::string_view name);
    const Field* find(std::string_view name) const;
    // By name or alias; throws std::out_of_range for an unknown name.
    const std::string& text(std::string_view name) const;
    unsigned choice(std::string_view name) const;
    void setText(std::string_view name, std::string value);
    void setChoice(std::string_view name, unsigned value);

  private:
    std::vector<Field> fields_;
};

Field textField(std::string name, std::size_t size, std::string initial = {},
                std::vector<std::string> aliases = {}, std::string help = {});
Field choiceField(std::string name, std::vector<std::string> items, unsigned initial = 0,
                  std::vector<std::string> aliases = {}, std::string help = {});

// Result of a dialog's OK rule.
struct OkVerdict {
    bool accept = true;
    std::string message;  // shown in an error box when refused (may be empty)
    std::string focus;    // field that gets the focus when refused
    static OkVerdict yes() { return {}; }
    static OkVerdict refuse(std::string msg, std::string field) {
        return {false, std::move(msg), std::move(field)};
    }
};

struct Form {
    struct Control {
        enum class Kind { Static, Label, Input, Radio, Button };
        Kind kind;
        tv::Rect bounds;          // relative to the dialog, frame included
        std::string text;         // static text, label text, button title
        std::string field;        // Label (linked field), Input, Radio
        tv::Command command = 0;  // Button
        bool isDefault = false;   // Button
        std::string id;           // Static: name for setText of a window
    };

    std::string title;
    tv::Rect bounds;  // in desktop cells
    std::vector<Control> controls;
    // Plain code run when the user presses OK; may refuse. Unset: accept.
    std::function<OkVerdict(const Record&)> okRule;
    // The record takes the controls' values however the dialog is closed,
    // Esc and the close box included (a dialog that has no Cancel).
    bool keepValuesOnCancel = false;

    Form(std::string title, tv::Rect bounds) : title(std::move(title)), bounds(bounds) {}

    // Builders, in the order the controls are inserted (the Tab order).
    Form& staticText(tv::Rect r, std::string text, std::string id = {});
    Form& label(tv::Rect r, std::string text, std::string field);
    Form& input(tv::Rect r, std::string field);
    Form& radio(tv::Rect r, std::string field);
    Form& button(tv::Rect r, std::string title, tv::Command cmd, bool isDefault = false);

    const Control* control(std::string_view id) const;
};

// Texts of static texts laid out as the batch front end prints them: one
// line per text line; a text directly to the right of another on the same
// row (a label and its value) continues that line.
std::vector<std::string> formTextLines(const Form& form);

}  // namespace lomaxa
