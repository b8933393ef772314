// Conversion of coordinate units.
#include "shell/lomax.h"

namespace lomaxa {

void TLomax::prejed() {
    notAvailable("Zmeny jednotek");
}

}  // namespace lomaxa
