#pragma once
// Strongly clustered drilling boards for the path optimiser's tests and
// benchmark: holes in tight groups with wide empty space between them, as
// on boards with fine-pitch parts. Four kinds, each from a fixed seed:
//   lattices    groups of 20 to 200 holes on a lattice of 1 to 5 units,
//               some sites left empty;
//   pads        rows of pads of parts (two rows, or four sides), pitch 2 to
//               6 units, parts far apart;
//   stacks      groups where many holes sit at exactly the same place or a
//               unit or two away from it;
//   mixed       all three, with a few lone holes between the groups.
// Coordinates are 0 .. about 100 * sqrt(holes).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "board_gen.h"

namespace gen {

enum class Clustered { Lattices, Pads, Stacks, Mixed };

inline const char* Name(Clustered k) {
    switch (k) {
        case Clustered::Lattices:
            return "lattices";
        case Clustered::Pads:
            return "pads";
        case Clustered::Stacks:
            return "stacks";
        case Clustered::Mixed:
            return "mixed";
    }
    return "";
}

namespace detail {

inline void Lattice(std::vector<Pt>& out, Pt at, std::size_t want, std::mt19937& rng) {
    const int pitch = std::uniform_int_distribution<int>(1, 5)(rng);
    const int cols = std::uniform_int_distribution<int>(
        2, std::max(2, static_cast<int>(std::sqrt(static_cast<double>(want))) * 2))(rng);
    std::uniform_int_distribution<int> keep(0, 9);
    std::size_t made = 0;
    for (int site = 0; made < want && site < 100000; ++site) {
        if (keep(rng) == 0) {
            continue;  // an empty site
        }
        out.push_back({at.x + pitch * (site % cols), at.y + pitch * (site / cols)});
        ++made;
    }
}

inline void Part(std::vector<Pt>& out, Pt at, std::size_t want, std::mt19937& rng) {
    const int pitch = std::uniform_int_distribution<int>(2, 6)(rng);
    const bool quad = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    const int sides = quad ? 4 : 2;
    const int perSide = std::max<int>(2, static_cast<int>(want) / sides);
    const int span = pitch * (perSide + 1);
    const int across = quad ? span : std::uniform_int_distribution<int>(3, 12)(rng) * pitch;
    for (int s = 0; s < sides; ++s) {
        for (int i = 0; i < perSide; ++i) {
            const int along = pitch * (i + 1);
            switch (s) {
                case 0:
                    out.push_back({at.x + along, at.y});
                    break;
                case 1:
                    out.push_back({at.x + along, at.y + across});
                    break;
                case 2:
                    out.push_back({at.x, at.y + along});
                    break;
                default:
                    out.push_back({at.x + span, at.y + along});
                    break;
            }
        }
    }
}

inline void Stack(std::vector<Pt>& out, Pt at, std::size_t want, std::mt19937& rng) {
    const int radius = std::uniform_int_distribution<int>(2, 15)(rng);
    std::uniform_int_distribution<int> offset(-radius, radius);
    std::uniform_int_distribution<int> nudge(-2, 2);
    std::uniform_int_distribution<int> coin(0, 9);
    std::vector<Pt> here;
    for (std::size_t i = 0; i < want; ++i) {
        const int c = coin(rng);
        if (here.empty() || c < 3) {
            here.push_back({at.x + offset(rng), at.y + offset(rng)});
        } else {
            Pt p = here[std::uniform_int_distribution<std::size_t>(0, here.size() - 1)(rng)];
            if (c >= 7) {
                p.x += nudge(rng);
                p.y += nudge(rng);
            }
            here.push_back(p);
        }
    }
    out.insert(out.end(), here.begin(), here.end());
}

}  // namespace detail

/// About `holes` holes (a group is never cut short) of the given kind.
inline std::vector<Pt> MakeClustered(Clustered kind, std::size_t holes, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const int extent = static_cast<int>(100 * std::sqrt(static_cast<double>(holes))) + 1000;
    std::uniform_int_distribution<int> coord(0, extent);
    std::uniform_int_distribution<std::size_t> size(20, 200);
    std::uniform_int_distribution<int> which(0, 9);
    std::vector<Pt> out;
    while (out.size() < holes) {
        const Pt at{coord(rng), coord(rng)};
        const std::size_t want = size(rng);
        Clustered k = kind;
        if (kind == Clustered::Mixed) {
            const int w = which(rng);
            if (w == 0) {
                out.push_back(at);  // a lone hole
                continue;
            }
            k = w < 4 ? Clustered::Lattices : w < 7 ? Clustered::Pads : Clustered::Stacks;
        }
        switch (k) {
            case Clustered::Lattices:
                detail::Lattice(out, at, want, rng);
                break;
            case Clustered::Pads:
                detail::Part(out, at, want, rng);
                break;
            default:
                detail::Stack(out, at, want, rng);
                break;
        }
    }
    return out;
}

}  // namespace gen
