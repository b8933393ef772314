// The serpentine sort written out in its first, quadratic form: every row
// is found by one more pass over the drill section in the file, looking for
// the smallest sort-axis value above the row written last, and ordered with
// an exchange sort. The command's in-memory sort must give the same bytes;
// this is what it is checked against.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lomaxa/ops/file_commands.h"

namespace lomaxa::literal {

inline void exchangeBreaky(int pocy, int parita, std::uint16_t* oy) {
    for (int i = 0; i <= pocy; ++i) {
        for (int j = i + 1; j <= pocy; ++j) {
            if ((parita == 1 && oy[j] < oy[i]) || (parita == 0 && oy[j] > oy[i])) {
                std::swap(oy[i], oy[j]);
            }
        }
    }
}

inline void passSortby(LomaxState& t, char osa) {
    if (!t.get_io("")) {
        return;
    }
    auto closeAll = [&] {
        t.infile.close();
        t.outfile.close();
        t.drifile.close();
    };
    std::uint16_t sum = 0;
    std::string line;
    while (t.infile.gets(line, 15)) {
        if (line[0] == 'X' && t.inc(sum)) {
            closeAll();
            return;
        }
    }
    t.infile.rewind();
    int parita = 1;
    t.radek = 0;
    std::unique_ptr<ProgressWindow> win = t.ui().window(sortWindow());
    auto stop = [&] {
        closeAll();
        win.reset();
    };
    // 1024 entries; grown for longer rows.
    std::vector<std::uint16_t> oy(1024);
    t.infile.gets(line, 15);
    if (line[0] != 'T') {
        t.infile.rewind();
    }
    for (bool first = true;; first = false) {
        bool accepted = line[0] == 'T' && !t.empty_T(line);
        if (!first && !accepted) {
            break;
        }
        if (accepted) {
            t.tisk_t(line);
        }
        long t_pozice = t.infile.tell();
        int px = -1;
        bool konec = false;
        while (!konec) {
            t.infile.seek(t_pozice);
            std::uint16_t mx = 32767;
            int pocy = 0;
            konec = true;
            while (t.infile.gets(line, 15) && line[0] != 'T') {
                if (line[0] != 'X') {
                    continue;
                }
                std::uint16_t x = 0, y = 0;
                if (!t.scanxy(line, x, y)) {
                    stop();
                    return;
                }
                std::uint16_t p = osa == 'x' ? x : y;
                std::uint16_t s = osa == 'x' ? y : x;
                if (p<mx&& int(p)> px) {
                    pocy = 0;
                    mx = p;
                    oy[0] = s;
                    konec = false;
                } else if (p == mx) {
                    ++pocy;
                    if (std::size_t(pocy) == oy.size()) {
                        oy.resize(oy.size() * 2);
                    }
                    oy[pocy] = s;
                }
            }
            exchangeBreaky(pocy, parita, oy.data());
            parita = 1 - parita;
            px = mx;
            if (!konec) {
                for (int i = 0; i <= pocy; ++i) {
                    if (t.inc(t.radek)) {
                        stop();
                        return;
                    }
                    win->setText("count", sortCounter(t.radek, sum));
                    unsigned X = osa == 'x' ? mx : oy[i];
                    unsigned Y = osa == 'x' ? oy[i] : mx;
                    t.outfile.printf("\nX%05uY%05u", X, Y);
                }
            }
        }
    }
    t.infile.close();
    t.outfile.close();
    win->run();
    win.reset();
    t.inname = t.outname;
}

}  // namespace lomaxa::literal
