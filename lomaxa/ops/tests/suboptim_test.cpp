// Suboptimization: the nearest-neighbour walk per drill section, its ties,
// the sections and dropped lines of the output, its endings on bad input,
// and the walk through the grid of waiting holes and every kernel of the
// exchanges against the plain comparison of every pair.
#include <random>

#include "lomaxa/ops/nearest_hole_grid.h"
#include "lomaxa/ops/suboptim.h"
#include "lomaxa/reference/literal.h"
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

// The grid of waiting holes against a search of every hole: the smallest
// distance and every coordinate at it, from points inside and outside the
// holes' area, while the nearest holes are taken one by one; boards spread
// out, on a grid, on one line, on one point, with duplicates and at the
// edges of the coordinate range.
TEST(Suboptimization, GridFindsEveryNearestHole) {
    using boards::Kind;
    using suboptim::dist2;
    std::mt19937 rng(17);
    std::vector<std::vector<DAT>> boardsToSearch;
    for (Kind kind :
         {Kind::Random, Kind::Grid, Kind::Duplicates, Kind::Falling, Kind::SparseGrid}) {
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
    const auto key = [](const DAT& h) { return std::uint32_t{h.y} << 16 | h.x; };
    for (const std::vector<DAT>& holes : boardsToSearch) {
        suboptim::NearestHoleGrid grid(holes);
        std::vector<DAT> waiting = holes;  // the holes not taken, in any order
        std::vector<std::int32_t> at;
        for (std::size_t round = 0; round <= holes.size(); ++round) {
            int lx = static_cast<int>(rng() % 65536), ly = static_cast<int>(rng() % 65536);
            if (round % 3 != 0 && !waiting.empty()) {  // near a hole, as the walk asks
                const DAT& h = waiting[rng() % waiting.size()];
                lx = std::clamp(h.x + static_cast<int>(rng() % 61) - 30, 0, 65535);
                ly = std::clamp(h.y + static_cast<int>(rng() % 61) - 30, 0, 65535);
            }
            std::int64_t least = INT64_MAX;
            for (const DAT& h : waiting) {
                least = std::min(least, dist2(h, lx, ly));
            }
            std::vector<std::uint32_t> expected;
            for (const DAT& h : waiting) {
                if (dist2(h, lx, ly) == least) {
                    expected.push_back(key(h));
                }
            }
            std::sort(expected.begin(), expected.end());
            expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
            ASSERT_EQ(grid.nearestAll(lx, ly, at), least) << "round " << round;
            std::vector<std::uint32_t> got;
            for (std::int32_t p : at) {
                got.push_back(key(grid.point(p)));
            }
            ASSERT_EQ(got, expected) << "round " << round;
            const suboptim::NearestHoleGrid::Nearest n = grid.nearest(lx, ly);
            ASSERT_EQ(n.tie, at.size() > 1);
            if (waiting.empty()) {
                ASSERT_EQ(n.point, -1);
                break;
            }
            // One hole of one of the nearest coordinates is taken.
            const std::int32_t point = at[rng() % at.size()];
            grid.take(point);
            waiting.erase(std::find_if(waiting.begin(), waiting.end(), [&](const DAT& h) {
                return key(h) == key(grid.point(point));
            }));
        }
        EXPECT_TRUE(waiting.empty());
    }
}

TEST(Suboptimization, IndexedWalkMatchesThePlainWalk) {
    using boards::Kind;
    std::mt19937 rng(11);
    for (Kind kind :
         {Kind::Random, Kind::Grid, Kind::Duplicates, Kind::Falling, Kind::SparseGrid}) {
        for (int n : {2, 3, 17, 129, 500, 2000, 5000}) {
            const std::vector<DAT> holes = asDat(boards::points(kind, n, rng()));
            std::vector<DAT> fast = holes;
            suboptim::walkSection(fast);
            ASSERT_EQ(fast, plainWalk(holes)) << static_cast<int>(kind) << " n=" << n;
        }
    }
    // Small areas: ties and duplicates everywhere.
    for (int round = 0; round < 200; ++round) {
        const int n = std::uniform_int_distribution<int>(130, 900)(rng);
        const int side = std::uniform_int_distribution<int>(1, 40)(rng);
        const std::vector<DAT> holes = crowdedBoard(rng, n, side);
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
    for (Kind kind :
         {Kind::Random, Kind::Grid, Kind::Duplicates, Kind::Falling, Kind::SparseGrid}) {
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

INSTANTIATE_TEST_SUITE_P(
    Boards, FullFiles,
    ::testing::Combine(::testing::Values(boards::Kind::Random, boards::Kind::Grid,
                                         boards::Kind::SparseGrid, boards::Kind::Duplicates),
                       ::testing::Values(1, 20)));

}  // namespace
}  // namespace lomaxa::test
