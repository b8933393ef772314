// Suboptimization by stretches: the places of the walk filled one after the
// other, each by several threads at once, where ties are too frequent for
// the passes to guess them.
//
// The list after the place being filled is cut into stretches, one for each
// thread, and each thread keeps its own stretch for many places, so that
// the holes stay in its cache. For one place, the exchanges within one
// stretch depend on what comes in from the stretches before it only through
// the nearest hole of those: the holes of a stretch strictly nearer than
// everything before them (its records) are found without knowing it, and
// the ones the exchanges reach are the records strictly nearer than the
// hole that comes in. Each of them takes the place of the next one, the
// first takes the hole that comes in, and the last, the nearest of the
// stretch, goes on. So every thread finds its records, tells the others
// its nearest hole, and moves its own records once it knows the nearest
// hole of the stretches before it.
//
// The hole a place gets is the first hole at the smallest distance: the
// nearest of the first stretch that has a hole at that distance. The index
// of waiting holes gives that distance; where one coordinate alone lies at
// it the place's result is known at once, and the threads go on to the next
// place without waiting for the others.
#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

#include "ops/suboptim_parts.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DRILL_SUBOPTIM_STRETCHES 1
#include <immintrin.h>
#else
#define DRILL_SUBOPTIM_STRETCHES 0
#endif

namespace lomaxa::suboptim::detail {

namespace {

constexpr unsigned kMostThreads = 8;
constexpr std::size_t kStretchHoles = 256;  // fewer holes a thread are not worth it
constexpr long kRing = 1024;                // places the threads may be apart, twice over
constexpr int kPatience = 2048;             // pauses before a waiting thread yields its core

#if DRILL_SUBOPTIM_STRETCHES

template <class Ready>
void waitFor(Ready ready) {
    for (int spin = 0; !ready(); ++spin) {
        if (spin < kPatience) {
            _mm_pause();
        } else {
            std::this_thread::yield();
        }
    }
}

// For each mask of eight lanes, the lanes that are set, first to last.
struct Gather {
    std::uint8_t lanes[256][8];
};

constexpr Gather makeGather() {
    Gather g{};
    for (int m = 0; m < 256; ++m) {
        int k = 0;
        for (int i = 0; i < 8; ++i) {
            if ((m >> i & 1) != 0) {
                g.lanes[m][k++] = static_cast<std::uint8_t>(i);
            }
        }
    }
    return g;
}

constexpr Gather kGather = makeGather();

// The records of a[b, e) seen from (lx, ly): the holes strictly nearer than
// every hole before them in the stretch, first to last, with their places,
// distances and coordinates. Returns how many. Eight holes at a time: the
// prefix minima of a group tell its records, which are gathered to the
// front of the group and stored at once. Where a run of groups has none,
// a group is looked at only when it has a hole nearer than all before it.
__attribute__((target("avx2,popcnt"))) int findRecords(const Packed* a, int b, int e, int lx,
                                                       int ly, int* at, std::int32_t* dist,
                                                       Packed* hole) {
    const __m256i base = _mm256_set1_epi32(
        static_cast<int>(static_cast<std::uint32_t>(ly) << 16 | static_cast<std::uint32_t>(lx)));
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i limit = _mm256_set1_epi32(INT32_MAX);
    int k = 0;
    int quiet = 0;  // groups in a row without records
    int t = b;
    while (t + 8 <= e) {
        const __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + t));
        const __m256i diff = _mm256_sub_epi16(h, base);
        const __m256i sq = _mm256_madd_epi16(diff, diff);
        if (quiet >= 8) {
            const __m256i nearer = _mm256_cmpgt_epi32(limit, sq);
            if (_mm256_testz_si256(nearer, nearer) != 0) {
                t += 8;
                continue;
            }
            quiet = 0;
        }
        __m256i least;
        const unsigned mask = recordLanes(sq, limit, least);
        limit = _mm256_min_epi32(limit, least);
        const __m256i pick = _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kGather.lanes[mask])));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(at + k),
            _mm256_add_epi32(_mm256_permutevar8x32_epi32(lane, pick), _mm256_set1_epi32(t)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dist + k),
                            _mm256_permutevar8x32_epi32(sq, pick));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(hole + k),
                            _mm256_permutevar8x32_epi32(h, pick));
        k += __builtin_popcount(mask);
        quiet = mask != 0 ? 0 : quiet + 1;
        t += 8;
    }
    std::int32_t least = _mm256_cvtsi256_si32(limit);
    for (; t < e; ++t) {
        const auto d = static_cast<std::int32_t>(dist2(a[t], lx, ly));
        if (d < least) {
            least = d;
            at[k] = t;
            dist[k] = d;
            hole[k] = a[t];
            ++k;
        }
    }
    return k;
}

// What a thread tells the others about its stretch for one place.
struct Nearest {
    std::int32_t dist = INT32_MAX;  // INT32_MAX: the stretch is empty
    Packed hole = 0;
};

struct PlaceInfo {
    Packed previous = 0;        // the hole before the place
    std::int32_t smallest = 0;  // the smallest distance from it of any waiting hole
};

struct alignas(64) Progress {
    std::atomic<long> value{0};
};

struct alignas(64) Crewman {
    Progress found;    // places for which `nearest` is told
    Progress applied;  // places whose exchanges are made in the stretch
    std::array<Nearest, kRing> nearest{};
};

struct Shared {
    Packed* list = nullptr;
    long n = 0;
    long from = 0;
    long stop = 0;
    int threads = 0;
    std::array<PlaceInfo, kRing> places{};
    Progress planned;        // places whose PlaceInfo is given
    std::atomic<int> go{0};  // 1: run, 2: give up before starting
    std::unique_ptr<Crewman[]> crew;

    long leastApplied() const {
        long least = LONG_MAX;
        for (int j = 0; j < threads; ++j) {
            least = std::min(least, crew[j].applied.value.load(std::memory_order_acquire));
        }
        return least;
    }
    // Stretches are cut afresh at the start of every epoch, before the
    // first stretch has shrunk to nothing.
    long nextEpoch(long e) const { return e + std::max<long>(64, (n - e) / (2L * threads)); }
};

void crewman(Shared& s, int j) {
    waitFor([&] { return s.go.load(std::memory_order_acquire) != 0; });
    if (s.go.load(std::memory_order_relaxed) != 1) {
        return;
    }
    Crewman& me = s.crew[j];
    const auto size = static_cast<std::size_t>(s.n - s.from) + 8;
    std::vector<int> at(size);
    std::vector<std::int32_t> dist(size);
    std::vector<Packed> hole(size);
    long epoch = s.from;
    long b = 0, e = 0;
    for (long q = s.from; q < s.stop; ++q) {
        if (q == epoch) {
            if (q > s.from) {
                waitFor([&] { return s.leastApplied() >= q; });
            }
            const long rest = s.n - q;
            b = q + rest * j / s.threads;
            e = j + 1 == s.threads ? s.n : q + rest * (j + 1) / s.threads;
            epoch = s.nextEpoch(q);
        }
        if (j == 0) {
            b = q;  // the first stretch starts with the place itself
        }
        if ((q - s.from) % (kRing / 4) == 0) {
            waitFor([&] { return s.leastApplied() >= q - kRing / 2; });
        }
        waitFor([&] { return s.planned.value.load(std::memory_order_acquire) > q; });
        const PlaceInfo info = s.places[static_cast<std::size_t>(q % kRing)];
        const int lx = static_cast<int>(info.previous & 0xFFFFu);
        const int ly = static_cast<int>(info.previous >> 16);
        const int k = findRecords(s.list, static_cast<int>(b), static_cast<int>(e), lx, ly,
                                  at.data(), dist.data(), hole.data());
        me.nearest[static_cast<std::size_t>(q % kRing)] =
            k > 0 ? Nearest{dist[static_cast<std::size_t>(k - 1)],
                            hole[static_cast<std::size_t>(k - 1)]}
                  : Nearest{};
        me.found.value.store(q + 1, std::memory_order_release);
        if (j == 0) {
            // The place's own hole is the first record; its place is filled
            // by the caller, so only the others move.
            for (int i = 1; i < k; ++i) {
                s.list[at[static_cast<std::size_t>(i)]] = hole[static_cast<std::size_t>(i - 1)];
            }
        } else if (k > 0) {
            // The nearest hole before this stretch, the first of the nearest.
            std::int32_t comesDist = INT32_MAX;
            Packed comes = 0;
            for (int i = 0; i < j && comesDist > info.smallest; ++i) {
                const Crewman& other = s.crew[i];
                waitFor([&] { return other.found.value.load(std::memory_order_acquire) > q; });
                const Nearest& nr = other.nearest[static_cast<std::size_t>(q % kRing)];
                if (nr.dist < comesDist) {
                    comesDist = nr.dist;
                    comes = nr.hole;
                }
            }
            int first = 0;
            while (first < k && dist[static_cast<std::size_t>(first)] >= comesDist) {
                ++first;
            }
            if (first < k) {
                s.list[at[static_cast<std::size_t>(first)]] = comes;
                for (int i = first + 1; i < k; ++i) {
                    s.list[at[static_cast<std::size_t>(i)]] = hole[static_cast<std::size_t>(i - 1)];
                }
            }
        }
        me.applied.value.store(q + 1, std::memory_order_release);
    }
}

#endif

}  // namespace

unsigned stretchThreads() {
#if DRILL_SUBOPTIM_STRETCHES
    if (!__builtin_cpu_supports("avx2")) {
        return 0;
    }
    // One core is left to the calling thread, which reads the index.
    const unsigned have = std::thread::hardware_concurrency();
    return have >= 3 ? std::min(have - 1, kMostThreads) : 0;
#else
    return 0;
#endif
}

std::size_t fillByStretches(Packed* list, std::size_t from, std::size_t to, std::size_t n, int& lx,
                            int& ly, NearestIndex& index, unsigned threads) {
#if DRILL_SUBOPTIM_STRETCHES
    if (threads < 2 || n <= from || n - from < kStretchHoles * threads) {
        return from;
    }
    Shared s;
    s.list = list;
    s.n = static_cast<long>(n);
    s.from = static_cast<long>(from);
    s.stop = static_cast<long>(std::min(to, n - kStretchHoles * threads));
    s.threads = static_cast<int>(threads);
    s.crew = std::make_unique<Crewman[]>(threads);
    for (int j = 0; j < s.threads; ++j) {
        s.crew[j].found.value.store(s.from, std::memory_order_relaxed);
        s.crew[j].applied.value.store(s.from, std::memory_order_relaxed);
    }
    s.planned.value.store(s.from, std::memory_order_relaxed);
    std::vector<std::thread> crew;
    try {
        for (int j = 0; j < s.threads; ++j) {
            crew.emplace_back(crewman, std::ref(s), j);
        }
    } catch (const std::system_error&) {
        s.go.store(2, std::memory_order_release);
        for (std::thread& t : crew) {
            t.join();
        }
        return from;  // no threads to be had: the caller fills the places
    }
    s.go.store(1, std::memory_order_release);

    // The calling thread gives each place its previous hole and smallest
    // distance and learns its result: from the index where one coordinate
    // alone lies nearest, else from the first stretch that has a hole at
    // that distance.
    std::vector<Packed> walk;
    walk.reserve(static_cast<std::size_t>(s.stop - s.from));
    std::vector<std::int32_t> ties;
    // Where coordinates tie, the next place is looked up for each of them
    // while the stretches decide, so that the threads need not wait for the
    // index once they have.
    std::vector<std::int32_t> candidates;
    std::vector<std::vector<std::int32_t>> nextTies;
    std::vector<Dist> nextSmallest;
    Dist smallest = index.nearestAll(lx, ly, ties);
    for (long q = s.from; q < s.stop; ++q) {
        if ((q - s.from) % (kRing / 4) == 0) {
            waitFor([&] { return s.leastApplied() >= q - kRing / 2; });
        }
        s.places[static_cast<std::size_t>(q % kRing)] = {
            pack({static_cast<std::uint16_t>(lx), static_cast<std::uint16_t>(ly)}),
            static_cast<std::int32_t>(smallest)};
        s.planned.value.store(q + 1, std::memory_order_release);
        std::int32_t point = ties.front();
        if (ties.size() == 1) {
            index.take(point);
            const DAT& h = index.point(point);
            smallest = index.nearestAll(h.x, h.y, ties);
        } else {
            candidates = ties;
            nextTies.resize(candidates.size());
            nextSmallest.resize(candidates.size());
            for (std::size_t c = 0; c < candidates.size(); ++c) {
                index.take(candidates[c]);
                const DAT& h = index.point(candidates[c]);
                nextSmallest[c] = index.nearestAll(h.x, h.y, nextTies[c]);
                index.give(candidates[c]);
            }
            for (int j = 0; j < s.threads; ++j) {
                const Crewman& c = s.crew[j];
                waitFor([&] { return c.found.value.load(std::memory_order_acquire) > q; });
                const Nearest& nr = c.nearest[static_cast<std::size_t>(q % kRing)];
                if (nr.dist == smallest) {
                    point = index.find(nr.hole);
                    break;
                }
            }
            const auto chosen = static_cast<std::size_t>(
                std::find(candidates.begin(), candidates.end(), point) - candidates.begin());
            index.take(point);
            if (chosen < candidates.size()) {
                std::swap(ties, nextTies[chosen]);
                smallest = nextSmallest[chosen];
            } else {
                const DAT& h = index.point(point);
                smallest = index.nearestAll(h.x, h.y, ties);
            }
        }
        const DAT& h = index.point(point);
        walk.push_back(pack(h));
        lx = h.x;
        ly = h.y;
    }
    for (std::thread& t : crew) {
        t.join();
    }
    std::copy(walk.begin(), walk.end(), list + from);
    return static_cast<std::size_t>(s.stop);
#else
    (void)list;
    (void)to;
    (void)n;
    (void)lx;
    (void)ly;
    (void)index;
    (void)threads;
    return from;
#endif
}

}  // namespace lomaxa::suboptim::detail
