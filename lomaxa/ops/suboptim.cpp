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

#include "ops/suboptim_parts.h"
#include "shell/lomax.h"

namespace lomaxa {

namespace suboptim {

namespace {

using detail::Dist;
using detail::dist2;
using detail::Fill;
using detail::kVectorCoordinate;
using detail::NearestIndex;
using detail::pack;
using detail::Packed;
using detail::unpack;

// Sections (or their rest) up to this size are walked by the exchanges at
// once: the search for equal distances would cost more than it saves.
constexpr std::size_t kDirectWalk = 64;
// Sections from this size on go to the passes after their first tie, which
// take the walk up to there from the index walk.
constexpr std::size_t kStretchPassWalk = 4096;
// How often the walk is tried on the rest of a section of r holes before the
// rest is left to the exchanges: a failed try costs about r log r, the
// exchanges about r * r / 2 much cheaper steps, so small rests get one try
// and large ones up to 16.
int walkAttempts(std::size_t r) {
    const double tries = static_cast<double>(r) / (128.0 * std::log2(static_cast<double>(r) + 2));
    return static_cast<int>(std::clamp(tries, 1.0, 16.0));
}

// The walk over the holes a[from, n) from the previous hole (lx, ly) while
// every place has a single nearest coordinate: which of several holes at one
// coordinate comes first does not show in the output, since they are the same
// coordinates. Returns the number of places filled; fewer than n - from when
// the nearest coordinates of the next place tie, and there the list order
// decides. a[from, n) is unchanged then, `walked` gets the holes of the
// places up to the tie, and the index (of the holes of a[from, n)) has
// every hole waiting again.
std::size_t walkWithoutTies(std::vector<Packed>& a, std::size_t from, int lx, int ly,
                            NearestIndex& index, std::vector<Packed>* walked = nullptr) {
    std::vector<Packed> out;
    std::vector<std::int32_t> taken;
    out.reserve(a.size() - from);
    for (std::size_t p = from; p < a.size(); ++p) {
        const NearestIndex::Nearest n = index.nearest(lx, ly);
        if (n.tie) {
            index.giveBack(taken);
            if (walked != nullptr) {
                walked->swap(out);
            }
            return p - from;
        }
        const DAT& h = index.point(n.point);
        out.push_back(pack(h));
        index.take(n.point);
        taken.push_back(n.point);
        lx = h.x;
        ly = h.y;
    }
    std::copy(out.begin(), out.end(), a.begin() + static_cast<std::ptrdiff_t>(from));
    return out.size();
}

// The holes a[t, n) compared one by one with the occupant at distance d.
void compareEach(Packed* a, std::size_t t, std::size_t n, int lx, int ly, Packed& occupant,
                 Dist& d) {
    for (; t < n; ++t) {
        const Packed h = a[t];
        const Dist dh = dist2(h, lx, ly);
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

__attribute__((target("avx2,bmi,popcnt"))) void fillVector8(Packed* a, std::size_t p, std::size_t n,
                                                            int lx, int ly) {
    Packed occupant = a[p];
    auto d = static_cast<std::int32_t>(dist2(occupant, lx, ly));
    const __m256i base = detail::packedBase(lx, ly);
    std::size_t t = p + 1;
    const std::size_t dense =
        std::min(n, t + static_cast<std::size_t>(static_cast<double>(n - t) * kDenseShare));
    unsigned exchanged = 0;
    t = detail::carryDense(a, t, dense, base, occupant, d, exchanged);
    t = detail::carrySparse(a, t, n, base, occupant, d, exchanged);
    detail::carryEach(a, t, n, lx, ly, occupant, d);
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

// Fills the places [from, to) of a by the exchanges; (lx, ly) is the hole
// before `from` and becomes the hole at to - 1.
void exchange(std::vector<Packed>& a, std::size_t from, std::size_t to, int& lx, int& ly,
              Kernel kernel = Kernel::Best) {
    const std::size_t n = a.size();
    const Fill fill = kernelFill(kernel, detail::fitsVectorRange(a));
    for (std::size_t p = from; p < to && p + 1 < n; ++p) {
        fill(a.data(), p, n, lx, ly);
        lx = static_cast<int>(a[p] & 0xFFFFu);
        ly = static_cast<int>(a[p] >> 16);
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

namespace detail {

bool fitsVectorRange(const std::vector<Packed>& a) {
    bool fits = true;
    for (Packed h : a) {
        fits = fits && (h & 0xFFFFu) <= kVectorCoordinate && (h >> 16) <= kVectorCoordinate;
    }
    return fits;
}

Fill bestFill(bool vectorRange) {
    return kernelFill(Kernel::Best, vectorRange);
}

}  // namespace detail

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
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                   __builtin_cpu_supports("popcnt");
#else
            return false;
#endif
    }
    return false;
}

void walkByExchanges(std::vector<DAT>& section, Kernel kernel) {
    std::vector<Packed> a = packed(section);
    int lx = 0, ly = 0;
    exchange(a, 0, a.size(), lx, ly, kernel);
    unpackInto(a, section);
}

// The nearest-neighbour walk runs until a place whose nearest coordinates
// tie; from there the list order matters and the passes fill the rest (or,
// where the processor cannot run them, the exchanges bring the list to that
// place and fill it, and the walk goes on from there; sections with many
// ties are then left to the exchanges after a few attempts).
void walkSection(std::vector<DAT>& section) {
    std::vector<Packed> a = packed(section);
    const std::size_t n = a.size();
    const bool passes = detail::passesAvailable() && detail::fitsVectorRange(a);
    std::size_t p = 0;
    int lx = 0, ly = 0;
    if (passes && n >= kStretchPassWalk) {
        // The passes start from the first place again, knowing the walk up
        // to the first tie.
        NearestIndex index(a.data(), a.data() + n);
        std::vector<Packed> walked;
        if (walkWithoutTies(a, 0, 0, 0, index, &walked) < n) {
            detail::walkByPasses(a, 0, 0, 0, detail::bestFill(true), {}, walked, &index);
        }
        unpackInto(a, section);
        return;
    }
    for (int attempt = 0; p < n; ++attempt) {
        if (n - p <= kDirectWalk || attempt >= walkAttempts(n - p)) {
            exchange(a, p, n, lx, ly);
            break;
        }
        NearestIndex index(a.data() + p, a.data() + n);
        const std::size_t filled = walkWithoutTies(a, p, lx, ly, index);
        if (p + filled == n) {
            break;
        }
        if (passes) {
            detail::walkByPasses(a, p, lx, ly, detail::bestFill(true));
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
