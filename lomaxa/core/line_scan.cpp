// Line scanning: the signed and unsigned coordinate parses with their range
// checks, the extremes of a file, T-line handling, the ORBA coordinate
// fields and the C library's number starts.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lomaxa/core/lomax_state.h"

namespace lomaxa {

namespace {

// Drops the fraction towards zero, so -2.7 gives -2. NaN and values out of range are handled
// first, because casting them to an integer is undefined in C++.
std::int32_t truncate32(double v) {
    if (!(v == v)) {
        return 0;
    }
    if (v >= 2147483647.0) {
        return INT32_MAX;
    }
    if (v <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(v);
}

}  // namespace

// Skips blanks and then at most one sign. Digits must follow the sign directly: "- 5" leaves pos
// on the blank, and atoiText() reads it as 0.
NumberStart numberStart(std::string_view s) {
    NumberStart n;
    while (n.pos < s.size() && isBlank(s[n.pos])) {
        ++n.pos;
    }
    if (n.pos < s.size() && (s[n.pos] == '+' || s[n.pos] == '-')) {
        n.negative = s[n.pos] == '-';
        ++n.pos;
    }
    return n;
}

long long atoiText(std::string_view s) {
    const NumberStart lead = numberStart(s);
    std::size_t i = lead.pos;
    long long v = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        // Stopping at INT_MAX + 1 keeps long digit strings from overflowing and still lets
        // -2147483648 come out exactly.
        v = std::min<long long>(v * 10 + (s[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    v = lead.negative ? -v : v;
    return std::clamp<long long>(v, INT_MIN, INT_MAX);
}

// Returns which coordinates the line has: 'x', 'y', 'z' for both, '0' for neither. Y is found
// anywhere after a leading X, but on a line that starts with Y an X is not looked for. A
// coordinate that is absent or unreadable comes back as 0. A limit of 0 switches the range check
// off, and values are then clamped to 32 bits.
char LomaxState::scanxy(const std::string& line, std::int32_t& x, std::int32_t& y, double limit) {
    double X = 0, Y = 0;
    char kind = '0';
    const char* s = line.c_str();
    if (s[0] == 'X') {
        std::sscanf(s, " X%lf ", &X);
        kind = 'x';
        if (const char* py = std::strchr(s, 'Y')) {
            std::sscanf(py, "Y%lf ", &Y);
            kind = 'z';
        }
    } else if (s[0] == 'Y') {
        std::sscanf(s, "Y%lf ", &Y);
        kind = 'y';
    }
    if (limit != 0) {
        auto ok = [limit](double v) { return v >= -limit && v <= limit && whole(v); };
        if (!ok(X) || !ok(Y)) {
            ui().error(centred("Souradnice mimo limit !\n" + std::string(cline(line))));
            x = y = 0;
            // The same '0' as for a line without coordinates; here the error box has already been
            // shown.
            return '0';
        }
    }
    x = truncate32(X);
    y = truncate32(Y);
    return kind;
}

bool LomaxState::scanxy(const std::string& line, std::uint16_t& x, std::uint16_t& y) {
    double X = 0, Y = 0;
    std::sscanf(line.c_str(), " X%lf Y%lf ", &X, &Y);
    // The range is checked on the doubles, before the casts to 16 bits could alter a negative or
    // large value.
    auto ok = [](double v) { return v >= 0 && v <= maxCoordinate && whole(v); };
    if (!ok(X) || !ok(Y)) {
        ui().error(centred("Souradnice mimo limit !\n" + std::string(cline(line))));
        x = y = 0;
        return false;
    }
    x = static_cast<std::uint16_t>(X);
    y = static_cast<std::uint16_t>(Y);
    return true;
}

std::int32_t LomaxState::limits(std::int32_t& xmin, std::int32_t& ymin, std::int32_t& xmax,
                                std::int32_t& ymax) {
    // The extremes start inverted so that the first coordinate replaces them. If no line has an X,
    // xmin stays above xmax, and likewise for Y.
    xmin = ymin = 2147483647;
    xmax = ymax = -2147483647;
    std::int32_t count = 0;
    radek = 0;
    infile.rewind();
    std::string line;
    while (infile.gets(line, 29)) {
        if (line[0] != 'X' && line[0] != 'Y') {
            continue;
        }
        std::int32_t x = 0, y = 0;
        char kind = scanxy(line, x, y, 0);
        ++radek;
        // Counted apart from radek, which has only 16 bits; this variant does not apply the line
        // limit of inc().
        ++count;
        // Only coordinates present on the line count, otherwise the 0 filled in for a missing one
        // could become a false extreme.
        if (kind == 'x' || kind == 'z') {
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
        }
        if (kind == 'y' || kind == 'z') {
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
    }
    infile.rewind();
    return count;
}

// Looks only at lines that start with X. A result of 0 means either no such line or an error
// already shown; after an error infile is not rewound.
std::uint16_t LomaxState::limits(std::uint16_t& xmin, std::uint16_t& ymin, std::uint16_t& xmax,
                                 std::uint16_t& ymax) {
    xmin = ymin = 32767;
    xmax = ymax = 0;
    radek = 0;
    infile.rewind();
    std::string line;
    while (infile.gets(line, 15)) {
        if (line[0] != 'X') {
            continue;
        }
        if (inc(radek)) {
            return 0;
        }
        std::uint16_t x = 0, y = 0;
        if (!scanxy(line, x, y)) {
            return 0;
        }
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    infile.rewind();
    return radek;
}

// The T line is left without its line end, so whatever is written next must supply it. Two calls
// with "T1" and "T2" on a new file give "T1", CR LF, "T2".
void LomaxState::tisk_t(std::string line) {
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    // Every T line but the one that opens the file starts on a line of its
    // own, also when no coordinates came since the previous one (a short
    // T line must not run into the next: T1T2 would read as drill 1).
    if (outfile.written() > 0) {
        outfile.puts("\n");
    }
    outfile.puts(line);
}

// False for a coordinate line and for a T line directly followed by one; true for everything else,
// including a T line at the end of the file. Must be called while infile stands just after the
// given line.
bool LomaxState::empty_T(const std::string& line) {
    if (line[0] == 'X' || line[0] == 'Y') {
        return false;
    }
    if (line[0] != 'T') {
        return true;
    }
    long pos = infile.tell();
    std::string next;
    bool got = infile.gets(next, 29);
    // Puts the peeked line back, so the caller's next read still gets it.
    infile.seek(pos);
    return !(got && (next[0] == 'X' || next[0] == 'Y'));
}

// Reads X and Y wherever their letters stand in the line. A missing letter leaves its variable
// unchanged, so the caller's previous value carries over.
bool readXYLine(std::string_view line, std::int32_t& x, std::int32_t& y) {
    line = line.substr(0, line.find('\0'));
    auto field = [line](char letter, std::int32_t& v) {
        std::size_t p = line.find(letter);
        if (p == std::string_view::npos) {
            return false;
        }
        ++p;
        while (p < line.size() && line[p] != '\n' && isBlank(line[p])) {
            ++p;
        }
        bool neg = p < line.size() && line[p] == '-';
        if (neg) {
            ++p;
        }
        long long val = 0;
        int digits = 0;
        for (; p < line.size() && isDigit(line[p]); ++p, ++digits) {
            val = std::min<long long>(val * 10 + (line[p] - '0'), 1'000'000'000'000LL);
        }
        // Fewer than five digits are filled up with zeros on the right: "X12" gives 12000, while
        // "X00012" gives 12.
        for (int i = digits; i < 5; ++i) {
            val *= 10;
        }
        val = neg ? -val : val;
        v = static_cast<std::int32_t>(std::clamp<long long>(val, INT32_MIN, INT32_MAX));
        return true;
    };
    bool hasX = field('X', x);
    // Both fields are read before the results are combined; calling them inside the || would skip
    // Y whenever X is there.
    bool hasY = field('Y', y);
    return hasX || hasY;
}

bool readXYLine(std::string_view line, std::int16_t& x, std::int16_t& y) {
    // Starting from the current values keeps a missing coordinate unchanged in this overload too.
    // Larger results are clamped: "X4" is read as 40000 and stored as 32767.
    std::int32_t wx = x, wy = y;
    bool r = readXYLine(line, wx, wy);
    x = static_cast<std::int16_t>(std::clamp<std::int32_t>(wx, INT16_MIN, INT16_MAX));
    y = static_cast<std::int16_t>(std::clamp<std::int32_t>(wy, INT16_MIN, INT16_MAX));
    return r;
}

}  // namespace lomaxa
