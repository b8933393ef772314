// Control holes, one per drill section.
#include "shell/lomax.h"

namespace lomaxa {

void TLomax::konvrt() {
    notAvailable("Vrtani kontrol");
}

}  // namespace lomaxa
