// Duplicate check (the DUP report) and deletion of duplicates.
#include "shell/lomax.h"

namespace lomaxa {

void TLomax::duplic() {
    notAvailable("Kontrola duplicit");
}
void TLomax::deldup() {
    notAvailable("Mazani duplicit");
}

}  // namespace lomaxa
