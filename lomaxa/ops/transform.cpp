// Copy, swap, shift and mirror of coordinates, file to file.
#include <cctype>

#include "lomaxa/ops/file_commands.h"
#include "lomaxa/ops/records.h"

namespace lomaxa {

namespace {

// The last X and Y the shift read, in any run of it since the program
// started: a line giving one coordinate takes the other from them.
std::int32_t prev_x = 0;
std::int32_t prev_y = 0;

}  // namespace

Form copyForm() {
    Form f(" Nasobna kopie ", {20, 4, 60, 17});
    f.label({4, 2, 25, 3}, "Posuv ve smeru osy X", "cdx")
        .input({27, 2, 35, 3}, "cdx")
        .label({4, 4, 25, 5}, "Pocet kopii v ose X", "ccx")
        .input({27, 4, 33, 5}, "ccx")
        .label({4, 6, 25, 7}, "Posuv ve smeru osy Y", "cdy")
        .input({27, 6, 35, 7}, "cdy")
        .label({4, 8, 25, 9}, "Pocet kopii v ose Y", "ccy")
        .input({27, 8, 33, 9}, "ccy")
        .button({8, 10, 18, 12}, "~O~K", tv::cmOK, true)
        .button({22, 10, 32, 12}, "~C~ancel", tv::cmCancel);
    return f;
}

CopyParams copyParams(const Record& kd) {
    CopyParams p;
    p.cx = static_cast<long>(atoiText(kd.text("ccx")));
    p.cy = static_cast<long>(atoiText(kd.text("ccy")));
    p.dx = static_cast<long>(atoiText(kd.text("cdx")));
    p.dy = static_cast<long>(atoiText(kd.text("cdy")));
    return p;
}

Form shiftForm() {
    Form f("Posuv souradnic", {20, 5, 60, 14});
    f.label({2, 2, 23, 3}, "Posuv ve smeru osy X", "cdx")
        .input({25, 2, 37, 3}, "cdx")
        .label({2, 4, 23, 5}, "Posuv ve smeru osy Y", "cdy")
        .input({25, 4, 37, 5}, "cdy")
        .button({22, 6, 32, 8}, "~C~ancel", tv::cmCancel)
        .button({8, 6, 18, 8}, "~O~K", tv::cmOK, true);
    return f;
}

Record shiftProposal(std::int32_t xmin, std::int32_t ymin) {
    auto propose = [](std::int32_t min) {
        // Still at its start value: the file has no value on this axis.
        return min == 2147483647 ? std::string("0") : std::to_string(-static_cast<long long>(min));
    };
    Record rec = records::DD();
    rec.setText("cdx", propose(xmin));
    rec.setText("cdy", propose(ymin));
    return rec;
}

ShiftParams shiftParams(const Record& dd) {
    return {atoiText(dd.text("cdx")), atoiText(dd.text("cdy"))};
}

bool shiftWithinLimits(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax,
                       const ShiftParams& p) {
    return xmin + p.dx >= -maxShifted && ymin + p.dy >= -maxShifted && xmax + p.dx <= maxShifted &&
           ymax + p.dy <= maxShifted;
}

// Swap: every hole X, Y becomes Y, X; T lines that head coordinates are
// copied; everything else is dropped.
void LomaxCommands::zmenxy() {
    if (!get_io("")) {
        return;
    }
    bool done = forEachHole(*this, [this](std::uint16_t x, std::uint16_t y) {
        outfile.printf("\nX%05uY%05u", unsigned(y), unsigned(x));
        return true;
    });
    if (done) {
        endmsg();
    }
}

// Multiple copy: each hole followed at once by its copies on a grid,
// column by column; every copy counts against the line limit.
void LomaxCommands::m_copy() {
    if (!get_io("")) {
        return;
    }
    Record rec = records::KD();
    if (ui().dialog(copyForm(), rec) != tv::cmOK) {
        return;
    }
    CopyParams p = copyParams(rec);
    radek = 0;
    std::string line;
    while (infile.gets(line, 15)) {
        if (line[0] == 'X') {
            std::uint16_t x = 0, y = 0;
            if (!scanxy(line, x, y)) {
                return;
            }
            for (long i = 0; i < p.cx; ++i) {
                for (long j = 0; j < p.cy; ++j) {
                    if (inc(radek)) {
                        return;
                    }
                    if (!writeHole(*this, x + double(i) * p.dx, y + double(j) * p.dy)) {
                        return;
                    }
                }
            }
        } else if (line[0] == 'T') {
            if (!empty_T(line)) {
                tisk_t(line);
            }
        }
    }
    endmsg();
}

// Shift by a vector, proposed so that the board moves to the origin; the
// output is signed and may leave 0..30000 (up to +-99999).
void LomaxCommands::posuv() {
    if (!get_io("")) {
        return;
    }
    std::int32_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    if (limits(xmin, ymin, xmax, ymax) == 0) {
        return;
    }
    Record rec = shiftProposal(xmin, ymin);
    if (ui().dialog(shiftForm(), rec) != tv::cmOK) {
        return;
    }
    ShiftParams p = shiftParams(rec);
    if (!shiftWithinLimits(xmin, ymin, xmax, ymax, p)) {
        ui().error("\x03Posuv mimo limity !");
        infile.close();
        outfile.close();
        return;
    }
    radek = 0;
    std::string line;
    while (infile.gets(line, 29)) {
        if (line[0] == 'X' || line[0] == 'Y') {
            std::int32_t x = 0, y = 0;
            char kind = scanxy(line, x, y, 0);
            // No limit here; the count stays at its largest value beyond it.
            if (radek < 65535) {
                ++radek;
            }
            if (kind == 'x') {
                y = prev_y;
            } else if (kind == 'y') {
                x = prev_x;
            }
            prev_x = x;
            prev_y = y;
            outfile.printf("\nX%05lldY%05lld", x + p.dx, y + p.dy);
        } else if (line[0] == 'T') {
            if (!empty_T(line)) {
                tisk_t(line);
            }
        }
    }
    endmsg();
}

// Mirror within the board's extent: 'x' mirrors the X values, 'y' the Y
// values; the other coordinate passes unchanged.
void LomaxCommands::xy_rot(char osa) {
    if (!get_io("")) {
        return;
    }
    std::uint16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    if (limits(xmin, ymin, xmax, ymax) == 0) {
        return;
    }
    const bool mirrorX = std::tolower(static_cast<unsigned char>(osa)) == 'x';
    bool done = forEachHole(*this, [&](std::uint16_t x, std::uint16_t y) {
        unsigned nx = mirrorX ? unsigned(xmin) + xmax - x : x;
        unsigned ny = mirrorX ? y : unsigned(ymin) + ymax - y;
        outfile.printf("\nX%05uY%05u", nx, ny);
        return true;
    });
    if (done) {
        endmsg();
    }
}

}  // namespace lomaxa
