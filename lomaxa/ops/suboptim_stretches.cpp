// Suboptimization by stretches: the places of the walk filled one after the
// other, each by several threads at once, where ties are too frequent for
// the passes to guess them.
//
// The list after the place being filled is cut into stretches, one for each
// thread, and each thread keeps its own stretch for many places, so that
// the holes stay in its cache. For one place, the exchanges within one
// stretch depend on what comes in from the stretches before it only through
// the nearest hole of those: the exchanges reach the holes of the stretch
// strictly nearer than that hole and than every hole before them, each
// takes the place of the next one, the first takes the hole that comes in,
// and the last, the nearest of the stretch, goes on. So every thread finds
// the nearest hole of its stretch, tells the others, and makes its
// exchanges once it knows the nearest hole of the stretches before it: they
// end at the first place of its own nearest hole.
//
// The hole a place gets is the first hole at the smallest distance: the
// nearest of the first stretch that has a hole at that distance. Every
// thread reads it from what the others tell and goes on to the next place
// from there, so the threads need nobody to give them the walk. The holes
// exchanged lie thickest near the place being filled, so the stretches are
// cut afresh every so often by the time the threads took for theirs.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

#include "ops/suboptim_parts.h"

namespace lomaxa::suboptim::detail {

namespace {

constexpr unsigned kMostThreads = 16;
constexpr std::size_t kStretchHoles = 256;  // fewer holes a thread are not worth it
constexpr long kRing = 1024;                // places the threads may be apart, twice over
constexpr int kPatience = 2048;             // pauses before a waiting thread yields its core

#if DRILL_SUBOPTIM_X86

template <class Ready>
void waitFor(Ready ready) {
    spinUntil(ready, kPatience);
}

// The nearest hole of a[b, e) to (lx, ly): its squared distance (INT32_MAX for an empty stretch)
// and the first place that has it. Each lane keeps the first place of its own smallest distance;
// the first of the lanes that have the smallest wins.
struct InStretch {
    std::int32_t dist = INT32_MAX;
    long at = -1;
};

__attribute__((target("avx2"))) InStretch nearestIn(const Packed* a, long b, long e, int lx,
                                                    int ly) {
    const __m256i base = packedBase(lx, ly);
    __m256i best = _mm256_set1_epi32(INT32_MAX);
    __m256i bestAt = _mm256_setzero_si256();
    __m256i at = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i eight = _mm256_set1_epi32(8);
    long t = b;
    for (; t + 8 <= e; t += 8) {
        const __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + t));
        const __m256i diff = _mm256_sub_epi16(h, base);
        const __m256i sq = _mm256_madd_epi16(diff, diff);
        const __m256i nearer = _mm256_cmpgt_epi32(best, sq);
        best = _mm256_min_epi32(best, sq);
        bestAt = _mm256_blendv_epi8(bestAt, at, nearer);
        at = _mm256_add_epi32(at, eight);
    }
    alignas(32) std::int32_t dists[8];
    alignas(32) std::int32_t offsets[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(dists), best);
    _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), bestAt);
    InStretch r;
    for (int l = 0; l < 8; ++l) {
        if (dists[l] < r.dist || (dists[l] == r.dist && b + offsets[l] < r.at)) {
            r.dist = dists[l];
            r.at = b + offsets[l];
        }
    }
    for (; t < e; ++t) {
        const auto d = static_cast<std::int32_t>(dist2(a[t], lx, ly));
        if (d < r.dist) {
            r.dist = d;
            r.at = t;
        }
    }
    return r;
}

// The exchanges of one place over a[t, end) of a stretch, carrying
// `occupant` at squared distance d: without branches where exchanged holes
// are dense, else a group at a time. Returns how many holes were exchanged.
__attribute__((target("avx2,bmi,popcnt"))) unsigned carry(Packed* a, long t, long end, int lx,
                                                          int ly, Packed occupant, std::int32_t d,
                                                          bool dense) {
    const __m256i base = packedBase(lx, ly);
    auto u = static_cast<std::size_t>(t);
    const auto v = static_cast<std::size_t>(end);
    unsigned exchanged = 0;
    u = dense ? carryDense(a, u, v, base, occupant, d, exchanged)
              : carrySparse(a, u, v, base, occupant, d, exchanged);
    carryEach(a, u, v, lx, ly, occupant, d);
    return exchanged;
}

// What a thread tells the others about its stretch for one place: the
// nearest hole, valid once `place` says which place it is for.
struct alignas(16) Told {
    std::atomic<long> place{-1};
    std::int32_t dist = INT32_MAX;  // INT32_MAX: the stretch is empty
    Packed hole = 0;
};

struct alignas(64) Progress {
    std::atomic<long> value{0};
};

struct alignas(64) Crewman {
    Progress applied;  // places whose exchanges are made in the stretch
    // The time the thread spent on its stretch in an epoch (nanoseconds),
    // by the epoch's parity, so that the others can read the last epoch's
    // while it counts the next.
    std::array<std::atomic<long>, 2> spent{};
    std::array<Told, kRing> told{};

    // The nearest hole of the stretch for place q, once told.
    const Told& await(long q) const {
        const Told& t = told[static_cast<std::size_t>(q % kRing)];
        waitFor([&] { return t.place.load(std::memory_order_acquire) == q; });
        return t;
    }
};

struct Shared {
    Packed* list = nullptr;
    long n = 0;
    long from = 0;
    long stop = 0;
    int threads = 0;
    Packed start = 0;        // the hole before the first place
    Packed* walk = nullptr;  // the holes the places get, from the first place on
    std::unique_ptr<Crewman[]> crew;

    long leastApplied() const {
        long least = LONG_MAX;
        for (int j = 0; j < threads; ++j) {
            least = std::min(least, crew[j].applied.value.load(std::memory_order_acquire));
        }
        return least;
    }
};

// The first stretch keeps at least this many holes after a cut.
constexpr long kFirstStretch = 96;

// Where the stretches of the rest [q, n) begin for the first `busy`
// threads (cut[0] = q, cut[busy] = n); the others get none. The epoch
// after a change of busy threads (`before` of them) cuts the rest evenly;
// later ones cut it from the time each thread spent per hole of its
// stretch in the epoch before, so that the threads take about equally long
// for a place: the holes near the place being filled are exchanged far
// more often than those further on. Every thread computes the same cuts
// from the same figures.
void cutStretches(const Shared& s, long q, long lastEpoch, int parity, int busy, int before,
                  std::vector<long>& cut) {
    const int T = busy;
    const long rest = s.n - q;
    if (busy != before) {
        std::fill(cut.begin(), cut.end(), s.n);
        for (int j = 0; j <= T; ++j) {
            cut[static_cast<std::size_t>(j)] = q + rest * j / T;
        }
        return;
    }
    // Cost per hole of each old stretch over its part of the rest; the
    // first stretch shrank through the epoch, so its mean length counts.
    std::vector<double> perHole(static_cast<std::size_t>(T));
    double total = 0;
    for (int j = 0; j < T; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        double length = static_cast<double>(cut[jj + 1] - cut[jj]);
        if (j == 0) {
            length -= static_cast<double>(q - lastEpoch) / 2;
        }
        const double spent = static_cast<double>(
            s.crew[j].spent[static_cast<std::size_t>(parity)].load(std::memory_order_relaxed));
        perHole[jj] = (spent + 1.0) / std::max(length, 1.0);
        const long b = std::max(cut[jj], q);
        total += perHole[jj] * static_cast<double>(std::max(cut[jj + 1] - b, 0L));
    }
    std::vector<long> next(cut.size(), s.n);
    next[0] = q;
    next[static_cast<std::size_t>(T)] = s.n;
    int j = 0;
    double passed = 0;  // the cost of the old stretches before j, from q
    for (int i = 1; i < T; ++i) {
        const double want = total * i / T;
        for (;;) {
            const auto jj = static_cast<std::size_t>(j);
            const long b = std::max(cut[jj], q);
            const double here = perHole[jj] * static_cast<double>(std::max(cut[jj + 1] - b, 0L));
            if (passed + here >= want || j + 1 == T) {
                const double holes = (want - passed) / perHole[jj];
                next[static_cast<std::size_t>(i)] =
                    std::clamp(b + static_cast<long>(holes), b, cut[jj + 1]);
                break;
            }
            passed += here;
            ++j;
        }
    }
    next[1] = std::max(next[1], std::min(q + kFirstStretch, s.n));
    for (int i = 2; i < T; ++i) {
        next[static_cast<std::size_t>(i)] =
            std::max(next[static_cast<std::size_t>(i)], next[static_cast<std::size_t>(i - 1)]);
    }
    cut = next;
}

// Places between two readings of the clock.
constexpr long kTimedEvery = 8;

// Exchanged holes more than one in this many groups of eight make the next
// place go through the stretch without branches.
constexpr unsigned kDenseGroups = 4;

void crewman(Shared& s, int j) {
    Crewman& me = s.crew[j];
    const auto jj = static_cast<std::size_t>(j);
    std::vector<long> cut(static_cast<std::size_t>(s.threads + 1));
    int busy = 0;             // threads with a stretch
    long epoch = s.from;      // the first place of the next epoch
    long lastEpoch = s.from;  // the first place of this one
    int parity = 0;
    long b = 0, e = 0;
    bool dense = j == 0;
    Packed previous = s.start;
    using Clock = std::chrono::steady_clock;
    for (long q = s.from; q < s.stop; ++q) {
        if (q == epoch) {
            if (q > s.from) {
                waitFor([&] { return s.leastApplied() >= q; });
            }
            // Where the rest has grown short, the threads after the first
            // few stop.
            const int before = busy;
            busy = static_cast<int>(
                std::clamp<long>((s.n - q) / static_cast<long>(kStretchHoles), 1, s.threads));
            if (j >= busy) {
                me.applied.value.store(LONG_MAX, std::memory_order_release);
                return;
            }
            cutStretches(s, q, lastEpoch, parity, busy, before, cut);
            b = cut[jj];
            e = cut[jj + 1];
            // The epoch ends before the first stretch runs out.
            lastEpoch = q;
            epoch = q + std::max<long>(32, std::min((s.n - q) / (2L * busy), (cut[1] - q) / 2));
            parity ^= 1;
            me.spent[static_cast<std::size_t>(parity)].store(0, std::memory_order_relaxed);
        }
        if (j == 0) {
            b = q;  // the first stretch starts with the place itself
        }
        if ((q - s.from) % (kRing / 4) == 0) {
            waitFor([&] { return s.leastApplied() >= q - kRing / 2; });
        }
        const int lx = static_cast<int>(previous & 0xFFFFu);
        const int ly = static_cast<int>(previous >> 16);
        // The time the thread spends on its stretch is taken every so many
        // places: reading the clock is not free.
        const bool timed = q % kTimedEvery == 0;
        const Clock::time_point started = timed ? Clock::now() : Clock::time_point{};
        const InStretch near = nearestIn(s.list, b, e, lx, ly);
        Told& mine = me.told[static_cast<std::size_t>(q % kRing)];
        mine.dist = near.dist;
        mine.hole = near.at >= 0 ? s.list[near.at] : 0;
        mine.place.store(q, std::memory_order_release);
        Clock::duration took = timed ? Clock::now() - started : Clock::duration{};
        // The nearest hole before this stretch, the first of the nearest
        // (in the first stretch the place's own hole, whose place is filled
        // at the end).
        Packed comes = 0;
        std::int32_t comesDist = INT32_MAX;
        long first = b;
        if (j == 0) {
            comes = s.list[b];
            comesDist = static_cast<std::int32_t>(dist2(comes, lx, ly));
            first = b + 1;
        } else {
            for (int i = 0; i < j; ++i) {
                const Told& other = s.crew[i].await(q);
                if (other.dist < comesDist) {
                    comesDist = other.dist;
                    comes = other.hole;
                }
            }
        }
        // The holes the exchanges reach end with the nearest one, which goes
        // on; the first of them takes the hole that comes in.
        if (near.dist < comesDist) {
            const Clock::time_point carrying = timed ? Clock::now() : Clock::time_point{};
            const unsigned exchanged =
                carry(s.list, first, near.at + 1, lx, ly, comes, comesDist, dense);
            if (timed) {
                took += Clock::now() - carrying;
            }
            dense = exchanged * kDenseGroups * 8 > static_cast<unsigned long>(near.at + 1 - first);
        }
        if (timed) {
            me.spent[static_cast<std::size_t>(parity)].fetch_add(
                std::chrono::duration_cast<std::chrono::nanoseconds>(took).count(),
                std::memory_order_relaxed);
        }
        // The place gets the first hole at the smallest distance: the
        // nearest of the first stretch that has one at that distance.
        Packed result = j == 0 ? s.list[b] : comes;
        std::int32_t resultDist =
            j == 0 ? static_cast<std::int32_t>(dist2(result, lx, ly)) : comesDist;
        for (int i = j; i < busy; ++i) {
            const Told& other = i == j ? mine : s.crew[i].await(q);
            if (other.dist < resultDist) {
                resultDist = other.dist;
                result = other.hole;
            }
        }
        if (j == 0) {
            s.walk[q - s.from] = result;
        }
        previous = result;
        me.applied.value.store(q + 1, std::memory_order_release);
    }
}

#endif

}  // namespace

unsigned stretchThreads() {
#if DRILL_SUBOPTIM_X86
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("bmi") ||
        !__builtin_cpu_supports("popcnt")) {
        return 0;
    }
    // One core is left to the rest of the machine.
    const unsigned have = std::thread::hardware_concurrency();
    return have >= 3 ? std::min(have - 1, kMostThreads) : 0;
#else
    return 0;
#endif
}

std::size_t fillByStretches(Packed* list, std::size_t from, std::size_t to, std::size_t n, int& lx,
                            int& ly, NearestIndex& index, unsigned threads) {
#if DRILL_SUBOPTIM_X86
    threads = std::min<unsigned>(threads, static_cast<unsigned>((n - from) / kStretchHoles));
    if (threads < 2 || n <= from) {
        return from;
    }
    Shared s;
    s.list = list;
    s.n = static_cast<long>(n);
    s.from = static_cast<long>(from);
    s.stop = static_cast<long>(std::min(to, n - kStretchHoles));
    if (s.stop <= s.from) {
        return from;
    }
    s.threads = static_cast<int>(threads);
    s.crew = std::make_unique<Crewman[]>(threads);
    for (int j = 0; j < s.threads; ++j) {
        s.crew[j].applied.value.store(s.from, std::memory_order_relaxed);
    }
    std::vector<Packed> walk(static_cast<std::size_t>(s.stop - s.from));
    s.walk = walk.data();
    s.start = pack({static_cast<std::uint16_t>(lx), static_cast<std::uint16_t>(ly)});
    // The calling thread keeps the first stretch.
    std::unique_ptr<Workers> crew;
    try {
        crew = std::make_unique<Workers>(static_cast<unsigned>(s.threads - 1),
                                         [&s](int k) { crewman(s, k + 1); });
    } catch (const std::system_error&) {
        return from;  // no threads to be had: the caller fills the places
    }
    crewman(s, 0);
    crew->wait();
    for (const Packed h : walk) {
        index.take(index.find(h));
    }
    std::copy(walk.begin(), walk.end(), list + from);
    lx = static_cast<int>(walk.back() & 0xFFFFu);
    ly = static_cast<int>(walk.back() >> 16);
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
