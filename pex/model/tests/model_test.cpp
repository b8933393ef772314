// Holes, hole sets, the board, drills and the drill table.

#include <gtest/gtest.h>

#include <climits>

#include "pex/model/drill.h"
#include "pex/model/pcb.h"
#include "test_support.h"

namespace {

using ModelTest = AppTest;

// The selection shares m_flags with other bits. Bit 15 is set beforehand to show that neither
// selecting nor clearing disturbs it.
TEST_F(ModelTest, SelectTouchesOnlyBitZero) {
    CHole h(1, 2);
    h.m_flags = 0x8000;
    h.Select(true);
    EXPECT_EQ(h.m_flags, 0x8001);
    EXPECT_TRUE(h.IsSelected());
    h.Select(false);
    EXPECT_EQ(h.m_flags, 0x8000);
    EXPECT_FALSE(h.IsSelected());
}

// A hole is near when the point lies within 250 mils on both axes and its distance is at most
// radius / 10 plus the tolerance. With radius 250 and tolerance 3 the limit is 28, so squared
// distances up to 784 pass: 761 does, 800 does not. Radius 4000 gives a limit of 403, which
// accepts (250, 250), but 260 on one axis already fails the box.
TEST_F(ModelTest, PickTest) {
    struct Case {
        int px, py, radius, tolerance;
        bool near;
    } cases[] = {
        {28, 0, 250, 3, true},                               // 25 + 3 mils
        {29, 0, 250, 3, false},    {20, 20, 250, 3, false},  // 800 > 28 * 28
        {19, 20, 250, 3, true},                              // 761
        {260, 0, 4000, 3, false},  // outside the 250-mil box whatever the radius
        {250, 250, 4000, 3, true}, {-251, 0, 4000, 3, false},
        {0, 0, 0, 0, true},        {1, 0, 9, 0, false},  // 9 / 10 truncates to 0
    };
    for (const Case& c : cases) {
        CHole::SetPickTolerance(c.tolerance);
        CHole h(0, 0);
        EXPECT_EQ(h.IsNear(c.px, c.py, c.radius), c.near)
            << c.px << "," << c.py << " r " << c.radius;
    }
    CHole::SetPickTolerance(3);
    // The setter returns the previous tolerance, here the 3 set on the line above.
    EXPECT_EQ(CHole::SetPickTolerance(7), 3);
    // Far-apart extreme coordinates must not wrap around into "near".
    CHole far(INT_MIN, INT_MIN);
    // The difference is 4294967295 on each axis, which would wrap to -1 in 32 bits and look like a
    // direct hit.
    EXPECT_FALSE(far.IsNear(INT_MAX, INT_MAX, 250));
}

TEST_F(ModelTest, SortSerpentine) {
    CHoleSet set;
    AddPoints(set, {{10, 5}, {10, 1}, {20, 1}, {20, 9}, {30, 4}, {10, 3}});
    set.Sort('x');
    // Holes are grouped by x, and the direction in y flips from group to group: x = 10 runs up
    // through 1, 3, 5, then x = 20 runs down from 9 to 1, which keeps the moves between groups
    // short.
    EXPECT_EQ(Points(set), (std::vector<XY>{{10, 1}, {10, 3}, {10, 5}, {20, 9}, {20, 1}, {30, 4}}));
    EXPECT_TRUE(msgs.m_boxes.empty());

    CHoleSet a, b;
    AddPoints(a, {{5, 10}, {1, 10}, {1, 20}, {9, 20}, {4, 30}});
    // Filled before a is sorted, so both sets start from the same order and differ only in the
    // case of the axis letter.
    AddPoints(b, Points(a));
    a.Sort('y');
    b.Sort('Y');
    EXPECT_EQ(Points(a), (std::vector<XY>{{1, 10}, {5, 10}, {9, 20}, {1, 20}, {4, 30}}));
    EXPECT_EQ(Points(a), Points(b));
}

// The two holes at (3, 3) can be told apart only by address, so the test compares pointers to
// prove that the sort is stable.
TEST_F(ModelTest, SortKeepsEqualHolesInOrderAndRefusesOtherAxes) {
    CHoleSet set;
    CHole* first = set.AddHole(3, 3);
    set.AddHole(1, 1);
    CHole* second = set.AddHole(3, 3);
    set.Sort('x');
    EXPECT_EQ(set.GetAt(1), first);
    EXPECT_EQ(set.GetAt(2), second);

    CHoleSet empty;
    // An empty set returns without looking at the axis, so even a wrong one brings up no message.
    empty.Sort('q');
    EXPECT_TRUE(msgs.m_boxes.empty());

    // With holes present the wrong axis is reported once, and the order left by the earlier sort
    // stays.
    set.Sort('q');
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(msgs.m_boxes[0].text, "Nepovolený parametr funkce CHoleSet::Sort");
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Warning);
    EXPECT_EQ(Points(set), (std::vector<XY>{{1, 1}, {3, 3}, {3, 3}}));
}

TEST_F(ModelTest, CoordinatesAndPathLength) {
    CHoleSet set;
    // An empty set has no coordinate to give. Both calls then return INT_MIN + 2, which callers
    // must not take for a position.
    EXPECT_EQ(set.MinCoord(true), -2147483646);
    EXPECT_EQ(set.MaxCoord(false), -2147483646);
    EXPECT_EQ(set.PathLength(), 0);

    AddPoints(set, {{3, 4}, {3, 4}, {6, 8}});
    // The path starts at the origin: 5 to (3, 4), 0 for the duplicate and 5 more to (6, 8).
    EXPECT_EQ(set.PathLength(), 10);
    CHoleSet diag;
    AddPoints(diag, {{1, 1}, {2, 2}});
    EXPECT_EQ(diag.PathLength(), 2);  // each leg truncated

    CPcb pcb;
    pcb.AddTail(std::make_unique<CHoleSet>())->AddHole(3, 4);
    pcb.AddTail(std::make_unique<CHoleSet>())->AddHole(3, 4);
    // Each set contributes 5. One continuous path over both sets would give only 5, since the
    // second hole lies on the first.
    EXPECT_EQ(pcb.PathLength(), 10);  // every set starts at the origin

    // A long board path goes past the 32-bit range instead of wrapping.
    CHoleSet zigzag;
    for (int i = 0; i < 30000; ++i) {
        zigzag.AddHole(i % 2 == 0 ? 0 : 100000, 0);
    }
    // The first hole is at the origin and adds nothing. The other 29999 legs make 2999900000, more
    // than a 32-bit int can hold.
    EXPECT_EQ(zigzag.PathLength(), std::int64_t{29999} * 100000);
    EXPECT_EQ(zigzag.MinCoord(true), 0);
    EXPECT_EQ(zigzag.MaxCoord(true), 100000);
}

TEST_F(ModelTest, Bounds) {
    CPcb pcb;
    pcb.CalcBounds();
    EXPECT_EQ(std::vector<int>({pcb.m_minX, pcb.m_maxX, pcb.m_minY, pcb.m_maxY}),
              std::vector<int>({0, 0, 0, 0}));
    // The empty set comes first on purpose: if its zero bounds were counted, the board's minimum
    // would be 0 instead of 100 and 50.
    CHoleSet* empty = pcb.AddSet(1);
    AddPoints(*pcb.AddSet(2), {{200, 60}, {100, 50}, {150, 55}});
    pcb.CalcBounds();
    EXPECT_EQ(std::vector<int>({empty->m_minX, empty->m_maxX, empty->m_minY, empty->m_maxY}),
              std::vector<int>({0, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>({pcb.m_minX, pcb.m_maxX, pcb.m_minY, pcb.m_maxY}),
              std::vector<int>({100, 200, 50, 60}));
    // Negative coordinates are kept as they are.
    pcb.AddSet(3)->AddHole(-5, -7);
    pcb.CalcBounds();
    EXPECT_EQ(pcb.m_minX, -5);
    EXPECT_EQ(pcb.m_minY, -7);
}

TEST_F(ModelTest, MoveRemoveAndDeleteHoles) {
    CHoleSet src, dst;
    AddPoints(src, {{1, 0}, {2, 5}, {3, 0}, {4, 5}});
    CHole* moved = src.GetAt(1);
    // Passing false compares y, so the holes with y = 5 move over and keep their relative order.
    src.MoveEqual(false, 5, dst);
    EXPECT_EQ(Points(src), (std::vector<XY>{{1, 0}, {3, 0}}));
    EXPECT_EQ(Points(dst), (std::vector<XY>{{2, 5}, {4, 5}}));
    EXPECT_EQ(dst.GetAt(0), moved);  // same hole, not a copy

    CHole stranger;
    EXPECT_EQ(src.RemoveHole(&stranger), nullptr);
    // The stranger lives on the stack and is in no list, so DeleteHole must leave it alone, and
    // the set's count stays the same.
    src.DeleteHole(&stranger);
    EXPECT_EQ(src.GetCount(), 2u);

    // RemoveHole passes ownership to the caller, who has to hand the hole to another list or it is
    // destroyed with the pointer.
    std::unique_ptr<CHole> h = dst.RemoveHole(moved);
    EXPECT_EQ(h.get(), moved);
    src.AddTail(std::move(h));
    EXPECT_EQ(src.GetTail(), moved);
    src.DeleteHole(src.GetHead());
    EXPECT_EQ(Points(src), (std::vector<XY>{{3, 0}, {2, 5}}));
}

TEST_F(ModelTest, ForEachHoleMayUnlinkTheVisitedHole) {
    CPcb pcb;
    CHoleSet* a = pcb.AddSet(1);
    AddPoints(*a, {{1, 0}, {2, 0}, {3, 0}, {4, 0}});
    AddPoints(*pcb.AddSet(2), {{5, 0}});
    std::vector<int> visited;
    // After hole 2 is deleted, hole 3 slides into its index. ForEach sees a different element
    // there and does not advance, so 3 is still visited. Deleting 4, the last one, ends the walk
    // of this set and the next set follows.
    pcb.ForEachHole([&](CHole& h) {
        visited.push_back(h.m_x);
        if (h.m_x % 2 == 0) {
            a->DeleteHole(&h);
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Points(*a), (std::vector<XY>{{1, 0}, {3, 0}}));
}

TEST_F(ModelTest, BoardFindNearListsEveryNearHoleOnce) {
    CPcb pcb;
    CHoleSet* s1 = pcb.AddSet(1);
    CHole* h1 = s1->AddHole(100, 100);
    s1->AddHole(5000, 5000);
    CHole* h2 = s1->AddHole(105, 100);
    pcb.AddSet(2)->AddHole(4000, 4000);
    CHoleSet* s3 = pcb.AddSet(3);
    CHole* h3 = s3->AddHole(98, 102);

    std::vector<std::pair<CHoleSet*, CHole*>> found;
    CHoleSet* set = nullptr;
    CHole* hole = nullptr;
    // Each hit is passed back in as the starting point of the next search, so the loop moves
    // forward and ends. After h2 the search passes through the second set, which has nothing near,
    // and takes h3 in the third.
    while (pcb.FindNear(101, 101, set, hole)) {
        found.emplace_back(set, hole);
    }
    EXPECT_EQ(found, (std::vector<std::pair<CHoleSet*, CHole*>>{{s1, h1}, {s1, h2}, {s3, h3}}));
    EXPECT_EQ(set, s3);  // unchanged by the final, failing search
    EXPECT_EQ(hole, h3);

    CPcb none;
    // The set and hole still point into the other board; an empty board returns false before using
    // them.
    EXPECT_FALSE(none.FindNear(0, 0, set, hole));
    CHoleSet empty;
    EXPECT_FALSE(empty.FindNear(0, 0, hole));
}

TEST_F(ModelTest, CopyHasNoSelectionAndKeepsEverythingElse) {
    CPcb pcb;
    CHoleSet* s = pcb.AddSet(7);
    s->m_color = MakeColor(1, 2, 3);
    s->m_radius = 157;
    s->m_visible = false;
    AddPoints(*s, {{10, 20}, {30, 40}});
    s->GetAt(1)->Select(true);
    pcb.AddSet(9);
    // Copy takes over the cached bounds without computing them, so they must be up to date here
    // for the copy to report 40 below.
    pcb.CalcBounds();

    CPcb copy;
    copy.Copy(pcb);
    ASSERT_EQ(copy.GetCount(), 2u);
    const CHoleSet& c = *copy.GetAt(0);
    EXPECT_EQ(c.m_tNumber, 7);
    EXPECT_EQ(c.m_color, MakeColor(1, 2, 3));
    EXPECT_EQ(c.m_radius, 157);
    EXPECT_FALSE(c.m_visible);
    EXPECT_EQ(Points(c), Points(*s));
    // Different addresses show that the copy owns holes of its own.
    EXPECT_NE(c.GetAt(0), s->GetAt(0));
    EXPECT_FALSE(copy.AnySelected());
    EXPECT_EQ(copy.m_maxY, 40);
    EXPECT_EQ(copy.GetAt(1)->m_tNumber, 9);
}

TEST_F(ModelTest, DrawingGoesToTheRegisteredView) {
    CPcb pcb;
    CHoleSet* shown = pcb.AddSet(1);
    shown->m_color = MakeColor(0, 0, 255);
    shown->m_radius = 100;
    AddPoints(*shown, {{10, 10}, {20, 20}});
    shown->GetAt(1)->Select(true);
    CHoleSet* hidden = pcb.AddSet(2);
    hidden->AddHole(30, 30)->Select(true);
    hidden->m_visible = false;

    // No view registered: nothing is drawn, but the operations still work.
    pcb.DrawBoard();
    // Removes the selected holes at (20, 20) and (30, 30), the second one from the hidden set, and
    // leaves only (10, 10).
    pcb.DeleteSelected(0);
    EXPECT_EQ(pcb.HoleCount(), 1u);

    RecordingCanvas canvas;
    App().m_pView = &canvas;
    shown->AddHole(40, 40)->Select(true);
    hidden->AddHole(50, 50)->Select(true);
    pcb.DrawBoard();
    ASSERT_EQ(canvas.calls.size(), 2u);  // hidden set skipped
    EXPECT_EQ(canvas.calls[0].color, MakeColor(0, 0, 255));
    EXPECT_EQ(canvas.calls[1].color, Settings().selColor);
    // The hole at (40, 40) has radius 100 in tenths of a mil, so it reaches 10 to each side. Y is
    // negated for the view: 30..50 becomes -50..-30.
    EXPECT_EQ(canvas.calls[1].rect, (CRect{30, -50, 50, -30}));

    canvas.calls.clear();
    pcb.CalcBounds();
    const COLORREF erase = Settings().backColor;
    pcb.DeleteSelected(erase);
    ASSERT_EQ(canvas.calls.size(), 4u);  // invalidate + fill for each, hidden sets too
    EXPECT_EQ(canvas.calls[0].kind, 'I');
    EXPECT_EQ(canvas.calls[1].kind, 'F');
    EXPECT_EQ(canvas.calls[1].color, erase);
    EXPECT_EQ(pcb.HoleCount(), 1u);
    // The remaining hole is at 10, but the box still reaches to the deleted hole at 50.
    EXPECT_EQ(pcb.m_maxX, 50);  // bounds not recomputed

    canvas.calls.clear();
    shown->GetHead()->Select(true);
    // The selection is cleared before the redraw, so the hole is painted in its set's colour and
    // not in the selection colour.
    pcb.ClearSelection(true);
    EXPECT_FALSE(pcb.AnySelected());
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].color, MakeColor(0, 0, 255));
}

TEST_F(ModelTest, AnySelectedSeesHiddenSets) {
    CPcb pcb;
    CHoleSet* s = pcb.AddSet(1);
    s->AddHole(0, 0);
    EXPECT_FALSE(pcb.AnySelected());
    s->GetHead()->Select(true);
    // Hiding changes only the visibility flag. The selection survives it, so operations on
    // selected holes also reach sets that are not drawn.
    pcb.HideAll();
    EXPECT_TRUE(pcb.AnySelected());
    EXPECT_FALSE(s->m_visible);
    pcb.ShowAll();
    EXPECT_TRUE(s->m_visible);
}

TEST_F(ModelTest, DrillTableLookups) {
    CDrillSet drills;
    // A T number that is not in the table gives -1, whether the table is empty or just lacks that
    // number.
    EXPECT_EQ(drills.GetDiameter(1), -1);
    drills.AddDrill(1, 315);
    drills.AddDrill(1, 999);  // lookups take the first from the head
    EXPECT_EQ(drills.GetDiameter(1), 315);
    EXPECT_EQ(drills.GetDiameter(2), -1);
    EXPECT_EQ(drills.FindDrill(2), nullptr);
    drills.DeleteAll();
    EXPECT_TRUE(drills.IsEmpty());
}

TEST_F(ModelTest, UpdateDrillInfo) {
    Settings().holeColor = MakeColor(0, 0, 255);
    Settings().selColor = MakeColor(255, 255, 0);
    CPcb pcb;
    CHoleSet* known = pcb.AddSet(1);
    // Two sets may share a T number, and both take the drill's values.
    CHoleSet* twin = pcb.AddSet(1);
    CHoleSet* tiny = pcb.AddSet(2);
    CHoleSet* unknown = pcb.AddSet(3);
    unknown->m_visible = false;
    CDrillSet drills;
    drills.AddDrill(1, 315);
    drills.AddDrill(2, 1);

    // Radii are halved in integers: 315 gives 157 and 1 gives 0. T number 3 has no drill, so its
    // radius is 50 * 5 = 250. The visibility flag is not touched.
    pcb.UpdateDrillInfo(&drills);
    EXPECT_EQ(known->m_radius, 157);
    EXPECT_EQ(known->m_color, MakeColor(0, 0, 255));
    EXPECT_EQ(twin->m_radius, 157);
    EXPECT_EQ(tiny->m_radius, 0);
    EXPECT_EQ(unknown->m_radius, 250);  // undefSize 50
    EXPECT_EQ(unknown->m_color, MakeColor(255, 255, 0));
    EXPECT_FALSE(unknown->m_visible);

    Settings().undefSize = 20;
    // With the table emptied, the formerly known set counts as unknown and gets 20 * 5 = 100 and
    // the selection colour.
    drills.DeleteAll();
    pcb.UpdateDrillInfo(&drills);
    EXPECT_EQ(known->m_radius, 100);
    EXPECT_EQ(known->m_color, MakeColor(255, 255, 0));
    pcb.UpdateDrillInfo(nullptr);
    EXPECT_EQ(tiny->m_color, MakeColor(255, 255, 0));
}

TEST_F(ModelTest, NewSetsTakeTheHoleColour) {
    // The colour is read when a set is constructed, so the setting has to change before the set is
    // made.
    Settings().holeColor = MakeColor(9, 8, 7);
    CHoleSet s;
    EXPECT_EQ(s.m_color, MakeColor(9, 8, 7));
    EXPECT_EQ(s.m_radius, 250);
    EXPECT_TRUE(s.m_visible);
    EXPECT_EQ(CHoleSet(4).m_tNumber, 4);
}

}  // namespace
