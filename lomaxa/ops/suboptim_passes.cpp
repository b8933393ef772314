// Suboptimization by passes: many places of the walk filled in one pass over
// the list.
//
// The places of a pass form a chain that every hole of the list goes through
// in list order: the hole meets place 0, then place 1 with what place 0 has
// handed on, and so on. Each place keeps the nearest hole it has met and
// hands on the others; a hole strictly nearer than the kept one is kept
// instead and the kept one is handed on in its stead. That is the exchange
// of the walk: place k sees the list as place k - 1 has left it, and what
// the last place hands on is the list after all of them.
//
// A place needs the hole before it, the result of the place before. The
// pass takes it from the index of the nearest waiting holes, which is
// certain when one coordinate alone lies nearest. Where coordinates tie the
// list order decides, so the pass guesses one of them. A place that has met
// a hole at its smallest distance holds its result (nothing later is
// strictly nearer), and there the guess is checked; a wrong guess stops the
// pass, which is run again knowing that result.
//
// One thread carries 32 places in four AVX2 registers of eight: place
// 4l + r is lane l of register r, so a hole goes from one register to the
// next, and only from the last back to the first one lane further on. Place
// k meets the hole at list position p in step p + 2k, which gives every
// register two steps before the next one needs what it handed on. Threads
// are chained the same way, each taking what the one before has handed on.
#include <array>
#include <atomic>
#include <climits>
#include <iterator>
#include <memory>
#include <system_error>
#include <thread>

#include "ops/suboptim_parts.h"

namespace lomaxa::suboptim::detail {

namespace {

constexpr int kRegisters = 4;
constexpr int kLag = 2;
constexpr int kLanes = 8 * kRegisters;  // places per thread
constexpr int kMaxParts = 4;            // threads
constexpr int kMaxPlaces = kLanes * kMaxParts;
constexpr std::size_t kHandOn =
    std::size_t{kLanes} * kLag;                // steps from a hole's first place to past its last
constexpr std::size_t kBlock = 512;            // steps between looks at the other threads
constexpr std::size_t kHolesPerPart = 2048;    // a thread for every so many holes of the rest
constexpr int kShortestPass = 16;              // fewer places are filled one at a time
constexpr std::size_t kLongestDetour = 16384;  // places filled one at a time at most between tries
constexpr int kPatience = 256;                 // pauses before a waiting thread yields its core

// The verdict on a guessed place.
enum : int { kOpen = 0, kRight = 1, kWrong = 2 };

// The results the index gives the places of a pass.
struct Plan {
    int places = 0;
    int firstTie = -1;                               // the first place whose coordinates tie, or -1
    std::array<Packed, kMaxPlaces> previous{};       // the hole before each place
    std::array<Packed, kMaxPlaces> guess{};          // the result each place is taken to have
    std::array<std::int32_t, kMaxPlaces> nearest{};  // its smallest distance
    std::array<bool, kMaxPlaces> guessed{};          // the coordinates tie there
    std::vector<std::int32_t> taken;  // the points the plan has taken from the index, in order
};

struct Pass {
    std::size_t m = 0;  // holes from the first place of the pass to the end of the list
    int places = 0;
    int parts = 0;
    const Plan* plan =
        nullptr;  // the hole before each place, and its result where known or guessed
    const Packed* input = nullptr;
    std::array<Packed*, kMaxParts> output{};  // what each thread hands on
    // Holes handed on so far, each on a cache line of its own.
    struct alignas(64) Ready {
        std::atomic<std::size_t> holes{0};
    };
    std::array<Ready, kMaxParts> ready{};
    std::array<std::atomic<int>, kMaxPlaces> verdict{};
    alignas(64) std::atomic<bool> stop{false};
    int wrongPlace = -1;  // set by the thread that stops the pass
    Packed wrongHole = 0;
    std::array<Packed, kMaxPlaces> result{};
};

#if DRILL_SUBOPTIM_X86

#define DRILL_AVX2 __attribute__((target("avx2")))
#define DRILL_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

DRILL_AVX2_INLINE __m256i select(__m256i a, __m256i b, __m256i takeB) {
    return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b),
                                                _mm256_castsi256_ps(takeB)));
}

// Eight places meet eight holes: each keeps a hole strictly nearer to its
// previous hole than the one it keeps, and the hole it does not keep goes on.
DRILL_AVX2_INLINE __m256i meet(__m256i hole, __m256i previous, __m256i& kept, __m256i& keptDist) {
    const __m256i diff = _mm256_sub_epi16(hole, previous);
    const __m256i dist = _mm256_madd_epi16(diff, diff);
    const __m256i nearer = _mm256_cmpgt_epi32(keptDist, dist);
    const __m256i goesOn = select(hole, kept, nearer);
    kept = select(kept, hole, nearer);
    keptDist = _mm256_min_epi32(keptDist, dist);
    return goesOn;
}

// The registers of one thread's places.
struct Lanes {
    __m256i kept[kRegisters];
    __m256i keptDist[kRegisters];  // -1 before a place starts and after it ends
    __m256i previous[kRegisters];
    __m256i startsAt[kRegisters];   // the step at which each place meets its first hole
    __m256i startDist[kRegisters];  // the distance it keeps from then: that of the hole it
                                    // comes with, or INT32_MAX to take the first it meets
    __m256i endsAfter[kRegisters];  // the step of its last hole
    // What each register handed on in the last two steps.
    __m256i slot0[kRegisters];
    __m256i slot1[kRegisters];
};

// A place starts by taking whatever hole it meets first (its own place in
// the list), or with a hole it comes with, and ends after the last hole of
// the list.
DRILL_AVX2_INLINE void startOrEnd(__m256i& keptDist, __m256i now, __m256i startsAt,
                                  __m256i endsAfter, __m256i startDist) {
    keptDist = select(keptDist, startDist, _mm256_cmpeq_epi32(now, startsAt));
    keptDist = select(keptDist, _mm256_set1_epi32(-1), _mm256_cmpgt_epi32(now, endsAfter));
}

// One step: the holes of a slot (handed on two steps ago) move on one
// register, the last register's go round to the first one lane on, and a
// new hole of the list comes in at place 0. Edge steps start and end places
// and mind the ends of the list. (Everything is passed by reference to
// locals of the caller so that it stays in registers.)
template <bool Edge>
DRILL_AVX2_INLINE void step(__m256i& h0, __m256i& h1, __m256i& h2, __m256i& h3, __m256i& k0,
                            __m256i& k1, __m256i& k2, __m256i& k3, __m256i& d0, __m256i& d1,
                            __m256i& d2, __m256i& d3, const Lanes& s, std::size_t t,
                            const Packed* in, Packed* out, std::size_t m) {
    const __m256i round =
        _mm256_permutevar8x32_epi32(h3, _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6));
    if (!Edge || (t >= kHandOn && t < m + kHandOn)) {
        out[t - kHandOn] = static_cast<Packed>(_mm256_cvtsi256_si32(round));
    }
    const Packed next = (!Edge || t < m) ? in[t] : 0;
    const __m256i first = _mm256_blend_epi32(round, _mm256_set1_epi32(static_cast<int>(next)), 1);
    if (Edge) {
        const __m256i now = _mm256_set1_epi32(static_cast<int>(t));
        startOrEnd(d0, now, s.startsAt[0], s.endsAfter[0], s.startDist[0]);
        startOrEnd(d1, now, s.startsAt[1], s.endsAfter[1], s.startDist[1]);
        startOrEnd(d2, now, s.startsAt[2], s.endsAfter[2], s.startDist[2]);
        startOrEnd(d3, now, s.startsAt[3], s.endsAfter[3], s.startDist[3]);
    }
    h3 = meet(h2, s.previous[3], k3, d3);
    h2 = meet(h1, s.previous[2], k2, d2);
    h1 = meet(h0, s.previous[1], k1, d1);
    h0 = meet(first, s.previous[0], k0, d0);
}

// Steps [t, t1) of one thread's part, t and t1 even.
template <bool Edge>
DRILL_AVX2 void steps(Lanes& s, std::size_t t, std::size_t t1, const Packed* in, Packed* out,
                      std::size_t m) {
    __m256i a0 = s.slot0[0], a1 = s.slot0[1], a2 = s.slot0[2], a3 = s.slot0[3];
    __m256i b0 = s.slot1[0], b1 = s.slot1[1], b2 = s.slot1[2], b3 = s.slot1[3];
    __m256i k0 = s.kept[0], k1 = s.kept[1], k2 = s.kept[2], k3 = s.kept[3];
    __m256i d0 = s.keptDist[0], d1 = s.keptDist[1], d2 = s.keptDist[2], d3 = s.keptDist[3];
    const Lanes fixed = s;  // a copy nothing else can reach, so that stores to out do not reload it
    for (; t < t1; t += 2) {
        step<Edge>(a0, a1, a2, a3, k0, k1, k2, k3, d0, d1, d2, d3, fixed, t, in, out, m);
        step<Edge>(b0, b1, b2, b3, k0, k1, k2, k3, d0, d1, d2, d3, fixed, t + 1, in, out, m);
    }
    s.slot0[0] = a0, s.slot0[1] = a1, s.slot0[2] = a2, s.slot0[3] = a3;
    s.slot1[0] = b0, s.slot1[1] = b1, s.slot1[2] = b2, s.slot1[3] = b3;
    s.kept[0] = k0, s.kept[1] = k1, s.kept[2] = k2, s.kept[3] = k3;
    s.keptDist[0] = d0, s.keptDist[1] = d1, s.keptDist[2] = d2, s.keptDist[3] = d3;
}

// Lanes are numbered register-major in the masks below: bit 8r + l is
// place 4l + r of the thread.
int placeOfBit(int bit) {
    return (bit % 8) * kRegisters + bit / 8;
}

// The guessed places of a thread whose result is known by now, and those
// among them whose guess was wrong.
DRILL_AVX2 void decided(const Lanes& s, const __m256i* nearest, const __m256i* guess,
                        const __m256i* watched, unsigned& known, unsigned& wrong) {
    known = 0;
    wrong = 0;
    for (int r = 0; r < kRegisters; ++r) {
        const __m256i found =
            _mm256_and_si256(_mm256_cmpeq_epi32(s.keptDist[r], nearest[r]), watched[r]);
        const __m256i bad = _mm256_andnot_si256(_mm256_cmpeq_epi32(s.kept[r], guess[r]), found);
        known |= static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(found))) << (8 * r);
        wrong |= static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(bad))) << (8 * r);
    }
}

DRILL_AVX2_INLINE __m256i load(const std::int32_t* v) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(v));
}

DRILL_AVX2 Packed laneOf(__m256i v, int lane) {
    alignas(32) Packed all[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(all), v);
    return all[lane];
}

// Register r of the places of a thread, before its first step: the holes
// the places come with, the holes before them, the steps at which they
// start and end, and the distances they start with.
DRILL_AVX2 void setLanes(Lanes& s, int r, const std::int32_t* kept, const std::int32_t* previous,
                         const std::int32_t* starts, const std::int32_t* startDist,
                         const std::int32_t* ends) {
    s.kept[r] = load(kept);
    s.keptDist[r] = _mm256_set1_epi32(-1);
    s.previous[r] = load(previous);
    s.startsAt[r] = load(starts);
    s.startDist[r] = load(startDist);
    s.endsAfter[r] = load(ends);
    s.slot0[r] = _mm256_setzero_si256();
    s.slot1[r] = _mm256_setzero_si256();
}

DRILL_AVX2 void runPart(Pass& pass, int part) {
    const int base = part * kLanes;
    const int lanes = std::min(kLanes, pass.places - base);
    const Packed* in = part == 0 ? pass.input : pass.output[static_cast<std::size_t>(part - 1)];
    Packed* out = pass.output[static_cast<std::size_t>(part)];
    std::atomic<std::size_t>* from =
        part == 0 ? nullptr : &pass.ready[static_cast<std::size_t>(part - 1)].holes;
    std::atomic<std::size_t>& handedOn = pass.ready[static_cast<std::size_t>(part)].holes;
    const std::size_t m = pass.m;
    const std::size_t total = m + kHandOn;

    Lanes s;
    __m256i nearest[kRegisters], guess[kRegisters], watched[kRegisters];
    bool watching = false;
    for (int r = 0; r < kRegisters; ++r) {
        alignas(32) std::int32_t starts[8], ends[8], previous[8], near[8], guesses[8], watch[8];
        for (int l = 0; l < 8; ++l) {
            const int k = l * kRegisters + r;
            const int place = base + k;
            const bool active = k < lanes;
            const auto p = static_cast<std::size_t>(place);
            starts[l] = active ? place + k * kLag : -1;
            ends[l] = static_cast<std::int32_t>(static_cast<std::size_t>(k * kLag) + m - 1);
            previous[l] = active ? static_cast<std::int32_t>(pass.plan->previous[p]) : 0;
            const bool w = active && pass.plan->guessed[p];
            watching = watching || w;
            near[l] = w ? pass.plan->nearest[p] : -2;
            guesses[l] = w ? static_cast<std::int32_t>(pass.plan->guess[p]) : 0;
            watch[l] = w ? -1 : 0;
        }
        alignas(32) std::int32_t none[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        alignas(32) std::int32_t takeFirst[8];
        std::fill(std::begin(takeFirst), std::end(takeFirst), INT32_MAX);
        setLanes(s, r, none, previous, starts, takeFirst, ends);
        nearest[r] = load(near);
        guess[r] = load(guesses);
        watched[r] = load(watch);
    }

    // Steps before this are edge steps: places start, nothing is handed on yet.
    const std::size_t plainFrom = static_cast<std::size_t>(base + kLanes) + kHandOn;
    unsigned seen = 0;  // guessed places whose verdict is given
    bool wrongSeen = false;
    for (std::size_t t = 0; t < total;) {
        const std::size_t t1 = std::min(t + kBlock, total + (total & 1));
        // The holes of the next block come from another thread's cache (the
        // thread before, or the last thread of the pass before), so they
        // are fetched one block ahead; the thread before must have handed
        // them on by then.
        const std::size_t ahead = std::min(t1 + kBlock, m);
        if (from != nullptr) {
            spinUntil(
                [&] {
                    return from->load(std::memory_order_acquire) >= ahead ||
                           pass.stop.load(std::memory_order_relaxed);
                },
                kPatience);
            if (pass.stop.load(std::memory_order_relaxed)) {
                return;
            }
        }
        for (std::size_t f = t1; f < ahead; f += 16) {
            _mm_prefetch(reinterpret_cast<const char*>(in + f), _MM_HINT_T0);
        }
        for (std::size_t f = t1; f + kHandOn < ahead; f += 16) {
            __builtin_prefetch(out + f - kHandOn + 16, 1);
        }
        if (t >= plainFrom && t1 <= m) {
            steps<false>(s, t, t1, in, out, m);
        } else {
            steps<true>(s, t, t1, in, out, m);
        }
        handedOn.store(std::min(m, t1 > kHandOn ? t1 - kHandOn : 0), std::memory_order_release);
        t = t1;
        if (pass.stop.load(std::memory_order_relaxed)) {
            return;
        }
        if (!watching || t > m) {
            continue;  // after the list the places end and their distances say nothing
        }
        unsigned known = 0, wrong = 0;
        decided(s, nearest, guess, watched, known, wrong);
        for (unsigned fresh = known & ~seen; fresh != 0; fresh &= fresh - 1) {
            const int bit = __builtin_ctz(fresh);
            pass.verdict[static_cast<std::size_t>(base + placeOfBit(bit))].store(
                (wrong >> bit & 1) != 0 ? kWrong : kRight, std::memory_order_release);
        }
        seen |= known;
        wrongSeen = wrongSeen || wrong != 0;
        if (!wrongSeen) {
            continue;
        }
        // The first wrong guess of this thread stops the pass when every
        // guess before it has been found right: then its result is certain.
        int first = kMaxPlaces;
        int firstBit = -1;
        for (unsigned w = seen; w != 0; w &= w - 1) {
            const int bit = __builtin_ctz(w);
            const int place = base + placeOfBit(bit);
            if (pass.verdict[static_cast<std::size_t>(place)].load(std::memory_order_acquire) ==
                    kWrong &&
                place < first) {
                first = place;
                firstBit = bit;
            }
        }
        bool earlierRight = true;
        for (int q = 0; q < first && earlierRight; ++q) {
            earlierRight =
                !pass.plan->guessed[static_cast<std::size_t>(q)] ||
                pass.verdict[static_cast<std::size_t>(q)].load(std::memory_order_acquire) == kRight;
        }
        bool expected = false;
        if (earlierRight && pass.stop.compare_exchange_strong(expected, true)) {
            pass.wrongPlace = first;
            pass.wrongHole = laneOf(s.kept[firstBit / 8], firstBit % 8);
            return;
        }
    }
    for (int r = 0; r < kRegisters; ++r) {
        for (int l = 0; l < 8; ++l) {
            const int k = l * kRegisters + r;
            if (k < lanes) {
                pass.result[static_cast<std::size_t>(base + k)] = laneOf(s.kept[r], l);
            }
        }
    }
}

// The places of a group meet the holes of one stretch of the list, a[0, m),
// in the chain of a pass: place k comes with the hole kept[k] (in the first
// stretch it takes its own hole, a[k], instead) and leaves with the hole it
// keeps, in kept[k]. The stretch is left as the exchanges leave it; in the
// first stretch the places' own slots hold nothing of worth then.
DRILL_AVX2 void runStretch(Packed* a, std::size_t m, int places, const Packed* previous, bool first,
                           Packed* kept) {
    Lanes s;
    for (int r = 0; r < kRegisters; ++r) {
        alignas(32) std::int32_t starts[8], ends[8], before[8], startDist[8], comes[8];
        for (int l = 0; l < 8; ++l) {
            const int k = l * kRegisters + r;
            const auto kk = static_cast<std::size_t>(k);
            const bool active = k < places;
            starts[l] = active ? (first ? k : 0) + k * kLag : -1;
            ends[l] = static_cast<std::int32_t>(static_cast<std::size_t>(k * kLag) + m - 1);
            before[l] = active ? static_cast<std::int32_t>(previous[kk]) : 0;
            startDist[l] = INT32_MAX;
            comes[l] = 0;
            if (active && !first) {
                const Packed p = previous[kk];
                startDist[l] = static_cast<std::int32_t>(
                    dist2(kept[kk], static_cast<int>(p & 0xFFFFu), static_cast<int>(p >> 16)));
                comes[l] = static_cast<std::int32_t>(kept[kk]);
            }
        }
        setLanes(s, r, comes, before, starts, startDist, ends);
    }
    // Places start within the first 3 * kLanes steps and end within the
    // last kHandOn; the steps between need no care for either.
    const std::size_t total = m + kHandOn + ((m + kHandOn) & 1);
    const std::size_t plainFrom = 3 * kLanes + (3 * kLanes & 1);
    const std::size_t plainTo = m & ~std::size_t{1};
    if (plainTo > plainFrom + kBlock) {
        steps<true>(s, 0, plainFrom, a, a, m);
        steps<false>(s, plainFrom, plainTo, a, a, m);
        steps<true>(s, plainTo, total, a, a, m);
    } else {
        steps<true>(s, 0, total, a, a, m);
    }
    for (int r = 0; r < kRegisters; ++r) {
        for (int l = 0; l < 8; ++l) {
            const int k = l * kRegisters + r;
            if (k < places) {
                kept[static_cast<std::size_t>(k)] = laneOf(s.kept[r], l);
            }
        }
    }
}

#else

void runPart(Pass&, int) {}

#endif

// Threads that run the parts of a pass: every part, while the calling
// thread plans the next pass, or (on a machine of two threads or fewer) the
// parts after the first, which the calling thread runs itself.
class Crew {
  public:
    // Throws std::system_error when the threads cannot all be started.
    Crew(int helpers, bool callerWorks)
        : callerWorks_(callerWorks),
          helpers_(static_cast<unsigned>(helpers)),
          threads_(helpers_, [this](int i) { work(i + (callerWorks_ ? 1 : 0)); }) {}
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;
    ~Crew() { stopAll(); }

    bool callerWorks() const { return callerWorks_; }

    void start(Pass& pass) {
        pass_ = &pass;
        finished_.store(0, std::memory_order_relaxed);
        round_.fetch_add(1, std::memory_order_release);
        round_.notify_all();
        if (callerWorks_) {
            runPart(pass, 0);
        }
    }

    void finish() {
        const unsigned helpers = helpers_;
        for (int spin = 0;; ++spin) {
            const unsigned done = finished_.load(std::memory_order_acquire);
            if (done == helpers) {
                break;
            }
            if (spin < kSpins) {
                relax();
            } else {
                finished_.wait(done, std::memory_order_acquire);
            }
        }
    }

  private:
    static constexpr int kSpins = 1 << 14;

    void stopAll() {
        quit_.store(true, std::memory_order_relaxed);
        round_.fetch_add(1, std::memory_order_release);
        round_.notify_all();
        threads_.wait();
    }

    void work(int part) {
        unsigned seen = 0;
        for (;;) {
            unsigned now = 0;
            for (int spin = 0; (now = round_.load(std::memory_order_acquire)) == seen; ++spin) {
                if (spin < kSpins) {
                    relax();
                } else {
                    round_.wait(seen, std::memory_order_acquire);
                }
            }
            seen = now;
            if (quit_.load(std::memory_order_relaxed)) {
                return;
            }
            if (part < pass_->parts) {
                runPart(*pass_, part);
            }
            finished_.fetch_add(1, std::memory_order_acq_rel);
            finished_.notify_one();
        }
    }

    const bool callerWorks_;
    const unsigned helpers_;
    std::atomic<unsigned> round_{0};
    std::atomic<unsigned> finished_{0};
    std::atomic<bool> quit_{false};
    Pass* pass_ = nullptr;
    Workers threads_;  // last: started once everything above is set
};

// Facts about the places of a pass learnt from a pass that stopped.
struct Known {
    std::array<bool, kMaxPlaces> is{};
    std::array<Packed, kMaxPlaces> hole{};
};

// Plans up to `places` places after the hole `start`, taking each place's
// result from the index (the last place's is not needed); a place where
// coordinates tie is guessed, up to `guesses` of them, and the place after
// the last guess allowed ends the pass.
void makePlan(Plan& plan, NearestIndex& index, Packed start, int places, const Known& known,
              int guesses, std::vector<std::int32_t>& ties) {
    plan.places = places;
    plan.firstTie = -1;
    plan.guessed.fill(false);
    plan.taken.clear();
    plan.previous[0] = start;
    int guessed = 0;
    for (int k = 0; k + 1 < plan.places; ++k) {
        const auto kk = static_cast<std::size_t>(k);
        const Packed before = plan.previous[kk];
        const Dist d = index.nearestAll(static_cast<int>(before & 0xFFFFu),
                                        static_cast<int>(before >> 16), ties);
        std::int32_t choice = ties.front();
        if (known.is[kk]) {
            choice = index.find(known.hole[kk]);
        } else if (ties.size() > 1) {
            if (plan.firstTie < 0) {
                plan.firstTie = k;
            }
            if (guessed == guesses) {
                plan.places = k + 1;  // this place ends the pass: nothing needs its result
                break;
            }
            plan.guessed[kk] = true;
            ++guessed;
        }
        plan.nearest[kk] = static_cast<std::int32_t>(d);
        plan.guess[kk] = pack(index.point(choice));
        plan.previous[kk + 1] = plan.guess[kk];
        index.take(choice);
        plan.taken.push_back(choice);
    }
}

void giveBack(NearestIndex& index, Plan& plan) {
    index.giveBack(plan.taken);
}

int threadsWanted(unsigned asked) {
    const unsigned have = asked != 0 ? asked : std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::min<unsigned>(have, kMaxParts));
}

// Stretch passes: the list after the place being filled is cut into
// stretches, one for each thread, and a group of places goes through the
// stretches in turn, a pass over each: what a place keeps at the end of one
// stretch is the hole it comes with to the next, so the holes stay with
// their thread and only the places travel. While one thread has a group,
// the one before it has the next. The index gives the hole before each
// place; a group ends with a place whose coordinates tie, and the groups
// after it wait for its result.
constexpr long kGroupRing = 64;               // groups the threads may be apart, twice over
constexpr std::size_t kStageHoles = 512;      // fewer holes a thread are not worth it
constexpr std::size_t kStageRest = 256;       // shorter rests are left to the passes
constexpr std::size_t kStageCooldown = 1024;  // places before stretch passes are tried again

#if DRILL_SUBOPTIM_X86

struct StageGroup {
    long first = 0;  // its first place
    int places = 0;
    std::array<Packed, kLanes> previous{};  // the hole before each place
};

struct alignas(64) StageOut {
    std::atomic<long> group{-1};  // the group whose holes these are
    std::array<Packed, kLanes> kept{};
};

struct alignas(64) Stage {
    std::atomic<long> done{0};  // groups through this stretch
    std::array<StageOut, kGroupRing> out{};
};

struct Pipe {
    Packed* list = nullptr;
    long n = 0;
    int threads = 0;
    std::array<StageGroup, kGroupRing> groups{};
    alignas(64) std::atomic<long> planned{0};    // groups given
    alignas(64) std::atomic<bool> ended{false};  // no group follows the ones given
    std::unique_ptr<Stage[]> stages;

    long leastDone() const {
        long least = LONG_MAX;
        for (int j = 0; j < threads; ++j) {
            least = std::min(least, stages[j].done.load(std::memory_order_acquire));
        }
        return least;
    }
    long lastDone() const { return stages[threads - 1].done.load(std::memory_order_acquire); }
};

template <class Ready>
void waitUntil(Ready ready) {
    spinUntil(ready, kPatience * 8);
}

void stage(Pipe& p, int j) {
    const int T = p.threads;
    long epoch = 0;  // the first group of the next epoch
    long busy = 0;   // threads with a stretch
    long b = 0, e = 0;
    std::array<Packed, kLanes> kept{};
    for (long g = 0;; ++g) {
        waitUntil([&] {
            return p.planned.load(std::memory_order_acquire) > g ||
                   p.ended.load(std::memory_order_acquire);
        });
        if (p.planned.load(std::memory_order_acquire) <= g) {
            return;  // ended, and no group g
        }
        const StageGroup& group = p.groups[static_cast<std::size_t>(g % kGroupRing)];
        if (g == epoch) {
            // The stretches are cut afresh, evenly; the epoch ends before
            // the groups have taken half of the first stretch, so every cut
            // moves on by less than a stretch. Where the rest has grown
            // short, the threads after the first few only hand the places
            // on.
            const long rest = p.n - group.first;
            const long before = busy;
            busy = std::clamp<long>(rest / static_cast<long>(kStageHoles), 1, static_cast<long>(T));
            const long end = j + 1 < busy ? group.first + rest * (j + 1) / busy : p.n;
            if (g > 0 && busy != before) {
                // Every thread through the groups before.
                waitUntil([&] { return p.leastDone() >= g; });
            } else if (g > 0 && end > e) {
                // The holes taken on from the next stretch: its thread
                // through the groups before.
                waitUntil(
                    [&] { return p.stages[j + 1].done.load(std::memory_order_acquire) >= g; });
            }
            b = j < busy ? group.first + rest * j / busy : p.n;
            e = end;
            epoch = g + std::max<long>(1, rest / busy / (2L * kLanes));
        }
        if (j == 0) {
            b = group.first;  // the first stretch starts with the group's places
        } else {
            const StageOut& in = p.stages[j - 1].out[static_cast<std::size_t>(g % kGroupRing)];
            waitUntil([&] { return in.group.load(std::memory_order_acquire) == g; });
            kept = in.kept;
        }
        runStretch(p.list + b, static_cast<std::size_t>(e - b), group.places, group.previous.data(),
                   j == 0, kept.data());
        if (j + 1 == T) {
            std::copy(kept.begin(), kept.begin() + group.places, p.list + group.first);
        }
        StageOut& out = p.stages[j].out[static_cast<std::size_t>(g % kGroupRing)];
        out.kept = kept;
        out.group.store(g, std::memory_order_release);
        p.stages[j].done.store(g + 1, std::memory_order_release);
    }
}

// The next group of places, the first of them at place `at`, from the hole
// `before`: up to kLanes places, the last one where coordinates tie (then
// `tie`). Places before `walkedTo` have their holes in walked[place - from]
// already; the others are taken from the index. The index loses the holes
// of the places before the tied one.
struct Walked {
    const Packed* holes = nullptr;  // the holes of the places from `from` on
    std::size_t from = 0;
    std::size_t to = 0;  // the first place whose hole is not known
};

int planGroup(StageGroup& group, NearestIndex& index, std::size_t at, Packed before,
              const Walked& walked, std::vector<std::int32_t>& ties,
              std::vector<std::int32_t>& taken, bool& tie, Packed& after) {
    tie = false;
    taken.clear();
    int k = 0;
    while (k < kLanes) {
        group.previous[static_cast<std::size_t>(k)] = before;
        const std::size_t place = at + static_cast<std::size_t>(k);
        ++k;
        std::int32_t point = 0;
        if (place < walked.to) {
            point = index.find(walked.holes[place - walked.from]);
        } else {
            index.nearestAll(static_cast<int>(before & 0xFFFFu), static_cast<int>(before >> 16),
                             ties);
            if (ties.size() > 1) {
                tie = true;
                break;
            }
            point = ties.front();
        }
        index.take(point);
        taken.push_back(point);
        before = pack(index.point(point));
    }
    group.places = k;
    after = before;
    return k;
}

#endif

}  // namespace

bool passesAvailable() {
#if DRILL_SUBOPTIM_X86
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

std::size_t fillByStretchPasses(Packed* list, std::size_t from, std::size_t n, int& lx, int& ly,
                                NearestIndex& index, unsigned threads,
                                const std::vector<Packed>& walked) {
#if DRILL_SUBOPTIM_X86
    // As many threads as the rest gives stretches worth having.
    threads = std::min<unsigned>(threads, static_cast<unsigned>((n - from) / kStageHoles));
    if (threads < 2 || n <= from || n - from < kStageHoles * 4) {
        return from;
    }
    const std::size_t stopRest = kStageRest;
    Pipe p;
    p.list = list;
    p.n = static_cast<long>(n);
    p.threads = static_cast<int>(threads);
    p.stages = std::make_unique<Stage[]>(threads);
    std::vector<std::int32_t> ties, taken;
    Packed before = pack({static_cast<std::uint16_t>(lx), static_cast<std::uint16_t>(ly)});
    bool tie = false;
    Packed after = 0;
    const Walked known{walked.data(), from, from + walked.size()};
    // The threads are started only when a whole group comes before the
    // first tie.
    if (planGroup(p.groups[0], index, from, before, known, ties, taken, tie, after) < kLanes ||
        tie) {
        index.giveBack(taken);
        return from;
    }
    std::unique_ptr<Workers> crew;
    try {
        crew = std::make_unique<Workers>(static_cast<unsigned>(p.threads),
                                         [&p](int j) { stage(p, j); });
    } catch (const std::system_error&) {
        index.giveBack(taken);
        return from;  // no threads to be had
    }
    std::size_t i = from;
    long g = 0;
    for (;;) {
        StageGroup& group = p.groups[static_cast<std::size_t>(g % kGroupRing)];
        group.first = static_cast<long>(i);
        p.planned.store(g + 1, std::memory_order_release);
        ++g;
        i += static_cast<std::size_t>(group.places);
        if (tie) {
            // The place that ties gets its hole from the last stretch.
            waitUntil([&] { return p.lastDone() >= g; });
            after = list[i - 1];
            index.take(index.find(after));
        }
        before = after;
        if (n - i < stopRest) {
            break;
        }
        if (g >= kGroupRing / 2) {
            waitUntil([&] { return p.leastDone() >= g - kGroupRing / 2; });
        }
        // A tie soon after the last one stops the stretch passes there.
        const bool tieBefore = tie;
        StageGroup& next = p.groups[static_cast<std::size_t>(g % kGroupRing)];
        if (planGroup(next, index, i, before, known, ties, taken, tie, after) < kShortestPass &&
            tie && tieBefore) {
            index.giveBack(taken);
            break;
        }
    }
    p.ended.store(true, std::memory_order_release);
    crew->wait();
    lx = static_cast<int>(before & 0xFFFFu);
    ly = static_cast<int>(before >> 16);
    return i;
#else
    (void)list;
    (void)n;
    (void)lx;
    (void)ly;
    (void)index;
    (void)threads;
    (void)walked;
    return from;
#endif
}

void walkByPasses(std::vector<Packed>& a, std::size_t from, int lx, int ly, Fill fill,
                  const PassOptions& options, const std::vector<Packed>& walked,
                  NearestIndex* given) {
    const std::size_t n = a.size();
    if (from >= n) {
        return;
    }
    int threads = threadsWanted(options.threads);
    // With threads to spare the next pass is planned while this one runs.
    std::unique_ptr<Crew> crewHolder;
    try {
        const bool callerWorks = threads <= 2;
        crewHolder = std::make_unique<Crew>(callerWorks ? threads - 1 : threads, callerWorks);
    } catch (const std::system_error&) {
        threads = 1;  // no threads to be had: the calling thread runs every pass alone
        crewHolder = std::make_unique<Crew>(0, true);
    }
    Crew& crew = *crewHolder;
    std::unique_ptr<NearestIndex> ownIndex;
    if (given == nullptr) {
        ownIndex = std::make_unique<NearestIndex>(a.data() + from, a.data() + n);
    }
    NearestIndex& index = given != nullptr ? *given : *ownIndex;
    // The list as the last pass left it lives in one buffer or the other;
    // filled places go straight to a.
    std::vector<Packed> other(n);
    std::vector<std::vector<Packed>> handed(static_cast<std::size_t>(threads - 1),
                                            std::vector<Packed>(n));
    Packed* list = a.data();
    Packed* next = other.data();
    auto pass = std::make_unique<Pass>();
    auto plan = std::make_unique<Plan>();
    auto ahead = std::make_unique<Plan>();
    Known known;
    const Known none;
    std::vector<std::int32_t> ties;
    const std::size_t smallestRest = std::max<std::size_t>(options.smallestRest, kMaxPlaces * 2);
    const auto partsFor = [&](std::size_t m) {
        return static_cast<int>(
            std::clamp<std::size_t>(m / kHolesPerPart, 1, static_cast<std::size_t>(threads)));
    };
    const auto packedAt = [](int x, int y) {
        return pack({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
    };

    unsigned stretches = options.stretchThreads != 0 ? options.stretchThreads : stretchThreads();
    // Stretch passes take as many threads as the stretches do.
    const unsigned stageThreads =
        options.stretchPassThreads != 0 ? options.stretchPassThreads : stretchThreads();
    std::size_t stagesFrom = from;  // stretch passes are not tried before this place
    std::size_t i = from;
    std::size_t detour = 0;      // places still to fill one at a time
    std::size_t lastDetour = 0;  // the length of the last detour, doubled each time
    bool planned = false;        // *plan holds the plan for place i
    auto fillOne = [&] {
        fill(list, i, n, lx, ly);
        const Packed h = list[i];
        a[i] = h;
        index.take(index.find(h));
        lx = static_cast<int>(h & 0xFFFFu);
        ly = static_cast<int>(h >> 16);
        ++i;
    };
    while (i < n) {
        const std::size_t m = n - i;
        if (m < smallestRest || detour > 0) {
            if (planned) {
                giveBack(index, *plan);
                planned = false;
            }
            if (m < smallestRest) {
                while (i < n) {
                    fillOne();
                }
                break;
            }
            if (detour >= options.shortestStretchRun && stretches >= 2) {
                const std::size_t start = i;
                i = fillByStretches(list, i, i + detour, n, lx, ly, index, stretches);
                std::copy(list + start, list + i, a.data() + start);
                detour -= i - start;
                if (i > start) {
                    continue;
                }
                stretches = 1;  // the rest is too short to share out, or no threads are to be had
            }
            fillOne();
            --detour;
            continue;
        }
        if (!planned && stagesFrom <= i && m >= kStageHoles * 4) {
            const std::size_t start = i;
            i = fillByStretchPasses(list, i, n, lx, ly, index, stageThreads,
                                    i == from ? walked : std::vector<Packed>{});
            std::copy(list + start, list + i, a.data() + start);
            stagesFrom = i + kStageCooldown;
            if (i > start) {
                known = none;
                lastDetour = 0;
                continue;
            }
        }
        if (!planned) {
            makePlan(*plan, index, packedAt(lx, ly), partsFor(m) * kLanes, known, options.guesses,
                     ties);
            planned = true;
        }
        if (plan->places < kShortestPass) {
            // Ties too close together: fill up to the first tied place one at
            // a time, and longer stretches if it happens again.
            lastDetour =
                std::min(kLongestDetour,
                         std::max(static_cast<std::size_t>(plan->firstTie) + 1, lastDetour * 2));
            detour = lastDetour;
            known = none;
            continue;
        }
        const int places = plan->places;
        pass->m = m;
        pass->places = places;
        pass->parts = (places + kLanes - 1) / kLanes;
        pass->plan = plan.get();
        pass->input = list + i;
        for (int p = 0; p + 1 < pass->parts; ++p) {
            pass->output[static_cast<std::size_t>(p)] = handed[static_cast<std::size_t>(p)].data();
        }
        pass->output[static_cast<std::size_t>(pass->parts - 1)] = next + i;
        for (auto& r : pass->ready) {
            r.holes.store(0, std::memory_order_relaxed);
        }
        for (auto& v : pass->verdict) {
            v.store(kOpen, std::memory_order_relaxed);
        }
        pass->stop.store(false, std::memory_order_relaxed);
        pass->wrongPlace = -1;
        crew.start(*pass);

        // Meanwhile the next pass, from the hole the index gives the last place.
        bool haveAhead = false;
        Packed assumed = 0;
        std::int32_t assumedPoint = -1;
        const std::size_t rest = m - static_cast<std::size_t>(places);
        if (!crew.callerWorks() && rest >= smallestRest) {
            const Packed before = plan->previous[static_cast<std::size_t>(places - 1)];
            index.nearestAll(static_cast<int>(before & 0xFFFFu), static_cast<int>(before >> 16),
                             ties);
            assumedPoint = ties.front();
            assumed = pack(index.point(assumedPoint));
            index.take(assumedPoint);
            makePlan(*ahead, index, assumed, partsFor(rest) * kLanes, none, options.guesses, ties);
            haveAhead = true;
        }
        crew.finish();
        const auto dropAhead = [&] {
            if (haveAhead) {
                giveBack(index, *ahead);
                index.give(assumedPoint);
                haveAhead = false;
            }
        };

        int wrong = pass->stop.load() ? pass->wrongPlace : -1;
        Packed wrongHole = pass->wrongHole;
        for (int k = 0; wrong < 0 && k + 1 < places; ++k) {
            const auto kk = static_cast<std::size_t>(k);
            if (plan->guessed[kk] && pass->result[kk] != plan->guess[kk]) {
                wrong = k;
                wrongHole = pass->result[kk];
            }
        }
        if (wrong >= 0) {
            // Every place before the wrong guess was right; run the pass again.
            dropAhead();
            giveBack(index, *plan);
            planned = false;
            for (int k = 0; k < wrong; ++k) {
                known.is[static_cast<std::size_t>(k)] = true;
                known.hole[static_cast<std::size_t>(k)] = plan->guess[static_cast<std::size_t>(k)];
            }
            known.is[static_cast<std::size_t>(wrong)] = true;
            known.hole[static_cast<std::size_t>(wrong)] = wrongHole;
            continue;
        }
        for (int k = 0; k < places; ++k) {
            a[i + static_cast<std::size_t>(k)] = pass->result[static_cast<std::size_t>(k)];
        }
        const Packed last = pass->result[static_cast<std::size_t>(places - 1)];
        lx = static_cast<int>(last & 0xFFFFu);
        ly = static_cast<int>(last >> 16);
        i += static_cast<std::size_t>(places);
        std::swap(list, next);
        known = none;
        lastDetour = 0;
        if (haveAhead && assumed == last) {
            std::swap(plan, ahead);  // the index has taken the last place's hole already
            planned = true;
        } else {
            dropAhead();
            index.take(index.find(last));
            planned = false;
        }
    }
}

}  // namespace lomaxa::suboptim::detail
