// Conversion of ORBA drill output and the syntax check of drill data files.
#include "shell/lomax.h"

namespace lomaxa {

void TLomax::excell() {
    notAvailable("EXCELLON - transformace z ORBAu");
}
void TLomax::konsyn() {
    notAvailable("Kontrola syntaxe souboru");
}

}  // namespace lomaxa
