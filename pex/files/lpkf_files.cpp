/*
 * Turns one hole set into drilling text for a LineWriter and builds the name such a file gets. The
 * LPKF form hands coordinates in mils to FormatXYLine, while the HPGL form scales each through
 * HpglUnits inside WritePen. Both walk the set in its own order. Neither flushes the writer, so
 * that is left to the caller.
 */
#include "lpkf_files.h"

#include <cstdio>
#include <cstring>

#include "pex/model/text_number.h"

namespace {

constexpr const char* kCrLf = "\r\n";

// HPGL units of far-out coordinates do not fit 32 bits; "%05ld" is
// printed from a 64-bit long.
static_assert(sizeof(long) == 8);

// "PU %05ld %05ld;" or "PD ..." with CR LF.
void WritePen(LineWriter& out, const char* pen, const CHole& h) {
    // A scaled 32-bit coordinate has at most 11 digits and a sign, so the longest line takes 31
    // bytes.
    char buf[64];
    std::memcpy(buf, pen, 2);
    buf[2] = ' ';
    int len = 3;
    len += FormatPadded5(HpglUnits(h.m_x), buf + len);
    buf[len++] = ' ';
    len += FormatPadded5(HpglUnits(h.m_y), buf + len);
    std::memcpy(buf + len, ";\r\n", 3);
    out.WriteString(std::string_view(buf, static_cast<std::size_t>(len + 3)));
}

}  // namespace

std::string ExportBase(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    // A dot inside a folder name is no extension: "/a.b/board" stays whole.
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) {
        return path;
    }
    return path.substr(0, dot);
}

int ExportFileCode(int diameter) {
    return static_cast<int>(diameter * 0.0254 + 0.5) * 10;
}

std::string ExportFileName(const std::string& base, int code, bool hpgl) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "D%03d", code);
    return base + buf + (hpgl ? ".plt" : ".spl");
}

std::int64_t HpglUnits(std::int32_t mils) {
    constexpr double kFactor = 5.08f;
    constexpr double kRound = 0.499f;
    // 12 mils give 60.96 + 0.499 = 61.459, cut to 61.
    return static_cast<std::int64_t>(mils * kFactor + kRound);
}

void WriteLpkfFile(const CHoleSet& set, LineWriter& out) {
    out.WriteString("%\r\n");
    char buf[40];
    for (const CHole& h : set) {
        const int len = FormatXYLine(h.m_x, h.m_y, buf);
        out.WriteString(std::string_view(buf, static_cast<std::size_t>(len)));
    }
    out.WriteString("M30\r\n");
}

void WriteHpglFile(const CHoleSet& set, LineWriter& out) {
    for (const char* line : {"IN;", "SP1;", "LT;"}) {
        out.WriteString(line);
        out.WriteString(kCrLf);
    }
    for (const CHole& h : set) {
        WritePen(out, "PU", h);
        WritePen(out, "PD", h);
    }
    // An empty set has no tail, so the closing move is left out.
    if (const CHole* last = set.GetTail()) {
        WritePen(out, "PU", *last);
    }
    out.WriteString("SP0;");
    out.WriteString(kCrLf);
}
