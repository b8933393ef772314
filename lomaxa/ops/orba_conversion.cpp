// Conversion of ORBA drill output into a drill data file (excell).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "lomaxa/ops/file_commands.h"

namespace lomaxa {

namespace {

// The tool number of an ORBA T line: an unsigned number right after the
// "T" (blanks and a plus sign may precede it), kept whole up to the 32-bit
// range. None for a line without one, or with a minus sign.
std::optional<unsigned long> toolNumber(std::string_view line) {
    std::size_t i = 1;
    while (i < line.size() && isBlank(line[i])) {
        ++i;
    }
    if (i < line.size() && line[i] == '+') {
        ++i;
    }
    if (i >= line.size() || !isDigit(line[i])) {
        return std::nullopt;
    }
    unsigned long long v = 0;
    for (; i < line.size() && isDigit(line[i]); ++i) {
        v = std::min<unsigned long long>(v * 10 + (line[i] - '0'), 4294967295ULL);
    }
    return static_cast<unsigned long>(v);
}

}  // namespace

Form excellWindow() {
    Form f(" Konverze souboru ", {20, 4, 60, 11});
    f.button({15, 4, 25, 6}, "~O~K", tv::cmOK, true)
        .staticText({7, 2, 29, 3}, "Zpracovano souradnic : ")
        .staticText({30, 2, 35, 3}, "0", "count");
    return f;
}

// ORBA output: T tool selections and X/Y coordinates whose trailing zeros
// may be missing, a coordinate missing from a line kept from the line
// before. Written as T lines and five-digit hole lines.
void LomaxCommands::excell() {
    if (!get_io("")) {
        return;
    }
    bool waiting = false;  // a T line waits to be written before the next holes
    unsigned long tool = 0;
    radek = 0;
    std::unique_ptr<ProgressWindow> box = ui().window(excellWindow());
    std::int32_t x = 0, y = 0;
    std::string line;
    while (infile.gets(line, 14)) {
        if ((line[0] == 'X' || line[0] == 'Y') && waiting) {
            if (radek > 0) {
                outfile.puts("\n");
            }
            outfile.printf("T%lu", tool);
            waiting = false;
        }
        bool gave = false;
        if (line[0] == 'T' && !empty_T(line)) {
            // A tool change; its own coordinates, if any, are not taken. A
            // line without a number selects tool 0, which is written; the
            // number 0 itself leaves the holes under the previous tool.
            std::optional<unsigned long> n = toolNumber(cline(line));
            tool = n.value_or(0);
            waiting = !n || *n != 0;
        } else {
            gave = readXYLine(cline(line), x, y);
        }
        if (!gave) {
            continue;
        }
        if (std::abs(x) > maxOrbaValue || std::abs(y) > maxOrbaValue) {
            ui().error(centred("Souradnice mimo limit !\n" + std::string(cline(line))));
            return;
        }
        outfile.printf("\nX%05dY%05d", static_cast<int>(x), static_cast<int>(y));
        if (inc(radek)) {
            return;
        }
        box->setText("count", std::to_string(radek));
    }
    if (!closeInOut(*this)) {
        return;
    }
    box->run();
    box.reset();
    inname = outname;
}

}  // namespace lomaxa
