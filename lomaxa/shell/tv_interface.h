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
    // Fills the terminal, in half blocks when its locale is UTF-8.
    void showPicture(const gfx::GraphicsScreen& screen) override;

  private:
    tv::Application& app_;
};

// The overwrite question as a form (also shown by the batch front end's
// tests of the layout).
Form overwriteForm(const std::string& path);

}  // namespace lomaxa
