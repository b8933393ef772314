// The duplicate check: which hole of a pair is kept, chains, D = 0, large
// distances, removal, the progress and summary window, and the one-pass
// search against the literal comparison of every pair.

#include "pex/ops/duplicates.h"
#include "ops_test_support.h"
#include "pex/reference/board_gen.h"

namespace {

using DuplicatesTest = OpsTest;

// Copies the flags into one vector per set, in board order and hole order. An empty set still
// yields an empty vector, so positions line up with the expected tables of the tests.
std::vector<std::vector<bool>> Selection(const CPcb& pcb) {
    std::vector<std::vector<bool>> flags;
    for (const CHoleSet& set : pcb) {
        auto& f = flags.emplace_back();
        for (const CHole& h : set) {
            f.push_back(h.IsSelected());
        }
    }
    return flags;
}

// Each hole is measured only against earlier holes that are still unmarked, across all sets. With
// D = 10 and holes at 0, 8 and 16, the hole at 8 is marked by the one at 0. The hole at 16 then
// lies 16 from the first and 8 from a marked one, so it stays. The last three rows guard the
// arithmetic: 40000² + 30000² is 2.5e9, past a signed 32-bit integer, and the square of 4294967295
// fits 64 bits only when unsigned.
TEST_F(DuplicatesTest, MarksHolesWithinDOfAnEarlierUnmarkedHole) {
    struct Case {
        const char* what;
        std::vector<std::vector<XY>> board;
        std::uint32_t d;
        std::vector<std::vector<bool>> marked;
    } cases[] = {
        {"D = 0 finds only equal points", {{{5, 5}, {5, 6}, {5, 5}}}, 0, {{false, false, true}}},
        {"a pair exactly D apart counts", {{{0, 0}, {3, 4}}}, 5, {{false, true}}},
        {"just over D does not", {{{0, 0}, {3, 5}}}, 5, {{false, false}}},
        {"within D on each axis but not in distance", {{{0, 0}, {4, 4}}}, 5, {{false, false}}},
        {"a marked hole is no reference", {{{0, 0}, {8, 0}, {16, 0}}}, 10, {{false, true, false}}},
        {"the later set's hole is the duplicate",
         {{{100, 100}}, {{7, 7}, {100, 100}}},
         0,
         {{false}, {false, true}}},
        {"whatever comes first in the set is kept",
         {{{50, 0}, {0, 0}, {52, 1}}},
         3,
         {{false, false, true}}},
        {"distances beyond 46340 are exact",
         {{{0, 0}, {40000, 30000}, {-40001, 30000}}},
         50000,
         {{false, true, false}}},
        {"the largest D reaches across the 32-bit range",
         {{{-2147483647 - 1, 0}, {2147483647, 0}}},
         4294967295u,
         {{false, true}}},
        {"one mil less does not",
         {{{-2147483647 - 1, 0}, {2147483647, 0}}},
         4294967294u,
         {{false, false}}},
    };
    for (const Case& c : cases) {
        CPcb pcb;
        MakeBoard(pcb, c.board);
        SearchDuplicates(pcb, c.d, false, nullptr, nullptr);
        EXPECT_EQ(Selection(pcb), c.marked) << c.what;
    }
}

// With D = 10, (0, 0) marks (8, 0) in its own set and (1, 1) in the next one. (16, 0) survives
// because its only near neighbour is itself marked, and (500, 500) is far from everything.
TEST_F(DuplicatesTest, RemovalDeletesTheMarkedHolesAndCountsStayWhole) {
    RecordingCanvas canvas;
    App().m_pView = &canvas;
    CPcb pcb;
    MakeBoard(pcb, {{{0, 0}, {8, 0}, {16, 0}}, {{1, 1}, {500, 500}}});
    // This hole must still be on the board at the end: a selection left over from before the
    // command must not count as a duplicate mark when the marked holes are deleted.
    pcb.GetHead()->GetHead()->Select(true);  // cleared before the dialog
    ui.duplicity.push_back([](DuplicityDlgRules& d) {
        // The starting values are checked before the script overwrites them: no removal and a
        // distance of zero.
        EXPECT_EQ(d.m_remove, 0);
        EXPECT_EQ(d.m_distance, 0u);
        d.m_remove = 1;
        d.m_distance = 10;
        return true;
    });
    FindDuplicates(pcb, ui);
    EXPECT_EQ(BoardPoints(pcb), (std::vector<std::vector<XY>>{{{0, 0}, {16, 0}}, {{500, 500}}}));
    EXPECT_FALSE(pcb.AnySelected());
    ASSERT_TRUE(ui.dup);
    EXPECT_EQ(ui.dup->summaries, 1);
    // The total is the 3 + 2 holes the board had at the start, although only three remain once the
    // two duplicates are gone.
    EXPECT_EQ(ui.dup->atSummary.total, 5);
    EXPECT_EQ(ui.dup->atSummary.checked, 5);
    EXPECT_EQ(ui.dup->atSummary.found, 2);
    EXPECT_EQ(ui.beeps, 2);
    // Each duplicate is drawn in the selection colour, then erased.
    std::vector<COLORREF> fills;
    for (const RecordingCanvas::Call& call : canvas.calls) {
        if (call.kind == 'F') {
            fills.push_back(call.color);
        }
    }
    const COLORREF sel = Settings().selColor;
    const COLORREF back = Settings().backColor;
    // The next check steps back four entries from the end, which is valid only if that many fills
    // were recorded. Looking at the tail alone also leaves room for fills drawn earlier.
    ASSERT_GE(fills.size(), 4u);
    EXPECT_EQ(std::vector<COLORREF>(fills.end() - 4, fills.end()),
              (std::vector<COLORREF>{sel, back, sel, back}));
}

// The removal choice is left at its initial value, so marks are the only result. With D = 3, (2,
// 2) is about 2.83 from (0, 0), and (0, 1) in the second set is 1 away from it.
TEST_F(DuplicatesTest, WithoutRemovalTheDuplicatesStaySelected) {
    CPcb pcb;
    MakeBoard(pcb, {{{0, 0}, {2, 2}}, {{0, 1}}});
    ui.duplicity.push_back([](DuplicityDlgRules& d) {
        d.m_distance = 3;
        return true;
    });
    FindDuplicates(pcb, ui);
    EXPECT_EQ(Selection(pcb), (std::vector<std::vector<bool>>{{false, true}, {true}}));
    EXPECT_EQ(ui.dup->atSummary.found, 2);
}

// The old selection is dropped before the dialog is answered, so backing out does not bring it
// back. Both coincident holes stay, and no duplicate window is recorded because the search never
// starts.
TEST_F(DuplicatesTest, CancelStillClearsTheSelection) {
    CPcb pcb;
    MakeBoard(pcb, {{{0, 0}, {0, 0}}});
    pcb.GetHead()->GetHead()->Select(true);
    FindDuplicates(pcb, ui);  // the script is empty: Cancel
    EXPECT_FALSE(pcb.AnySelected());
    EXPECT_EQ(pcb.HoleCount(), 2u);
    EXPECT_FALSE(ui.dup);
}

// One parameter set for the comparison below: the board generator's kind, the distance D, and
// whether marked holes are deleted.
struct DupCase {
    gen::Kind kind;
    std::uint32_t d;
    bool remove;
};

class DuplicatesLiteralTest : public DuplicatesTest,
                              public ::testing::WithParamInterface<DupCase> {};

// Runs the fast search and the plain pairwise method on the same board. They must agree on the
// holes, their order, their flags and the counts, both with removal and without.
TEST_P(DuplicatesLiteralTest, OnePassGivesTheLiteralMarksAndCounts) {
    const DupCase& c = GetParam();
    CPcb pcb;
    // The seed depends on D, so cases of one kind with different distances run on different
    // boards, while a given case gets the same board on each run.
    gen::Fill(pcb, gen::Make(c.kind, 3000, 4, 11 + c.d));
    // The expected result has to be taken first, because the search below changes the flags of
    // this board and may delete holes from it.
    const literal::DupResult expected = literal::FindDuplicates(ToLiteral(pcb), c.d, c.remove);
    const DupCounts counts = SearchDuplicates(pcb, c.d, c.remove, nullptr, nullptr);
    EXPECT_EQ(ToLiteral(pcb), expected.board);
    EXPECT_EQ(counts.checked, expected.checked);
    EXPECT_EQ(counts.found, expected.found);
    EXPECT_EQ(counts.total, 3000);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, DuplicatesLiteralTest,
    ::testing::Values(DupCase{gen::Kind::Random, 0, false}, DupCase{gen::Kind::Random, 25, true},
                      DupCase{gen::Kind::Random, 400, false}, DupCase{gen::Kind::Grid, 0, true},
                      DupCase{gen::Kind::Grid, 50, false}, DupCase{gen::Kind::Grid, 71, true},
                      DupCase{gen::Kind::Duplicates, 0, false},
                      DupCase{gen::Kind::Duplicates, 4, true},
                      DupCase{gen::Kind::Duplicates, 9, false}),
    [](const auto& info) {
        // The test framework needs a distinct name for each case. Kind and D already tell these
        // apart, and the suffix shows which ones delete, as in a name ending in _D25_remove.
        return std::string(gen::Name(info.param.kind)) + "_D" + std::to_string(info.param.d) +
               (info.param.remove ? "_remove" : "");
    });

}  // namespace
