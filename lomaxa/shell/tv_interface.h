// The menu program's side of the user-interface seam: message boxes, file
// dialogs and the commands' dialogs and windows on the text screen.
#pragma once

#include "lomaxa/core/ui.h"
#include "lomaxa/tv/app.h"

namespace lomaxa {

class TvInterface : public UserInterface {
  public:
    explicit TvInterface(tv::Application& app) : app_(app) {}

    void message(BoxKind kind, std::string_view text) override;
    bool fileDialog(FileDialogKind kind, std::string& name) override;
    bool confirmOverwrite(const std::string& path) override;
    tv::Command dialog(const Form& form, Record& record) override;
    std::unique_ptr<ProgressWindow> window(const Form& form) override;
    void showCells(const tv::CellGrid& cells) override;
    // Fills the terminal: sixel graphics where the terminal has them, else
    // braille cells, half blocks on the Linux console, plain ASCII when the
    // locale is not UTF-8; a window smaller than 80 x 25 cells is told so.
    // The picture follows changes of the terminal's size.
    void showPicture(const gfx::GraphicsScreen& screen) override;

  private:
    tv::Application& app_;
};

// The overwrite question as a form on a desktop of `desktop` cells: the box
// of 50 x 8 cells with the question in 40 x 2 cells, grown in width and then
// in height (up to the desktop) as far as the path needs, which wraps as in
// the message boxes.
Form overwriteForm(const std::string& path, tv::Point desktop = {80, 23});

}  // namespace lomaxa
