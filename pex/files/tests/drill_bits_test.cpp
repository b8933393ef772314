// The user's drill bits: reading the stock list, and which tool each drill
// of a board gets.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pex/files/drill_bits.h"
#include "pex/model/app_context.h"
#include "pex/model/drill.h"
#include "pex/model/pcb.h"

namespace {

struct Drill {
    int t;
    int diameter;  // tenths of a mil
};

struct PlanCase {
    const char* name;
    std::vector<Drill> board;  // one set of one hole per drill, in board order
    // In the order of the user's list: a bit's place, counted from 1, is its tool number, so {1.0,
    // 0.8} makes 0.8 mm T2. With an empty list the tools take the numbers of the board's drills.
    std::vector<double> stock;
    // Millimetres, like the stock. Even at 0, a drill of 315 tenths of a mil (0.8001 mm) must
    // match the 0.8 bit, so the planner has to absorb the rounding of the table's unit.
    double tolerance;
    const char* plan;  // tools as "T<n> <mm>: T.. T..", misses as "miss T<n> <mm> near <mm> <mm>"
};

// The plan in one line: every tool with its drills, then every miss.
std::string Describe(const ToolPlan& plan) {
    std::ostringstream s;
    // Shared by both loops, so the first entry has no separator in front, whether it is a tool or
    // a miss.
    const char* sep = "";
    for (const GcodeTool& tool : plan.m_tools) {
        s << sep << "T" << tool.m_number << " " << FormatMillimetres(tool.m_diameter) << ":";
        for (const int t : tool.m_drills) {
            s << " T" << t;
        }
        sep = "; ";
    }
    for (const BitMiss& miss : plan.m_misses) {
        // A negative diameter marks a drill that the table does not hold; it has no size to
        // compare, so the expected text ends after "near".
        s << sep << "miss T" << miss.m_tNumber << " "
          << (miss.m_diameter < 0 ? "?" : FormatMillimetres(miss.m_diameter)) << " near";
        for (const double b : miss.m_nearest) {
            s << " " << FormatMillimetres(b);
        }
        sep = "; ";
    }
    return s.str();
}

class PlanToolsTest : public ::testing::TestWithParam<PlanCase> {
  protected:
    // As a fixture member it is built before the test body's board and destroyed after it.
    AppContextScope scope;
};

TEST_P(PlanToolsTest, MapsEachDrillToItsBit) {
    const PlanCase& c = GetParam();
    CPcb pcb;
    CDrillSet drills;
    for (const Drill& d : c.board) {
        pcb.AddSet(d.t)->AddHole(d.t * 100, 0);
        // A diameter of 0 keeps the drill out of the table while its hole stays on the board. A
        // number that comes twice, like T3 in NoStockEachDrillItsOwnTool, gets two sets but one
        // table entry.
        if (d.diameter > 0 && drills.FindDrill(d.t) == nullptr) {
            drills.AddDrill(d.t, d.diameter);
        }
    }
    const ToolPlan plan = PlanTools(pcb, drills, DrillBits{c.stock, c.tolerance});
    EXPECT_EQ(Describe(plan), c.plan);
    // Each board entry has one hole, so a plan without misses must count as many holes as there
    // are entries.
    if (plan.m_misses.empty()) {
        EXPECT_EQ(plan.m_holes, c.board.size());
    }
}

// 0.8 mm is 315 tenths of a mil (0.8001 mm), 0.78 mm 307, 0.82 mm 323,
// 0.9 mm 354, 1.0 mm 394.
INSTANTIATE_TEST_SUITE_P(
    Bits, PlanToolsTest,
    ::testing::Values(
        PlanCase{"ExactFit", {{1, 315}}, {0.6, 0.8, 1.0}, 0.05, "T2 0.8: T1"},
        PlanCase{"ExactFitWithNoTolerance", {{1, 315}}, {0.6, 0.8, 1.0}, 0, "T2 0.8: T1"},
        PlanCase{"WithinTolerance", {{1, 307}}, {0.6, 0.8, 1.0}, 0.05, "T2 0.8: T1"},
        PlanCase{"TwoDrillsOneBit",
                 {{1, 307}, {2, 394}, {3, 323}},
                 {0.6, 0.8, 1.0},
                 0.05,
                 "T2 0.8: T1 T3; T3 1: T2"},
        PlanCase{"ToolNumbersFollowTheStockList",
                 {{1, 394}, {2, 315}},
                 {1.0, 0.8},
                 0.05,
                 "T1 1: T1; T2 0.8: T2"},
        PlanCase{"TieTakesTheSmallerBit", {{1, 354}}, {0.8, 1.0}, 0.1, "T1 0.8: T1"},
        PlanCase{"NoBitNamesTheNearestBelowAndAbove",
                 {{1, 315}, {2, 354}},
                 {0.6, 0.8, 1.0},
                 0.05,
                 "T2 0.8: T1; miss T2 0.899 near 0.8 1"},
        PlanCase{"NoBitAboveTheLargest", {{1, 1969}}, {0.6, 3.0}, 0.05, "miss T1 5.001 near 3"},
        PlanCase{
            "DrillNotInTheTable", {{1, 315}, {2, 0}}, {0.8}, 0.05, "T1 0.8: T1; miss T2 ? near"},
        PlanCase{"NoStockEachDrillItsOwnTool",
                 {{3, 315}, {1, 307}, {3, 315}},
                 {},
                 0.05,
                 "T3 0.8: T3; T1 0.78: T1"},
        PlanCase{"NoStockDrillNotInTheTable", {{1, 0}}, {}, 0.05, "miss T1 ? near"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlanToolsTest, SetsOfOneBitStayInBoardOrderAndEmptySetsTakeNoTool) {
    AppContextScope scope;
    CPcb pcb;
    CDrillSet drills;
    drills.AddDrill(1, 315);
    drills.AddDrill(2, 394);
    drills.AddDrill(3, 307);
    CHoleSet* a = pcb.AddSet(1);
    // Uses the same drill as a, so it would turn up among the first tool's sets if empty sets were
    // kept.
    pcb.AddSet(1);  // empty
    CHoleSet* b = pcb.AddSet(2);
    CHoleSet* c = pcb.AddSet(3);
    a->AddHole(1, 1);
    b->AddHole(2, 2);
    c->AddHole(3, 3);
    const ToolPlan plan = PlanTools(pcb, drills, DrillBits{{0.8, 1.0}, 0.05});
    ASSERT_EQ(plan.m_tools.size(), 2u);
    // T1 (315) and T3 (307) both take the 0.8 bit, with b's drill between them on the board.
    // Pointers are compared, so the plan must refer to the board's own sets, which therefore have
    // to outlive it.
    EXPECT_EQ(plan.m_tools[0].m_sets, (std::vector<const CHoleSet*>{a, c}));
    EXPECT_EQ(plan.m_tools[1].m_sets, (std::vector<const CHoleSet*>{b}));
    EXPECT_EQ(plan.m_holes, 3u);
}

TEST(BitListTest, ReadsDiametersAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<double> bits;
        const char* bad;
    };
    // A comma is a decimal mark and a semicolon separates, so "0,6;0.8" holds two bits. Empty text
    // is a valid list without bits, while "1e1" is refused although a general number parser would
    // read 10.
    const Case cases[] = {
        {"0.6 0.8 1.0 1.2 3.0", true, {0.6, 0.8, 1.0, 1.2, 3.0}, ""},
        {"  0,6;0.8\t1 ", true, {0.6, 0.8, 1.0}, ""},
        {"", true, {}, ""},
        {"0.6 0.8x", false, {}, "0.8x"},
        {"0.6 0", false, {}, "0"},
        {"-1", false, {}, "-1"},
        {"1e1", false, {}, "1e1"},
        {"76.5", false, {}, "76.5"},
        {"nan", false, {}, "nan"},
    };
    for (const Case& c : cases) {
        // No case lists 9.9, so it shows whether a good list replaces the old content and a bad
        // one leaves it alone.
        std::vector<double> bits{9.9};
        std::string bad;
        EXPECT_EQ(ParseBitList(c.text, bits, &bad), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(bits, c.bits) << c.text;
            EXPECT_EQ(FormatBitList(bits), FormatBitList(c.bits));
        } else {
            // The reported text is the offending word alone: "0.8x" out of "0.6 0.8x".
            EXPECT_EQ(bad, c.bad) << c.text;
            EXPECT_EQ(bits, std::vector<double>{9.9}) << "unchanged on error";
        }
    }
    // Trailing zeros are dropped, so 1.0 comes out as "1".
    EXPECT_EQ(FormatBitList({0.6, 1.0, 1.25}), "0.6 1 1.25");
}

}  // namespace
