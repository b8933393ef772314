// Suboptimization: the nearest-neighbour walk on the 10-mil grid, its ties,
// the progress window, and the fast walk against the literal one.

#include <random>

#include "ops_test_support.h"
#include "pex/ops/subopt.h"
#include "pex/reference/board_gen.h"

namespace {

using SuboptTest = OpsTest;

std::vector<XY> Walked(const std::vector<XY>& points) {
    CHoleSet set(1);
    AddPoints(set, points);
    SuboptRun run;
    OptimizeSet(set, run);
    return Points(set);
}

TEST_F(SuboptTest, WalkTakesTheNearestHoleOnTheTenMilGrid) {
    struct Case {
        const char* what;
        std::vector<XY> in;
        std::vector<XY> out;
    } cases[] = {
        {"nearest first, then the earlier of two equally near",
         {{100, 0}, {0, 100}, {50, 50}},
         {{50, 50}, {100, 0}, {0, 100}}},
        {"within one grid step both are at distance 0", {{5, 5}, {0, 0}}, {{5, 5}, {0, 0}}},
        {"a negative difference truncates toward zero: -19 is one step",
         {{20, 0}, {-19, 0}},
         {{-19, 0}, {20, 0}}},
        {"the walk goes on from the last hole placed",
         {{300, 0}, {0, 10}, {290, 5}, {10, 0}},
         {{0, 10}, {10, 0}, {290, 5}, {300, 0}}},
        {"equal points keep their order", {{7, 7}, {7, 7}, {3, 3}}, {{7, 7}, {7, 7}, {3, 3}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Walked(c.in), c.out) << c.what;
    }
}

TEST_F(SuboptTest, EverySetStartsAtTheOriginAndEmptySetsShowTheirBox) {
    CPcb pcb;
    MakeBoard(pcb, {{{500, 500}, {10, 10}}, {}, {{400, 0}, {20, 20}}});
    pcb.GetHead()->GetHead()->Select(true);
    Suboptimize(pcb, ui);
    EXPECT_EQ(BoardPoints(pcb),
              (std::vector<std::vector<XY>>{{{10, 10}, {500, 500}}, {}, {{20, 20}, {400, 0}}}));
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>{"Chyba - hCount == 0"});
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::None);
    EXPECT_FALSE(pcb.AnySelected());
    ASSERT_TRUE(ui.subopt);
    EXPECT_EQ(ui.subopt->total, 4);
    EXPECT_EQ(ui.subopt->runDone, 4);
    EXPECT_EQ(ui.subopt->tNumbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ui.subopt->setTotals, (std::vector<std::int64_t>{2, 0, 2}));
    EXPECT_EQ(ui.subopt->setDone, 2);
    EXPECT_TRUE(ui.subopt->closed);
}

TEST_F(SuboptTest, WithoutItsWindowNothingIsReordered) {
    CPcb pcb;
    MakeBoard(pcb, {{{500, 500}, {10, 10}}});
    ui.progressAvailable = false;
    Suboptimize(pcb, ui);
    EXPECT_EQ(Points(*pcb.GetHead()), (std::vector<XY>{{500, 500}, {10, 10}}));
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>{"Chyba konstruktoru dialogu"});
}

// The fast walk against the literal scan of every remaining hole.
struct BoardCase {
    gen::Kind kind;
    std::size_t holes;
    int sets;
    std::uint32_t seed;
    int shift;  // moves the board so that it lies around the origin too
};

class SuboptLiteralTest : public SuboptTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(SuboptLiteralTest, FastWalkGivesTheLiteralOrder) {
    const BoardCase& c = GetParam();
    CPcb pcb;
    gen::Fill(pcb, gen::Make(c.kind, c.holes, c.sets, c.seed));
    ShiftBy(pcb, -c.shift, -c.shift / 2);
    literal::Board expected = ToLiteral(pcb);
    for (literal::Set& set : expected) {
        literal::OptimizeSet(set);
    }
    Suboptimize(pcb, ui);
    EXPECT_EQ(ToLiteral(pcb), expected);
    // Once more on the walked board: the same positions, so the same order.
    Suboptimize(pcb, ui);
    EXPECT_EQ(ToLiteral(pcb), expected);
}

INSTANTIATE_TEST_SUITE_P(Boards, SuboptLiteralTest,
                         ::testing::Values(BoardCase{gen::Kind::Random, 3000, 3, 1, 0},
                                           BoardCase{gen::Kind::Random, 4000, 1, 2, 1700},
                                           BoardCase{gen::Kind::Grid, 3000, 3, 3, 0},
                                           BoardCase{gen::Kind::Grid, 4000, 2, 4, 1500},
                                           BoardCase{gen::Kind::Duplicates, 3000, 3, 5, 0},
                                           BoardCase{gen::Kind::Duplicates, 4000, 1, 6, 1900}),
                         [](const auto& info) {
                             return std::string(gen::Name(info.param.kind)) + "_" +
                                    std::to_string(info.index);
                         });

// A crowded patch, a pile of holes at one point, a sparse surround and a
// few far outliers: the walk searches near cells, crowded places and long
// jumps each its own way, and must still give the literal order.
TEST_F(SuboptTest, MixedDensitiesGiveTheLiteralOrder) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> patch(5000, 5200);
    std::uniform_int_distribution<int> wide(-20000, 20000);
    std::vector<XY> points;
    for (int i = 0; i < 2500; ++i) {
        points.push_back({patch(rng), patch(rng)});
        if (i % 8 == 0) {
            points.push_back({wide(rng), wide(rng)});
        }
        if (i % 10 == 0) {
            points.push_back({5100, 5100});
        }
    }
    points.push_back({2000000000, -2000000000});
    points.push_back({-2000000000, 7});
    CPcb pcb;
    MakeBoard(pcb, {points});
    Suboptimize(pcb, ui);
    std::vector<XY> walked = Points(*pcb.GetHead());
    ASSERT_EQ(walked.size(), points.size());
    // The outliers, too far for the 32-bit squares of the literal walk, are
    // placed last, the nearer one first.
    EXPECT_EQ(walked[walked.size() - 2], (XY{-2000000000, 7}));
    EXPECT_EQ(walked.back(), (XY{2000000000, -2000000000}));
    // Without them the literal walk gives the same order.
    literal::Board inner(1);
    for (std::size_t i = 0; i + 2 < points.size(); ++i) {
        inner[0].push_back({points[i].x, points[i].y, false});
    }
    literal::OptimizeSet(inner[0]);
    std::vector<XY> expectedOrder;
    for (const literal::Hole& h : inner[0]) {
        expectedOrder.push_back({h.x, h.y});
    }
    walked.resize(walked.size() - 2);
    EXPECT_EQ(walked, expectedOrder);
}

}  // namespace
