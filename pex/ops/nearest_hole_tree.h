#pragma once
// The nearest hole still to be placed, for the editor's suboptimization walk:
// a binary radix tree over the holes of one set, with a grid of cells for
// the common case of a next hole close by.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// A hole of the set: its coordinates and its position in the list.
struct WalkPoint {
    std::int32_t x;
    std::int32_t y;
    std::uint32_t index;  // list position
};

// The holes of one set in a binary radix tree over their Morton codes
// (the bits of X and Y interleaved): every node stands for all holes whose
// codes share its prefix, an aligned box of the plane, and holes at one
// point form one leaf, a pile taken in list order. Placed holes are
// removed. Every node knows the bounding box of its holes and the
// smallest list position among those still to be placed, so that a search
// can skip subtrees that cannot hold a nearer hole, or an equally near one
// earlier in the list. As the walk moves in small steps, each search
// starts at the leaf of the hole placed last and widens only while a
// nearer or earlier hole could still lie outside what it has searched.
class NearestHoleTree {
  public:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    /// The points in list order (their index is their list position).
    explicit NearestHoleTree(const std::vector<WalkPoint>& points) {
        const std::size_t n = points.size();
        std::int32_t minX = std::numeric_limits<std::int32_t>::max();
        std::int32_t minY = minX;
        std::int32_t maxX = std::numeric_limits<std::int32_t>::min();
        std::int32_t maxY = maxX;
        for (const WalkPoint& p : points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        m_minX = minX;
        m_minY = minY;
        m_spanX = std::int64_t{maxX} - minX;
        m_spanY = std::int64_t{maxY} - minY;
        std::vector<Coded> coded(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t ux = static_cast<std::uint32_t>(std::int64_t{points[i].x} - minX);
            const std::uint32_t uy = static_cast<std::uint32_t>(std::int64_t{points[i].y} - minY);
            coded[i] = {(Spread(ux) << 1) | Spread(uy), points[i]};
        }
        SortByCode(coded);
        m_codes.resize(n);
        m_pts.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            m_codes[i] = coded[i].code;
            m_pts[i] = coded[i].point;
        }
        m_alive.assign(n, 1);
        m_leafOf.resize(n);
        m_nodes.reserve(n / 2 + 1);
        if (n > 0) {
            Build(0, static_cast<std::uint32_t>(n), kNone);
            BuildGrid();
        }
    }

    /// The slot of the nearest hole still to be placed from (cx, cy); the
    /// search starts at `fromLeaf` (whose box must contain (cx, cy)) or,
    /// with kNone, at the root.
    std::uint32_t Nearest(std::int64_t cx, std::int64_t cy, std::uint32_t fromLeaf) {
        m_best = {std::numeric_limits<std::int64_t>::max(), kNone, kNone};
        if (fromLeaf == kNone) {
            SearchDown(0, cx, cy);
            return m_best.slot;
        }
        // Mostly the cells around the point settle it; otherwise what they
        // found is where the tree search starts from.
        if (SearchGrid(cx, cy)) {
            return m_best.slot;
        }
        SearchLeaf(m_nodes[fromLeaf], cx, cy);
        std::uint32_t child = fromLeaf;
        for (std::uint32_t parent = m_nodes[child].parent; parent != kNone;
             parent = m_nodes[child].parent) {
            // Everything outside `child` has been left unsearched: stop
            // when none of it can be as near as the best hole.
            if (m_best.slot != kNone && OutsideBound(m_nodes[child].box, cx, cy) > m_best.d) {
                break;
            }
            const std::uint32_t sibling = child == parent + 1 ? m_nodes[parent].right : parent + 1;
            if (!Pruned(m_nodes[sibling], LowerBound(m_nodes[sibling], cx, cy))) {
                SearchDown(sibling, cx, cy);
            }
            child = parent;
        }
        return m_best.slot;
    }

    void Remove(std::uint32_t slot) {
        std::uint32_t n = m_leafOf[slot];
        Node& leaf = m_nodes[n];
        m_alive[slot] = 0;
        --m_cells[CellOf(m_pts[slot])].alive;
        if (leaf.minIndex != m_pts[slot].index) {
            return;  // no node's smallest position changes
        }
        if (leaf.pile) {
            // A pile gives up its holes in list order: this was the first.
            leaf.begin = slot + 1;
            leaf.minIndex = leaf.begin < leaf.end ? m_pts[leaf.begin].index : kNone;
        } else {
            leaf.minIndex = kNone;
            for (std::uint32_t s = leaf.begin; s < leaf.end; ++s) {
                if (m_alive[s]) {
                    leaf.minIndex = std::min(leaf.minIndex, m_pts[s].index);
                }
            }
        }
        for (n = leaf.parent; n != kNone; n = m_nodes[n].parent) {
            Node& node = m_nodes[n];
            const std::uint32_t m = std::min(m_nodes[n + 1].minIndex, m_nodes[node.right].minIndex);
            if (m == node.minIndex) {
                break;
            }
            node.minIndex = m;
        }
    }

    const WalkPoint& Point(std::uint32_t slot) const { return m_pts[slot]; }
    std::uint32_t LeafOf(std::uint32_t slot) const { return m_leafOf[slot]; }

  private:
    // The grid distance of one axis: |a| / 10, truncated. Widened to 64 bits so
    // that boards spanning more than 46 km (where 32-bit squares overflow)
    // still get the true nearest hole.
    static std::int64_t Steps(std::int64_t a) { return (a < 0 ? -a : a) / 10; }

    // Spreads the 32 bits of v to the even bit positions of a 64-bit value.
    static std::uint64_t Spread(std::uint32_t v) {
        std::uint64_t x = v;
        x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
        x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
        x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
        x = (x | (x << 2)) & 0x3333333333333333ull;
        x = (x | (x << 1)) & 0x5555555555555555ull;
        return x;
    }

    static constexpr std::uint32_t kLeaf = 16;
    // The cells around a point are searched only while they hold at most
    // this many holes; crowded places are left to the tree.
    static constexpr std::uint32_t kLocalLimit = 64;
    static constexpr std::int64_t kMaxRing = 4;

    // An aligned box of the plane relative to the set's minimum X and Y:
    // the low `freeX` bits of X and `freeY` bits of Y are free.
    struct Region {
        std::uint32_t loX, loY;
        std::uint8_t freeX, freeY;
    };
    // The slots of a grid cell, and how many of its holes are still to place.
    struct Cell {
        std::uint32_t begin, end, alive;
    };
    struct Coded {
        std::uint64_t code;
        WalkPoint point;
    };
    // Preorder layout: a node's left child follows it.
    struct Node {
        std::int32_t minX, maxX, minY, maxY;  // bounding box of its holes
        std::uint32_t minIndex;               // kNone: nothing left to place
        std::uint32_t right;                  // kNone for a leaf
        std::uint32_t parent;
        std::uint32_t begin, end;  // slots of a leaf
        Region box;                // the part of the plane it stands for
        bool pile;                 // a leaf of holes at one point
    };
    struct Pending {
        std::uint32_t node;
        std::int64_t bound;
    };
    struct Best {
        std::int64_t d;
        std::uint32_t index;
        std::uint32_t slot;
    };

    // Stable LSD radix sort by code, so that holes at one point stay in
    // list order; only the digits that some code uses are sorted.
    static void SortByCode(std::vector<Coded>& items) {
        constexpr int kDigit = 11;
        std::uint64_t all = 0;
        for (const Coded& c : items) {
            all |= c.code;
        }
        const int bits = all == 0 ? 0 : 64 - __builtin_clzll(all);
        std::vector<Coded> tmp(items.size());
        std::vector<std::size_t> count((std::size_t{1} << kDigit) + 1);
        for (int shift = 0; shift < bits; shift += kDigit) {
            std::fill(count.begin(), count.end(), 0);
            const std::uint64_t mask = (std::uint64_t{1} << kDigit) - 1;
            for (const Coded& c : items) {
                ++count[((c.code >> shift) & mask) + 1];
            }
            for (std::size_t b = 0; b + 1 < count.size(); ++b) {
                count[b + 1] += count[b];
            }
            for (const Coded& c : items) {
                tmp[count[(c.code >> shift) & mask]++] = c;
            }
            items.swap(tmp);
        }
    }

    static std::int64_t LowerBound(const Node& n, std::int64_t cx, std::int64_t cy) {
        const std::int64_t sx = std::max<std::int64_t>({0, n.minX - cx, cx - n.maxX}) / 10;
        const std::int64_t sy = std::max<std::int64_t>({0, n.minY - cy, cy - n.maxY}) / 10;
        return sx * sx + sy * sy;
    }

    // A hole outside the box lies beyond one of its sides, at least one mil.
    std::int64_t OutsideBound(const Region& r, std::int64_t cx, std::int64_t cy) const {
        const std::int64_t bx = cx - m_minX;
        const std::int64_t by = cy - m_minY;
        const std::int64_t loX = r.loX;
        const std::int64_t loY = r.loY;
        const std::int64_t hiX = loX + ((std::int64_t{1} << r.freeX) - 1);
        const std::int64_t hiY = loY + ((std::int64_t{1} << r.freeY) - 1);
        std::int64_t s = std::numeric_limits<std::int64_t>::max();
        if (loX > 0) {
            s = std::min(s, Steps(bx - loX + 1));
        }
        if (hiX < m_spanX) {
            s = std::min(s, Steps(hiX - bx + 1));
        }
        if (loY > 0) {
            s = std::min(s, Steps(by - loY + 1));
        }
        if (hiY < m_spanY) {
            s = std::min(s, Steps(hiY - by + 1));
        }
        return s == std::numeric_limits<std::int64_t>::max() ? s : s * s;
    }

    bool Pruned(const Node& node, std::int64_t bound) const {
        return node.minIndex == kNone || bound > m_best.d ||
               (bound == m_best.d && node.minIndex > m_best.index);
    }

    // Written without branches on the data: which hole wins is as good as
    // random, and mispredicted jumps would cost more than the arithmetic.
    void Consider(std::uint32_t s, std::int64_t cx, std::int64_t cy) {
        const std::int64_t sx = Steps(m_pts[s].x - cx);
        const std::int64_t sy = Steps(m_pts[s].y - cy);
        const bool alive = m_alive[s] != 0;
        const std::int64_t d = alive ? sx * sx + sy * sy : std::numeric_limits<std::int64_t>::max();
        const std::uint32_t index = alive ? m_pts[s].index : kNone;
        const bool better = (d < m_best.d) | ((d == m_best.d) & (index < m_best.index));
        m_best.d = better ? d : m_best.d;
        m_best.index = better ? index : m_best.index;
        m_best.slot = better ? s : m_best.slot;
    }

    void SearchLeaf(const Node& leaf, std::int64_t cx, std::int64_t cy) {
        const std::uint32_t end = leaf.pile ? std::min(leaf.begin + 1, leaf.end) : leaf.end;
        for (std::uint32_t s = leaf.begin; s < end; ++s) {
            Consider(s, cx, cy);
        }
    }

    void SearchDown(std::uint32_t root, std::int64_t cx, std::int64_t cy) {
        m_stack.clear();
        m_stack.push_back({root, LowerBound(m_nodes[root], cx, cy)});
        while (!m_stack.empty()) {
            const Pending p = m_stack.back();
            m_stack.pop_back();
            const Node& node = m_nodes[p.node];
            if (Pruned(node, p.bound)) {
                continue;
            }
            if (node.right == kNone) {
                SearchLeaf(node, cx, cy);
                continue;
            }
            const std::uint32_t left = p.node + 1;
            const Node& a = m_nodes[left];
            const Node& b = m_nodes[node.right];
            const std::int64_t la = LowerBound(a, cx, cy);
            const std::int64_t lb = LowerBound(b, cx, cy);
            // The more promising child is searched first.
            if (la < lb || (la == lb && a.minIndex < b.minIndex)) {
                m_stack.push_back({node.right, lb});
                m_stack.push_back({left, la});
            } else {
                m_stack.push_back({left, la});
                m_stack.push_back({node.right, lb});
            }
        }
    }

    // A uniform grid over the set, about 1.5 holes to a cell on average,
    // for the common case of a next hole among the cells around the
    // current one. Its cells are a power of two wide, so that the holes of
    // a cell lie together in the slots' Morton order.
    void BuildGrid() {
        const std::size_t n = m_pts.size();
        const double area = (static_cast<double>(m_spanX) + 1) * (static_cast<double>(m_spanY) + 1);
        const double side = 1.2 * std::sqrt(area / static_cast<double>(n));
        m_cellShift = 0;
        while (m_cellShift < 32 &&
               static_cast<double>(std::int64_t{1} << (m_cellShift + 1)) <= side) {
            ++m_cellShift;
        }
        for (;;) {
            m_cellsX = (m_spanX >> m_cellShift) + 1;
            m_cellsY = (m_spanY >> m_cellShift) + 1;
            if (static_cast<double>(m_cellsX) * static_cast<double>(m_cellsY) <=
                4.0 * static_cast<double>(n) + 16) {
                break;
            }
            ++m_cellShift;
        }
        m_cell = std::int64_t{1} << m_cellShift;
        m_cells.assign(static_cast<std::size_t>(m_cellsX * m_cellsY), Cell{0, 0, 0});
        for (std::uint32_t s = 0; s < n;) {
            const std::size_t c = CellOf(m_pts[s]);
            const std::uint32_t begin = s;
            while (s < n && CellOf(m_pts[s]) == c) {
                ++s;
            }
            m_cells[c] = {begin, s, s - begin};
        }
    }

    std::size_t CellOf(const WalkPoint& p) const {
        const std::int64_t gx = (p.x - m_minX) >> m_cellShift;
        const std::int64_t gy = (p.y - m_minY) >> m_cellShift;
        return static_cast<std::size_t>(gy * m_cellsX + gx);
    }

    // Searches the cells around (cx, cy), a hole of the set, ring by ring
    // (3 x 3 cells, then 5 x 5, ...); true as soon as no hole outside the
    // rings searched can be as near as the best one found. Crowded or
    // empty surroundings are left to the tree.
    bool SearchGrid(std::int64_t cx, std::int64_t cy) {
        const std::int64_t bx = cx - m_minX;
        const std::int64_t by = cy - m_minY;
        const std::int64_t gx = bx / m_cell;
        const std::int64_t gy = by / m_cell;
        std::uint32_t seen = 0;
        for (std::int64_t r = 1; r <= kMaxRing; ++r) {
            const std::int64_t x0 = std::max<std::int64_t>(gx - r, 0);
            const std::int64_t x1 = std::min(gx + r, m_cellsX - 1);
            const std::int64_t y0 = std::max<std::int64_t>(gy - r, 0);
            const std::int64_t y1 = std::min(gy + r, m_cellsY - 1);
            for (std::int64_t y = y0; y <= y1; ++y) {
                // The whole row on the ring's top and bottom (and every row of
                // the first ring), else only its two ends.
                const bool full = r == 1 || y == gy - r || y == gy + r;
                const std::int64_t step = full ? 1 : 2 * r;
                for (std::int64_t x = full ? x0 : gx - r; x <= x1; x += step) {
                    if (x < x0) {
                        continue;
                    }
                    const Cell& cell = m_cells[static_cast<std::size_t>(y * m_cellsX + x)];
                    if (cell.alive == 0) {
                        continue;
                    }
                    seen += cell.alive;
                    if (seen > kLocalLimit) {
                        return false;
                    }
                    for (std::uint32_t k = cell.begin; k < cell.end; ++k) {
                        Consider(k, cx, cy);
                    }
                }
            }
            if (m_best.slot == kNone) {
                continue;
            }
            // A hole outside the rings lies beyond one of their sides that
            // has cells beyond it, at least one mil.
            std::int64_t s = std::numeric_limits<std::int64_t>::max();
            if (x0 > 0) {
                s = std::min(s, Steps(bx - x0 * m_cell + 1));
            }
            if (x1 < m_cellsX - 1) {
                s = std::min(s, Steps((x1 + 1) * m_cell - bx));
            }
            if (y0 > 0) {
                s = std::min(s, Steps(by - y0 * m_cell + 1));
            }
            if (y1 < m_cellsY - 1) {
                s = std::min(s, Steps((y1 + 1) * m_cell - by));
            }
            if (s == std::numeric_limits<std::int64_t>::max() || s * s > m_best.d) {
                return true;
            }
        }
        return false;
    }

    // The box of all codes that share their top `prefix` bits with the
    // code of the hole in `slot`.
    Region RegionOf(int prefix, std::uint32_t slot) const {
        const int freeX = (64 - prefix) / 2;
        const int freeY = (64 - prefix + 1) / 2;
        const std::uint64_t ux = static_cast<std::uint64_t>(std::int64_t{m_pts[slot].x} - m_minX);
        const std::uint64_t uy = static_cast<std::uint64_t>(std::int64_t{m_pts[slot].y} - m_minY);
        return {static_cast<std::uint32_t>((ux >> freeX) << freeX),
                static_cast<std::uint32_t>((uy >> freeY) << freeY),
                static_cast<std::uint8_t>(freeX), static_cast<std::uint8_t>(freeY)};
    }

    std::uint32_t Build(std::uint32_t begin, std::uint32_t end, std::uint32_t parent) {
        const std::uint32_t id = static_cast<std::uint32_t>(m_nodes.size());
        const std::uint64_t first = m_codes[begin];
        const std::uint64_t last = m_codes[end - 1];
        const int prefix = first == last ? 64 : __builtin_clzll(first ^ last);
        m_nodes.push_back({});
        Node node{};
        node.box = RegionOf(prefix, begin);
        node.parent = parent;
        node.right = kNone;
        if (end - begin <= kLeaf || first == last) {
            node.begin = begin;
            node.end = end;
            node.pile = first == last;
            node.minX = node.minY = std::numeric_limits<std::int32_t>::max();
            node.maxX = node.maxY = std::numeric_limits<std::int32_t>::min();
            node.minIndex = kNone;
            for (std::uint32_t s = begin; s < end; ++s) {
                node.minX = std::min(node.minX, m_pts[s].x);
                node.maxX = std::max(node.maxX, m_pts[s].x);
                node.minY = std::min(node.minY, m_pts[s].y);
                node.maxY = std::max(node.maxY, m_pts[s].y);
                node.minIndex = std::min(node.minIndex, m_pts[s].index);
                m_leafOf[s] = id;
            }
            m_nodes[id] = node;
            return id;
        }
        // The first hole whose code has the highest differing bit set.
        const std::uint64_t bit = std::uint64_t{1} << (63 - prefix);
        const std::uint32_t mid = static_cast<std::uint32_t>(
            std::partition_point(m_codes.begin() + begin, m_codes.begin() + end,
                                 [bit](std::uint64_t c) { return (c & bit) == 0; }) -
            m_codes.begin());
        Build(begin, mid, id);
        const std::uint32_t right = Build(mid, end, id);
        const Node& a = m_nodes[id + 1];
        const Node& b = m_nodes[right];
        node.minX = std::min(a.minX, b.minX);
        node.maxX = std::max(a.maxX, b.maxX);
        node.minY = std::min(a.minY, b.minY);
        node.maxY = std::max(a.maxY, b.maxY);
        node.minIndex = std::min(a.minIndex, b.minIndex);
        node.right = right;
        m_nodes[id] = node;
        return id;
    }

    std::int64_t m_minX = 0;
    std::int64_t m_minY = 0;
    std::int64_t m_spanX = 0;
    std::int64_t m_spanY = 0;
    std::vector<std::uint64_t> m_codes;   // per slot, ascending
    std::vector<WalkPoint> m_pts;         // per slot
    std::vector<std::uint8_t> m_alive;    // per slot
    std::vector<std::uint32_t> m_leafOf;  // per slot
    std::vector<Node> m_nodes;
    std::vector<Pending> m_stack;
    Best m_best{};
    // The grid: cells of m_cell mils, row by row.
    int m_cellShift = 0;
    std::int64_t m_cell = 1;
    std::int64_t m_cellsX = 1;
    std::int64_t m_cellsY = 1;
    std::vector<Cell> m_cells;
};
