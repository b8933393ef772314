// Helpers for the terminal tool's tests:
//  - TempDir: a private directory per test (tests run in parallel);
//  - Session: the real TLomax on a scripted 80x25 screen (menus, dialogs);
//  - RecordingUi: a user interface that records boxes and answers dialogs
//    from the test, for calling TLomax helpers and commands directly;
//  - batch(): `lomaxa run ...` in-process with its exit status and output.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lomaxa/shell/lomax.h"
#include "lomaxa/tv/scripted.h"

namespace lomaxa::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string path(std::string_view name) const { return path_ + "/" + std::string(name); }
    // Writes the bytes as they are (use dos() for CR LF text).
    std::string write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;
    bool exists(std::string_view name) const;

  private:
    std::string path_;
};

// "\n" -> "\r\n": a file as the tool writes it.
std::string dos(std::string_view text);
// A file of the source tree (DRILL_SOURCE_DIR).
std::string sourcePath(std::string_view relative);

// Compares bytes with a golden file of lomaxa/ops/tests/data; with the
// environment variable LOMAXA_UPDATE_GOLDEN=1 the file is rewritten instead
// (for an intended, reviewed change).
void expectGolden(const std::string& actual, std::string_view relative);

// Changes the working directory for the life of the object.
class WorkingDir {
  public:
    explicit WorkingDir(const std::string& dir);
    ~WorkingDir();

  private:
    std::string old_;
};

class Session {
  public:
    explicit Session(int width = 80, int height = 25);
    tv::ScriptedDriver driver;
    std::unique_ptr<TLomax> app;
    // Runs the event loop until the script ends (false) or the program
    // quits (true).
    bool run();
    std::string screen() const { return driver.screenText(); }
};

class RecordingUi : public UserInterface {
  public:
    struct Box {
        BoxKind kind;
        std::string text;
        std::vector<std::string> lines() const { return messageLines(text); }
    };
    std::vector<Box> boxes;
    // Answers of the file dialogs in turn: a path, "" to accept what is
    // proposed, nullopt to cancel. When empty: accept.
    std::deque<std::optional<std::string>> openAnswers, saveAnswers;
    std::vector<std::string> opened, saveProposed;  // what each dialog started from
    std::deque<bool> overwriteAnswers;              // when empty: no
    std::vector<std::string> overwriteAsked;
    // Parameter dialogs: values by field name, then the result.
    std::map<std::string, std::string> values;
    tv::Command dialogResult = tv::cmOK;
    std::vector<Form> dialogs;
    std::vector<Record> records;  // the records as the dialogs returned them
    // Result windows: their text lines when run (or when removed unrun).
    std::vector<std::vector<std::string>> windows;
    std::vector<tv::CellGrid> cells;

    void message(BoxKind kind, std::string_view text) override;
    bool fileDialog(FileDialogKind kind, std::string& name) override;
    bool confirmOverwrite(const std::string& path) override;
    tv::Command dialog(const Form& form, Record& record) override;
    std::unique_ptr<ProgressWindow> window(const Form& form) override;
    void showCells(const tv::CellGrid& grid) override;

    // All box texts without centring marks, lines joined by "\n".
    std::string lastText() const;
    int errors() const;
};

// TLomax without a screen, talking to a RecordingUi.
struct Bench {
    tv::NullDriver driver;
    RecordingUi ui;
    TLomax app{driver, &ui};
};

struct BatchResult {
    int status = 0;
    std::string out;
    std::string err;
};
BatchResult batch(const std::vector<std::string>& args);

}  // namespace lomaxa::test
