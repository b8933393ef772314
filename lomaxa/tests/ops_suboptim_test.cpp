// Suboptimization: the nearest-neighbour walk per drill section, its ties,
// the sections and dropped lines of the output, its endings on bad input,
// and the walk through the index against the plain comparison of every pair.
#include <array>
#include <atomic>
#include <random>
#include <thread>

#include "bench/lomaxa_literal.h"
#include "ops/suboptim.h"
#include "ops/suboptim_parts.h"
#include "ops_fixtures.h"

namespace lomaxa::test {
namespace {

using suboptim::DAT;

std::string soptimOf(std::string_view drl) {
    Board b(drl);
    BatchResult r = batch({"soptim", b.in()});
    EXPECT_EQ(r.status, 0) << r.err;
    return b.read("DESKA.001");
}

struct WalkCase {
    const char* what;
    const char* input;
    const char* output;
};

const WalkCase kWalkCases[] = {
    {"nearest to the origin first, then nearest to the previous hole",
     "T1\r\nX00010Y00010\r\nX00005Y00005\r\nX00100Y00000",
     "T1\r\nX00005Y00005\r\nX00010Y00010\r\nX00100Y00000"},
    {"equal distances keep the list order", "T1\r\nX00000Y00010\r\nX00010Y00000",
     "T1\r\nX00000Y00010\r\nX00010Y00000"},
    {"holes to the left are judged by their true distance",
     "T1\r\nX05000Y05000\r\nX05101Y05000\r\nX04990Y05100",
     "T1\r\nX05000Y05000\r\nX04990Y05100\r\nX05101Y05000"},
    {"every section starts from the origin again",
     "T1\r\nX00100Y00100\r\nX09000Y09000\r\nT2\r\nX09000Y09001\r\nX00001Y00001",
     "T1\r\nX00100Y00100\r\nX09000Y09000\r\nT2\r\nX00001Y00001\r\nX09000Y09001"},
    {"a section of one hole, and a file of one hole", "T1\r\nX00300Y00300\r\nT2\r\nX00002Y00002",
     "T1\r\nX00300Y00300\r\nT2\r\nX00002Y00002"},
    {"a T line followed by a T line is dropped, the sections stay apart",
     "T1\r\nX00050Y00050\r\nX00001Y00001\r\nT2\r\nT3\r\nX00009Y00009\r\nX00003Y00003",
     "T1\r\nX00001Y00001\r\nX00050Y00050\r\nT3\r\nX00003Y00003\r\nX00009Y00009"},
    {"M30, other lines and a last T line do not appear",
     "M48\r\nT1\r\nX00005Y00005\r\nY00007\r\n%\r\nX00001Y00001\r\nM30\r\nT9",
     "T1\r\nX00001Y00001\r\nX00005Y00005"},
    // (10,15) and (15,10) tie from the origin, so (15,10) stays; (10,10)
    // takes the first place and moves (10,15) behind (15,10), which then
    // wins the tie from (10,10) although it came second in the input.
    {"an exchange moves the displaced hole to a later place",
     "T1\r\nX00010Y00015\r\nX00015Y00010\r\nX00010Y00010",
     "T1\r\nX00010Y00010\r\nX00015Y00010\r\nX00010Y00015"},
    {"holes before the first T line form their own section",
     "X00009Y00000\r\nX00001Y00000\r\nT1\r\nX00002Y00000",
     "\r\nX00001Y00000\r\nX00009Y00000\r\nT1\r\nX00002Y00000"},
};

TEST(Suboptimization, WritesTheWalkOfEachSection) {
    for (const WalkCase& c : kWalkCases) {
        EXPECT_EQ(soptimOf(c.input), c.output) << c.what;
    }
}

TEST(Suboptimization, EndsOnABadLineOrTooManyLinesWithoutTheOpenSection) {
    Board bad("T1\r\nX00001Y00001\r\nT2\r\nX00005Y00005\r\nX30001Y00000\r\n");
    BatchResult r = batch({"soptim", bad.in()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Souradnice mimo limit !\nX30001Y00000\n");
    EXPECT_EQ(bad.read("DESKA.001"), "T1\r\nX00001Y00001\r\nT2");

    Board many(boards::drillFile(boards::Kind::Random, 30001, 3, 7));
    r = batch({"soptim", many.in()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Soubor obsahuje prilis mnoho radku\nmaximum je 30000\n");
    EXPECT_EQ(many.read("DESKA.001").substr(0, 2), "T1");
}

// The plain walk over list records, exchanging coordinates as it compares.
std::vector<DAT> plainWalk(const std::vector<DAT>& holes) {
    literal::DAT* first = nullptr;
    literal::DAT** tail = &first;
    for (const DAT& h : holes) {
        *tail = new literal::DAT{h.x, h.y, nullptr};
        tail = &(*tail)->next;
    }
    literal::walk(first);
    std::vector<DAT> out;
    for (literal::DAT* d = first; d; d = d->next) {
        out.push_back({d->x, d->y});
    }
    literal::clearDAT(first);
    return out;
}

std::vector<DAT> asDat(const std::vector<boards::Point>& points) {
    std::vector<DAT> out;
    for (const boards::Point& p : points) {
        out.push_back({p.x, p.y});
    }
    return out;
}

// `holes` holes on a small area of side x side points 3 by 4 mils apart:
// ties and duplicates everywhere.
std::vector<DAT> crowdedBoard(std::mt19937& rng, int holes, int side) {
    std::vector<DAT> crowded;
    for (int i = 0; i < holes; ++i) {
        const auto x = static_cast<std::uint16_t>(rng() % static_cast<unsigned>(side) * 3);
        const auto y = static_cast<std::uint16_t>(rng() % static_cast<unsigned>(side) * 4);
        crowded.push_back({x, y});
    }
    return crowded;
}

std::vector<suboptim::detail::Packed> packedAll(const std::vector<DAT>& holes) {
    std::vector<suboptim::detail::Packed> packed;
    for (const DAT& h : holes) {
        packed.push_back(suboptim::detail::pack(h));
    }
    return packed;
}

// Fills the places [from, to) of the packed list one at a time by the
// exchanges; (lx, ly) is the hole before `from` and becomes the last one.
void fillOneByOne(std::vector<suboptim::detail::Packed>& walked, std::size_t from, std::size_t to,
                  int& lx, int& ly) {
    const suboptim::detail::Fill fill = suboptim::detail::bestFill(true);
    for (std::size_t p = from; p < to; ++p) {
        fill(walked.data(), p, walked.size(), lx, ly);
        lx = walked[p] & 0xFFFF;
        ly = static_cast<int>(walked[p] >> 16);
    }
}

// The index of waiting holes against a search of every hole: the smallest
// distance and every coordinate at it, from points inside and outside the
// holes' area, while holes are taken and given back; boards spread out, on
// a grid, on one line, on one point, with duplicates and at the edges of
// the coordinate range.
TEST(Suboptimization, IndexFindsEveryNearestHole) {
    using boards::Kind;
    namespace detail = suboptim::detail;
    std::mt19937 rng(17);
    std::vector<std::vector<DAT>> boardsToSearch;
    for (Kind kind : {Kind::Random, Kind::Grid, Kind::Duplicates, Kind::Falling}) {
        boardsToSearch.push_back(asDat(boards::points(kind, 1500, rng())));
    }
    boardsToSearch.push_back(std::vector<DAT>(40, DAT{700, 900}));
    std::vector<DAT> dense;  // every point of a square: equal distances on the cells' edges
    for (int i = 0; i < 1600; ++i) {
        dense.push_back(
            {static_cast<std::uint16_t>(100 + i % 40), static_cast<std::uint16_t>(200 + i / 40)});
    }
    std::shuffle(dense.begin(), dense.end(), rng);
    boardsToSearch.push_back(dense);
    std::vector<DAT> edges;
    for (int i = 0; i < 300; ++i) {
        edges.push_back(
            {static_cast<std::uint16_t>(rng() % 2 == 0 ? rng() % 50 : 65535 - rng() % 50),
             static_cast<std::uint16_t>(rng() % 65536)});
    }
    boardsToSearch.push_back(edges);
    // One column, and one row, of two groups far apart: the rings grow
    // along the line, with no cells on two of their sides.
    std::vector<DAT> column;
    for (int i = 0; i < 400; ++i) {
        column.push_back({300, static_cast<std::uint16_t>(i < 200 ? 100 + i : 40000 + i)});
    }
    std::shuffle(column.begin(), column.end(), rng);
    boardsToSearch.push_back(column);
    std::vector<DAT> row = column;
    for (DAT& h : row) {
        std::swap(h.x, h.y);
    }
    boardsToSearch.push_back(row);
    for (const std::vector<DAT>& holes : boardsToSearch) {
        const std::vector<detail::Packed> packed = packedAll(holes);
        detail::NearestIndex index(packed.data(), packed.data() + packed.size());
        // Every hole's coordinates are found, and coordinates of no hole
        // are not, inside the holes' area or outside it.
        for (const detail::Packed h : packed) {
            ASSERT_EQ(detail::pack(index.point(index.find(h))), h);
        }
        for (const DAT probe : {DAT{0, 0}, DAT{65535, 65535}, DAT{holes[0].x, 0},
                                DAT{static_cast<std::uint16_t>(holes[0].x + 1), holes[0].y}}) {
            const bool onBoard =
                std::find(packed.begin(), packed.end(), detail::pack(probe)) != packed.end();
            if (!onBoard) {
                EXPECT_EQ(index.find(detail::pack(probe)), -1);
            }
        }
        std::vector<DAT> waiting = holes;  // the holes not taken, in any order
        std::vector<DAT> taken;
        std::vector<std::int32_t> at;
        for (int round = 0; round < 600; ++round) {
            int lx = static_cast<int>(rng() % 65536), ly = static_cast<int>(rng() % 65536);
            if (round % 3 != 0 && !waiting.empty()) {  // near a hole, as the walk asks
                const DAT& h = waiting[rng() % waiting.size()];
                lx = std::clamp(h.x + static_cast<int>(rng() % 61) - 30, 0, 65535);
                ly = std::clamp(h.y + static_cast<int>(rng() % 61) - 30, 0, 65535);
            }
            std::int64_t least = INT64_MAX;
            for (const DAT& h : waiting) {
                least = std::min(least, detail::dist2(h, lx, ly));
            }
            std::vector<detail::Packed> expected;
            for (const DAT& h : waiting) {
                if (detail::dist2(h, lx, ly) == least) {
                    expected.push_back(detail::pack(h));
                }
            }
            std::sort(expected.begin(), expected.end());
            expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
            ASSERT_EQ(index.nearestAll(lx, ly, at), least) << "round " << round;
            std::vector<detail::Packed> got;
            for (std::int32_t p : at) {
                got.push_back(detail::pack(index.point(p)));
            }
            ASSERT_EQ(got, expected) << "round " << round;
            // Take a hole (the nearest, as the walk does, or any), or give
            // one back now and then.
            if (!taken.empty() && rng() % 5 == 0) {
                index.give(index.find(detail::pack(taken.back())));
                waiting.push_back(taken.back());
                taken.pop_back();
            } else if (!waiting.empty()) {
                const std::size_t i = rng() % 2 == 0 && !at.empty()
                                          ? static_cast<std::size_t>(
                                                std::find_if(waiting.begin(), waiting.end(),
                                                             [&](const DAT& h) {
                                                                 return detail::pack(h) == got[0];
                                                             }) -
                                                waiting.begin())
                                          : rng() % waiting.size();
                index.take(index.find(detail::pack(waiting[i])));
                taken.push_back(waiting[i]);
                waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

TEST(Suboptimization, IndexedWalkMatchesThePlainWalk) {
    using boards::Kind;
    std::mt19937 rng(11);
    int cases = 0;
    for (Kind kind : {Kind::Random, Kind::Grid, Kind::Duplicates, Kind::Falling}) {
        for (int n : {2, 3, 17, 129, 500, 2000, 5000}) {
            const std::vector<DAT> holes = asDat(boards::points(kind, n, rng()));
            std::vector<DAT> fast = holes;
            suboptim::walkSection(fast);
            ASSERT_EQ(fast, plainWalk(holes)) << static_cast<int>(kind) << " n=" << n;
            ++cases;
        }
    }
    // Small areas: ties and duplicates everywhere.
    for (int round = 0; round < 200; ++round) {
        const int n = std::uniform_int_distribution<int>(130, 900)(rng);
        const int side = std::uniform_int_distribution<int>(1, 40)(rng);
        std::vector<DAT> holes;
        for (int i = 0; i < n; ++i) {
            holes.push_back({static_cast<std::uint16_t>(rng() % side * 3),
                             static_cast<std::uint16_t>(rng() % side * 4)});
        }
        std::vector<DAT> fast = holes;
        suboptim::walkSection(fast);
        ASSERT_EQ(fast, plainWalk(holes)) << "round " << round;
    }
}

// Each kernel of the exchanges against the plain walk: lengths about the
// group widths, boards with and without ties, coordinates that do not fit
// the 16-bit lanes, and a full-size board.
TEST(Suboptimization, EveryKernelMatchesThePlainWalk) {
    using boards::Kind;
    using suboptim::Kernel;
    std::mt19937 rng(5);
    std::vector<std::vector<DAT>> boardsToWalk;
    for (Kind kind : {Kind::Random, Kind::Grid, Kind::Duplicates, Kind::Falling}) {
        for (int n : {1, 2, 7, 8, 9, 16, 17, 31, 64, 300, 3001}) {
            boardsToWalk.push_back(asDat(boards::points(kind, n, rng())));
        }
    }
    for (std::uint16_t far : {std::uint16_t{32767}, std::uint16_t{32768}, std::uint16_t{65535}}) {
        std::vector<DAT> holes = asDat(boards::points(Kind::Random, 500, rng()));
        holes[rng() % holes.size()] = {far, 7};
        holes[rng() % holes.size()] = {3, far};
        boardsToWalk.push_back(holes);
    }
    boardsToWalk.push_back(asDat(boards::points(Kind::Random, 30000, 21)));
    std::vector<std::vector<DAT>> expected;
    for (const std::vector<DAT>& holes : boardsToWalk) {
        expected.push_back(plainWalk(holes));
    }
    int kernels = 0;
    for (Kernel k : {Kernel::Plain, Kernel::Vector4, Kernel::Vector8, Kernel::Best}) {
        if (!suboptim::kernelAvailable(k)) {
            continue;
        }
        ++kernels;
        for (std::size_t i = 0; i < boardsToWalk.size(); ++i) {
            std::vector<DAT> walked = boardsToWalk[i];
            suboptim::walkByExchanges(walked, k);
            ASSERT_EQ(walked, expected[i])
                << "kernel " << static_cast<int>(k) << " n=" << walked.size();
        }
    }
    EXPECT_GE(kernels, 2);
}

// The passes that fill many places at once, against the plain walk: one to
// four threads (four carry 128 places a pass), boards where ties are rare
// and boards where they are everywhere, with no guesses allowed (every pass
// ends at its first tie), the usual two, and so many that most passes stop
// on a wrong guess and run again. Short rests go to the passes too.
TEST(Suboptimization, PassesMatchThePlainWalk) {
    using boards::Kind;
    namespace detail = suboptim::detail;
    if (!detail::passesAvailable()) {
        GTEST_SKIP() << "the processor has no AVX2";
    }
    std::mt19937 rng(3);
    std::vector<std::vector<DAT>> boardsToWalk;
    for (Kind kind : {Kind::Random, Kind::Grid, Kind::Duplicates, Kind::Falling}) {
        for (int n : {300, 1500, 9000}) {
            boardsToWalk.push_back(asDat(boards::points(kind, n, rng())));
        }
    }
    boardsToWalk.push_back(crowdedBoard(rng, 2500, 30));
    std::vector<DAT> corner = asDat(boards::points(Kind::Random, 2000, rng()));
    corner[rng() % corner.size()] = {32767, 32767};  // the largest that fits the lanes
    corner[rng() % corner.size()] = {0, 0};
    boardsToWalk.push_back(corner);

    for (const std::vector<DAT>& holes : boardsToWalk) {
        const std::vector<DAT> expected = plainWalk(holes);
        const std::vector<detail::Packed> packed = packedAll(holes);
        for (unsigned threads : {1u, 2u, 3u, 4u}) {
            for (int guesses : {0, 2, 12}) {
                detail::PassOptions options;
                options.threads = threads;
                options.guesses = guesses;
                options.smallestRest = 0;
                // Places between the passes filled by the calling thread alone,
                // or by stretches wherever that is possible.
                options.stretchThreads = threads % 2 == 1 ? 1 : 3;
                options.shortestStretchRun = 1;
                // Stretch passes where ties are rare: none, two, five, as
                // many as the machine has.
                options.stretchPassThreads = std::array<unsigned, 4>{1, 2, 5, 0}[threads - 1];
                std::vector<detail::Packed> walked = packed;
                detail::walkByPasses(walked, 0, 0, 0, detail::bestFill(true), options);
                std::vector<DAT> got;
                for (detail::Packed h : walked) {
                    got.push_back(detail::unpack(h));
                }
                ASSERT_EQ(got, expected)
                    << "n=" << holes.size() << " threads=" << threads << " guesses=" << guesses
                    << " stretches=" << options.stretchThreads
                    << " stretch passes=" << options.stretchPassThreads;
            }
        }
    }
}

// Places filled one after the other by threads that each keep a stretch of
// the list: the places they fill and the list they leave behind (which the
// exchanges then finish) are the plain walk's, from the start and from a
// place in the middle, with two to eight threads.
TEST(Suboptimization, StretchesMatchThePlainWalk) {
    using boards::Kind;
    namespace detail = suboptim::detail;
    if (!detail::passesAvailable()) {
        GTEST_SKIP() << "the processor has no AVX2";
    }
    std::mt19937 rng(5);
    std::vector<std::vector<DAT>> boardsToWalk;
    for (Kind kind : {Kind::Random, Kind::Grid, Kind::Duplicates, Kind::Falling}) {
        boardsToWalk.push_back(asDat(boards::points(kind, 6000, rng())));
    }
    boardsToWalk.push_back(crowdedBoard(rng, 4000, 40));
    for (const std::vector<DAT>& holes : boardsToWalk) {
        const std::vector<DAT> expected = plainWalk(holes);
        for (unsigned threads : {2u, 3u, 8u}) {
            for (std::size_t from : {std::size_t{0}, std::size_t{700}}) {
                std::vector<detail::Packed> walked = packedAll(holes);
                int lx = 0, ly = 0;
                fillOneByOne(walked, 0, from, lx, ly);
                detail::NearestIndex index(walked.data() + from, walked.data() + walked.size());
                const std::size_t to = from + 3000;
                const std::size_t end = detail::fillByStretches(
                    walked.data(), from, to, walked.size(), lx, ly, index, threads);
                EXPECT_GT(end, from + 1000);
                EXPECT_LE(end, to);
                fillOneByOne(walked, end, walked.size(), lx, ly);
                for (std::size_t i = 0; i < holes.size(); ++i) {
                    ASSERT_EQ(detail::unpack(walked[i]), expected[i])
                        << "place " << i << " threads=" << threads << " from=" << from;
                }
            }
        }
    }
    // Too short a rest to share out: nothing is filled.
    std::vector<detail::Packed> few(100, detail::pack({5, 5}));
    detail::NearestIndex index(few.data(), few.data() + few.size());
    int lx = 0, ly = 0;
    EXPECT_EQ(detail::fillByStretches(few.data(), 0, 50, few.size(), lx, ly, index, 4), 0u);
}

// Groups of places carried through stretches of the list held by threads:
// the places they fill and the list they leave behind are the plain
// walk's, from the start and from a place in the middle, with two to eight
// threads, with the first places' holes known beforehand or not. Ties
// close together stop them; ties far apart do not.
TEST(Suboptimization, StretchPassesMatchThePlainWalk) {
    using boards::Kind;
    namespace detail = suboptim::detail;
    if (!detail::passesAvailable()) {
        GTEST_SKIP() << "the processor has no AVX2";
    }
    std::mt19937 rng(8);
    struct Case {
        Kind kind;
        bool rareTies;
    };
    for (const Case c : {Case{Kind::Random, true}, Case{Kind::Duplicates, true},
                         Case{Kind::Falling, true}, Case{Kind::Grid, false}}) {
        const std::vector<DAT> holes = asDat(boards::points(c.kind, 7000, rng()));
        const std::vector<DAT> expected = plainWalk(holes);
        for (unsigned threads : {2u, 3u, 8u}) {
            for (std::size_t from : {std::size_t{0}, std::size_t{700}}) {
                for (std::size_t known : {std::size_t{0}, std::size_t{333}}) {
                    std::vector<detail::Packed> walked = packedAll(holes);
                    int lx = 0, ly = 0;
                    fillOneByOne(walked, 0, from, lx, ly);
                    detail::NearestIndex index(walked.data() + from, walked.data() + walked.size());
                    std::vector<detail::Packed> head;
                    for (std::size_t i = from; i < from + known; ++i) {
                        head.push_back(detail::pack(expected[i]));
                    }
                    const std::size_t end = detail::fillByStretchPasses(
                        walked.data(), from, walked.size(), lx, ly, index, threads, head);
                    if (c.rareTies) {
                        EXPECT_GT(end, walked.size() - 1000);
                    }
                    // The index has lost the holes placed: it sees the
                    // nearest of the rest.
                    if (end < walked.size()) {
                        std::int64_t least = INT64_MAX;
                        for (std::size_t i = end; i < walked.size(); ++i) {
                            least = std::min(least, detail::dist2(walked[i], lx, ly));
                        }
                        std::vector<std::int32_t> ties;
                        EXPECT_EQ(index.nearestAll(lx, ly, ties), least);
                    }
                    fillOneByOne(walked, end, walked.size(), lx, ly);
                    for (std::size_t i = 0; i < holes.size(); ++i) {
                        ASSERT_EQ(detail::unpack(walked[i]), expected[i])
                            << "place " << i << " kind " << static_cast<int>(c.kind)
                            << " threads=" << threads << " from=" << from << " known=" << known;
                    }
                }
            }
        }
    }
    // Too short a rest to share out: nothing is filled.
    std::vector<detail::Packed> few(100, detail::pack({5, 5}));
    detail::NearestIndex index(few.data(), few.data() + few.size());
    int lx = 0, ly = 0;
    EXPECT_EQ(detail::fillByStretchPasses(few.data(), 0, few.size(), lx, ly, index, 4), 0u);
}

// The kept threads run every task of a job at the same time (here each
// waits for all the others), job after job on the same threads, and a task
// may start a job of its own.
TEST(Suboptimization, WorkersRunEveryTaskAtOnce) {
    namespace detail = suboptim::detail;
    for (int job = 0; job < 50; ++job) {
        const unsigned count = 1 + static_cast<unsigned>(job % 6);
        std::atomic<unsigned> arrived{0};
        std::vector<int> seen(count, 0);
        detail::Workers workers(count, [&](int i) {
            seen[static_cast<std::size_t>(i)] += 1;
            arrived.fetch_add(1);
            while (arrived.load() < count) {
                std::this_thread::yield();
            }
        });
        workers.wait();
        EXPECT_EQ(arrived.load(), count);
        EXPECT_EQ(seen, std::vector<int>(count, 1));
    }
    std::atomic<int> inner{0};
    {
        detail::Workers outer(2, [&](int i) {
            if (i == 0) {
                detail::Workers nested(3, [&](int) { inner.fetch_add(1); });
            }
        });
    }
    EXPECT_EQ(inner.load(), 3);
}

// A walk that starts in the middle of the list, after places already filled.
TEST(Suboptimization, PassesTakeOverFromAnyPlace) {
    namespace detail = suboptim::detail;
    if (!detail::passesAvailable()) {
        GTEST_SKIP() << "the processor has no AVX2";
    }
    const std::vector<DAT> holes = asDat(boards::points(boards::Kind::Grid, 3000, 9));
    const std::vector<DAT> expected = plainWalk(holes);
    std::vector<detail::Packed> walked = packedAll(holes);
    // The first 700 places by the exchanges, the rest by passes.
    int lx = 0, ly = 0;
    fillOneByOne(walked, 0, 700, lx, ly);
    detail::PassOptions options;
    options.smallestRest = 0;
    detail::walkByPasses(walked, 700, lx, ly, detail::bestFill(true), options);
    for (std::size_t i = 0; i < holes.size(); ++i) {
        ASSERT_EQ(detail::unpack(walked[i]), expected[i]) << "place " << i;
    }
}

// Whole files of the maximum size: the command and its plain form write the
// same bytes and show the same messages.
class FullFiles : public ::testing::TestWithParam<std::tuple<boards::Kind, int>> {};

TEST_P(FullFiles, CommandMatchesThePlainCommand) {
    const auto [kind, drills] = GetParam();
    Board b(boards::drillFile(kind, 30000, drills, 5));
    Outcome fast = runCommand(
        b, [](TLomax& t) { t.soptim(); }, "FAST.001");
    Outcome plain = runCommand(b, &literal::soptim, "PLAIN.001");
    EXPECT_EQ(fast, plain);
    EXPECT_EQ(fast.boxes, std::vector<std::string>{"I \x03Zpracovano 30000 souradnic."});
}

INSTANTIATE_TEST_SUITE_P(Boards, FullFiles,
                         ::testing::Combine(::testing::Values(boards::Kind::Random,
                                                              boards::Kind::Grid,
                                                              boards::Kind::Duplicates),
                                            ::testing::Values(1, 20)));

}  // namespace
}  // namespace lomaxa::test
