// The preview of a drill data file and its output as an ORBA board file.
#include "shell/lomax.h"

namespace lomaxa {

void TLomax::drawit() {
    notAvailable("Preview");
}
void TLomax::prnpcb() {
    notAvailable("Tisk do soboru ORBA");
}

}  // namespace lomaxa
