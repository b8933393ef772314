// Sorting into serpentine rows and size correction.
#include "shell/lomax.h"

namespace lomaxa {

void TLomax::sortby(char osa) {
    notAvailable(osa == 'x' || osa == 'X' ? "Serazeni podle souradnic osy X"
                                          : "Serazeni podle souradnic osy Y");
}
void TLomax::kor_xy() {
    notAvailable("Korekce rozmeru X a Y");
}

}  // namespace lomaxa
