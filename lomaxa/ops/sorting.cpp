// Sorting into serpentine rows per drill section (sortx, sorty).
#include <algorithm>
#include <cstdio>
#include <functional>

#include "lomaxa/ops/file_commands.h"
#include "lomaxa/ops/records.h"

namespace lomaxa {

Form sortWindow() {
    Form f(" Trideni souboru ", {20, 4, 60, 11});
    f.button({15, 4, 25, 6}, "~O~K", tv::cmOK, true)
        .staticText({3, 2, 25, 3}, "Zpracovano souradnic : ")
        .staticText({26, 2, 38, 3}, "0", "count");
    return f;
}

std::string sortCounter(unsigned written, unsigned sum) {
    char buf[48];
    int percent = sum ? static_cast<int>(written * 100.0 / sum) : 0;
    std::snprintf(buf, sizeof buf, "%-6u%d %%", written, percent);
    return buf;
}

void breaky(int pocy, int parita, std::uint16_t* oy) {
    // Equal entries are indistinguishable, so any correct sort gives the
    // order of the exchange sort.
    if (pocy < 1) {
        return;
    }
    if (parita == 1) {
        std::sort(oy, oy + pocy + 1);
    } else if (parita == 0) {
        std::sort(oy, oy + pocy + 1, std::greater<>());
    }
}

// Within each drill section the holes are written row by row, the rows in
// ascending order of the sort axis, each row ordered by the other axis,
// ascending and descending in turn; the direction carries over from one
// section to the next. Each section is read once and sorted in memory,
// which gives the rows of the repeated smallest-value passes exactly.
void LomaxCommands::sortby(char osa) {
    if (!get_io("")) {
        return;
    }
    const bool byX = osa == 'x' || osa == 'X';
    auto closeFiles = [this] {
        infile.close();
        outfile.close();
        drifile.close();
    };
    std::uint16_t sum = 0;
    std::string line;
    while (infile.gets(line, 15)) {
        if (line[0] == 'X' && inc(sum)) {
            closeFiles();
            return;
        }
    }
    infile.rewind();
    int parita = 1;
    radek = 0;
    std::unique_ptr<ProgressWindow> win = ui().window(sortWindow());
    auto stop = [&] {
        closeFiles();
        win.reset();
    };

    bool have = infile.gets(line, 15);
    if (!have || line[0] != 'T') {
        infile.rewind();
        have = false;
    }
    // Holes of a section as (sort-axis value << 16 | other value).
    std::vector<std::uint32_t> holes;
    for (bool first = true;; first = false) {
        bool accepted = have && line[0] == 'T' && !empty_T(line);
        if (!first && !accepted) {
            break;
        }
        if (accepted) {
            tisk_t(line);
        }
        holes.clear();
        have = false;
        while (infile.gets(line, 15)) {
            if (line[0] == 'T') {
                have = true;
                break;
            }
            if (line[0] != 'X') {
                continue;
            }
            std::uint16_t x = 0, y = 0;
            if (!scanxy(line, x, y)) {
                stop();
                return;
            }
            std::uint16_t p = byX ? x : y, s = byX ? y : x;
            holes.push_back(std::uint32_t(p) << 16 | s);
        }
        std::sort(holes.begin(), holes.end());
        for (std::size_t b = 0; b < holes.size();) {
            std::size_t e = b;
            while (e < holes.size() && holes[e] >> 16 == holes[b] >> 16) {
                ++e;
            }
            for (std::size_t k = 0; k < e - b; ++k) {
                std::uint32_t h = parita == 1 ? holes[b + k] : holes[e - 1 - k];
                if (inc(radek)) {
                    stop();
                    return;
                }
                win->setText("count", sortCounter(radek, sum));
                unsigned p = h >> 16, s = h & 0xFFFF;
                outfile.printf("\nX%05uY%05u", byX ? p : s, byX ? s : p);
            }
            parita = 1 - parita;
            b = e;
        }
        // The pass that finds no further row turns the direction as well.
        parita = 1 - parita;
    }
    if (!closeInOut(*this)) {
        win.reset();
        return;
    }
    win->run();
    win.reset();
    inname = outname;
}

}  // namespace lomaxa
