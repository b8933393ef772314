// The menu commands of the drill-data menu. Each runs to its end inside its
// menu command, on the state and with the helpers of LomaxState; the
// application object (lomaxa/shell) derives from this class and dispatches
// its menu commands to these members. README.md maps each command to the
// file that defines it.
#pragma once

#include "lomaxa/core/lomax_state.h"

namespace lomaxa {

class LomaxCommands : public LomaxState {
  public:
    using LomaxState::LomaxState;

    void excell();
    void konsyn();
    void prejed();
    void sortby(char osa);
    void soptim();
    void zmenxy();
    void posuv();
    void xy_rot(char osa);
    void kor_xy();
    void m_copy();
    void prnpcb();
    void duplic();
    void deldup();
    void distan();
    void konvrt();
    void drawit();
};

}  // namespace lomaxa
