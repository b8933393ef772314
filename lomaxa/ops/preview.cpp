// The preview of a drill data file (drawit).
#include <cstdint>
#include <string>

#include "lomaxa/gfx/drawit_picture.h"
#include "lomaxa/ops/commands.h"

namespace lomaxa {

// Draws the file on the graphics screen: the extents first (the 32-bit
// `limits`), then the holes in file order, one colour per drill section.
void LomaxCommands::drawit() {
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

}  // namespace lomaxa
