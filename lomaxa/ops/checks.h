// What the duplicate and distance checks share: the running count in their
// windows, and the coordinate test they apply to a line before deciding how
// the check ends.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "lomaxa/core/ui.h"
#include "lomaxa/ops/commands.h"

namespace lomaxa {

// `radek` in decimal filled with blanks to 6 characters, the percentage of
// `sum` (truncated) and " %": "25    50 %".
inline std::string progressText(std::uint32_t radek, std::uint32_t sum) {
    std::string text = std::to_string(radek);
    if (text.size() < 6) {
        text.resize(6, ' ');
    }
    const double pct = sum == 0 ? 0.0 : radek * 100.0 / sum;
    return text + std::to_string(static_cast<long long>(pct)) + " %";
}

// Redraws a check's count for line `radek` when the shown percentage changes
// and for the last line: a user cannot read thirty thousand redraws, and each
// one costs a whole screen.
class ProgressCounter {
  public:
    ProgressCounter(ProgressWindow& window, std::string id, std::uint32_t sum)
        : window_(window), id_(std::move(id)), sum_(sum) {}

    // True when the window was redrawn (callers then update their other
    // values too).
    bool show(std::uint32_t radek) {
        const long long pct = sum_ == 0 ? 0 : static_cast<long long>(radek * 100.0 / sum_);
        if (pct == shownPct_ && radek != sum_ && radek != 1) {
            return false;
        }
        shownPct_ = pct;
        window_.setText(id_, progressText(radek, sum_));
        return true;
    }

  private:
    ProgressWindow& window_;
    std::string id_;
    std::uint32_t sum_;
    long long shownPct_ = -1;
};

// The number of lines starting with X (read in pieces of at most 15
// characters, as the checks read them); the file is rewound.
inline std::uint32_t countXLines(DosFile& file) {
    std::uint32_t sum = 0;
    std::string line;
    while (file.gets(line, 15)) {
        sum += line[0] == 'X';
    }
    file.rewind();
    return sum;
}

// The test of the unsigned line parse (LomaxState::scanxy) without its message:
// X and Y read as " X%lf Y%lf ", both whole and within 0..30000.
inline bool quietXY(const std::string& line, std::uint16_t& x, std::uint16_t& y) {
    double X = 0, Y = 0;
    std::sscanf(line.c_str(), " X%lf Y%lf ", &X, &Y);
    auto ok = [](double v) { return v >= 0 && v <= maxCoordinate && std::floor(v) == v; };
    if (!ok(X) || !ok(Y)) {
        return false;
    }
    x = static_cast<std::uint16_t>(X);
    y = static_cast<std::uint16_t>(Y);
    return true;
}

}  // namespace lomaxa
