/*
 * Implements the data record of a dialog and the description of its controls. Operations build
 * fields with textField() and choiceField() and chain the Form builders to lay out the controls. A
 * control that edits a value refers to its field by name only, and the builders do not check that
 * such a field exists. The record's getters and setters resolve names through find(), aliases
 * included, and throw for an unknown one. formTextLines() turns the static texts into plain lines
 * for output without a dialog.
 */
#include "lomaxa/core/form.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace lomaxa {

bool Field::answersTo(std::string_view n) const {
    return n == name || std::find(aliases.begin(), aliases.end(), n) != aliases.end();
}

Field* Record::find(std::string_view name) {
    // Fields are tried in record order, so when two answer to the same name the earlier one is
    // used.
    for (Field& f : fields_) {
        if (f.answersTo(name)) {
            return &f;
        }
    }
    return nullptr;
}

const Field* Record::find(std::string_view name) const {
    // Shares the search loop of the other overload; the cast is harmless because that loop changes
    // nothing.
    return const_cast<Record*>(this)->find(name);
}

namespace {
const Field& need(const Record& r, std::string_view name) {
    const Field* f = r.find(name);
    if (!f) {
        throw std::out_of_range("no dialog field " + std::string(name));
    }
    return *f;
}
}  // namespace

const std::string& Record::text(std::string_view name) const {
    return need(*this, name).text;
}
unsigned Record::choice(std::string_view name) const {
    return need(*this, name).choice;
}

void Record::setText(std::string_view name, std::string value) {
    Field& f = const_cast<Field&>(need(*this, name));
    // Too long a value is cut without notice: a field of size 8 keeps 7 characters, and one of
    // size 0 keeps none.
    if (value.size() > f.maxChars()) {
        value.resize(f.maxChars());
    }
    f.text = std::move(value);
}

void Record::setChoice(std::string_view name, unsigned value) {
    Field& f = const_cast<Field&>(need(*this, name));
    // An index outside the items is ignored and the old choice stays. A text field made by
    // textField() has no items, so nothing can be set on it here.
    if (value < f.items.size()) {
        f.choice = value;
    }
}

// The initial text is stored as given; the length limit applies only in Record::setText().
Field textField(std::string name, std::size_t size, std::string initial,
                std::vector<std::string> aliases, std::string help) {
    Field f;
    f.name = std::move(name);
    f.kind = Field::Kind::Text;
    f.size = size;
    f.text = std::move(initial);
    f.aliases = std::move(aliases);
    f.help = std::move(help);
    return f;
}

Field choiceField(std::string name, std::vector<std::string> items, unsigned initial,
                  std::vector<std::string> aliases, std::string help) {
    Field f;
    f.name = std::move(name);
    f.kind = Field::Kind::Choice;
    f.items = std::move(items);
    f.choice = initial;
    f.aliases = std::move(aliases);
    f.help = std::move(help);
    return f;
}

Form& Form::staticText(tv::Rect r, std::string text, std::string id) {
    controls.push_back({Control::Kind::Static, r, std::move(text), {}, 0, false, std::move(id)});
    return *this;
}

Form& Form::label(tv::Rect r, std::string text, std::string field) {
    controls.push_back({Control::Kind::Label, r, std::move(text), std::move(field), 0, false, {}});
    return *this;
}

Form& Form::input(tv::Rect r, std::string field) {
    controls.push_back({Control::Kind::Input, r, {}, std::move(field), 0, false, {}});
    return *this;
}

Form& Form::radio(tv::Rect r, std::string field) {
    controls.push_back({Control::Kind::Radio, r, {}, std::move(field), 0, false, {}});
    return *this;
}

Form& Form::button(tv::Rect r, std::string title, tv::Command cmd, bool isDefault) {
    controls.push_back({Control::Kind::Button, r, std::move(title), {}, cmd, isDefault, {}});
    return *this;
}

const Form::Control* Form::control(std::string_view id) const {
    for (const Control& c : controls) {
        // An empty id finds the first static text that was added without one.
        if (c.kind == Control::Kind::Static && c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

// Works in the order the controls were added, so a value must come after its label to join its
// line. Other kinds of control in between do not break the join.
std::vector<std::string> formTextLines(const Form& form) {
    std::vector<std::string> out;
    const Form::Control* prev = nullptr;
    for (const Form::Control& c : form.controls) {
        if (c.kind != Form::Control::Kind::Static) {
            continue;
        }
        std::string text = c.text;
        // Both texts must start on the same row, with a gap of at most one column, and the second
        // must be a single line. A label ending at column 12 is continued by a text starting at 12
        // or 13.
        bool continues = prev && prev->bounds.a.y == c.bounds.a.y &&
                         c.bounds.a.x >= prev->bounds.b.x && c.bounds.a.x - prev->bounds.b.x <= 1 &&
                         text.find('\n') == std::string::npos && !out.empty();
        if (continues) {
            // A gap of one column becomes a space, unless the line already ends in one.
            if (!out.back().empty() && out.back().back() != ' ' &&
                c.bounds.a.x > prev->bounds.b.x) {
                out.back() += ' ';
            }
            out.back() += text;
        } else {
            std::size_t p = 0;
            while (p <= text.size()) {
                std::size_t nl = text.find('\n', p);
                std::string line = text.substr(p, nl == std::string::npos ? nl : nl - p);
                // A leading \x03 is a layout mark for the dialog and is not part of the printed
                // text.
                if (!line.empty() && line[0] == '\x03') {
                    line.erase(0, 1);
                }
                out.push_back(line);
                // A newline at the very end adds no empty line: "a\nb\n" gives two lines, while
                // "a\n\nb" gives three.
                if (nl == std::string::npos || nl + 1 == text.size()) {
                    break;
                }
                p = nl + 1;
            }
        }
        prev = &c;
    }
    return out;
}

}  // namespace lomaxa
