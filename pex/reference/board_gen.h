#pragma once
// Generated boards for the tests and benchmarks of the board operations:
// random positions, positions on a coarse grid (many equal distances and
// equal points), and boards where half the holes repeat an earlier one
// exactly or within a few mils. Coordinates are 0 .. about 60 * sqrt(n).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "pex/model/pcb.h"

namespace gen {

enum class Kind { Random, Grid, Duplicates };

inline const char* Name(Kind k) {
    return k == Kind::Random ? "random" : k == Kind::Grid ? "grid" : "duplicates";
}

struct Pt {
    int x;
    int y;
};
using Board = std::vector<std::vector<Pt>>;

inline Board Make(Kind kind, std::size_t holes, int sets, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const int extent = static_cast<int>(60 * std::sqrt(static_cast<double>(holes))) + 100;
    std::uniform_int_distribution<int> coord(0, extent);
    const int gridPoints = static_cast<int>(std::sqrt(1.5 * static_cast<double>(holes))) + 1;
    std::uniform_int_distribution<int> gridIndex(0, gridPoints - 1);
    std::uniform_int_distribution<int> jitter(-4, 4);
    std::uniform_int_distribution<int> coin(0, 5);
    Board board(static_cast<std::size_t>(sets));
    std::vector<Pt> all;
    all.reserve(holes);
    for (std::size_t i = 0; i < holes; ++i) {
        Pt p{};
        switch (kind) {
            case Kind::Random:
                p = {coord(rng), coord(rng)};
                break;
            case Kind::Grid:
                p = {50 * gridIndex(rng), 50 * gridIndex(rng)};
                break;
            case Kind::Duplicates: {
                const int c = coin(rng);
                if (all.empty() || c < 3) {
                    p = {coord(rng), coord(rng)};
                } else {
                    const Pt& q =
                        all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(rng)];
                    p = q;
                    if (c == 5) {
                        p.x = std::max(0, p.x + jitter(rng));
                        p.y = std::max(0, p.y + jitter(rng));
                    }
                }
                break;
            }
        }
        all.push_back(p);
        board[i * static_cast<std::size_t>(sets) / holes].push_back(p);
    }
    return board;
}

/// The board's sets appended to `pcb` with T numbers 1, 2, ...
inline void Fill(CPcb& pcb, const Board& board) {
    int t = 1;
    for (const std::vector<Pt>& points : board) {
        CHoleSet* set = pcb.AddSet(t++);
        set->Items().reserve(points.size());
        for (const Pt& p : points) {
            set->AddHole(p.x, p.y);
        }
    }
    pcb.CalcBounds();
}

/// The board as a drill data file in the editor's own form.
inline std::string Text(const Board& board) {
    std::string text;
    char buf[48];
    int t = 1;
    for (const std::vector<Pt>& points : board) {
        text.append(buf, static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "T%d\r\n", t++)));
        for (const Pt& p : points) {
            text.append(buf, static_cast<std::size_t>(
                                 std::snprintf(buf, sizeof buf, "X%05dY%05d\r\n", p.x, p.y)));
        }
    }
    return text;
}

}  // namespace gen
