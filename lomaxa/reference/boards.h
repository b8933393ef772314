// Generated drill data files for the terminal tool's tests and benchmarks,
// as the tool writes them: CR LF line ends, a T line before each drill's
// holes, no line break at the end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace lomaxa::boards {

enum class Kind {
    Random,      // anywhere on the 30000 x 30000 mil area
    Grid,        // distinct points of a 25-mil grid, in random order (many equal distances)
    Duplicates,  // a sixth as many distinct random points, each listed about six times
    Falling,     // one row of holes listed from the far end towards the origin
    SparseGrid,  // drawn at random from a 100-mil grid over the whole area: equal
                 // distances everywhere, some points drawn more than once
};

struct Point {
    std::uint16_t x, y;
};

inline std::vector<Point> points(Kind kind, int holes, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Point> out;
    out.reserve(static_cast<std::size_t>(holes));
    auto any = [&](int limit) {
        return static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, limit)(rng));
    };
    switch (kind) {
        case Kind::Random:
            for (int i = 0; i < holes; ++i) {
                out.push_back({any(30000), any(30000)});
            }
            break;
        case Kind::Grid: {
            // A square of grid points about a third larger than needed.
            int side = 1;
            while (side * side * 3 < holes * 4) {
                ++side;
            }
            std::vector<Point> all;
            for (int i = 0; i < side * side; ++i) {
                all.push_back({static_cast<std::uint16_t>(i % side * 25 + 100),
                               static_cast<std::uint16_t>(i / side * 25 + 100)});
            }
            std::shuffle(all.begin(), all.end(), rng);
            out.assign(all.begin(), all.begin() + holes);
            break;
        }
        case Kind::Duplicates: {
            std::vector<Point> distinct;
            for (int i = 0; i < std::max(holes / 6, 1); ++i) {
                distinct.push_back({any(30000), any(30000)});
            }
            for (int i = 0; i < holes; ++i) {
                out.push_back(distinct[std::uniform_int_distribution<std::size_t>(
                    0, distinct.size() - 1)(rng)]);
            }
            break;
        }
        case Kind::SparseGrid:
            for (int i = 0; i < holes; ++i) {
                out.push_back({static_cast<std::uint16_t>(any(300) * 100),
                               static_cast<std::uint16_t>(any(300) * 100)});
            }
            break;
        case Kind::Falling:
            for (int i = holes; i > 0; --i) {
                out.push_back({static_cast<std::uint16_t>(i * 30000 / holes), 500});
            }
            break;
    }
    return out;
}

// The holes split into `drills` sections T1, T2, ... of nearly equal size.
inline std::string drillFile(const std::vector<Point>& holes, int drills) {
    std::string text;
    text.reserve(holes.size() * 14 + static_cast<std::size_t>(drills) * 6);
    char line[32];
    std::size_t next = 0;
    for (int d = 1; d <= drills; ++d) {
        const std::size_t end =
            holes.size() * static_cast<std::size_t>(d) / static_cast<std::size_t>(drills);
        std::snprintf(line, sizeof line, "%sT%d", text.empty() ? "" : "\r\n", d);
        text += line;
        for (; next < end; ++next) {
            std::snprintf(line, sizeof line, "\r\nX%05uY%05u", unsigned{holes[next].x},
                          unsigned{holes[next].y});
            text += line;
        }
    }
    return text;
}

inline std::string drillFile(Kind kind, int holes, int drills, unsigned seed) {
    return drillFile(points(kind, holes, seed), drills);
}

// A drill table with T1 .. T`drills`.
inline std::string drillTable(int drills) {
    std::string text;
    char line[32];
    for (int d = 1; d <= drills; ++d) {
        std::snprintf(line, sizeof line, "T%d C%d\r\n", d, 20 + d);
        text += line;
    }
    return text;
}

}  // namespace lomaxa::boards
