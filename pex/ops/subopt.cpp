#include "subopt.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "model/messages.h"
#include "ops/operation_ui.h"

namespace {

// The grid distance of one axis: |a| / 10, truncated. Widened to 64 bits so
// that boards spanning more than 46 km (where 32-bit squares overflow)
// still get the true nearest hole.
inline std::int64_t Steps(std::int64_t a) {
    return (a < 0 ? -a : a) / 10;
}

// A k-d tree over the holes of one set, from which placed holes are
// removed. Every node knows its bounding box, how many of its holes are
// still to be placed and the smallest list position among them, so that
// the search for the next hole can skip subtrees that cannot hold a nearer
// hole, or an equally near one earlier in the list.
class WalkTree {
  public:
    explicit WalkTree(const CHoleSet& set) {
        const std::size_t n = set.GetCount();
        m_x.resize(n);
        m_y.resize(n);
        m_index.resize(n);
        std::uint32_t i = 0;
        for (const CHole& h : set) {
            m_x[i] = h.m_x;
            m_y[i] = h.m_y;
            m_index[i] = i;
            ++i;
        }
        m_alive.assign(n, 1);
        m_nodes.reserve(2 * (n / kLeaf + 1));
        if (n > 0) {
            Build(0, static_cast<std::uint32_t>(n), kNone);
        }
    }

    // The slot of the nearest hole still to be placed from (cx, cy).
    std::uint32_t Nearest(std::int64_t cx, std::int64_t cy) {
        std::int64_t bestD = std::numeric_limits<std::int64_t>::max();
        std::uint32_t bestIndex = kNone;
        std::uint32_t bestSlot = kNone;
        m_stack.clear();
        m_stack.push_back({0, LowerBound(m_nodes[0], cx, cy)});
        while (!m_stack.empty()) {
            const Pending p = m_stack.back();
            m_stack.pop_back();
            const Node& node = m_nodes[p.node];
            if (node.alive == 0 || p.bound > bestD ||
                (p.bound == bestD && node.minIndex > bestIndex)) {
                continue;
            }
            if (node.left == kNone) {
                for (std::uint32_t s = node.begin; s < node.end; ++s) {
                    if (!m_alive[s]) {
                        continue;
                    }
                    const std::int64_t sx = Steps(m_x[s] - cx);
                    const std::int64_t sy = Steps(m_y[s] - cy);
                    const std::int64_t d = sx * sx + sy * sy;
                    if (d < bestD || (d == bestD && m_index[s] < bestIndex)) {
                        bestD = d;
                        bestIndex = m_index[s];
                        bestSlot = s;
                    }
                }
                continue;
            }
            const Node& a = m_nodes[node.left];
            const Node& b = m_nodes[node.right];
            const std::int64_t la = LowerBound(a, cx, cy);
            const std::int64_t lb = LowerBound(b, cx, cy);
            // The more promising child is searched first.
            const bool aFirst = la < lb || (la == lb && a.minIndex < b.minIndex);
            if (aFirst) {
                m_stack.push_back({node.right, lb});
                m_stack.push_back({node.left, la});
            } else {
                m_stack.push_back({node.left, la});
                m_stack.push_back({node.right, lb});
            }
        }
        return bestSlot;
    }

    void Remove(std::uint32_t slot) {
        m_alive[slot] = 0;
        std::uint32_t n = m_leafOf[slot];
        Node& leaf = m_nodes[n];
        --leaf.alive;
        leaf.minIndex = kNone;
        for (std::uint32_t s = leaf.begin; s < leaf.end; ++s) {
            if (m_alive[s]) {
                leaf.minIndex = std::min(leaf.minIndex, m_index[s]);
            }
        }
        for (n = leaf.parent; n != kNone; n = m_nodes[n].parent) {
            Node& node = m_nodes[n];
            --node.alive;
            node.minIndex = std::min(m_nodes[node.left].minIndex, m_nodes[node.right].minIndex);
        }
    }

    std::int32_t X(std::uint32_t slot) const { return m_x[slot]; }
    std::int32_t Y(std::uint32_t slot) const { return m_y[slot]; }
    std::uint32_t Index(std::uint32_t slot) const { return m_index[slot]; }

  private:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::uint32_t kLeaf = 8;

    struct Node {
        std::int32_t minX, maxX, minY, maxY;
        std::uint32_t alive;
        std::uint32_t minIndex;
        std::uint32_t left, right;  // kNone for a leaf
        std::uint32_t begin, end;   // slots of a leaf
        std::uint32_t parent;
    };
    struct Pending {
        std::uint32_t node;
        std::int64_t bound;
    };

    static std::int64_t LowerBound(const Node& n, std::int64_t cx, std::int64_t cy) {
        const std::int64_t dx = std::max<std::int64_t>({0, n.minX - cx, cx - n.maxX});
        const std::int64_t dy = std::max<std::int64_t>({0, n.minY - cy, cy - n.maxY});
        const std::int64_t sx = dx / 10;
        const std::int64_t sy = dy / 10;
        return sx * sx + sy * sy;
    }

    std::uint32_t Build(std::uint32_t begin, std::uint32_t end, std::uint32_t parent) {
        const std::uint32_t id = static_cast<std::uint32_t>(m_nodes.size());
        m_nodes.push_back({});
        Node node{};
        node.minX = node.minY = std::numeric_limits<std::int32_t>::max();
        node.maxX = node.maxY = std::numeric_limits<std::int32_t>::min();
        node.minIndex = kNone;
        for (std::uint32_t s = begin; s < end; ++s) {
            node.minX = std::min(node.minX, m_x[s]);
            node.maxX = std::max(node.maxX, m_x[s]);
            node.minY = std::min(node.minY, m_y[s]);
            node.maxY = std::max(node.maxY, m_y[s]);
            node.minIndex = std::min(node.minIndex, m_index[s]);
        }
        node.alive = end - begin;
        node.begin = begin;
        node.end = end;
        node.parent = parent;
        node.left = node.right = kNone;
        if (end - begin <= kLeaf) {
            if (m_leafOf.size() < m_x.size()) {
                m_leafOf.resize(m_x.size());
            }
            for (std::uint32_t s = begin; s < end; ++s) {
                m_leafOf[s] = id;
            }
            m_nodes[id] = node;
            return id;
        }
        const bool byX = std::int64_t{node.maxX} - node.minX >= std::int64_t{node.maxY} - node.minY;
        const std::uint32_t mid = begin + (end - begin) / 2;
        SplitAt(begin, mid, end, byX);
        m_nodes[id] = node;
        const std::uint32_t left = Build(begin, mid, id);
        const std::uint32_t right = Build(mid, end, id);
        m_nodes[id].left = left;
        m_nodes[id].right = right;
        return id;
    }

    // Puts the slots of [begin, end) in an order where those before `mid`
    // are not greater along the axis than those after it.
    void SplitAt(std::uint32_t begin, std::uint32_t mid, std::uint32_t end, bool byX) {
        m_order.resize(end - begin);
        for (std::uint32_t s = begin; s < end; ++s) {
            m_order[s - begin] = s;
        }
        const std::vector<std::int32_t>& key = byX ? m_x : m_y;
        std::nth_element(m_order.begin(), m_order.begin() + (mid - begin), m_order.end(),
                         [&](std::uint32_t a, std::uint32_t b) {
                             // Equal positions split by list position, so
                             // that a pile of holes at one point is searched
                             // with its earliest hole first.
                             return key[a] < key[b] ||
                                    (key[a] == key[b] && m_index[a] < m_index[b]);
                         });
        m_tmpX.resize(end - begin);
        m_tmpY.resize(end - begin);
        m_tmpI.resize(end - begin);
        for (std::uint32_t k = 0; k < end - begin; ++k) {
            m_tmpX[k] = m_x[m_order[k]];
            m_tmpY[k] = m_y[m_order[k]];
            m_tmpI[k] = m_index[m_order[k]];
        }
        std::copy(m_tmpX.begin(), m_tmpX.end(), m_x.begin() + begin);
        std::copy(m_tmpY.begin(), m_tmpY.end(), m_y.begin() + begin);
        std::copy(m_tmpI.begin(), m_tmpI.end(), m_index.begin() + begin);
    }

    std::vector<std::int32_t> m_x, m_y;
    std::vector<std::uint32_t> m_index;  // list position of the hole in each slot
    std::vector<std::uint8_t> m_alive;
    std::vector<std::uint32_t> m_leafOf;
    std::vector<Node> m_nodes;
    std::vector<Pending> m_stack;
    std::vector<std::uint32_t> m_order;
    std::vector<std::int32_t> m_tmpX, m_tmpY;
    std::vector<std::uint32_t> m_tmpI;
};

// Runs the walk, calling placed(listPosition) for every hole as it is placed.
template <class Placed>
void Walk(const CHoleSet& set, Placed&& placed) {
    const std::size_t n = set.GetCount();
    if (n == 0) {
        return;
    }
    WalkTree tree(set);
    std::int64_t cx = 0;
    std::int64_t cy = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t slot = tree.Nearest(cx, cy);
        cx = tree.X(slot);
        cy = tree.Y(slot);
        placed(tree.Index(slot));
        tree.Remove(slot);
    }
}

}  // namespace

std::vector<std::uint32_t> WalkOrder(const CHoleSet& set) {
    std::vector<std::uint32_t> order;
    order.reserve(set.GetCount());
    Walk(set, [&](std::uint32_t index) { order.push_back(index); });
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
    std::vector<std::uint32_t> order;
    order.reserve(set.GetCount());
    std::int64_t n = 0;
    Walk(set, [&](std::uint32_t index) {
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
    // Every hole is selected when the walk starts and unselected as it is placed.
    CHoleSet::Storage& holes = set.Items();
    CHoleSet::Storage placed(holes.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        placed[k] = std::move(holes[order[k]]);
        placed[k]->Select(false);
    }
    holes.swap(placed);
}
