// Drill path optimisation: how close it comes to the best tours of known
// drilling boards, that it never loses to the walk, keeps every hole, gives
// the same order on every run when it stops before its budget, and keeps
// the best order found when cancelled.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "ops_test_support.h"
#include "pex/ops/path_optimizer.h"
#include "pex/ops/subopt.h"
#include "pex/reference/board_gen.h"
#include "pex/reference/clustered_boards.h"
#include "pex/reference/tour_bound.h"

namespace {

using PathOptimizerTest = OpsTest;

// The holes of a TSPLIB file of the drilling instances kept beside the tests,
// shifted so that none is negative.
std::vector<XY> ReadTsp(const std::string& name) {
    const char* root = std::getenv("DRILL_SOURCE_DIR");
    std::ifstream in(std::string(root != nullptr ? root : ".") + "/pex/ops/tests/tsplib/" + name +
                     ".tsp");
    std::vector<XY> points;
    std::string line;
    bool coords = false;
    while (std::getline(in, line)) {
        if (line.rfind("NODE_COORD_SECTION", 0) == 0) {
            coords = true;
            continue;
        }
        if (!coords || line.rfind("EOF", 0) == 0) {
            continue;
        }
        std::istringstream fields(line);
        int id = 0;
        double x = 0, y = 0;
        if (fields >> id >> x >> y) {
            points.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
        }
    }
    int minX = 0, minY = 0;
    for (const XY& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    for (XY& p : points) {
        p.x -= minX;
        p.y -= minY;
    }
    return points;
}

// The path through the holes in the library's metric (each leg rounded to
// the nearest whole number), the leg from the origin left out.
std::int64_t TourMetricPath(const std::vector<XY>& points) {
    std::int64_t sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double dx = points[i].x - points[i - 1].x;
        const double dy = points[i].y - points[i - 1].y;
        sum += static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy) + 0.5);
    }
    return sum;
}

std::vector<XY> Sorted(std::vector<XY> points) {
    std::sort(points.begin(), points.end(),
              [](const XY& a, const XY& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return points;
}

std::int64_t WalkLength(const CHoleSet& set) {
    CHoleSet walked(set.m_tNumber);
    const std::vector<XY> points = Points(set);
    for (std::uint32_t i : WalkOrder(set)) {
        walked.AddHole(points[i].x, points[i].y);
    }
    return walked.PathLength();
}

TEST_F(PathOptimizerTest, DrillingBoardsComeWithinTwoPercentOfTheirBestTours) {
    const struct {
        const char* name;
        std::int64_t optimalTour;
    } instances[] = {{"pcb442", 50778}, {"pcb1173", 56892}, {"pcb3038", 137694}};
    for (const auto& inst : instances) {
        SCOPED_TRACE(inst.name);
        const std::vector<XY> points = ReadTsp(inst.name);
        ASSERT_FALSE(points.empty());
        CPcb pcb;
        MakeBoard(pcb, {points});
        const std::int64_t walk = WalkLength(*pcb.GetHead());
        const auto start = std::chrono::steady_clock::now();
        const PathOptSummary summary = OptimizePath(pcb, PathOptOptions{});
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::vector<XY> after = Points(*pcb.GetHead());
        const std::int64_t path = TourMetricPath(after);
        std::printf("%s: walk %lld, optimised %lld (%.2f %% above the best tour) in %.2f s\n",
                    inst.name, static_cast<long long>(walk), static_cast<long long>(path),
                    100.0 * (static_cast<double>(path) / static_cast<double>(inst.optimalTour) - 1),
                    seconds);
        EXPECT_LE(static_cast<double>(path), 1.02 * static_cast<double>(inst.optimalTour));
        EXPECT_EQ(Sorted(after), Sorted(points));
        EXPECT_LE(summary.after, walk);
        EXPECT_EQ(summary.after, pcb.PathLength());
        EXPECT_FALSE(summary.cancelled);
    }
}

// Holes in tight groups far apart: the order of the groups is most of the
// path, and the moves over near neighbours alone leave it far from the best.
// No best tour is known for these boards, so the path is held against lower
// bounds: of every closed tour through the holes, and of every path from the
// origin through them (the optimiser's own measure; the margin leaves room
// for the slower sanitizer builds).
TEST_F(PathOptimizerTest, ClusteredBoardsComeNearTheirLowerBounds) {
    const struct {
        gen::Clustered kind;
        std::size_t holes;
        std::uint32_t seed;
    } boards[] = {{gen::Clustered::Pads, 500, 5}, {gen::Clustered::Lattices, 400, 3}};
    for (const auto& b : boards) {
        SCOPED_TRACE(gen::Name(b.kind));
        const std::vector<gen::Pt> holes = gen::MakeClustered(b.kind, b.holes, b.seed);
        CPcb pcb;
        gen::Fill(pcb, {holes});
        OptimizePath(pcb, PathOptOptions{});
        const std::vector<XY> after = Points(*pcb.GetHead());
        const std::int64_t path = bound::OpenPath(after);
        const std::int64_t tourBound = bound::HeldKarpBound(holes, bound::ClosedTour(after));
        const std::int64_t fromOrigin = path + bound::RoundedLeg(XY{0, 0}, after.front());
        const std::int64_t pathBound = bound::PathFromOriginBound(holes, gen::Pt{0, 0}, fromOrigin);
        std::printf(
            "%s, %zu holes: path %lld, tour bound %lld (%.2f %% above); from the origin "
            "%lld, its bound %lld (%.2f %% above)\n",
            gen::Name(b.kind), holes.size(), static_cast<long long>(path),
            static_cast<long long>(tourBound),
            100.0 * (static_cast<double>(path) / static_cast<double>(tourBound) - 1),
            static_cast<long long>(fromOrigin), static_cast<long long>(pathBound),
            100.0 * (static_cast<double>(fromOrigin) / static_cast<double>(pathBound) - 1));
        EXPECT_LE(static_cast<double>(path), 1.06 * static_cast<double>(tourBound));
        EXPECT_LE(static_cast<double>(fromOrigin), 1.08 * static_cast<double>(pathBound));
    }
}

// The bounds never exceed a best tour or path: the known tour of a
// drilling board, and small boards tried in every order.
TEST_F(PathOptimizerTest, TheBoundsStayBelowTheBestToursAndPaths) {
    const std::vector<XY> pcb442 = ReadTsp("pcb442");
    ASSERT_FALSE(pcb442.empty());
    const std::int64_t b442 = bound::HeldKarpBound(pcb442, 51000);
    EXPECT_LE(b442, 50778);
    EXPECT_GE(b442, 50778 * 0.99);
    const std::vector<std::vector<XY>> small = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {5, 5}, {20, 3}},
        {{0, 0}, {0, 0}, {0, 0}, {1, 1}, {100, 0}, {101, 1}, {50, 80}, {50, 81}},
        {{3, 4}, {3, 4}, {3, 4}}};
    for (std::vector<XY> points : small) {
        std::sort(points.begin(), points.end(),
                  [](const XY& a, const XY& c) { return a.x != c.x ? a.x < c.x : a.y < c.y; });
        std::int64_t best = bound::ClosedTour(points);
        const std::vector<XY> first = points;
        do {
            best = std::min(best, bound::ClosedTour(points));
        } while (std::next_permutation(points.begin(), points.end(), [](const XY& a, const XY& c) {
            return a.x != c.x ? a.x < c.x : a.y < c.y;
        }));
        EXPECT_LE(bound::HeldKarpBound(first, best), best);
        EXPECT_GE(bound::HeldKarpBound(first, best), 0.9 * static_cast<double>(best));
        std::int64_t bestPath = std::numeric_limits<std::int64_t>::max();
        do {
            bestPath = std::min(
                bestPath, bound::RoundedLeg(XY{0, 0}, points.front()) + bound::OpenPath(points));
        } while (std::next_permutation(points.begin(), points.end(), [](const XY& a, const XY& c) {
            return a.x != c.x ? a.x < c.x : a.y < c.y;
        }));
        EXPECT_LE(bound::PathFromOriginBound(first, XY{0, 0}, bestPath), bestPath);
        EXPECT_GE(bound::PathFromOriginBound(first, XY{0, 0}, bestPath),
                  0.9 * static_cast<double>(bestPath));
    }
}

// Boards of every kind, with empty and one-hole sets and negative
// coordinates: each set keeps its holes, its T number and its place, and
// is no longer than either the walk or its own order.
TEST_F(PathOptimizerTest, NoSetGetsLongerOrLosesAHole) {
    const gen::Kind kinds[] = {gen::Kind::Random, gen::Kind::Grid, gen::Kind::Duplicates};
    for (gen::Kind kind : kinds) {
        SCOPED_TRACE(gen::Name(kind));
        CPcb pcb;
        gen::Fill(pcb, gen::Make(kind, 3000, 4, 7));
        pcb.AddSet(9);
        AddPoints(*pcb.AddSet(5), {{-40, 17}});
        AddPoints(*pcb.AddSet(6), {{-500, -20},
                                   {300, -70},
                                   {-10, 10},
                                   {40, 40},
                                   {-600, 5},
                                   {-20, -900},
                                   {8, 8},
                                   {1000, 1},
                                   {-3, 7},
                                   {250, 250}});
        // Holes far apart in the whole 32-bit plane.
        AddPoints(*pcb.AddSet(7), {{-2000000000, 5},
                                   {2000000000, -2000000000},
                                   {0, 2000000000},
                                   {-2000000000, -2000000000},
                                   {2000000000, 2000000000},
                                   {1, 1},
                                   {-1999999999, 7},
                                   {2000000000, 0},
                                   {5, -2000000000}});
        std::vector<std::vector<XY>> before = BoardPoints(pcb);
        std::vector<std::int64_t> bound;
        std::vector<int> tNumbers;
        for (const CHoleSet& set : pcb) {
            bound.push_back(std::min(WalkLength(set), set.PathLength()));
            tNumbers.push_back(set.m_tNumber);
        }
        const PathOptSummary summary = OptimizePath(pcb, PathOptOptions{0.5, 3});
        EXPECT_LT(summary.after, summary.before);
        std::size_t i = 0;
        for (const CHoleSet& set : pcb) {
            SCOPED_TRACE(i);
            EXPECT_EQ(set.m_tNumber, tNumbers[i]);
            EXPECT_LE(set.PathLength(), bound[i]);
            EXPECT_EQ(Sorted(Points(set)), Sorted(before[i]));
            ++i;
        }
        EXPECT_EQ(i, before.size());
    }
}

TEST_F(PathOptimizerTest, SmallSetsGetTheirShortestOrder) {
    // The walk goes 30, then to the earlier of -40 and 100 (equally far):
    // 30 + 70 + 140; the shortest path goes left first: 40 + 70 + 70.
    CPcb pcb;
    MakeBoard(pcb, {{{-40, 0}, {30, 0}, {100, 0}}, {{100, 0}, {30, 0}, {-40, 0}}});
    OptimizePath(pcb, PathOptOptions{});
    for (const CHoleSet& set : pcb) {
        EXPECT_EQ(Points(set), (std::vector<XY>{{-40, 0}, {30, 0}, {100, 0}}));
        EXPECT_EQ(set.PathLength(), 180);
    }
}

// With a budget far beyond what it needs, a board stops when the kicks
// bring nothing more, and so comes out the same on every run.
TEST_F(PathOptimizerTest, ABoardThatStopsBeforeItsBudgetComesOutTheSameEveryTime) {
    const gen::Board board = gen::Make(gen::Kind::Random, 600, 3, 11);
    std::vector<std::vector<XY>> results;
    for (int run = 0; run < 2; ++run) {
        CPcb pcb;
        gen::Fill(pcb, board);
        const auto start = std::chrono::steady_clock::now();
        OptimizePath(pcb, PathOptOptions{60, 1});
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
        std::vector<XY> all;
        for (const CHoleSet& set : pcb) {
            const std::vector<XY> points = Points(set);
            all.insert(all.end(), points.begin(), points.end());
        }
        results.push_back(all);
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(PathOptimizerTest, TheBudgetDialogTakesOneToSixHundredSeconds) {
    const struct {
        std::uint32_t seconds;
        bool accepted;
    } cases[] = {{0, false}, {1, true}, {2, true}, {600, true}, {601, false}};
    for (const auto& c : cases) {
        PathOptDlgRules dlg;
        dlg.m_seconds = c.seconds;
        const DlgVerdict v = dlg.OnOK();
        EXPECT_EQ(v.outcome, c.accepted ? DlgOutcome::Accept : DlgOutcome::Refuse) << c.seconds;
        if (!c.accepted) {
            EXPECT_EQ(v.text, PathOptDlgRules::kRangeText);
            EXPECT_EQ(v.focus, PathOptDlgRules::IDC_SECONDS);
        }
    }
    EXPECT_EQ(PathOptDlgRules().m_seconds, 2u);
}

// The command's operation: a refused budget keeps the dialog open, Cancel
// or a window that cannot be made leave the board as it was.
TEST_F(PathOptimizerTest, TheCommandRunsOnlyWithABudgetAndAWindow) {
    const std::vector<XY> holes = {{300, 0},  {0, 10}, {290, 5}, {10, 0},  {20, 20},
                                   {280, 30}, {30, 0}, {270, 0}, {40, 10}, {260, 10}};
    auto budget = [](std::uint32_t s) {
        return [s](PathOptDlgRules& d) {
            d.m_seconds = s;
            return true;
        };
    };
    {
        CPcb pcb;
        MakeBoard(pcb, {holes});
        ui.pathOpt = {budget(0)};  // refused, then Cancel
        OptimizeDrillPath(pcb, ui);
        EXPECT_EQ(ui.focuses, std::vector<int>{PathOptDlgRules::IDC_SECONDS});
        EXPECT_EQ(msgs.Texts(), std::vector<std::string>{PathOptDlgRules::kRangeText});
        EXPECT_EQ(Points(*pcb.GetHead()), holes);
        EXPECT_TRUE(ui.pathOptLog->lengths.empty());
    }
    {
        CPcb pcb;
        MakeBoard(pcb, {holes});
        ui.progressAvailable = false;
        ui.pathOpt = {budget(1)};
        OptimizeDrillPath(pcb, ui);
        EXPECT_EQ(msgs.Texts().back(), kDialogCtorFailedText);
        EXPECT_EQ(Points(*pcb.GetHead()), holes);
    }
    {
        CPcb pcb;
        MakeBoard(pcb, {holes});
        ui.progressAvailable = true;
        ui.pathOpt = {budget(1)};
        const std::int64_t before = pcb.PathLength();
        OptimizeDrillPath(pcb, ui);
        EXPECT_LT(pcb.PathLength(), before);
        ASSERT_FALSE(ui.pathOptLog->starts.empty());
        EXPECT_EQ(ui.pathOptLog->starts.back(), before);
        EXPECT_EQ(ui.pathOptLog->lengths.back(), pcb.PathLength());
    }
}

class Watcher : public IPathOptProgress {
  public:
    explicit Watcher(int answerFalseAt) : m_falseAt(answerFalseAt) {}
    bool Report(std::int64_t startLength, std::int64_t currentLength) override {
        starts.push_back(startLength);
        lengths.push_back(currentLength);
        return static_cast<int>(lengths.size()) != m_falseAt;
    }
    std::vector<std::int64_t> starts;
    std::vector<std::int64_t> lengths;

  private:
    int m_falseAt;
};

TEST_F(PathOptimizerTest, ProgressShowsTheLengthAgainstTheStartAndCancelKeepsTheBest) {
    const gen::Board board = gen::Make(gen::Kind::Random, 40000, 2, 5);
    for (int cancelAt : {0, 3}) {
        SCOPED_TRACE(cancelAt);
        CPcb pcb;
        gen::Fill(pcb, board);
        const std::vector<std::vector<XY>> before = BoardPoints(pcb);
        Watcher watcher(cancelAt);
        const PathOptSummary summary = OptimizePath(pcb, PathOptOptions{1, 1}, &watcher);
        ASSERT_FALSE(watcher.lengths.empty());
        for (std::int64_t s : watcher.starts) {
            EXPECT_EQ(s, summary.before);
        }
        EXPECT_EQ(summary.cancelled, cancelAt != 0);
        EXPECT_EQ(summary.after, pcb.PathLength());
        EXPECT_LE(summary.after, watcher.lengths.back());
        if (cancelAt == 0) {
            EXPECT_EQ(watcher.lengths.back(), summary.after);
        } else {
            EXPECT_EQ(watcher.lengths.size(), 3u);
        }
        EXPECT_LT(summary.after, summary.before);
        const std::vector<std::vector<XY>> after = BoardPoints(pcb);
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(Sorted(after[i]), Sorted(before[i]));
        }
    }
}

}  // namespace
