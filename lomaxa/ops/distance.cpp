// Hole distance check (the DIS report).
#include "lomaxa/ops/distance.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lomaxa/ops/checks.h"
#include "lomaxa/ops/commands.h"
#include "lomaxa/ops/records.h"

namespace lomaxa {

namespace distance {

Form distanceDialog() {
    Form f("Nastaveni vzdalenosti", {15, 5, 65, 13});
    f.input({39, 2, 47, 3}, "dv")
        .label({2, 2, 37, 3}, "Hledat diry do vzdalenosti [miles]", "dv")
        .button({10, 5, 20, 7}, "~O~K", tv::cmOK, true)
        .button({30, 5, 40, 7}, "~C~ancel", tv::cmCancel);
    // The distance is unsigned: a negative one would turn into a huge one
    // and make every pair close.
    f.okRule = [](const Record& r) {
        if (atoiText(r.text("dv")) < 0) {
            return OkVerdict::refuse("\x03Vzdalenost nesmi byt zaporna.", "dv");
        }
        return OkVerdict::yes();
    };
    return f;
}

Form checkWindow() {
    Form f(" Kontrola souboru ", {19, 4, 61, 9});
    f.staticText({3, 2, 27, 3}, "Zpracovano souradnic   : ")
        .staticText({28, 2, 40, 3}, "0", "radek");
    return f;
}

}  // namespace distance

namespace {

struct Hole {
    std::uint16_t x, y;
    std::int32_t drill;  // index of its drill text, -1 before the first drill line
};

// "X%05uY%05u  %s %u" of a hole: its coordinates, its drill text (up to a
// NUL, as the C library prints a text) and its X-line number.
void appendHole(std::string& out, const Hole& h, const std::string& drill, std::uint32_t line) {
    // Coordinates are at most 30000: five digits.
    auto five = [&out](unsigned v) {
        char digits[5];
        for (int k = 4; k >= 0; --k, v /= 10) {
            digits[k] = static_cast<char>('0' + v % 10);
        }
        out.append(digits, 5);
    };
    out += 'X';
    five(h.x);
    out += 'Y';
    five(h.y);
    out += "  ";
    out.append(drill.c_str());
    out += ' ';
    out += std::to_string(line);
}

// For every hole, the later holes close to it, in file order. The holes are
// sorted into square cells of d + 1 mils, so the holes close to one lie in
// its cell and the eight around it.
class CloseHoles {
  public:
    CloseHoles(const std::vector<Hole>& holes, std::int64_t d) : holes_(holes), d_(d) {
        cell_ = d + 1;
        keys_.resize(holes.size());
        for (std::size_t i = 0; i < holes.size(); ++i) {
            keys_[i] = key(holes[i].x / cell_, holes[i].y / cell_) << 32 | i;
        }
        std::sort(keys_.begin(), keys_.end());
    }

    // The close holes after hole i, ascending.
    const std::vector<std::uint32_t>& after(std::size_t i) {
        found_.clear();
        const Hole& h = holes_[i];
        const std::int64_t cx = h.x / cell_, cy = h.y / cell_;
        const std::int64_t fromY = std::max<std::int64_t>(cy - 1, 0);
        // Sorted by cell column, then row: the three cells of one column are
        // one run of keys.
        for (std::int64_t gx = std::max<std::int64_t>(cx - 1, 0); gx <= cx + 1; ++gx) {
            auto it = std::lower_bound(keys_.begin(), keys_.end(), key(gx, fromY) << 32);
            const std::uint64_t end = key(gx, cy + 1) << 32 | 0xFFFFFFFFu;
            for (; it != keys_.end() && *it <= end; ++it) {
                const auto j = static_cast<std::uint32_t>(*it & 0xFFFFFFFFu);
                if (j <= i) {
                    continue;
                }
                const Hole& o = holes_[j];
                if (distance::isClose(std::int64_t{h.x} - o.x, std::int64_t{h.y} - o.y, d_)) {
                    found_.push_back(j);
                }
            }
        }
        std::sort(found_.begin(), found_.end());
        return found_;
    }

  private:
    static std::uint64_t key(std::int64_t gx, std::int64_t gy) {
        return static_cast<std::uint64_t>(gx) << 16 | static_cast<std::uint64_t>(gy);
    }

    const std::vector<Hole>& holes_;
    std::int64_t d_;
    std::int64_t cell_;
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> found_;
};

}  // namespace

// The check compares every X line with every later one and rereads the rest
// of the file for each. Here the file is read once and the close pairs come
// from a grid of cells; the report is written in the order of those
// comparisons. A line that ends the comparisons (one that does not parse, or
// the 30001st X line) is met while the first X line is compared with the
// rest, so what is written before the message is the first hole's group up
// to that line.
void LomaxCommands::distan() {
    Record dv = records::DV();
    if (!get_io("DIS")) {
        return;
    }
    auto closeFiles = [this] {
        infile.close();
        outfile.close();
        drifile.close();
    };
    if (ui().dialog(distance::distanceDialog(), dv) != tv::cmOK) {
        closeFiles();
        return;
    }
    const long long d_value = std::max<long long>(atoiText(dv.text("dv")), 0);

    const std::uint32_t sum = countXLines(infile);
    std::string line;
    std::unique_ptr<ProgressWindow> window = ui().window(distance::checkWindow());

    std::vector<Hole> holes;
    std::vector<std::string> drills;
    std::string stopLine;  // the X line that ends the comparisons
    bool tooMany = false;
    while (infile.gets(line, 15)) {
        if (line[0] == 'T' && !empty_T(line)) {
            drills.push_back(line.substr(0, line.size() - 1));
        } else if (line[0] == 'X') {
            if (holes.size() == maxLines) {
                tooMany = true;
                break;
            }
            Hole h{0, 0, static_cast<std::int32_t>(drills.size()) - 1};
            if (!quietXY(line, h.x, h.y)) {
                stopLine = line;
                break;
            }
            holes.push_back(h);
        }
    }
    const bool stops = tooMany || !stopLine.empty();

    static const std::string none;
    auto drillOf = [&](const Hole& h) -> const std::string& {
        return h.drill < 0 ? none : drills[static_cast<std::size_t>(h.drill)];
    };
    bool ErrInFile = false;
    std::string group;
    auto writeGroup = [&](std::size_t i, const std::vector<std::uint32_t>& close) {
        if (close.empty()) {
            return;
        }
        group.clear();
        if (!ErrInFile) {
            group = "Kontrola der do vzdalenosti " + std::to_string(d_value) + " miles";
            ErrInFile = true;
        }
        group += "\n\n";
        appendHole(group, holes[i], drillOf(holes[i]), static_cast<std::uint32_t>(i + 1));
        for (std::uint32_t j : close) {
            group += "\n- ";
            appendHole(group, holes[j], drillOf(holes[j]), j + 1);
        }
        outfile.puts(group);
    };

    if (stops) {
        if (!holes.empty()) {
            window->setText("radek", progressText(1, sum));
            std::vector<std::uint32_t> close;
            for (std::size_t j = 1; j < holes.size(); ++j) {
                if (distance::isClose(std::int64_t{holes[0].x} - holes[j].x,
                                      std::int64_t{holes[0].y} - holes[j].y, d_value)) {
                    close.push_back(static_cast<std::uint32_t>(j));
                }
            }
            writeGroup(0, close);
        }
        if (tooMany) {
            std::uint16_t full = maxLines;
            inc(full);
        } else {
            std::uint16_t x = 0, y = 0;
            scanxy(stopLine, x, y);
        }
        closeFiles();
        return;
    }

    CloseHoles pairs(holes, d_value);
    ProgressCounter progress(*window, "radek", sum);
    for (std::size_t i = 0; i < holes.size(); ++i) {
        progress.show(static_cast<std::uint32_t>(i + 1));
        writeGroup(i, pairs.after(i));
    }
    window.reset();
    radek = static_cast<std::uint16_t>(holes.size());
    endmsg(ErrInFile ? "Soubor obsahuje chyby!" : "Soubor je bez chyb.");
}

}  // namespace lomaxa
