/*
 * Reorders the holes of a set by stepping from the origin to the nearest remaining hole until none
 * is left. PointsOf turns a set into points that remember their list position, Walk runs them
 * through the tree and reports the positions as they are placed, and OptimizeSet collects these
 * into an order for ReorderSet. Suboptimize does this for the whole board with one SuboptRun,
 * which carries the window and the running hole count from set to set.
 */
#include "subopt.h"

#include <memory>
#include <utility>

#include "nearest_hole_tree.h"
#include "operation_ui.h"
#include "pex/model/messages.h"

namespace {

// Runs the walk over the points, calling placed(listPosition) for every
// hole as it is placed.
template <class Placed>
void Walk(const std::vector<WalkPoint>& points, Placed&& placed) {
    const std::size_t n = points.size();
    if (n == 0) {
        return;
    }
    NearestHoleTree tree(points);
    std::int64_t cx = 0;
    std::int64_t cy = 0;
    std::uint32_t leaf = NearestHoleTree::kNone;  // the origin is in no leaf
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t slot = tree.Nearest(cx, cy, leaf);
        // The slot is the tree's handle, while p.index is the list position callers need. Point
        // and leaf are read before Remove, which keeps the next search from finding this hole
        // again.
        const WalkPoint& p = tree.Point(slot);
        cx = p.x;
        cy = p.y;
        leaf = tree.LeafOf(slot);
        placed(p.index);
        tree.Remove(slot);
    }
}

std::vector<WalkPoint> PointsOf(const CHoleSet& set) {
    std::vector<WalkPoint> points;
    points.reserve(set.GetCount());
    for (const CHole& h : set) {
        // size() is read before the push, so the head of the list gets index 0.
        points.push_back({h.m_x, h.m_y, static_cast<std::uint32_t>(points.size())});
    }
    return points;
}

}  // namespace

std::vector<std::uint32_t> WalkOrder(const CHoleSet& set) {
    std::vector<std::uint32_t> order;
    order.reserve(set.GetCount());
    Walk(PointsOf(set), [&](std::uint32_t index) { order.push_back(index); });
    return order;
}

void Suboptimize(CPcb& pcb, IOperationUi& ui) {
    const std::int64_t total = static_cast<std::int64_t>(pcb.HoleCount());
    std::unique_ptr<ISuboptProgress> window = ui.OpenSuboptProgress();
    if (!window) {
        ShowMessage(kDialogCtorFailedText, MsgIcon::None, MsgButtons::Ok);
        return;
    }
    window->SetTotal(total);
    window->SetRunDone(0);
    SuboptRun run{window.get(), 0, true};
    for (CHoleSet& set : pcb) {
        OptimizeSet(set, run);
    }
}

void OptimizeSet(CHoleSet& set, SuboptRun& run) {
    // The count restarts once per run and then accumulates: sets of 3 and 2 holes end at 5.
    if (run.firstSet) {
        run.done = 0;
        run.firstSet = false;
    }
    const std::int64_t count = static_cast<std::int64_t>(set.GetCount());
    if (run.progress != nullptr) {
        run.progress->SetTNumber(set.m_tNumber);
        run.progress->SetSetTotal(count);
        run.progress->SetSetDone(0);
    }
    // Every hole is selected when the walk starts and unselected as it is
    // placed, so afterwards none is.
    for (CHole& h : set) {
        h.Select(false);
    }
    std::vector<std::uint32_t> order;
    order.reserve(set.GetCount());
    std::int64_t n = 0;
    Walk(PointsOf(set), [&](std::uint32_t index) {
        order.push_back(index);
        ++run.done;
        ++n;
        if (run.progress != nullptr) {
            run.progress->SetRunDone(run.done);
            run.progress->SetSetDone(n);
        }
    });
    if (order.empty()) {
        ShowMessage(kEmptySetText, MsgIcon::None, MsgButtons::Ok);
        return;
    }
    ReorderSet(set, order);
}

void ReorderSet(CHoleSet& set, const std::vector<std::uint32_t>& order) {
    CHoleSet::Storage& holes = set.Items();
    CHoleSet::Storage placed(holes.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        // The order {2, 0, 1} puts the third hole at the head. A position given twice would move
        // from an already emptied hole, and a missing one would leave a default hole at the end.
        placed[k] = std::move(holes[order[k]]);
    }
    holes.swap(placed);
}
