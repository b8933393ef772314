// `lomaxa run COMMAND INPUT [OUTPUT] [--yes] [NAME=VALUE ...]`: one menu
// command without a terminal, with the output bytes of the menu program.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lomaxa/core/ui.h"

namespace lomaxa {

// Exit statuses of `lomaxa run`.
enum : int { kExitDone = 0, kExitError = 1, kExitUsage = 2 };

// args are the words after "run". Returns the exit status.
int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void printHelp(std::ostream& out);

// The batch side of the user-interface seam: the open dialog answers the
// INPUT, the save dialog the OUTPUT (or the proposed name), the overwrite
// question --yes; parameter dialogs take the NAME=VALUE values; error boxes
// go to err, information boxes and result windows to out, a line per line.
class BatchInterface : public UserInterface {
  public:
    BatchInterface(std::string input, std::optional<std::string> output, bool yes,
                   std::map<std::string, std::string> values, std::ostream& out, std::ostream& err);

    void message(BoxKind kind, std::string_view text) override;
    bool fileDialog(FileDialogKind kind, std::string& name) override;
    bool confirmOverwrite(const std::string& path) override;
    tv::Command dialog(const Form& form, Record& record) override;
    std::unique_ptr<ProgressWindow> window(const Form& form) override;
    void showCells(const tv::CellGrid& cells) override;
    // The preview: written as a PNG picture to OUTPUT when one was given,
    // else printed as text cells.
    void showPicture(const gfx::GraphicsScreen& screen) override;

    bool errorShown() const { return errorShown_; }
    // A closing message, a result window or the preview was shown.
    bool closed() const { return closed_; }
    void printLines(const std::vector<std::string>& lines);

    // Sets a record field from a NAME=VALUE value: texts as given, choices
    // as an index or an item's hot letter. Returns an error text, or empty.
    static std::string assign(Field& f, const std::string& value);

  private:
    std::string input_;
    std::optional<std::string> output_;
    bool yes_;
    std::map<std::string, std::string> values_;
    std::ostream& out_;
    std::ostream& err_;
    int saves_ = 0;
    bool errorShown_ = false;
    bool closed_ = false;
};

}  // namespace lomaxa
