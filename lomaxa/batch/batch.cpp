/*
 * Runs one menu command with prepared answers in place of a user. runBatch sorts the words, tries
 * each value on a fresh record, and only then builds the interface and the application and
 * dispatches the command. While the command runs, its questions and results come back through the
 * BatchInterface overrides, which leave two marks: an error was shown, or a closing result was
 * shown. The exit status is read from these marks afterwards, the error first, so a new output
 * path must set one of them.
 */
#include "lomaxa/batch/batch.h"

#include <filesystem>
#include <ostream>

#include "lomaxa/gfx/png_writer.h"
#include "lomaxa/shell/command_table.h"
#include "lomaxa/shell/lomax.h"
#include "lomaxa/tv/scripted.h"
#include "lomaxa/tv/view.h"

namespace lomaxa {

namespace {

// Normalizing is purely lexical: "a/../b" becomes "b" without a look at the disk, even if a is a
// symbolic link. If the path cannot be made absolute, the text is returned as given.
std::string absolutePath(const std::string& p) {
    std::error_code ec;
    std::filesystem::path a = std::filesystem::absolute(p, ec);
    return ec ? p : a.lexically_normal().string();
}

// Tells a NAME=VALUE word from a path that contains '='. "dv=40" is a value, while "./a=b.DRL"
// stays a path because '.' and '/' are refused. The casts are needed because the character tests
// are undefined for negative char values.
bool isIdentifier(std::string_view s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) {
        return false;
    }
    for (char c : s) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) {
            return false;
        }
    }
    return true;
}

// Collects the texts in its own copy of the form and prints nothing until run(), so progress
// updates leave no trace in the output. It holds the interface by reference and must not outlive
// it.
class BatchWindow : public ProgressWindow {
  public:
    BatchWindow(BatchInterface& ui, const Form& form) : ui_(ui), form_(form) {}
    // Changes the first static text with this id; an unknown id is ignored.
    void setText(std::string_view id, std::string text) override {
        for (auto& c : form_.controls) {
            if (c.kind == Form::Control::Kind::Static && c.id == id) {
                c.text = std::move(text);
                return;
            }
        }
    }
    tv::Command run() override {
        ui_.printLines(formTextLines(form_));
        return tv::cmOK;
    }

  private:
    BatchInterface& ui_;
    Form form_;
};

}  // namespace

// Both paths are resolved here, so a later change of the working directory does not move them. The
// streams are kept by reference and must outlive the interface.
BatchInterface::BatchInterface(std::string input, std::optional<std::string> output, bool yes,
                               std::map<std::string, std::string> values, std::ostream& out,
                               std::ostream& err)
    : input_(absolutePath(input)),
      output_(output ? std::optional<std::string>(absolutePath(*output)) : std::nullopt),
      yes_(yes),
      values_(std::move(values)),
      out_(out),
      err_(err) {}

// Counts as a closing result even with no lines, since closed_ is set regardless.
void BatchInterface::printLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) {
        out_ << l << '\n';
    }
    out_.flush();
    closed_ = true;
}

// An information box after an error does not rescue the run: both marks stay set and runBatch
// looks at errorShown_ first.
void BatchInterface::message(BoxKind kind, std::string_view text) {
    std::ostream& os = kind == BoxKind::Error ? err_ : out_;
    for (const std::string& l : messageLines(text)) {
        os << l << '\n';
    }
    os.flush();
    if (kind == BoxKind::Error) {
        errorShown_ = true;
    } else {
        closed_ = true;
    }
}

bool BatchInterface::fileDialog(FileDialogKind kind, std::string& name) {
    if (kind == FileDialogKind::Open) {
        name = input_;
        return true;
    }
    // Only the first save question gets an answer. A second one would get the same name again and
    // could go on forever, so it ends with an error and false. One interface therefore serves one
    // command with a single save.
    if (saves_++ > 0) {
        // The overwrite question was answered no.
        err_ << "lomaxa: " << name << " exists; give --yes to replace it\n";
        errorShown_ = true;
        return false;
    }
    name = output_ ? *output_ : absolutePath(name);
    return true;
}

bool BatchInterface::confirmOverwrite(const std::string&) {
    return yes_;
}

// Leaves the field unchanged when it returns an error text. The text limit counts bytes, and an
// empty text is accepted.
std::string BatchInterface::assign(Field& f, const std::string& value) {
    if (f.kind == Field::Kind::Text) {
        if (value.size() > f.maxChars()) {
            return f.name + " takes at most " + std::to_string(f.maxChars()) + " characters";
        }
        f.text = value;
        return {};
    }
    bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
    // The length test comes before stoul, so at most three digits are converted and a long number
    // cannot throw. "007" gives 7, "0007" is refused.
    if (digits && value.size() < 4 && std::stoul(value) < f.items.size()) {
        f.choice = static_cast<unsigned>(std::stoul(value));
        return {};
    }
    // A single digit beyond the last index also gets here, so it can still match an item whose hot
    // letter is that digit.
    if (value.size() == 1) {
        char32_t c = tv::foldKey(static_cast<unsigned char>(value[0]));
        for (std::size_t i = 0; i < f.items.size(); ++i) {
            if (tv::hotLetter(f.items[i]) == c) {
                f.choice = static_cast<unsigned>(i);
                return {};
            }
        }
    }
    return f.name + " is 0.." + std::to_string(f.items.size() - 1) + " or an item letter";
}

tv::Command BatchInterface::dialog(const Form& form, Record& record) {
    if (record.fields().empty()) {
        // A dialog without data shows a result (statistics, limits).
        printLines(formTextLines(form));
        return tv::cmOK;
    }
    // Names this record lacks are skipped. runBatch has already tried the values on the command's
    // record, so the error text of assign is not looked at.
    for (auto& [name, value] : values_) {
        if (Field* f = record.find(name)) {
            assign(*f, value);
        }
    }
    // The rule runs after all values are in, so it judges the final record. A refusal goes through
    // message(), which makes the exit status an error.
    if (form.okRule) {
        OkVerdict v = form.okRule(record);
        if (!v.accept) {
            message(BoxKind::Error,
                    v.message.empty() ? "the dialog's values were refused" : v.message);
            return tv::cmCancel;
        }
    }
    return tv::cmOK;
}

std::unique_ptr<ProgressWindow> BatchInterface::window(const Form& form) {
    return std::make_unique<BatchWindow>(*this, form);
}

void BatchInterface::showCells(const tv::CellGrid& cells) {
    std::vector<std::string> rows;
    for (int y = 0; y < cells.height(); ++y) {
        rows.push_back(cells.rowText(y));
    }
    printLines(rows);
}

void BatchInterface::showPicture(const gfx::GraphicsScreen& screen) {
    if (!output_) {
        UserInterface::showPicture(screen);
        return;
    }
    std::error_code ec;
    // The overwrite check is made here because this path does not pass through fileDialog. If
    // exists() itself fails it yields false, and writing is still attempted.
    if (std::filesystem::exists(*output_, ec) && !yes_) {
        err_ << "lomaxa: " << *output_ << " exists; give --yes to replace it\n";
        errorShown_ = true;
        return;
    }
    std::string why;
    if (!gfx::writePng(screen, *output_, why)) {
        err_ << "lomaxa: " << why << "\n";
        errorShown_ = true;
        return;
    }
    closed_ = true;
}

void printHelp(std::ostream& out) {
    out << "usage: lomaxa                 the menu program in the terminal\n"
           "       lomaxa run COMMAND INPUT [OUTPUT] [--yes] [NAME=VALUE ...]\n"
           "\n"
           "`lomaxa run` runs one menu command on INPUT (a drill data file; its drill\n"
           "table is INPUT with the extension .dri) and writes OUTPUT, by default the\n"
           "name the menu program proposes (DESKA.DRL -> DESKA.001). An existing OUTPUT\n"
           "is replaced only with --yes. NAME=VALUE sets a value of the command's dialog;\n"
           "values not given keep the dialog's initial value. Error messages go to\n"
           "stderr, other messages and results to stdout. Exit status: 0 the command\n"
           "ended with its closing message, 1 it ended on an error, 2 usage error.\n"
           "`lomaxa run drawit INPUT [OUTPUT.png]` writes the preview as a 640x480 PNG\n"
           "picture, or without OUTPUT prints it as 80x25 text cells.\n"
           "\n"
           "Commands:\n";
    for (const CommandInfo& c : commandTable()) {
        std::string line = "  " + std::string(c.name);
        // resize also cuts: with the two leading spaces, a name of up to seven characters keeps a
        // space after it, and one longer than eight would lose its end.
        line.resize(10, ' ');
        out << line << tv::stripHot(c.item) << (c.writesOutput ? "" : "  (no OUTPUT)") << '\n';
        if (!c.record) {
            continue;
        }
        // A fresh record supplies the initial values shown in the help, so they follow the
        // record's definition.
        Record rec = c.record();
        for (const Field& f : rec.fields()) {
            std::string names = f.name;
            for (const std::string& a : f.aliases) {
                names += ", " + a;
            }
            std::string l = "      " + names;
            // Long name lists get one space instead of padding, since resize to 24 would cut them.
            if (l.size() < 24) {
                l.resize(24, ' ');
            } else {
                l += ' ';
            }
            out << l << f.help;
            if (f.kind == Field::Kind::Text) {
                out << " (up to " << f.maxChars() << " characters";
                if (!f.text.empty()) {
                    out << ", initially " << f.text;
                }
                out << ")";
            } else {
                out << " (initially " << f.choice << ")";
            }
            out << '\n';
        }
    }
}

int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto usage = [&](const std::string& why) {
        err << "lomaxa run: " << why << "\n"
            << "usage: lomaxa run COMMAND INPUT [OUTPUT] [--yes] [NAME=VALUE ...]"
               " (lomaxa --help lists them)\n";
        return kExitUsage;
    };
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    bool yes = false;
    // The order of the tests matters: "--dv=3" is an unknown option, not a value. The split is at
    // the first '=', so "dv=a=b" gives "a=b", and a repeated name keeps its last value. Words may
    // come in any order apart from the positional ones among themselves.
    for (const std::string& a : args) {
        auto eq = a.find('=');
        if (a == "--yes") {
            yes = true;
        } else if (a.rfind("--", 0) == 0) {
            return usage("unknown option " + a);
        } else if (eq != std::string::npos && isIdentifier(std::string_view(a).substr(0, eq))) {
            values[a.substr(0, eq)] = a.substr(eq + 1);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() < 2) {
        return usage("a COMMAND and an INPUT are needed");
    }
    const CommandInfo* cmd = findCommand(positional[0]);
    if (!cmd) {
        return usage("unknown command " + positional[0]);
    }
    // The limits include the command word itself: COMMAND INPUT OUTPUT is three.
    if (positional.size() > (cmd->writesOutput ? 3u : 2u)) {
        return usage(std::string(cmd->name) +
                     (cmd->writesOutput ? " takes one INPUT and one OUTPUT" : " takes no OUTPUT"));
    }
    // A trial record, used only for checking; the raw values go to the interface, which assigns
    // them again to the record the command shows. A command without a record gets an empty one, so
    // any NAME=VALUE is a usage error. Nothing has been dispatched yet, so a refusal here touches
    // no file.
    Record rec = cmd->record ? cmd->record() : Record{};
    for (auto& [name, value] : values) {
        Field* f = rec.find(name);
        if (!f) {
            return usage(std::string(cmd->name) + " has no value " + name);
        }
        if (std::string why = BatchInterface::assign(*f, value); !why.empty()) {
            return usage(why);
        }
    }
    std::optional<std::string> output;
    if (positional.size() == 3) {
        output = positional[2];
    }
    // The application holds pointers or references to the interface and the driver, so they are
    // declared before it and destroyed after it.
    BatchInterface ui(positional[1], output, yes, values, out, err);
    tv::NullDriver driver;
    TLomax app(driver, &ui);
    app.dispatch(cmd->command);
    if (ui.errorShown()) {
        return kExitError;
    }
    // A command that ended silently, with neither mark set, must not pass for success.
    if (!ui.closed()) {
        err << "lomaxa run: " << cmd->name << " ended without a result\n";
        return kExitError;
    }
    return kExitDone;
}

}  // namespace lomaxa
