/*
 * Gives tests disposable directories, golden-file comparison and substitutes for the screen and
 * the user. A Session drives the real application from a scripted driver, while RecordingUi takes
 * the user's place: the code under test calls its overrides, which store what they were given and
 * reply with answers the test set beforehand. The test then checks those recordings directly or
 * through lastText and errors. TempDir and WorkingDir undo their effect in their destructors, so
 * they must outlive the work that depends on them.
 */
#include "lomaxa/tests/support/support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "lomaxa/batch/batch.h"
#include "lomaxa/tv/dialog.h"

namespace lomaxa::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/lomaxa-test-XXXXXX";
    // mkdtemp overwrites the six X's in place, so tmpl holds the real directory name only after
    // this call succeeds.
    if (!mkdtemp(tmpl.data())) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken rights away from the directory, and entries cannot be removed without
    // write and search permission, so the owner's rights are added back first. The error_code
    // overloads report a failure without throwing out of the destructor.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
    std::string p = path(name);
    std::ofstream f(p, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string TempDir::read(std::string_view name) const {
    std::ifstream f(path(name), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool TempDir::exists(std::string_view name) const {
    return fs::exists(path(name));
}

std::string dos(std::string_view text) {
    std::string out;
    for (char c : text) {
        // A newline gets a CR whatever precedes it: "a\nb" becomes "a\r\nb", but "a\r\n" would
        // become "a\r\r\n", so pass text with bare newlines.
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

std::string sourcePath(std::string_view relative) {
    const char* root = std::getenv("DRILL_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + std::string(relative);
}

void expectGolden(const std::string& actual, std::string_view relative) {
    std::string path = sourcePath("lomaxa/ops/tests/data/" + std::string(relative));
    const char* update = std::getenv("LOMAXA_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream f(path, std::ios::binary);
    // A fatal assertion returns from this function only; the calling test carries on after it.
    ASSERT_TRUE(f) << "no golden file " << path;
    std::ostringstream s;
    s << f.rdbuf();
    EXPECT_EQ(actual, s.str()) << "differs from " << path;
}

WorkingDir::WorkingDir(const std::string& dir) : old_(fs::current_path().string()) {
    // The working directory belongs to the whole process, so relative paths elsewhere in the test
    // change meaning too. old_ is already saved by the initializer list when this runs.
    fs::current_path(dir);
}

WorkingDir::~WorkingDir() {
    std::error_code ec;
    fs::current_path(old_, ec);
}

Session::Session(int width, int height) : driver(width, height) {
    tv::History::clearAll();
    app = std::make_unique<TLomax>(driver);
}

bool Session::run() {
    try {
        app->run();
        return true;
    } catch (const tv::ScriptExhausted&) {
        return false;
    }
}

void RecordingUi::message(BoxKind kind, std::string_view text) {
    boxes.push_back({kind, std::string(text)});
}

bool RecordingUi::fileDialog(FileDialogKind kind, std::string& name) {
    auto& answers = kind == FileDialogKind::Open ? openAnswers : saveAnswers;
    (kind == FileDialogKind::Open ? opened : saveProposed).push_back(name);
    // With no answer left, or with "", the dialog is accepted and name keeps its proposal. A
    // nullopt cancels, also leaving name as it was.
    if (answers.empty()) {
        return true;
    }
    std::optional<std::string> a = answers.front();
    answers.pop_front();
    if (!a) {
        return false;
    }
    if (!a->empty()) {
        name = *a;
    }
    return true;
}

bool RecordingUi::confirmOverwrite(const std::string& path) {
    overwriteAsked.push_back(path);
    if (overwriteAnswers.empty()) {
        return false;
    }
    bool a = overwriteAnswers.front();
    overwriteAnswers.pop_front();
    return a;
}

tv::Command RecordingUi::dialog(const Form& form, Record& record) {
    dialogs.push_back(form);
    // A cancelled dialog changes the record only if its form keeps values on cancel. Names the
    // record lacks are skipped, and for fields other than text the value must be a number, since
    // stoul throws otherwise.
    if (dialogResult == tv::cmOK || form.keepValuesOnCancel) {
        for (auto& [name, value] : values) {
            if (Field* f = record.find(name)) {
                if (f->kind == Field::Kind::Text) {
                    f->text = value;
                } else {
                    f->choice = static_cast<unsigned>(std::stoul(value));
                }
            }
        }
    }
    records.push_back(record);
    return dialogResult;
}

namespace {
class RecordedWindow : public ProgressWindow {
  public:
    RecordedWindow(RecordingUi& ui, const Form& form) : ui_(ui), form_(form) {}
    void setText(std::string_view id, std::string text) override {
        for (auto& c : form_.controls) {
            if (c.kind == Form::Control::Kind::Static && c.id == id) {
                c.text = std::move(text);
            }
        }
    }
    tv::Command run() override {
        // The lines are taken from this window's own copy of the form, so they include each
        // setText made before run.
        ui_.windows.push_back(formTextLines(form_));
        ran_ = true;
        return tv::cmOK;
    }

  private:
    RecordingUi& ui_;
    Form form_;
    bool ran_ = false;
};
}  // namespace

std::unique_ptr<ProgressWindow> RecordingUi::window(const Form& form) {
    return std::make_unique<RecordedWindow>(*this, form);
}

void RecordingUi::showCells(const tv::CellGrid& grid) {
    cells.push_back(grid);
}

std::string RecordingUi::lastText() const {
    if (boxes.empty()) {
        return {};
    }
    std::string out;
    // Only the latest box is read; its lines "a" and "b" give "a\nb".
    for (const std::string& l : boxes.back().lines()) {
        out += out.empty() ? l : "\n" + l;
    }
    return out;
}

int RecordingUi::errors() const {
    int n = 0;
    for (const Box& b : boxes) {
        n += b.kind == BoxKind::Error;
    }
    return n;
}

BatchResult batch(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    BatchResult r;
    r.status = runBatch(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

}  // namespace lomaxa::test
