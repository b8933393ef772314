// The parts of suboptimization that its source files share: holes packed
// into 32 bits, the index of the nearest waiting holes, the kernels that make
// the exchanges of one place, and the ways of filling many places at once.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

// Whether the vector kernels are built (x86-64 with GCC or Clang); whether
// the processor runs them is asked at run time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DRILL_SUBOPTIM_X86 1
#include <immintrin.h>
#else
#define DRILL_SUBOPTIM_X86 0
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
// with the number of holes still waiting at each: a grid of square cells,
// about two coordinates to a cell, that counts the coordinates with holes
// waiting in each cell. A search goes round the cell of the point in rings
// of cells until the rings left lie farther than the nearest hole found.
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
        if (points_.empty()) {
            return;
        }
        int maxx = INT_MIN, maxy = INT_MIN;
        minx_ = miny_ = INT_MAX;
        for (const DAT& h : points_) {
            minx_ = std::min<int>(minx_, h.x);
            miny_ = std::min<int>(miny_, h.y);
            maxx = std::max<int>(maxx, h.x);
            maxy = std::max<int>(maxy, h.y);
        }
        const double area = static_cast<double>(maxx - minx_ + 1) * (maxy - miny_ + 1);
        const double perCell = 2.0;
        side_ = std::max(1, static_cast<int>(std::ceil(
                                std::sqrt(area * perCell / static_cast<double>(points_.size())))));
        cols_ = (maxx - minx_) / side_ + 1;
        rows_ = (maxy - miny_) / side_ + 1;
        const auto cells = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_);
        cellStart_.assign(cells + 1, 0);
        for (const DAT& h : points_) {
            ++cellStart_[cellOf(h) + 1];
        }
        for (std::size_t c = 0; c < cells; ++c) {
            cellStart_[c + 1] += cellStart_[c];
        }
        cellPoints_.resize(points_.size());
        cellWaiting_.assign(cells, 0);
        std::vector<std::int32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const std::size_t c = cellOf(points_[i]);
            cellPoints_[static_cast<std::size_t>(fill[c]++)] = static_cast<std::int32_t>(i);
            ++cellWaiting_[c];
        }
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
    // a hole waiting, into `at` in the order of the coordinates; returns
    // that distance (INT64_MAX when no hole waits).
    Dist nearestAll(int lx, int ly, std::vector<std::int32_t>& at) {
        Dist best = INT64_MAX;
        at.clear();
        if (points_.empty()) {
            return best;
        }
        const int cx = std::clamp(floorDiv(lx - minx_, side_), 0, cols_ - 1);
        const int cy = std::clamp(floorDiv(ly - miny_, side_), 0, rows_ - 1);
        const int rings = std::max({cx, cols_ - 1 - cx, cy, rows_ - 1 - cy});
        const auto look = [&](int x, int y) {
            const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) +
                                  static_cast<std::size_t>(x);
            if (cellWaiting_[c] == 0 || cellBound(x, y, lx, ly) > best) {
                return;
            }
            for (std::int32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                const std::int32_t pt = cellPoints_[static_cast<std::size_t>(k)];
                if (waiting_[static_cast<std::size_t>(pt)] == 0) {
                    continue;
                }
                const Dist d = dist2(points_[static_cast<std::size_t>(pt)], lx, ly);
                if (d < best) {
                    best = d;
                    at.clear();
                }
                if (d == best) {
                    at.push_back(pt);
                }
            }
        };
        for (int r = 0; r <= rings; ++r) {
            const int x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
            if (r > 0 && best != INT64_MAX) {
                // Every coordinate of ring r lies beyond one side of the
                // square of the rings inside it; where that square holds
                // (lx, ly), the nearest side that has cells beyond it bounds
                // the ring. Rings further out lie further still.
                const int left = minx_ + (x0 + 1) * side_, right = minx_ + x1 * side_ - 1;
                const int bottom = miny_ + (y0 + 1) * side_, top = miny_ + y1 * side_ - 1;
                if (lx >= left && lx <= right && ly >= bottom && ly <= top) {
                    Dist gap = INT64_MAX;
                    if (x0 >= 0) {
                        gap = std::min<Dist>(gap, lx - left + 1);
                    }
                    if (x1 < cols_) {
                        gap = std::min<Dist>(gap, right + 1 - lx);
                    }
                    if (y0 >= 0) {
                        gap = std::min<Dist>(gap, ly - bottom + 1);
                    }
                    if (y1 < rows_) {
                        gap = std::min<Dist>(gap, top + 1 - ly);
                    }
                    if (gap == INT64_MAX || gap * gap > best) {
                        break;
                    }
                }
            }
            if (r == 0) {
                look(cx, cy);
                continue;
            }
            // Only the sides of the ring inside the grid are gone through:
            // on a board of one row or column the rings grow far along it,
            // and going along their empty sides would cost the square of
            // the way.
            for (const int y : {y0, y1}) {
                if (y >= 0 && y < rows_) {
                    for (int x = std::max(x0, 0); x <= std::min(x1, cols_ - 1); ++x) {
                        look(x, y);
                    }
                }
            }
            for (const int x : {x0, x1}) {
                if (x >= 0 && x < cols_) {
                    for (int y = std::max(y0 + 1, 0); y <= std::min(y1 - 1, rows_ - 1); ++y) {
                        look(x, y);
                    }
                }
            }
        }
        std::sort(at.begin(), at.end());
        return best;
    }

    const DAT& point(std::int32_t i) const { return points_[static_cast<std::size_t>(i)]; }

    // The point with coordinates h, from the points of its cell; -1 when h
    // is none of them.
    std::int32_t find(Packed h) const {
        const DAT p = unpack(h);
        if (points_.empty() || p.x < minx_ || p.y < miny_ || (p.x - minx_) / side_ >= cols_ ||
            (p.y - miny_) / side_ >= rows_) {
            return -1;
        }
        const std::size_t c = cellOf(p);
        for (std::int32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
            const std::int32_t pt = cellPoints_[static_cast<std::size_t>(k)];
            if (pack(points_[static_cast<std::size_t>(pt)]) == h) {
                return pt;
            }
        }
        return -1;
    }

    // One hole at point i has taken its place.
    void take(std::int32_t i) {
        if (--waiting_[static_cast<std::size_t>(i)] == 0) {
            --cellWaiting_[cellOf(points_[static_cast<std::size_t>(i)])];
        }
    }

    // A hole taken by mistake waits again.
    void give(std::int32_t i) {
        if (waiting_[static_cast<std::size_t>(i)]++ == 0) {
            ++cellWaiting_[cellOf(points_[static_cast<std::size_t>(i)])];
        }
    }

    // Every hole of `taken` waits again, the last taken first; `taken` is
    // left empty.
    void giveBack(std::vector<std::int32_t>& taken) {
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
            give(*it);
        }
        taken.clear();
    }

  private:
    static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    std::size_t cellOf(const DAT& h) const {
        return static_cast<std::size_t>((h.y - miny_) / side_) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>((h.x - minx_) / side_);
    }

    // The smallest squared distance from (lx, ly) to any coordinate of cell
    // (x, y).
    Dist cellBound(int x, int y, int lx, int ly) const {
        const int left = minx_ + x * side_, bottom = miny_ + y * side_;
        const Dist dx = std::max({left - lx, 0, lx - (left + side_ - 1)});
        const Dist dy = std::max({bottom - ly, 0, ly - (bottom + side_ - 1)});
        return dx * dx + dy * dy;
    }

    std::vector<DAT> points_;
    std::vector<std::int32_t> waiting_;
    int minx_ = 0, miny_ = 0;
    int side_ = 1;  // of a cell, in mils
    int cols_ = 1, rows_ = 1;
    std::vector<std::int32_t>
        cellStart_;  // the points of cell c: cellPoints_[start[c], start[c + 1])
    std::vector<std::int32_t> cellPoints_;
    std::vector<std::int32_t> cellWaiting_;  // points of each cell with holes waiting
    std::vector<std::int32_t> found_;
};

#if DRILL_SUBOPTIM_X86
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

#if DRILL_SUBOPTIM_X86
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

// A short pause of a thread that waits for another.
inline void relax() {
#if DRILL_SUBOPTIM_X86
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Waits until ready() holds: pausing `patience` times, then giving the core
// away between looks, since where threads outnumber the cores the one
// waited for may not be running.
template <class Ready>
void spinUntil(Ready ready, int patience) {
    for (int spin = 0; !ready(); ++spin) {
        if (spin < patience) {
            relax();
        } else {
            std::this_thread::yield();
        }
    }
}

// Tasks run each on a thread of its own, all at the same time, on threads
// kept from one job to the next: task(0), ..., task(count - 1) start when
// the object is made, and wait() (or the destructor) waits for them all.
// Throws std::system_error when the threads cannot be had; then no task
// runs.
class Workers {
  public:
    Workers(unsigned count, const std::function<void(int)>& task);
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers();
    void wait();

    struct Slot;

  private:
    std::vector<Slot*> slots_;
    bool waited_ = false;
};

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
