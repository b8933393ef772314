// The Excellon writer: decimal coordinates, so that any reader takes them
// without guessing a number format.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <unordered_map>

#include "pex/files/excellon.h"

namespace {

// A count of units (micrometres or tenths of a mil) with `decimals` places.
std::string Fixed(long long units, int decimals) {
    const long long scale = decimals == 3 ? 1000 : 10000;
    const unsigned long long a = static_cast<unsigned long long>(std::llabs(units));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%llu.%0*llu", units < 0 ? "-" : "", a / scale, decimals,
                  a % static_cast<unsigned long long>(scale));
    return buf;
}

// Mils as millimetres to 3 places (whole micrometres) or inches to 4 places.
std::string Coordinate(std::int32_t mils, bool inch) {
    if (inch) {
        return Fixed(static_cast<long long>(mils) * 10, 4);
    }
    return Fixed(std::llround(mils * 25.4), 3);
}

// A diameter in tenths of a mil, in the same units.
std::string Size(std::int32_t tenths, bool inch) {
    if (inch) {
        return Fixed(tenths, 4);
    }
    return Fixed(std::llround(tenths * 2.54), 3);
}

}  // namespace

void WriteExcellon(const CPcb& board, const CDrillSet& drills, bool inch, LineWriter& out) {
    // Excellon tools are 1..999; other T numbers get the free numbers after
    // the largest one in use.
    std::set<int> used;
    for (const CDrill& d : drills) {
        used.insert(d.m_tNumber);
    }
    for (const CHoleSet& s : board) {
        used.insert(s.m_tNumber);
    }
    int next = 1;
    for (int t : used) {
        if (t >= 1 && t <= 999) {
            next = t + 1;
        }
    }
    std::unordered_map<int, int> tool;
    for (int t : used) {
        tool[t] = (t >= 1 && t <= 999) ? t : next++;
    }

    const char* crlf = "\r\n";
    out.WriteString("M48\r\n;DRILL file written by pex\r\n");
    out.WriteString(inch ? "INCH" : "METRIC");
    out.WriteString(crlf);
    std::set<int> defined;
    char buf[96];
    for (const CDrill& d : drills) {
        if (!defined.insert(d.m_tNumber).second) {
            continue;
        }
        std::snprintf(buf, sizeof buf, "T%02dC%s\r\n", tool[d.m_tNumber],
                      Size(d.m_diameter, inch).c_str());
        out.WriteString(buf);
    }
    for (const CHoleSet& s : board) {
        if (!s.IsEmpty() && defined.insert(s.m_tNumber).second) {
            std::snprintf(buf, sizeof buf, "T%02dC%s\r\n", tool[s.m_tNumber],
                          Size(0, inch).c_str());
            out.WriteString(buf);
        }
    }
    out.WriteString("%\r\nG90\r\nG05\r\n");
    for (const CHoleSet& s : board) {
        if (s.IsEmpty()) {
            continue;
        }
        std::snprintf(buf, sizeof buf, "T%02d\r\n", tool[s.m_tNumber]);
        out.WriteString(buf);
        for (const CHole& h : s) {
            const int len =
                std::snprintf(buf, sizeof buf, "X%sY%s\r\n", Coordinate(h.m_x, inch).c_str(),
                              Coordinate(h.m_y, inch).c_str());
            out.WriteString(std::string_view(buf, static_cast<std::size_t>(len)));
        }
    }
    out.WriteString("M30\r\n");
}
