#include "drill_bits.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "pex/model/drill.h"
#include "pex/model/pcb.h"
#include "pex/model/text_number.h"

namespace {

// A diameter of the drill table is kept in tenths of a mil, so a bit that
// is meant to fit exactly may be up to half of that away from it.
constexpr double kTableSlack = 0.00127;
constexpr double kLargestBit = 76.0;

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ';' || c == '\n' || c == '\r';
}

// The nearest bit below and the nearest above `diameter`, as far as there are.
std::vector<double> NearestBits(const std::vector<double>& stock, double diameter) {
    const double none = -1;
    double below = none;
    double above = none;
    for (const double b : stock) {
        if (b <= diameter && (below == none || b > below)) {
            below = b;
        }
        if (b > diameter && (above == none || b < above)) {
            above = b;
        }
    }
    std::vector<double> nearest;
    for (const double b : {below, above}) {
        if (b != none) {
            nearest.push_back(b);
        }
    }
    return nearest;
}

}  // namespace

bool ParseMillimetres(std::string_view text, double& value) {
    std::string s(text);
    bool digits = false;
    for (char& c : s) {
        if (c == ',') {
            c = '.';
        } else if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c != '.' && c != '-' && c != '+') {
            return false;  // no exponents, hexadecimals, inf or nan
        }
    }
    double v = 0;
    const char* end = ScanDouble(s.c_str(), v);
    if (!digits || end == nullptr || *end != '\0' || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

bool ParseBitList(std::string_view text, std::vector<double>& bits, std::string* bad) {
    std::vector<double> parsed;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSeparator(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && !IsSeparator(text[j])) {
            ++j;
        }
        const std::string_view word = text.substr(i, j - i);
        double d = 0;
        if (!ParseMillimetres(word, d) || d <= 0 || d > kLargestBit) {
            if (bad != nullptr) {
                *bad = std::string(word);
            }
            return false;
        }
        parsed.push_back(d);
        i = j;
    }
    bits = std::move(parsed);
    return true;
}

std::string FormatBitList(const std::vector<double>& bits) {
    std::string text;
    for (const double b : bits) {
        if (!text.empty()) {
            text += ' ';
        }
        text += FormatMillimetres(b, 4);
    }
    return text;
}

std::string FormatMillimetres(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    for (char& c : s) {
        if (c == ',') {
            c = '.';  // whatever the locale says
        }
    }
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') {
            s.pop_back();
        }
        if (s.back() == '.') {
            s.pop_back();
        }
    }
    if (s == "-0") {
        s = "0";
    }
    return s;
}

double DrillMillimetres(int diameter) {
    return diameter * 0.00254;
}

int NearestBit(const DrillBits& bits, double diameter) {
    int best = -1;
    double bestDistance = 0;
    for (std::size_t i = 0; i < bits.m_stock.size(); ++i) {
        const double b = bits.m_stock[i];
        const double distance = std::fabs(b - diameter);
        if (distance > bits.m_tolerance + kTableSlack) {
            continue;
        }
        if (best == -1 || distance < bestDistance - 1e-12 ||
            (std::fabs(distance - bestDistance) <= 1e-12 && b < bits.m_stock[best])) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

std::size_t HoleCount(const GcodeTool& tool) {
    std::size_t holes = 0;
    for (const CHoleSet* set : tool.m_sets) {
        holes += set->GetCount();
    }
    return holes;
}

ToolPlan PlanTools(const CPcb& pcb, const CDrillSet& drills, const DrillBits& bits) {
    ToolPlan plan;
    std::map<int, std::size_t> toolOf;  // bit index or T number -> index into m_tools
    std::map<int, bool> missed;         // T numbers already reported
    const bool stock = !bits.m_stock.empty();
    for (const CHoleSet& set : pcb) {
        if (set.IsEmpty()) {
            continue;
        }
        const int diameter = drills.GetDiameter(set.m_tNumber);
        const double mm = diameter == -1 ? -1 : DrillMillimetres(diameter);
        const int bit = stock && diameter != -1 ? NearestBit(bits, mm) : -1;
        if (diameter == -1 || (stock && bit == -1)) {
            if (!missed[set.m_tNumber]) {
                missed[set.m_tNumber] = true;
                BitMiss miss{set.m_tNumber, mm, {}};
                if (diameter != -1) {
                    miss.m_nearest = NearestBits(bits.m_stock, mm);
                }
                plan.m_misses.push_back(std::move(miss));
            }
            continue;
        }
        const int key = stock ? bit : set.m_tNumber;
        auto [it, added] = toolOf.try_emplace(key, plan.m_tools.size());
        if (added) {
            GcodeTool tool;
            tool.m_number = stock ? bit + 1 : set.m_tNumber;
            tool.m_diameter = stock ? bits.m_stock[static_cast<std::size_t>(bit)] : mm;
            tool.m_bit = stock;
            plan.m_tools.push_back(std::move(tool));
        }
        GcodeTool& tool = plan.m_tools[it->second];
        bool known = false;
        for (const int t : tool.m_drills) {
            known = known || t == set.m_tNumber;
        }
        if (!known) {
            tool.m_drills.push_back(set.m_tNumber);
        }
        tool.m_sets.push_back(&set);
        plan.m_holes += set.GetCount();
    }
    return plan;
}
