// Everything an operation asks of the user goes through this interface.
// The menu program implements it with dialogs on the text screen
// (TvInterface, lomaxa/shell), `lomaxa run` without a terminal
// (lomaxa/batch), tests with either. Operations never touch the terminal.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "lomaxa/core/form.h"
#include "lomaxa/gfx/terminal_cells.h"
#include "lomaxa/tv/cell.h"

namespace lomaxa {

namespace gfx {
class GraphicsScreen;
}

enum class BoxKind { Error, Information };

enum class FileDialogKind { Open, Save };

// A window an operation keeps on the screen while it works and redraws by
// changing its static texts; run() then runs it modally until OK.
// Destroying it removes it from the screen.
class ProgressWindow {
  public:
    virtual ~ProgressWindow() = default;
    // Replaces the text of the static text with this id and redraws.
    virtual void setText(std::string_view id, std::string text) = 0;
    // Runs the window modally until the user closes it; returns the command.
    virtual tv::Command run() = 0;
};

class UserInterface {
  public:
    virtual ~UserInterface() = default;

    // A message box with one OK button. Lines are separated by "\n"; a line
    // starting with "\x03" is centred (see centred()).
    virtual void message(BoxKind kind, std::string_view text) = 0;
    // The open or save dialog starting from name; true unless cancelled,
    // and then name holds the full path of the chosen file.
    virtual bool fileDialog(FileDialogKind kind, std::string& name) = 0;
    // "Soubor <path> jiz existuje. Prepsat ?": true for yes.
    virtual bool confirmOverwrite(const std::string& path) = 0;
    // Runs the dialog modally with its record; returns tv::cmOK,
    // tv::cmCancel or the command of the button that ended it.
    virtual tv::Command dialog(const Form& form, Record& record) = 0;
    // Shows the window without making it modal.
    virtual std::unique_ptr<ProgressWindow> window(const Form& form) = 0;
    // Shows the cells full screen until a key is pressed.
    virtual void showCells(const tv::CellGrid& cells) = 0;
    // The preview's picture, shown until a key is pressed; by default as
    // 80x25 cells through showCells.
    virtual void showPicture(const gfx::GraphicsScreen& screen);

    void error(std::string_view text) { message(BoxKind::Error, text); }
    void info(std::string_view text) { message(BoxKind::Information, text); }
};

// The picture shrunk onto cols x rows terminal cells in the given form.
tv::CellGrid pictureCells(const gfx::GraphicsScreen& screen, int cols, int rows,
                          gfx::CellCharset charset);

// The picture is made for a text window of 80 x 25 cells (its line of
// extents is 80 characters long); a smaller screen gets this notice
// instead, centred.
inline constexpr int kPictureColumns = 80;
inline constexpr int kPictureRows = 25;
tv::CellGrid tooSmallForPicture(int cols, int rows);

// Every line of text marked as centred.
std::string centred(std::string_view text);
// The lines of a message text without the centring marks (a final line
// break does not start another line).
std::vector<std::string> messageLines(std::string_view text);

}  // namespace lomaxa
