/*
 * Turns the program's requests for messages, file names, form dialogs, progress windows and
 * pictures into calls on one shared tv::Application. A Form becomes a dialog whose controls are
 * filled from a Record, and the values go back into the Record when the dialog ends. The
 * application takes ownership of each dialog, so results are read in the callback given to
 * execDialog. A progress window instead stays inserted between calls until its ProgressWindow
 * object is destroyed. Pictures are drawn by a function that chooses the output again on each
 * call.
 */
#include "lomaxa/shell/tv_interface.h"

#include <langinfo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

#include "lomaxa/gfx/sixel.h"
#include "lomaxa/tv/dialog.h"
#include "lomaxa/tv/filedialog.h"
#include "lomaxa/tv/msgbox.h"

namespace lomaxa {

namespace {

constexpr int kFileHistory = 100;

// A dialog built from a form; keeps its controls by field so the record can
// be read back and the OK rule can move the focus.
class FormDialog : public tv::Dialog {
  public:
    // The record may be null, as for a progress window. A control whose field is not found is
    // still shown, but it is not entered in controls_, so readInto never touches it.
    FormDialog(const Form& form, const Record* record)
        : Dialog(form.bounds, form.title), form_(form) {
        // A label may come before the control it names, so links are resolved only after the loop
        // has filled controls_.
        std::vector<std::pair<tv::Label*, std::string>> labels;
        for (const Form::Control& c : form.controls) {
            using K = Form::Control::Kind;
            const Field* f = record && !c.field.empty() ? record->find(c.field) : nullptr;
            switch (c.kind) {
                case K::Static: {
                    auto* t = insert(std::make_unique<tv::StaticText>(c.bounds, c.text));
                    if (!c.id.empty()) {
                        // The pointer does not own the text; a later text with the same id
                        // replaces the earlier one here.
                        texts_[c.id] = t;
                    }
                    break;
                }
                case K::Label:
                    labels.emplace_back(
                        insert(std::make_unique<tv::Label>(c.bounds, c.text, nullptr)), c.field);
                    break;
                case K::Input: {
                    auto* in =
                        insert(std::make_unique<tv::InputLine>(c.bounds, f ? f->maxChars() : 0));
                    if (f) {
                        in->setText(f->text);
                        controls_[f->name] = in;
                    }
                    break;
                }
                case K::Radio: {
                    auto* rb = insert(std::make_unique<tv::RadioButtons>(
                        c.bounds, f ? f->items : std::vector<std::string>{}));
                    if (f) {
                        rb->setValue(f->choice);
                        controls_[f->name] = rb;
                    }
                    break;
                }
                case K::Button:
                    insert(std::make_unique<tv::Button>(c.bounds, c.text, c.command, c.isDefault));
                    break;
            }
        }
        for (auto& [label, field] : labels) {
            const Field* f = record ? record->find(field) : nullptr;
            auto it = f ? controls_.find(f->name) : controls_.end();
            label->setLink(it == controls_.end() ? nullptr : it->second);
        }
        // The focus starts on the first control that takes it.
        for (auto& c : children()) {
            if (c->selectable) {
                setCurrent(c.get());
                break;
            }
        }
        // The whole record is copied, so the OK rule also sees fields that have no control in the
        // form.
        if (record) {
            record_ = *record;
        }
    }

    // Values of the controls written into rec.
    void readInto(Record& rec) const {
        for (auto& [name, view] : controls_) {
            Field* f = rec.find(name);
            if (!f) {
                continue;
            }
            if (auto* in = dynamic_cast<tv::InputLine*>(view)) {
                f->text = in->text();
            } else if (auto* rb = dynamic_cast<tv::RadioButtons*>(view)) {
                f->choice = rb->value();
            }
        }
    }

    // Only OK with a rule set is judged here; a rule that accepts lets the dialog close without
    // asking Dialog::valid. A refusal shows the message, if there is one, and keeps the dialog
    // open.
    bool valid(tv::Command cmd) override {
        if (cmd != tv::cmOK || !form_.okRule) {
            return Dialog::valid(cmd);
        }
        // The rule works on a scratch copy, so refused values reach neither record_ nor the
        // caller's record.
        Record rec = record_;
        readInto(rec);
        OkVerdict v = form_.okRule(rec);
        if (v.accept) {
            return true;
        }
        if (!v.message.empty()) {
            tv::messageBox(*application(), v.message, tv::MessageKind::Error);
        }
        // The focus stays where it was if the verdict names no known field or one without a
        // control.
        if (const Field* f = rec.find(v.focus)) {
            if (auto it = controls_.find(f->name); it != controls_.end()) {
                setCurrent(it->second);
            }
        }
        return false;
    }

    tv::StaticText* text(std::string_view id) const {
        auto it = texts_.find(std::string(id));
        return it == texts_.end() ? nullptr : it->second;
    }

  private:
    Form form_;
    Record record_;
    std::map<std::string, tv::View*> controls_;
    std::map<std::string, tv::StaticText*> texts_;
};

// Inserts the window on construction and removes it on destruction, so the application must
// outlive this object. Texts can be changed while work goes on, and run() then executes the same
// dialog.
class TvProgress : public ProgressWindow {
  public:
    TvProgress(tv::Application& app, const Form& form) : app_(app) {
        auto d = std::make_unique<FormDialog>(form, nullptr);
        // The plain pointer is taken before the move, which leaves d empty.
        dialog_ = d.get();
        app_.insertWindow(std::move(d));
        app_.redraw();
    }
    ~TvProgress() override { app_.removeWindow(dialog_); }

    void setText(std::string_view id, std::string text) override {
        // An unknown id is ignored without a redraw.
        if (tv::StaticText* t = dialog_->text(id)) {
            t->setText(std::move(text));
            app_.redraw();
        }
    }
    tv::Command run() override { return app_.execView(dialog_); }

  private:
    tv::Application& app_;
    FormDialog* dialog_;
};

}  // namespace

void TvInterface::message(BoxKind kind, std::string_view text) {
    tv::messageBox(app_, text,
                   kind == BoxKind::Error ? tv::MessageKind::Error : tv::MessageKind::Information);
}

// name supplies the starting value and is left unchanged on cancel or when memory runs out while
// the dialog is being built.
bool TvInterface::fileDialog(FileDialogKind kind, std::string& name) {
    std::unique_ptr<tv::FileDialog> d;
    try {
        d = std::make_unique<tv::FileDialog>(
            name, kind == FileDialogKind::Open ? "Otevreni souboru" : "Ulozeni souboru", "~J~meno",
            kFileHistory);
    } catch (const std::bad_alloc&) {
        app_.outOfMemory();
        return false;
    }
    std::string chosen;
    tv::Command c = app_.execDialog(std::move(d), [&](tv::Dialog& dlg, tv::Command r) {
        if (r == tv::cmOK) {
            chosen = static_cast<tv::FileDialog&>(dlg).fileName();
        }
    });
    if (c == tv::cmCancel) {
        return false;
    }
    name = chosen;
    return true;
}

// A short path keeps width 40 and height 2. If the question still needs 3 lines at width 70 on an
// 80 x 23 desktop, the box is 80 x 9 at (0, 7).
Form overwriteForm(const std::string& path, tv::Point desktop) {
    const std::string text = "\x03Soubor " + path + " jiz existuje. Prepsat ?";
    const auto lines = [&text](int width) {
        // Measuring with the class that later shows the text makes the counted lines agree with
        // the displayed ones.
        return static_cast<int>(tv::StaticText({0, 0, width, 1}, text).layout().size());
    };
    const int widest = std::max(40, desktop.x - 10);
    int width = 40;
    while (width < widest && lines(width) > 2) {
        ++width;
    }
    // The inner max keeps the upper limit from falling below 2, since std::clamp is undefined with
    // crossed limits; a desktop 7 rows high would otherwise give 1.
    const int height = std::clamp(lines(width), 2, std::max(2, desktop.y - 6));
    tv::Rect box{15, 4, 65, 12};
    // The usual box keeps its fixed place at row 4; centring it on 23 rows would put it at row 7.
    if (width != 40 || height != 2) {
        const int w = width + 10, h = height + 6;
        const int x = std::max(0, (desktop.x - w) / 2), y = std::max(0, (desktop.y - h) / 2);
        box = {x, y, x + w, y + h};
    }
    // Button positions count from the box's corner: at width 40 the middle is 25, so the buttons
    // span columns 12 to 22 and 28 to 38.
    const int middle = (width + 10) / 2;
    Form f(" Potvrzeni prepisu ", box);
    f.staticText({5, 2, 5 + width, 2 + height}, text)
        .button({middle - 13, height + 3, middle - 3, height + 5}, "~A~no", tv::cmOK, true)
        .button({middle + 3, height + 3, middle + 13, height + 5}, "~N~e", tv::cmCancel);
    return f;
}

bool TvInterface::confirmOverwrite(const std::string& path) {
    Record none;
    const tv::Rect desk = app_.desktop()->bounds();
    // Any answer other than OK counts as a refusal to overwrite.
    return dialog(overwriteForm(path, {desk.width(), desk.height()}), none) == tv::cmOK;
}

tv::Command TvInterface::dialog(const Form& form, Record& record) {
    auto d = std::make_unique<FormDialog>(form, &record);
    return app_.execDialog(std::move(d), [&](tv::Dialog& dlg, tv::Command r) {
        // After a cancel the record stays untouched unless the form asks to keep the values.
        if (r != tv::cmCancel || form.keepValuesOnCancel) {
            static_cast<FormDialog&>(dlg).readInto(record);
        }
    });
}

std::unique_ptr<ProgressWindow> TvInterface::window(const Form& form) {
    return std::make_unique<TvProgress>(app_, form);
}

void TvInterface::showCells(const tv::CellGrid& cells) {
    app_.showCells(cells);
}

void TvInterface::showPicture(const gfx::GraphicsScreen& screen) {
    // The answer follows the locale set by the process; without a setlocale call it describes the
    // "C" locale.
    const char* cs = nl_langinfo(CODESET);
    const bool utf8 = cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
    // The Linux console's fonts have block characters but no braille.
    const char* term = std::getenv("TERM");
    const bool console = term != nullptr && std::strcmp(term, "linux") == 0;
    const gfx::CellCharset charset = !utf8     ? gfx::CellCharset::Ascii
                                     : console ? gfx::CellCharset::Unicode
                                               : gfx::CellCharset::Braille;
    tv::Driver& driver = app_.driver();
    // Kept outside the function below so the picture is encoded at most once, and only if sixel
    // output is possible.
    std::string sixel;
    app_.showUntilKey([&] {
        // The size is asked for on each call, so a redraw after a resize may switch between the
        // picture and the notice.
        const tv::Point size = driver.size();
        if (driver.canShowSixel(gfx::GraphicsScreen::kWidth, gfx::GraphicsScreen::kHeight)) {
            if (sixel.empty()) {
                sixel = gfx::toSixel(screen);
            }
            driver.showSixel(sixel);
        } else if (size.x < kPictureColumns || size.y < kPictureRows) {
            driver.showCells(tooSmallForPicture(size.x, size.y));
        } else {
            driver.showCells(pictureCells(screen, size.x, size.y, charset));
        }
    });
}

}  // namespace lomaxa
