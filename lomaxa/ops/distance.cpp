// Hole distance check (the DIS report).
#include "shell/lomax.h"

namespace lomaxa {

void TLomax::distan() {
    notAvailable("Kontrola vzdalenosti der");
}

}  // namespace lomaxa
