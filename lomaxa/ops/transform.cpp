// Copy, swap, shift and mirror of coordinates, file to file.
#include "shell/lomax.h"

namespace lomaxa {

// Swap: every hole X, Y becomes Y, X; T lines that head coordinates are
// copied; everything else is dropped.
void TLomax::zmenxy() {
    if (!get_io("")) {
        return;
    }
    radek = 0;
    std::string line;
    while (infile.gets(line, 15)) {
        if (line[0] == 'X') {
            if (inc(radek)) {
                return;
            }
            std::uint16_t x = 0, y = 0;
            if (!scanxy(line, x, y)) {
                return;
            }
            outfile.printf("\nX%05uY%05u", static_cast<unsigned>(y), static_cast<unsigned>(x));
        } else if (line[0] == 'T') {
            if (!empty_T(line)) {
                tisk_t(line);
            }
        }
    }
    endmsg();
}

void TLomax::m_copy() {
    notAvailable("Nasobna kopie");
}
void TLomax::posuv() {
    notAvailable("Posuv souradnic X a Y");
}
void TLomax::xy_rot(char osa) {
    notAvailable(osa == 'x' || osa == 'X' ? "Preklopeni kolem osy X" : "Preklopeni kolem osy Y");
}

}  // namespace lomaxa
