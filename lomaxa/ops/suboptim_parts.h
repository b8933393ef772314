// The parts of suboptimization that its source files share: holes packed
// into 32 bits, the index of the nearest waiting holes, the kernels that make
// the exchanges of one place, and the ways of filling many places at once.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "ops/suboptim.h"

namespace lomaxa::suboptim::detail {

using Dist = std::int64_t;

inline Dist dist2(const DAT& h, int lx, int ly) {
    const Dist dx = static_cast<int>(h.x) - lx;
    const Dist dy = static_cast<int>(h.y) - ly;
    return dx * dx + dy * dy;
}

// A hole packed into 32 bits, X in the low half and Y in the high half, so
// that four holes fill one SSE2 register. Squared distances of coordinates
// 0..30000 are below 2^31, so four of them fit one register too.
using Packed = std::uint32_t;

inline Packed pack(const DAT& h) {
    return static_cast<Packed>(h.y) << 16 | h.x;
}
inline DAT unpack(Packed p) {
    return {static_cast<std::uint16_t>(p & 0xFFFFu), static_cast<std::uint16_t>(p >> 16)};
}
inline Dist dist2(Packed h, int lx, int ly) {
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
        nearestAll(lx, ly, found_);
        if (found_.empty()) {
            return {};
        }
        return {found_.front(), found_.size() > 1};
    }

    // Every coordinate at the smallest distance from (lx, ly) that still has
    // a hole waiting, into `at`; returns that distance (INT64_MAX when no
    // hole waits).
    Dist nearestAll(int lx, int ly, std::vector<std::int32_t>& at) {
        Dist bestDist = INT64_MAX;
        at.clear();
        stack_.clear();
        stack_.push_back(0);
        while (!stack_.empty()) {
            const Node& nd = nodes_[static_cast<std::size_t>(stack_.back())];
            stack_.pop_back();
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
                        at.clear();
                    }
                    if (d == bestDist) {
                        at.push_back(pt);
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
        return bestDist;
    }

    const DAT& point(std::int32_t i) const { return points_[static_cast<std::size_t>(i)]; }

    // The point with coordinates h (which must be one of them).
    std::int32_t find(Packed h) const {
        const auto at = std::lower_bound(points_.begin(), points_.end(), h,
                                         [](const DAT& p, Packed v) { return pack(p) < v; });
        return static_cast<std::int32_t>(at - points_.begin());
    }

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

    // A hole taken by mistake waits again.
    void give(std::int32_t i) {
        if (waiting_[static_cast<std::size_t>(i)]++ > 0) {
            return;
        }
        for (std::int32_t n = leafOf_[static_cast<std::size_t>(i)]; n >= 0;
             n = nodes_[static_cast<std::size_t>(n)].parent) {
            ++nodes_[static_cast<std::size_t>(n)].waiting;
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
    std::vector<std::int32_t> found_;
};

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The lanes of a group of eight squared distances (in list order) that are
// strictly nearer than `limit` (eight equal lanes) and than every lane
// before them, as a bit mask; `least` gets the group's smallest distance in
// every lane.
__attribute__((target("avx2"), always_inline)) inline unsigned recordLanes(__m256i sq,
                                                                           __m256i limit,
                                                                           __m256i& least) {
    const __m256i none = _mm256_set1_epi32(INT32_MAX);
    // Inclusive prefix minima of the group: within each half, then the
    // low half's last carried into the high half.
    __m256i m = _mm256_min_epi32(sq, _mm256_alignr_epi8(sq, none, 12));
    m = _mm256_min_epi32(m, _mm256_alignr_epi8(m, none, 8));
    m = _mm256_min_epi32(m, _mm256_permute2x128_si256(_mm256_shuffle_epi32(m, 0xFF), none, 0x02));
    // Lane i is a record when nearer than the limit and every lane before it.
    const __m256i byOne = _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6);
    const __m256i before =
        _mm256_min_epi32(limit, _mm256_blend_epi32(_mm256_permutevar8x32_epi32(m, byOne), none, 1));
    least = _mm256_permutevar8x32_epi32(m, _mm256_set1_epi32(7));
    return static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(before, sq))));
}
#endif

// The exchanges of one place over a[t, end), carrying `occupant` at squared
// distance d from the previous hole: each hole strictly nearer than the one
// carried takes its slot's hole on, and leaves the one carried there.
inline void carryEach(Packed* a, std::size_t t, std::size_t end, int lx, int ly, Packed& occupant,
                      std::int32_t& d) {
    for (; t < end; ++t) {
        const Packed h = a[t];
        const auto dh = static_cast<std::int32_t>(dist2(h, lx, ly));
        if (dh < d) {
            a[t] = occupant;
            occupant = h;
            d = dh;
        }
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// (lx, ly) in every lane, packed as the holes are.
__attribute__((target("avx2"), always_inline)) inline __m256i packedBase(int lx, int ly) {
    return _mm256_set1_epi32(
        static_cast<int>(static_cast<std::uint32_t>(ly) << 16 | static_cast<std::uint32_t>(lx)));
}

// For each mask of exchanged lanes of a group of eight: where each lane's
// new hole comes from (the previous exchanged lane; itself when not
// exchanged), which lane takes the hole carried in (0xFF), and the last
// exchanged lane.
struct ShiftTables {
    std::uint8_t from[256][8];
    std::uint8_t takesOccupant[256][8];
    std::uint8_t last[256];
};

constexpr ShiftTables makeShiftTables() {
    ShiftTables t{};
    for (int m = 0; m < 256; ++m) {
        int previous = -1;
        for (int j = 0; j < 8; ++j) {
            t.from[m][j] = static_cast<std::uint8_t>(j);
            t.takesOccupant[m][j] = 0;
            if ((m >> j & 1) != 0) {
                if (previous >= 0) {
                    t.from[m][j] = static_cast<std::uint8_t>(previous);
                } else {
                    t.takesOccupant[m][j] = 0xFF;
                }
                previous = j;
            }
        }
        t.last[m] = static_cast<std::uint8_t>(previous < 0 ? 0 : previous);
    }
    return t;
}

inline constexpr ShiftTables kShift = makeShiftTables();

// The exchanges over whole groups of eight of a[t, end) without branches:
// the prefix minima of a group tell which of its holes are exchanged, and
// one permutation moves each of them into the next one's slot. For runs
// where such holes are dense. Returns where the groups end; `exchanged`
// counts the holes exchanged.
__attribute__((target("avx2,bmi,popcnt"), always_inline)) inline std::size_t carryDense(
    Packed* a, std::size_t t, std::size_t end, __m256i base, Packed& occupant, std::int32_t& d,
    unsigned& exchanged) {
    __m256i limit = _mm256_set1_epi32(d);
    __m256i held = _mm256_set1_epi32(static_cast<int>(occupant));
    for (; t + 8 <= end; t += 8) {
        const __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + t));
        const __m256i diff = _mm256_sub_epi16(h, base);
        const __m256i sq = _mm256_madd_epi16(diff, diff);
        __m256i least;
        const unsigned mask = recordLanes(sq, limit, least);
        exchanged += static_cast<unsigned>(__builtin_popcount(mask));
        const __m256i newLimit = _mm256_min_epi32(limit, least);
        const __m256i any = _mm256_cmpgt_epi32(limit, newLimit);
        limit = newLimit;
        const __m256i from = _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kShift.from[mask])));
        const __m256i takes = _mm256_cvtepi8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kShift.takesOccupant[mask])));
        const __m256i shifted =
            _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(h, from), held, takes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(a + t), shifted);
        const __m256i leaving =
            _mm256_permutevar8x32_epi32(h, _mm256_set1_epi32(kShift.last[mask]));
        held = _mm256_blendv_epi8(held, leaving, any);
    }
    occupant = static_cast<Packed>(_mm256_cvtsi256_si32(held));
    d = _mm256_cvtsi256_si32(limit);
    return t;
}

// The same for runs where exchanged holes are rare: a group is gone
// through one by one only when it has a hole nearer than the one carried.
__attribute__((target("avx2,bmi"), always_inline)) inline std::size_t carrySparse(
    Packed* a, std::size_t t, std::size_t end, __m256i base, Packed& occupant, std::int32_t& d,
    unsigned& exchanged) {
    __m256i limit = _mm256_set1_epi32(d);
    alignas(32) std::int32_t sqs[8];
    for (; t + 8 <= end; t += 8) {
        const __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + t));
        const __m256i diff = _mm256_sub_epi16(h, base);
        const __m256i sq = _mm256_madd_epi16(diff, diff);
        unsigned mask = static_cast<unsigned>(
            _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(limit, sq))));
        if (mask != 0) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(sqs), sq);
            do {
                const unsigned i = static_cast<unsigned>(__builtin_ctz(mask));
                const Packed taken = a[t + i];
                a[t + i] = occupant;
                occupant = taken;
                d = sqs[i];
                ++exchanged;
                limit = _mm256_set1_epi32(sqs[i]);
                mask = static_cast<unsigned>(
                           _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(limit, sq)))) &
                       (~1u << i);
            } while (mask != 0);
        }
    }
    return t;
}
#endif

// One place filled by the exchanges: the hole standing at a[p] is compared
// with a[p + 1], ..., a[n - 1] in turn against the previous hole (lx, ly),
// and exchanged with each that is strictly nearer; a[p] ends with the last
// of them.
using Fill = void (*)(Packed* a, std::size_t p, std::size_t n, int lx, int ly);

// The kernels that take 16-bit differences need coordinates up to 32767:
// then X - lx and Y - ly fit a signed 16-bit lane and the sum of their
// squares (below 2^31) a signed 32-bit one.
constexpr unsigned kVectorCoordinate = 32767;

// Whether every hole of a fits the 16-bit lanes.
bool fitsVectorRange(const std::vector<Packed>& a);

// The fastest kernel for a list whose holes all fit the 16-bit lanes or not.
Fill bestFill(bool vectorRange);

// How the passes run (tests name them; the walk takes the defaults).
struct PassOptions {
    unsigned threads = 0;             // 0: as many as the machine has, up to four
    int guesses = 2;                  // tied places a pass may guess
    std::size_t smallestRest = 1024;  // shorter rests are left to one place at a time
    // Threads that fill places one at a time between the passes (see
    // fillByStretches); 0: as the machine allows, 1: the calling thread alone.
    unsigned stretchThreads = 0;
    std::size_t shortestStretchRun = 128;  // fewer places are left to the calling thread
    // Threads for stretch passes (see fillByStretchPasses) where ties are
    // rare; 0: as the machine allows, 1: none.
    unsigned stretchPassThreads = 0;
};

// The threads that fillByStretches takes on this machine: all cores but
// the calling thread's, up to eight; 0 where it cannot run (no AVX2, fewer
// than three cores).
unsigned stretchThreads();

// Fills the places [from, to) of list[0, n) by the exchanges, one place
// after the other, with `threads` threads that each keep a stretch of the
// rest of the list; (lx, ly) is the hole before `from` and becomes the last
// one filled, and the index (of the holes of list[from, n)) loses the holes
// placed. Stops short where the rest gets too short to share out. Returns
// the first place not filled: `from` when it cannot run (fewer than two
// threads, no threads to be had). Needs AVX2 and every hole within the
// 16-bit lanes.
std::size_t fillByStretches(Packed* list, std::size_t from, std::size_t to, std::size_t n, int& lx,
                            int& ly, NearestIndex& index, unsigned threads);

// Fills the places of list[from, n) by stretch passes with `threads`
// threads, each keeping a stretch of the rest of the list, while ties are
// rare: it stops before a place where coordinates tie too soon after
// another, or where the rest gets too short to share out. (lx, ly) is the
// hole before `from` and becomes the last one filled, and the index (of
// the holes of list[from, n)) loses the holes placed. Returns the first
// place not filled: `from` when it cannot run. `walked` may hold the holes
// of the first places, where they are known already. Needs AVX2 and every
// hole within the 16-bit lanes.
std::size_t fillByStretchPasses(Packed* list, std::size_t from, std::size_t n, int& lx, int& ly,
                                NearestIndex& index, unsigned threads,
                                const std::vector<Packed>& walked = {});

// Whether the processor can run the passes (AVX2).
bool passesAvailable();

// The walk of a[from, n) after the hole (lx, ly), with the exchanges as
// described, by passes that each fill many places; runs of places that tie
// too often for the passes are filled one place at a time, by
// fillByStretches where the machine has the cores and the run is long
// enough, else by `fill`; where ties are rare, by fillByStretchPasses.
// `walked` may hold the holes of the first places, where a walk of the
// index has found them already, and `index` an index of the holes of
// a[from, n), all waiting, to use instead of one of its own. Needs
// passesAvailable() and every hole within the 16-bit lanes.
void walkByPasses(std::vector<Packed>& a, std::size_t from, int lx, int ly, Fill fill,
                  const PassOptions& options = {}, const std::vector<Packed>& walked = {},
                  NearestIndex* index = nullptr);

}  // namespace lomaxa::suboptim::detail
