// Output of a drill data file as an ORBA board file (prnpcb): a pad per
// hole.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "lomaxa/ops/commands.h"

namespace lomaxa {

// Every X line becomes a pad of the board file; the value after a drill
// line's T is taken as the hole size in mils and the pad is 10 mils larger,
// at least 60.
void LomaxCommands::prnpcb() {
    if (!get_io("PCB")) {
        return;
    }
    radek = 0;
    outfile.puts("PCB FILE 4");
    unsigned dira = 0;
    unsigned bod = 60;
    float fdira = 0;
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
            outfile.printf("\nFP\n%u %u %u %u 1 %u 1 13\n0", unsigned{x}, unsigned{y}, bod, bod,
                           dira);
        } else if (line[0] == 'T' && !empty_T(line)) {
            std::sscanf(line.c_str(), " T%f ", &fdira);
            // The drill value is a 16-bit number: a value outside it (a
            // negative T, or one above 65535) is held at the nearest end
            // instead of wrapping, and the pad beside it cannot wrap either.
            const float held = std::isnan(fdira) ? 0.0f : std::clamp(fdira, 0.0f, 65535.0f);
            dira = static_cast<unsigned>(held);
            bod = dira <= 50 ? 60 : dira + 10;
        }
    }
    endmsg();
}

}  // namespace lomaxa
