// Suboptimization: every drill section rewritten in the order of a greedy
// nearest-neighbour walk that starts at the origin.
#include "lomaxa/ops/suboptim.h"

#include <algorithm>
#include <climits>
#include <string>

// Whether the AVX2 kernel is built (x86-64 with GCC or Clang); whether the
// processor runs it is asked at run time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DRILL_SUBOPTIM_X86 1
#include <immintrin.h>
#else
#define DRILL_SUBOPTIM_X86 0
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "lomaxa/ops/commands.h"
#include "lomaxa/ops/nearest_hole_grid.h"

namespace lomaxa {

namespace suboptim {

namespace {

using Dist = std::int64_t;

// Sections up to this size are walked by the exchanges at once: the search
// for equal distances would cost more than it saves.
constexpr std::size_t kDirectWalk = 64;

// The walk over the section while every place has a single nearest
// coordinate: which of several holes at one coordinate comes first does not
// show in the output, since they are the same coordinates. False, with the
// section unchanged, at the first place whose nearest coordinates tie: there
// the list order decides.
bool walkWithoutTies(std::vector<DAT>& section) {
    NearestHoleGrid grid(section);
    std::vector<DAT> out;
    out.reserve(section.size());
    int lx = 0, ly = 0;
    for (std::size_t p = 0; p < section.size(); ++p) {
        const NearestHoleGrid::Nearest n = grid.nearest(lx, ly);
        if (n.tie) {
            return false;
        }
        const DAT& h = grid.point(n.point);
        out.push_back(h);
        grid.take(n.point);
        lx = h.x;
        ly = h.y;
    }
    section.swap(out);
    return true;
}

// A hole packed into 32 bits, X in the low half and Y in the high half, so
// that four holes fill one SSE2 register and eight one AVX2 register.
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

// The kernels that take 16-bit differences need coordinates up to 32767:
// then X - lx and Y - ly fit a signed 16-bit lane and the sum of their
// squares (below 2^31) a signed 32-bit one.
constexpr unsigned kVectorCoordinate = 32767;

bool fitsVectorRange(const std::vector<Packed>& a) {
    bool fits = true;
    for (Packed h : a) {
        fits = fits && (h & 0xFFFFu) <= kVectorCoordinate && (h >> 16) <= kVectorCoordinate;
    }
    return fits;
}

// One place filled by the exchanges: the hole standing at a[p] is compared
// with a[p + 1], ..., a[n - 1] in turn against the previous hole (lx, ly),
// and exchanged with each that is strictly nearer; a[p] ends with the last
// of them. Every kernel below gives exactly this.
using Fill = void (*)(Packed* a, std::size_t p, std::size_t n, int lx, int ly);

// The holes a[t, n) compared one by one with the occupant at distance d.
template <class D>
void compareEach(Packed* a, std::size_t t, std::size_t n, int lx, int ly, Packed& occupant, D& d) {
    for (; t < n; ++t) {
        const Packed h = a[t];
        const auto dh = static_cast<D>(dist2(h, lx, ly));
        if (dh < d) {
            a[t] = occupant;
            occupant = h;
            d = dh;
        }
    }
}

void fillPlain(Packed* a, std::size_t p, std::size_t n, int lx, int ly) {
    Packed occupant = a[p];
    Dist d = dist2(occupant, lx, ly);
    compareEach(a, p + 1, n, lx, ly, occupant, d);
    a[p] = occupant;
}

#if defined(__SSE2__)
// Four holes at a time: madd sums the squares of the 16-bit differences into
// the squared distance of each hole; a group with any hole nearer than the
// occupant is gone through one by one.
void fillVector4(Packed* a, std::size_t p, std::size_t n, int lx, int ly) {
    Packed occupant = a[p];
    Dist d = dist2(occupant, lx, ly);
    std::size_t t = p + 1;
    const __m128i base = _mm_set1_epi32(
        static_cast<int>(pack({static_cast<std::uint16_t>(lx), static_cast<std::uint16_t>(ly)})));
    __m128i limit = _mm_set1_epi32(static_cast<int>(d));
    for (; t + 4 <= n; t += 4) {
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + t));
        const __m128i diff = _mm_sub_epi16(h, base);
        const __m128i sq = _mm_madd_epi16(diff, diff);
        if (_mm_movemask_epi8(_mm_cmplt_epi32(sq, limit)) != 0) {
            compareEach(a, t, t + 4, lx, ly, occupant, d);
            limit = _mm_set1_epi32(static_cast<int>(d));
        }
    }
    compareEach(a, t, n, lx, ly, occupant, d);
    a[p] = occupant;
}
#endif

#if DRILL_SUBOPTIM_X86
// Eight holes at a time. Near the place being filled the holes that take
// the place in turn are dense (the earlier exchanges leave a run of holes
// ever nearer to the walk there), so the first part of the list is gone
// through without branches; further on such holes are rare and a group is
// looked at one by one only when it has any.
constexpr double kDenseShare = 0.4;  // the part of the rest gone through without branches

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

constexpr ShiftTables kShift = makeShiftTables();

// The exchanges over whole groups of eight of a[t, end) without branches:
// the prefix minima of a group tell which of its holes are exchanged, and
// one permutation moves each of them into the next one's slot. For runs
// where such holes are dense. Returns where the groups end.
__attribute__((target("avx2"), always_inline)) inline std::size_t carryDense(
    Packed* a, std::size_t t, std::size_t end, __m256i base, Packed& occupant, std::int32_t& d) {
    __m256i limit = _mm256_set1_epi32(d);
    __m256i held = _mm256_set1_epi32(static_cast<int>(occupant));
    for (; t + 8 <= end; t += 8) {
        const __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + t));
        const __m256i diff = _mm256_sub_epi16(h, base);
        const __m256i sq = _mm256_madd_epi16(diff, diff);
        __m256i least;
        const unsigned mask = recordLanes(sq, limit, least);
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
    Packed* a, std::size_t t, std::size_t end, __m256i base, Packed& occupant, std::int32_t& d) {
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
                limit = _mm256_set1_epi32(sqs[i]);
                mask = static_cast<unsigned>(
                           _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(limit, sq)))) &
                       (~1u << i);
            } while (mask != 0);
        }
    }
    return t;
}

__attribute__((target("avx2,bmi"))) void fillVector8(Packed* a, std::size_t p, std::size_t n,
                                                     int lx, int ly) {
    Packed occupant = a[p];
    auto d = static_cast<std::int32_t>(dist2(occupant, lx, ly));
    const __m256i base = _mm256_set1_epi32(
        static_cast<int>(static_cast<std::uint32_t>(ly) << 16 | static_cast<std::uint32_t>(lx)));
    std::size_t t = p + 1;
    const std::size_t dense =
        std::min(n, t + static_cast<std::size_t>(static_cast<double>(n - t) * kDenseShare));
    t = carryDense(a, t, dense, base, occupant, d);
    t = carrySparse(a, t, n, base, occupant, d);
    compareEach(a, t, n, lx, ly, occupant, d);
    a[p] = occupant;
}
#endif

Fill kernelFill(Kernel kernel, bool vectorRange) {
    if (!vectorRange || kernel == Kernel::Plain || !kernelAvailable(kernel)) {
        return fillPlain;
    }
#if DRILL_SUBOPTIM_X86
    if (kernel == Kernel::Vector8 || (kernel == Kernel::Best && kernelAvailable(Kernel::Vector8))) {
        return fillVector8;
    }
#endif
#if defined(__SSE2__)
    return fillVector4;
#else
    return fillPlain;
#endif
}

}  // namespace

bool kernelAvailable(Kernel kernel) {
    switch (kernel) {
        case Kernel::Best:
        case Kernel::Plain:
            return true;
        case Kernel::Vector4:
#if defined(__SSE2__)
            return true;
#else
            return false;
#endif
        case Kernel::Vector8:
#if DRILL_SUBOPTIM_X86
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
#else
            return false;
#endif
    }
    return false;
}

void walkByExchanges(std::vector<DAT>& section, Kernel kernel) {
    std::vector<Packed> a;
    a.reserve(section.size());
    for (const DAT& h : section) {
        a.push_back(pack(h));
    }
    const std::size_t n = a.size();
    const Fill fill = kernelFill(kernel, fitsVectorRange(a));
    int lx = 0, ly = 0;
    for (std::size_t p = 0; p + 1 < n; ++p) {
        fill(a.data(), p, n, lx, ly);
        lx = static_cast<int>(a[p] & 0xFFFFu);
        ly = static_cast<int>(a[p] >> 16);
    }
    for (std::size_t i = 0; i < n; ++i) {
        section[i] = unpack(a[i]);
    }
}

void walkSection(std::vector<DAT>& section) {
    if (section.size() > kDirectWalk && walkWithoutTies(section)) {
        return;
    }
    walkByExchanges(section);
}

}  // namespace suboptim

void LomaxCommands::soptim() {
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
