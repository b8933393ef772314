// Suboptimization: every drill section rewritten in the order of a greedy
// nearest-neighbour walk that starts at the origin.
#include "ops/suboptim.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "shell/lomax.h"

namespace lomaxa {

namespace suboptim {

namespace {

using Dist = std::int64_t;

// Sections (or their rest) up to this size are walked by the exchanges at
// once: the search for equal distances would cost more than it saves.
constexpr std::size_t kDirectWalk = 64;
// How often the walk is tried on the rest of a section of r holes before the
// rest is left to the exchanges: a failed try costs about r log r, the
// exchanges about r * r / 2 much cheaper steps, so small rests get one try
// and large ones up to 16.
int walkAttempts(std::size_t r) {
    const double tries = static_cast<double>(r) / (128.0 * std::log2(static_cast<double>(r) + 2));
    return static_cast<int>(std::clamp(tries, 1.0, 16.0));
}

Dist dist2(const DAT& h, int lx, int ly) {
    const Dist dx = static_cast<int>(h.x) - lx;
    const Dist dy = static_cast<int>(h.y) - ly;
    return dx * dx + dy * dy;
}

// A hole packed into 32 bits, X in the low half and Y in the high half, so
// that four holes fill one SSE2 register. Squared distances of coordinates
// 0..30000 are below 2^31, so four of them fit one register too.
using Packed = std::uint32_t;

Packed pack(const DAT& h) {
    return static_cast<Packed>(h.y) << 16 | h.x;
}
DAT unpack(Packed p) {
    return {static_cast<std::uint16_t>(p & 0xFFFFu), static_cast<std::uint16_t>(p >> 16)};
}
Dist dist2(Packed h, int lx, int ly) {
    return dist2(unpack(h), lx, ly);
}

// The nearest holes to a point, over the distinct coordinates of a section
// with the number of holes still waiting at each: a k-d tree whose nodes
// count the waiting holes below them.
class NearestIndex {
  public:
    NearestIndex(const Packed* first, const Packed* last) {
        std::vector<Packed> all(first, last);
        std::sort(all.begin(), all.end());
        for (std::size_t i = 0; i < all.size();) {
            std::size_t j = i;
            while (j < all.size() && all[j] == all[i]) {
                ++j;
            }
            points_.push_back(unpack(all[i]));
            waiting_.push_back(static_cast<std::int32_t>(j - i));
            i = j;
        }
        leafOf_.assign(points_.size(), -1);
        order_.resize(points_.size());
        for (std::size_t i = 0; i < order_.size(); ++i) {
            order_[i] = static_cast<std::int32_t>(i);
        }
        build(0, static_cast<std::int32_t>(order_.size()), -1);
    }

    struct Nearest {
        std::int32_t point = -1;
        bool tie = false;  // another coordinate lies at the same distance
    };

    Nearest nearest(int lx, int ly) {
        Nearest best;
        Dist bestDist = INT64_MAX;
        stack_.clear();
        stack_.push_back(0);
        while (!stack_.empty()) {
            const Node& nd = nodes_[static_cast<std::size_t>(stack_.back())];
            stack_.pop_back();
            // A node at exactly the best distance may hold a tie.
            if (nd.waiting == 0 || lowerBound(nd, lx, ly) > bestDist) {
                continue;
            }
            if (nd.left < 0) {
                for (std::int32_t i = nd.first; i < nd.last; ++i) {
                    const std::int32_t pt = order_[static_cast<std::size_t>(i)];
                    if (waiting_[static_cast<std::size_t>(pt)] == 0) {
                        continue;
                    }
                    const Dist d = dist2(points_[static_cast<std::size_t>(pt)], lx, ly);
                    if (d < bestDist) {
                        bestDist = d;
                        best = {pt, false};
                    } else if (d == bestDist) {
                        best.tie = true;
                    }
                }
                continue;
            }
            const Node& a = nodes_[static_cast<std::size_t>(nd.left)];
            const Node& b = nodes_[static_cast<std::size_t>(nd.right)];
            const bool leftFirst = lowerBound(a, lx, ly) <= lowerBound(b, lx, ly);
            stack_.push_back(leftFirst ? nd.right : nd.left);
            stack_.push_back(leftFirst ? nd.left : nd.right);
        }
        return best;
    }

    const DAT& point(std::int32_t i) const { return points_[static_cast<std::size_t>(i)]; }

    // One hole at point i has taken its place.
    void take(std::int32_t i) {
        if (--waiting_[static_cast<std::size_t>(i)] > 0) {
            return;
        }
        for (std::int32_t n = leafOf_[static_cast<std::size_t>(i)]; n >= 0;
             n = nodes_[static_cast<std::size_t>(n)].parent) {
            --nodes_[static_cast<std::size_t>(n)].waiting;
        }
    }

  private:
    static constexpr std::int32_t kLeafSize = 8;

    struct Node {
        int minx = 0, miny = 0, maxx = 0, maxy = 0;
        std::int32_t waiting = 0;          // points below with holes waiting
        std::int32_t first = 0, last = 0;  // the points order_[first, last)
        std::int32_t left = -1, right = -1, parent = -1;
    };

    static Dist lowerBound(const Node& n, int lx, int ly) {
        const Dist dx = std::max({n.minx - lx, 0, lx - n.maxx});
        const Dist dy = std::max({n.miny - ly, 0, ly - n.maxy});
        return dx * dx + dy * dy;
    }

    std::int32_t build(std::int32_t first, std::int32_t last, std::int32_t parent) {
        const auto self = static_cast<std::int32_t>(nodes_.size());
        nodes_.emplace_back();
        Node nd;
        nd.first = first;
        nd.last = last;
        nd.parent = parent;
        nd.waiting = last - first;
        nd.minx = nd.miny = INT_MAX;
        nd.maxx = nd.maxy = INT_MIN;
        for (std::int32_t i = first; i < last; ++i) {
            const DAT& h = points_[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])];
            nd.minx = std::min<int>(nd.minx, h.x);
            nd.maxx = std::max<int>(nd.maxx, h.x);
            nd.miny = std::min<int>(nd.miny, h.y);
            nd.maxy = std::max<int>(nd.maxy, h.y);
        }
        if (last - first <= kLeafSize) {
            for (std::int32_t i = first; i < last; ++i) {
                leafOf_[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])] = self;
            }
        } else {
            const bool alongX = nd.maxx - nd.minx >= nd.maxy - nd.miny;
            const std::int32_t mid = first + (last - first) / 2;
            std::nth_element(order_.begin() + first, order_.begin() + mid, order_.begin() + last,
                             [&](std::int32_t a, std::int32_t b) {
                                 const DAT& ha = points_[static_cast<std::size_t>(a)];
                                 const DAT& hb = points_[static_cast<std::size_t>(b)];
                                 return alongX ? ha.x < hb.x : ha.y < hb.y;
                             });
            nd.left = build(first, mid, self);
            nd.right = build(mid, last, self);
        }
        nodes_[static_cast<std::size_t>(self)] = nd;
        return self;
    }

    std::vector<DAT> points_;
    std::vector<std::int32_t> waiting_;
    std::vector<std::int32_t> order_;
    std::vector<std::int32_t> leafOf_;
    std::vector<Node> nodes_;
    std::vector<std::int32_t> stack_;
};

// The walk over the holes a[from, n) from the previous hole (lx, ly) while
// every place has a single nearest coordinate: which of several holes at one
// coordinate comes first does not show in the output, since they are the same
// coordinates. Returns the number of places filled; fewer than n - from when
// the nearest coordinates of the next place tie, and there the list order
// decides. a[from, n) is unchanged then.
std::size_t walkWithoutTies(std::vector<Packed>& a, std::size_t from, int lx, int ly) {
    NearestIndex index(a.data() + from, a.data() + a.size());
    std::vector<Packed> out;
    out.reserve(a.size() - from);
    for (std::size_t p = from; p < a.size(); ++p) {
        const NearestIndex::Nearest n = index.nearest(lx, ly);
        if (n.tie) {
            return p - from;
        }
        const DAT& h = index.point(n.point);
        out.push_back(pack(h));
        index.take(n.point);
        lx = h.x;
        ly = h.y;
    }
    std::copy(out.begin(), out.end(), a.begin() + static_cast<std::ptrdiff_t>(from));
    return out.size();
}

// Fills the places [from, to) of a by the exchanges; (lx, ly) is the hole
// before `from` and becomes the hole at to - 1.
void exchange(std::vector<Packed>& a, std::size_t from, std::size_t to, int& lx, int& ly) {
    const std::size_t n = a.size();
    bool inRange = true;  // differences fit the 16-bit lanes
    for (Packed h : a) {
        inRange = inRange && (h & 0xFFFFu) <= maxCoordinate && (h >> 16) <= maxCoordinate;
    }
    for (std::size_t p = from; p < to && p + 1 < n; ++p) {
        Packed occupant = a[p];
        Dist d = dist2(occupant, lx, ly);
        auto compare = [&](std::size_t t) {
            const Packed h = a[t];
            const Dist dh = dist2(h, lx, ly);
            if (dh < d) {
                a[t] = occupant;
                occupant = h;
                d = dh;
            }
        };
        std::size_t t = p + 1;
#ifdef __SSE2__
        // Four holes at a time: X - lx and Y - ly as 16-bit differences,
        // whose squares madd sums into the squared distance of each hole.
        for (; inRange && t < n && t % 4 != 0; ++t) {
            compare(t);
        }
        const __m128i base = _mm_set1_epi32(static_cast<int>(
            pack({static_cast<std::uint16_t>(lx), static_cast<std::uint16_t>(ly)})));
        __m128i limit = _mm_set1_epi32(static_cast<int>(d));
        for (; inRange && t + 4 <= n; t += 4) {
            const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.data() + t));
            const __m128i diff = _mm_sub_epi16(h, base);
            const __m128i sq = _mm_madd_epi16(diff, diff);
            if (_mm_movemask_epi8(_mm_cmplt_epi32(sq, limit)) != 0) {
                for (std::size_t i = t; i < t + 4; ++i) {
                    compare(i);
                }
                limit = _mm_set1_epi32(static_cast<int>(d));
            }
        }
#endif
        for (; t < n; ++t) {
            compare(t);
        }
        a[p] = occupant;
        lx = static_cast<int>(occupant & 0xFFFFu);
        ly = static_cast<int>(occupant >> 16);
    }
}

std::vector<Packed> packed(const std::vector<DAT>& section) {
    std::vector<Packed> a;
    a.reserve(section.size());
    for (const DAT& h : section) {
        a.push_back(pack(h));
    }
    return a;
}

void unpackInto(const std::vector<Packed>& a, std::vector<DAT>& section) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        section[i] = unpack(a[i]);
    }
}

}  // namespace

void walkByExchanges(std::vector<DAT>& section) {
    std::vector<Packed> a = packed(section);
    int lx = 0, ly = 0;
    exchange(a, 0, a.size(), lx, ly);
    unpackInto(a, section);
}

// The nearest-neighbour walk runs until a place whose nearest coordinates
// tie; the exchanges then bring the list to that place and fill it, and the
// walk goes on from there. Sections with many ties are left to the exchanges
// after a few attempts.
void walkSection(std::vector<DAT>& section) {
    std::vector<Packed> a = packed(section);
    const std::size_t n = a.size();
    std::size_t p = 0;
    int lx = 0, ly = 0;
    for (int attempt = 0; p < n; ++attempt) {
        if (n - p <= kDirectWalk || attempt >= walkAttempts(n - p)) {
            exchange(a, p, n, lx, ly);
            break;
        }
        const std::size_t filled = walkWithoutTies(a, p, lx, ly);
        if (p + filled == n) {
            break;
        }
        exchange(a, p, p + filled + 1, lx, ly);
        p += filled + 1;
    }
    unpackInto(a, section);
}

}  // namespace suboptim

void TLomax::soptim() {
    if (!get_io("")) {
        return;
    }
    radek = 0;
    std::vector<suboptim::DAT> section;
    auto finishSection = [&] {
        suboptim::walkSection(section);
        for (const suboptim::DAT& h : section) {
            outfile.printf("\nX%05uY%05u", static_cast<unsigned>(h.x), static_cast<unsigned>(h.y));
        }
        section.clear();
    };
    std::string line;
    while (infile.gets(line, 15)) {
        if (line[0] == 'X') {
            if (inc(radek)) {
                return;
            }
            suboptim::DAT h;
            if (!scanxy(line, h.x, h.y)) {
                return;
            }
            section.push_back(h);
        } else if (line[0] == 'T' && !empty_T(line)) {
            finishSection();
            tisk_t(line);
        }
    }
    finishSection();
    endmsg();
}

}  // namespace lomaxa
