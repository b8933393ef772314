// Suboptimization: nearest-neighbour drilling order per drill section.
#include "shell/lomax.h"

namespace lomaxa {

void TLomax::soptim() {
    notAvailable("Suboptimalizace");
}

}  // namespace lomaxa
