// The preview of a drill data file and its output as an ORBA board file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "lomaxa/gfx/drawit_picture.h"
#include "shell/lomax.h"

namespace lomaxa {

// Draws the file on the graphics screen: the extents first (the 32-bit
// `limits`), then the holes in file order, one colour per drill section.
void TLomax::drawit() {
    if (!openFile(inname)) {
        return;
    }
    if (!infile.open(inname, "rt")) {
        ui().error("\x03Soubor nelze otevrit");
        return;
    }
    gfx::PreviewExtents extents;
    const std::int32_t pocet = limits(extents.xmin, extents.ymin, extents.xmax, extents.ymax);
    if (pocet == 0) {
        infile.close();
        ui().error("\x03Soubor obsahuje chybne souradnice");
        return;
    }
    if (extents.xmin < 0 || extents.ymin < 0) {
        infile.close();
        ui().error("\x03Soubor obsahuje zaporne souradnice");
        return;
    }
    // The count of coordinate lines is kept whole (a 16-bit count would
    // wrap for files with very many Y lines and pick the wrong hole size).
    extents.pocet = static_cast<std::uint32_t>(pocet);

    gfx::GraphicsScreen screen;
    gfx::PreviewPainter painter(screen, extents);
    radek = 0;
    std::string line;
    while (infile.gets(line, 29)) {
        if (line[0] == 'X') {
            if (inc(radek)) {
                infile.close();
                return;
            }
            std::int32_t x = 0, y = 0;
            scanxy(line, x, y, 0);
            painter.hole(x, y);
        } else if (line[0] == 'T' && !empty_T(line)) {
            painter.drill();
        }
    }
    painter.finish();
    infile.close();
    ui().showPicture(screen);
}

// Every X line becomes a pad of the board file; the value after a drill
// line's T is taken as the hole size in mils and the pad is 10 mils larger,
// at least 60.
void TLomax::prnpcb() {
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
