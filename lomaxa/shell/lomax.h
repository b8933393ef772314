// TLomax, the terminal tool's application object: menus and dispatch and
// the System commands. The menu commands and the state they share come
// from LomaxCommands (lomaxa/ops) and LomaxState (lomaxa/core).
#pragma once

#include <memory>

#include "lomaxa/core/ui.h"
#include "lomaxa/ops/commands.h"
#include "lomaxa/tv/app.h"

namespace lomaxa {

// Command codes of the menus.
enum : tv::Command {
    cmDosShell = 200,
    cmInfo = 201,
    cmLimity = 202,
    cmvE = 210,
    cmvK = 211,
    cmvZ = 212,
    cmvS = 213,
    cmvR = 214,
    cmvU = 215,
    cmvV = 216,
    cmvD = 217,
    cmvI = 218,
    cmvX = 219,
    cmvY = 220,
    cmvA = 221,
    cmvN = 222,
    cmvT = 223,
    cmvC = 224,
    cmvM = 225,
    cmvO = 226,
    cmvL = 227,
    cmvP = 228,
};

class TLomax : public tv::Application, public LomaxCommands {
  public:
    // With ui == nullptr the commands talk to the user through dialogs on
    // the driver's screen; otherwise through ui (the batch front end).
    explicit TLomax(tv::Driver& driver, UserInterface* ui = nullptr);
    ~TLomax() override;

    static std::unique_ptr<tv::MenuBar> initMenuBar(tv::Rect r);
    static std::unique_ptr<tv::StatusLine> initStatusLine(tv::Rect r);

    void handleEvent(tv::Event& e) override;
    void outOfMemory() override;
    // Runs the handler of a menu command (nothing for an unknown one).
    // Returns false when there is none.
    bool dispatch(tv::Command cmd);

    // System commands.
    void changeDir();
    void dosShell();
    void infoPane();
    void limitBox();

  private:
    std::unique_ptr<UserInterface> ownUi_;
};

}  // namespace lomaxa
