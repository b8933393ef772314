// Pieces the file-to-file commands share: writing a hole of the unsigned
// form with a range check, reading a leading decimal number, closing the
// files at the end of a command with its own result window.
#include "lomaxa/ops/file_commands.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace lomaxa {

bool writeHole(LomaxState& t, double x, double y) {
    // Truncation comes before the range test, so 65535.9 is written as 65535 and -0.4 as 0, while
    // 65536 and -1 are refused. A NaN fails both comparisons and is refused too, which keeps the
    // casts to unsigned below defined.
    double tx = std::trunc(x);
    double ty = std::trunc(y);
    auto fits = [](double v) { return v >= 0 && v <= maxWritable; };
    if (!fits(tx) || !fits(ty)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "X%.0fY%.0f", tx, ty);
        t.ui().error(centred(std::string("Vysledna souradnice mimo rozsah < 0, 65535 >\n") + buf));
        return false;
    }
    // The line break leads, so the hole's own line stays open until the next write supplies a
    // break.
    t.outfile.printf("\nX%05uY%05u", static_cast<unsigned>(tx), static_cast<unsigned>(ty));
    return true;
}

bool leadingDecimal(std::string_view s, double& value) {
    const NumberStart lead = numberStart(s);
    std::size_t i = lead.pos;
    auto digit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    std::size_t start = i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (digit(i)) {
        ++i, ++intDigits;
    }
    // A point counts only with a digit on at least one side: "5." and ".5" are numbers, a lone "."
    // is not.
    if (i < s.size() && s[i] == '.') {
        std::size_t k = i + 1;
        while (digit(k)) {
            ++k, ++fracDigits;
        }
        if (intDigits + fracDigits > 0) {
            i = k;
        }
    }
    if (intDigits + fracDigits == 0) {
        value = 0;
        return false;
    }
    // The exponent is taken only when a digit follows it; "5e+" therefore reads as 5.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) {
            ++k;
        }
        if (digit(k)) {
            while (digit(k)) {
                ++k;
            }
            i = k;
        }
    }
    double v = 0;
    // The range starts after the sign because from_chars accepts no leading plus; the sign is
    // applied at the end. "-2.5e1" converts 2.5e1 to 25 and returns -25.
    auto r = std::from_chars(s.data() + start, s.data() + i, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: a negative exponent underflows to
        // 0, anything else overflows to infinity, as with the C library.
        std::string_view num(s.data() + start, i - start);
        std::size_t e = num.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < num.size() && num[e + 1] == '-';
        v = tiny ? 0.0 : HUGE_VAL;
    }
    value = lead.negative ? -v : v;
    return true;
}

// The result flag can be ignored here, since value is set to 0 when no number is found.
double leadingDecimal(std::string_view text) {
    double v = 0;
    leadingDecimal(text, v);
    return v;
}

bool forEachHole(LomaxState& t, const std::function<bool(std::uint16_t, std::uint16_t)>& hole,
                 const std::function<bool()>& beforeDrill) {
    t.radek = 0;
    std::string line;
    while (t.infile.gets(line, 15)) {
        if (line[0] == 'X') {
            // Counting precedes parsing, so the line that trips the limit never reaches hole.
            if (t.inc(t.radek)) {
                return false;
            }
            std::uint16_t x = 0, y = 0;
            if (!t.scanxy(line, x, y) || !hole(x, y)) {
                return false;
            }
        } else if (line[0] == 'T' && !t.empty_T(line)) {
            // An empty callback tests false and is skipped. Whatever beforeDrill writes to the
            // output lands ahead of the drill line.
            if (beforeDrill && !beforeDrill()) {
                return false;
            }
            t.tisk_t(line);
        }
    }
    return true;
}

bool closeInOut(LomaxState& t) {
    t.infile.close();
    // Buffered output may fail only when flushed, so the result of close decides success. The
    // input is already closed by then, on either outcome.
    if (!t.outfile.close()) {
        t.ui().error(centred("Chyba pri zapisu souboru\n" + t.outname));
        return false;
    }
    return true;
}

}  // namespace lomaxa
