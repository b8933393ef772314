/*
 * Does the zoom arithmetic as functions without shared state. A percentage is chosen from
 * ZoomSteps by the step, fit and limit functions, most of them through EntryBefore, and
 * ScaleForZoom turns it into a pixel scale. The remaining functions format zooms and cursor
 * positions, or read a typed zoom back.
 */
#include "zoom.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace {

constexpr std::size_t kSteps = ZoomSteps.size();

// The entry before the first one from the second on for which `stop` holds
// (or before the end of the table).
template <class Stop>
int EntryBefore(Stop stop) {
    // Starting at the second entry means there is always one before it: the result is never below
    // 5, and it is 5000 when stop never holds.
    std::size_t i = 1;
    while (i < kSteps && !stop(ZoomSteps[i])) {
        ++i;
    }
    return ZoomSteps[i - 1];
}

std::int64_t Snap(std::int64_t v, int step) {
    if (step <= 0) {
        return v;
    }
    // Adding half a step rounds to the nearest multiple only for v >= 0, since division truncates
    // toward zero; the caller removes the sign first. For 1237 and step 25, 1249 / 25 is 49,
    // giving 1225.
    return (v + step / 2) / step * step;
}

// Two blanks for every decimal digit fewer than six; a minus sign takes the
// place of the last blank.
std::string MilsField(std::int64_t value) {
    const std::int64_t v = value < 0 ? -value : value;
    std::string prefix;
    // For 1250 the loop runs at 100000 and 10000, giving four blanks. It stops before n = 1, so 0
    // still counts as one digit.
    for (std::int64_t n = 100000; n > v && n > 1; n /= 10) {
        prefix += "  ";
    }
    if (value < 0 && !prefix.empty()) {
        prefix.pop_back();
    }
    prefix.append(std::to_string(value));
    return prefix;
}

// printf's "%.2f" without the process locale (the editor runs with the
// user's, whose decimal separator may be a comma).
std::string Fixed2(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    // to_chars writes no terminating null, so the string is built from the end pointer.
    return ec == std::errc() ? std::string(buf, end) : std::string("0.00");
}

}  // namespace

ViewExtent ExtentOfBounds(std::int32_t minX, std::int32_t minY, std::int32_t maxX,
                          std::int32_t maxY) {
    return {std::int64_t{minX} - 200, std::int64_t{minY} - 200, std::int64_t{maxX} + 200,
            std::int64_t{maxY} + 200};
}

int ZoomInStep(int zoom) {
    std::size_t i = 0;
    // Stopping at the last index keeps 5000 and above at 5000. A zoom between steps moves to the
    // next one, so 120 becomes 150.
    while (i + 1 < kSteps && ZoomSteps[i] <= zoom) {
        ++i;
    }
    return ZoomSteps[i];
}

int ZoomOutStep(int zoom) {
    return EntryBefore([zoom](int step) { return step >= zoom; });
}

int FitAllZoom(const ViewExtent& extent, int clientW, int clientH, int ppi) {
    if (ppi <= 0) {
        ppi = 96;
    }
    // The client size in mils at 100 percent, times 100, so that dividing by the extent gives a
    // percentage: 960 pixels at 96 ppi give 1000000, and an extent 4000 mils wide fits at 250.
    const std::int64_t cw = std::int64_t{clientW} * 1000 / ppi * 100;
    const std::int64_t ch = std::int64_t{clientH} * 1000 / ppi * 100;
    const std::int64_t w = std::max<std::int64_t>(extent.Width(), 1);
    const std::int64_t h = std::max<std::int64_t>(extent.Height(), 1);
    const std::int64_t z = std::min(cw / w, ch / h);
    return EntryBefore([z](int step) { return step > z; });
}

ZoomLimit LimitZoom(int zoom, const ViewExtent& extent, int ppi) {
    if (ppi <= 0) {
        ppi = 96;
    }
    const std::int64_t m = std::max<std::int64_t>(std::max(extent.Width(), extent.Height()), 1);
    if (m * zoom / 100 * ppi / 1000 <= 30000) {
        return {zoom, false};
    }
    // The percentage at which the larger side measures about 30000 pixels. For 10000 mils at 96
    // ppi it is 3125; the first step reaching that is 4000, so 3000 is returned.
    const std::int64_t b = 3000000 / m * 1000 / ppi;
    return {EntryBefore([b](int step) { return step >= b; }), true};
}

int ScaleForZoom(int ppi, int zoom) {
    const int s = static_cast<int>(std::int64_t{ppi} * zoom / 100);
    // The minimum of 1 also keeps ViewMapping from dividing by a zero scale.
    return s < 2 ? 1 : s;
}

std::string ZoomPaneText(int zoom) {
    const char* prefix = zoom >= 1000 ? "" : zoom >= 100 ? "  " : zoom >= 10 ? "    " : "      ";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%d %%", prefix, zoom);
    return buf;
}

int RoundStepForZoom(int zoom) {
    int t = 10000 / std::max(zoom, 1);
    int n = 0;
    // Reduces t to two digits, rounds it up to 5, 10, 25, 50 or 100, then restores the tens. Zoom
    // 30 gives 333, then 33 with n = 1, so 50 and finally 500 mils.
    while (t >= 100) {
        t /= 10;
        ++n;
    }
    int step = t <= 5 ? 5 : t <= 10 ? 10 : t <= 25 ? 25 : t <= 50 ? 50 : 100;
    while (n-- > 0) {
        step *= 10;
    }
    return step;
}

std::string CursorPosText(int x, int y, int step, bool millimetres) {
    const auto snapped = [step](int c) {
        // Snapping the magnitude rounds both sides of zero alike: with step 25, 30 gives 25 and
        // -30 gives -25. Widening before the negation keeps the smallest int from overflowing.
        const std::int64_t v = Snap(c < 0 ? -std::int64_t{c} : std::int64_t{c}, step);
        return c < 0 ? -v : v;
    };
    const std::int64_t sx = snapped(x);
    const std::int64_t sy = snapped(y);
    if (millimetres) {
        std::string text = Fixed2(static_cast<double>(sx) * 0.0254);
        text.append(", ").append(Fixed2(static_cast<double>(sy) * 0.0254));
        return text;
    }
    std::string text = MilsField(sx);
    text.append(",").append(MilsField(sy));
    return text;
}

std::string ZoomListText(int zoom) {
    char buf[32];
    if (zoom < 10) {
        std::snprintf(buf, sizeof buf, "        %d", zoom);
    } else if (zoom < 100) {
        std::snprintf(buf, sizeof buf, "      %d", zoom);
    } else if (zoom < 1000) {
        std::snprintf(buf, sizeof buf, "    %d", zoom);
    } else {
        // The padded remainder keeps its zeros, so 1000 reads " 1 000"; ZoomFromText drops the
        // blanks again.
        std::snprintf(buf, sizeof buf, " %d %03d", zoom / 1000, zoom % 1000);
    }
    return buf;
}

int ZoomFromText(const std::string& text) {
    std::string s;
    for (char c : text) {
        if (c != ' ') {
            s += c;
        }
    }
    // atoi: leading white space, an optional sign, then digits; a value too
    // large for any zoom is simply large.
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::int64_t v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // The cap applies after every digit, so the product stays far within 64 bits however long
        // the text is.
        v = std::min<std::int64_t>(v * 10 + (s[i] - '0'), 1000000000);
        ++i;
    }
    if (negative) {
        v = -v;
    }
    // Text without leading digits leaves v at 0 and therefore yields the minimum zoom, as negative
    // numbers do.
    return static_cast<int>(std::clamp<std::int64_t>(v, kMinZoom, kMaxZoom));
}
