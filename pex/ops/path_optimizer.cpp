#include "path_optimizer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>
#include <random>
#include <utility>

#include "operation_ui.h"
#include "pex/model/messages.h"
#include "subopt.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Pt {
    std::int32_t x;
    std::int32_t y;
};

// One leg as the editor measures it: the distance truncated to whole mils.
inline std::int64_t Leg(Pt a, Pt b) {
    const double dx = static_cast<double>(std::int64_t{b.x} - a.x);
    const double dy = static_cast<double>(std::int64_t{b.y} - a.y);
    return static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy));
}

std::int64_t PathOf(const std::vector<Pt>& pts, const std::vector<std::uint32_t>& order) {
    std::int64_t sum = 0;
    Pt prev{0, 0};
    for (std::uint32_t i : order) {
        sum += Leg(prev, pts[i]);
        prev = pts[i];
    }
    return sum;
}

// The candidates of every hole (and of the origin, the last list) for the
// moves: its nearest other holes, and the nearest few in each quadrant
// around it, so that holes at the edge of a tight cluster also see the
// clusters beside it. Each list is nearest first. Found in a k-d tree.
// Sets of more than kQuadrantsUpTo holes take the nearest holes only: the
// quadrant searches would cost seconds there.
class NeighbourLists {
  public:
    static constexpr int kNearest = 6;
    static constexpr int kPerQuadrant = 2;
    static constexpr int kMax = kNearest + 4 * kPerQuadrant;
    static constexpr std::size_t kQuadrantsUpTo = 200000;
    static constexpr int kNearestOnly = 10;

    explicit NeighbourLists(const std::vector<Pt>& pts)
        : m_quadrants(pts.size() <= kQuadrantsUpTo) {
        const std::uint32_t n = static_cast<std::uint32_t>(pts.size());
        m_items.resize(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            m_items[i] = {pts[i], i};
        }
        m_nodes.reserve(2 * (n / kLeaf + 1));
        Build(0, n);
        m_lists.assign(static_cast<std::size_t>(n + 1) * kMax, 0);
        m_counts.assign(n + 1, 0);
        // In tree order, so that neighbouring queries touch the same nodes.
        for (std::uint32_t i = 0; i < n; ++i) {
            Collect(m_items[i].p, m_items[i].index);
        }
        Collect(Pt{0, 0}, n);
    }

    const std::uint32_t* Of(std::uint32_t v) const {
        return &m_lists[static_cast<std::size_t>(v) * kMax];
    }
    int Count(std::uint32_t v) const { return m_counts[v]; }

  private:
    static constexpr std::uint32_t kLeaf = 16;
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    static constexpr double kFar = std::numeric_limits<double>::infinity();

    struct Item {
        Pt p;
        std::uint32_t index;
    };
    struct Node {
        std::uint32_t lo, hi;  // range of m_items
        std::uint32_t left = kNone, right = kNone;
        std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    };

    std::uint32_t Build(std::uint32_t lo, std::uint32_t hi) {
        const std::uint32_t id = static_cast<std::uint32_t>(m_nodes.size());
        m_nodes.push_back(Node{lo, hi});
        std::int32_t minX = std::numeric_limits<std::int32_t>::max();
        std::int32_t maxX = std::numeric_limits<std::int32_t>::min();
        std::int32_t minY = minX, maxY = maxX;
        for (std::uint32_t i = lo; i < hi; ++i) {
            const Pt p = m_items[i].p;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        m_nodes[id].minX = minX;
        m_nodes[id].maxX = maxX;
        m_nodes[id].minY = minY;
        m_nodes[id].maxY = maxY;
        if (hi - lo <= kLeaf) {
            return id;
        }
        const bool xAxis = std::int64_t{maxX} - minX >= std::int64_t{maxY} - minY;
        const std::uint32_t mid = lo + (hi - lo) / 2;
        std::nth_element(m_items.begin() + lo, m_items.begin() + mid, m_items.begin() + hi,
                         [xAxis](const Item& a, const Item& b) {
                             return xAxis ? a.p.x < b.p.x : a.p.y < b.p.y;
                         });
        const std::uint32_t left = Build(lo, mid);
        const std::uint32_t right = Build(mid, hi);
        m_nodes[id].left = left;
        m_nodes[id].right = right;
        return id;
    }

    // The quadrant of p around q: 0 right (and straight up), 1 up (and
    // straight left), 2 left, 3 down; none (-1) for q itself.
    static int QuadrantOf(std::int64_t dx, std::int64_t dy) {
        if (dx > 0 && dy >= 0) {
            return 0;
        }
        if (dx <= 0 && dy > 0) {
            return 1;
        }
        if (dx < 0 && dy <= 0) {
            return 2;
        }
        if (dx >= 0 && dy < 0) {
            return 3;
        }
        return -1;
    }

    // Whether a box may hold points of the quadrant around q.
    static bool Reaches(const Node& b, Pt q, int quadrant) {
        switch (quadrant) {
            case 0:
                return b.maxX > q.x && b.maxY >= q.y;
            case 1:
                return b.minX <= q.x && b.maxY > q.y;
            case 2:
                return b.minX < q.x && b.minY <= q.y;
            case 3:
                return b.maxX >= q.x && b.minY < q.y;
            default:
                return true;
        }
    }

    // Squared distances are doubles: exact on any board of sane size, and
    // free of overflow for holes anywhere in the 32-bit plane.
    static double BoxDistance(const Node& b, Pt q) {
        const std::int64_t dx = q.x < b.minX   ? std::int64_t{b.minX} - q.x
                                : q.x > b.maxX ? std::int64_t{q.x} - b.maxX
                                               : 0;
        const std::int64_t dy = q.y < b.minY   ? std::int64_t{b.minY} - q.y
                                : q.y > b.maxY ? std::int64_t{q.y} - b.maxY
                                               : 0;
        return static_cast<double>(dx) * static_cast<double>(dx) +
               static_cast<double>(dy) * static_cast<double>(dy);
    }

    // The best `want` candidates so far, nearest first.
    struct Best {
        std::array<double, kMax> d{};
        std::array<std::uint32_t, kMax> i{};
        int count = 0;
        int want = 0;

        void Offer(std::uint32_t cand, double d2) {
            if (count == want && d2 >= d[count - 1]) {
                return;
            }
            int at = count < want ? count++ : count - 1;
            while (at > 0 && d[at - 1] > d2) {
                d[at] = d[at - 1];
                i[at] = i[at - 1];
                --at;
            }
            d[at] = d2;
            i[at] = cand;
        }
        double Worst() const {
            if (count < want) {
                return kFar;
            }
            return count == 0 ? 0.0 : d[count - 1];
        }
    };

    // Below this squared distance a box may still improve a list: the
    // nearest holes, or a quadrant the box reaches into.
    double Need(const Node& box, Pt q) const {
        double need = m_best[0].Worst();
        if (m_quadrants) {
            for (int quadrant = 0; quadrant < 4; ++quadrant) {
                if (Reaches(box, q, quadrant)) {
                    need = std::max(need, m_best[1 + quadrant].Worst());
                }
            }
        }
        return need;
    }

    // One walk of the tree fills all the lists of q.
    void Search(std::uint32_t id, Pt q, std::uint32_t self) {
        const Node& node = m_nodes[id];
        if (node.left == kNone) {
            for (std::uint32_t k = node.lo; k < node.hi; ++k) {
                const std::uint32_t c = m_items[k].index;
                if (c == self) {
                    continue;
                }
                const Pt p = m_items[k].p;
                const std::int64_t dx = std::int64_t{p.x} - q.x;
                const std::int64_t dy = std::int64_t{p.y} - q.y;
                const double d2 = static_cast<double>(dx) * static_cast<double>(dx) +
                                  static_cast<double>(dy) * static_cast<double>(dy);
                m_best[0].Offer(c, d2);
                if (m_quadrants) {
                    const int quadrant = QuadrantOf(dx, dy);
                    if (quadrant >= 0) {
                        m_best[1 + quadrant].Offer(c, d2);
                    }
                }
            }
            return;
        }
        const std::uint32_t kids[2] = {node.left, node.right};
        const double bound[2] = {BoxDistance(m_nodes[kids[0]], q),
                                 BoxDistance(m_nodes[kids[1]], q)};
        const int first = bound[1] < bound[0] ? 1 : 0;
        for (int k : {first, 1 - first}) {
            if (bound[k] < Need(m_nodes[kids[k]], q)) {
                Search(kids[k], q, self);
            }
        }
    }

    void Collect(Pt q, std::uint32_t self) {
        m_best[0].want = m_quadrants ? kNearest : kNearestOnly;
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            m_best[1 + quadrant].want = m_quadrants ? kPerQuadrant : 0;
        }
        for (Best& b : m_best) {
            b.count = 0;
        }
        Search(0, q, self);
        std::array<std::uint32_t, kMax> found{};
        std::array<double, kMax> dist{};
        int count = 0;
        for (const Best& b : m_best) {
            for (int i = 0; i < b.count; ++i) {
                if (std::find(found.begin(), found.begin() + count, b.i[i]) ==
                    found.begin() + count) {
                    found[count] = b.i[i];
                    dist[count] = b.d[i];
                    ++count;
                }
            }
        }
        // Nearest first; equally near ones by index, for the same lists on every run.
        std::array<int, kMax> order{};
        std::iota(order.begin(), order.begin() + count, 0);
        std::sort(order.begin(), order.begin() + count, [&](int a, int b) {
            return dist[a] != dist[b] ? dist[a] < dist[b] : found[a] < found[b];
        });
        std::uint32_t* out = &m_lists[static_cast<std::size_t>(self) * kMax];
        for (int i = 0; i < count; ++i) {
            out[i] = found[order[i]];
        }
        m_counts[self] = static_cast<std::uint8_t>(count);
    }

    const bool m_quadrants;
    std::vector<Item> m_items;
    std::vector<Node> m_nodes;
    std::vector<std::uint32_t> m_lists;
    std::vector<std::uint8_t> m_counts;
    std::array<Best, 5> m_best;  // the nearest holes, then quadrants 0 .. 3
};

// How one set's search is stopped: at its deadline, after so many kicks in
// a row without a gain, or when the watcher cancels. The watcher is asked
// about every tenth of a second with the set's current length.
struct SetLimits {
    Clock::time_point deadline;
    std::function<bool(std::int64_t)> watch;  // false cancels
};

// The path of one set as a cycle through the holes 0..n-1, the origin O = n
// and an end node E = n+1 that lies at distance 0 from everything: E closes
// the cycle from the last hole back to the origin, and the edge O-E is never
// broken, so every cycle read from O away from E is a path from the origin.
// The cycle is an array with every node's position; a 2-opt move reverses
// the shorter of the two arcs, so either direction of the array may be the
// path's.
class PathSearch {
  public:
    // Kicks swap two neighbouring stretches of 1 .. kKickSpan holes.
    static constexpr std::uint32_t kKickSpan = 100;
    // Moved stretches are 1 .. kMoveSpan holes long.
    static constexpr std::uint32_t kMoveSpan = 30;
    // A move whose arcs are all longer than this is passed over: on huge
    // sets it keeps each move's cost bounded.
    static constexpr std::uint32_t kMaxReversal = 50000;
    // How many of the longest legs the moves between groups look at.
    static constexpr std::size_t kLongLegs = 120;

    PathSearch(const std::vector<Pt>& pts, const std::vector<std::uint32_t>& start)
        : m_n(static_cast<std::uint32_t>(pts.size())),
          m_origin(m_n),
          m_end(m_n + 1),
          m_size(m_n + 2),
          m_pt(pts),
          m_lists(pts) {
        m_pt.push_back(Pt{0, 0});
        m_tour.reserve(m_size);
        m_tour.push_back(m_origin);
        m_tour.insert(m_tour.end(), start.begin(), start.end());
        m_tour.push_back(m_end);
        m_pos.resize(m_size);
        for (std::uint32_t i = 0; i < m_size; ++i) {
            m_pos[m_tour[i]] = i;
        }
        m_queued.assign(m_size, 0);
        m_queue.resize(m_size);
        m_length = PathOf(pts, start);
    }

    std::int64_t Length() const { return m_length; }

    /// Improves the path until it stops at one of the limits; false when
    /// the watcher cancelled.
    bool Run(const SetLimits& limits, std::uint64_t seed) {
        m_limits = &limits;
        m_nextWatch = Clock::now();
        for (std::uint32_t i = 0; i < m_size; ++i) {
            Push(m_tour[i]);
        }
        if (!LocalSearch(true) || !ImproveLongLegs()) {
            return !m_cancelled;
        }
        std::mt19937_64 rng(seed);
        const std::uint64_t stallLimit = 100ull * m_n + 5000;
        std::uint64_t stall = 0;
        std::int64_t best = m_length;
        // The long legs are looked at again after so many kicks, twice as
        // many each time they bring nothing.
        std::uint64_t kicks = 0;
        std::uint64_t longLegsEvery = 1000;
        std::uint64_t nextLongLegs = longLegsEvery;
        while (stall < stallLimit && !OutOfTime()) {
            if (++kicks == nextLongLegs) {
                const std::int64_t before = m_length;
                if (!ImproveLongLegs()) {
                    return !m_cancelled;
                }
                if (m_length < before) {
                    best = m_length;
                    stall = 0;
                    longLegsEvery = 1000;
                } else {
                    longLegsEvery *= 2;
                }
                nextLongLegs = kicks + longLegsEvery;
            }
            m_log.clear();
            m_logging = true;
            if (!((rng() & 1) != 0 ? Kick(rng) : Move(rng))) {
                m_logging = false;
                continue;
            }
            LocalSearch(false);
            m_logging = false;
            if (m_length < best) {
                best = m_length;
                stall = 0;
            } else {
                Undo();
                m_length = best;
                ++stall;
            }
        }
        return !m_cancelled;
    }

    /// The holes from the origin to the end.
    std::vector<std::uint32_t> Order() const {
        std::vector<std::uint32_t> order;
        order.reserve(m_n);
        const bool forward = Succ(m_origin) != m_end;
        std::uint32_t v = m_origin;
        for (std::uint32_t i = 0; i < m_n; ++i) {
            v = forward ? Succ(v) : Pred(v);
            order.push_back(v);
        }
        return order;
    }

  private:
    std::uint32_t Succ(std::uint32_t v) const {
        const std::uint32_t p = m_pos[v] + 1;
        return m_tour[p == m_size ? 0 : p];
    }
    std::uint32_t Pred(std::uint32_t v) const {
        const std::uint32_t p = m_pos[v];
        return m_tour[p == 0 ? m_size - 1 : p - 1];
    }
    std::uint32_t Next(std::uint32_t v, bool forward) const { return forward ? Succ(v) : Pred(v); }

    std::int64_t Dist(std::uint32_t a, std::uint32_t b) const {
        if (a == m_end || b == m_end) {
            return 0;
        }
        return Leg(m_pt[a], m_pt[b]);
    }

    bool Fixed(std::uint32_t a, std::uint32_t b) const {
        return (a == m_origin && b == m_end) || (a == m_end && b == m_origin);
    }

    bool OutOfTime() {
        const Clock::time_point now = Clock::now();
        if (now >= m_limits->deadline) {
            return true;
        }
        if (now >= m_nextWatch) {
            m_nextWatch = now + std::chrono::milliseconds(100);
            if (m_limits->watch && !m_limits->watch(m_length)) {
                m_cancelled = true;
                return true;
            }
        }
        return false;
    }

    void Push(std::uint32_t v) {
        if (m_queued[v] == 0) {
            m_queued[v] = 1;
            std::uint32_t at = m_head + m_queueCount;
            m_queue[at >= m_size ? at - m_size : at] = v;
            ++m_queueCount;
        }
    }

    std::uint32_t Pop() {
        const std::uint32_t v = m_queue[m_head];
        m_head = m_head + 1 == m_size ? 0 : m_head + 1;
        --m_queueCount;
        m_queued[v] = 0;
        return v;
    }

    // Elements between positions i and j going forward, both included.
    std::uint32_t ArcLength(std::uint32_t i, std::uint32_t j) const {
        return (j >= i ? j - i : j + m_size - i) + 1;
    }

    // Reverses the forward arc from a to b, or the rest of the cycle when
    // that is shorter (the same cycle, read the other way).
    void Reverse(std::uint32_t a, std::uint32_t b) {
        std::uint32_t i = m_pos[a];
        std::uint32_t j = m_pos[b];
        std::uint32_t len = ArcLength(i, j);
        if (2 * len > m_size) {
            i = j + 1 == m_size ? 0 : j + 1;
            j = m_pos[a] == 0 ? m_size - 1 : m_pos[a] - 1;
            len = m_size - len;
        }
        for (std::uint32_t s = 0; s < len / 2; ++s) {
            const std::uint32_t vi = m_tour[i];
            const std::uint32_t vj = m_tour[j];
            m_tour[i] = vj;
            m_pos[vj] = i;
            m_tour[j] = vi;
            m_pos[vi] = j;
            i = i + 1 == m_size ? 0 : i + 1;
            j = j == 0 ? m_size - 1 : j - 1;
        }
    }

    // The cost of Move2 (a, b, c, d) in swapped elements.
    std::uint32_t MoveCost(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                           std::uint32_t d) const {
        const std::uint32_t len =
            Succ(a) == b ? ArcLength(m_pos[b], m_pos[c]) : ArcLength(m_pos[a], m_pos[d]);
        return std::min(len, m_size - len);
    }

    // Replaces the edges a-b and c-d by a-c and b-d, where b follows a in
    // the same direction as d follows c.
    void Move2(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        if (Succ(a) == b) {
            Reverse(b, c);
        } else {
            Reverse(a, d);
        }
        if (m_logging) {
            m_log.push_back({a, b, c, d});
        }
        Push(a);
        Push(b);
        Push(c);
        Push(d);
    }

    void Undo() {
        m_logging = false;
        for (auto it = m_log.rbegin(); it != m_log.rend(); ++it) {
            const auto [a, b, c, d] = *it;
            if (Succ(a) == c) {
                Reverse(c, b);
            } else {
                Reverse(a, d);
            }
        }
        m_log.clear();
        while (m_queueCount > 0) {
            Pop();
        }
    }

    // Improves while any node is queued; with `watched`, gives up (false)
    // when the set's time is up or the watcher cancels.
    bool LocalSearch(bool watched) {
        std::uint32_t steps = 0;
        while (m_queueCount > 0) {
            if (watched && (++steps & 255u) == 0 && OutOfTime()) {
                return false;
            }
            const std::uint32_t v = Pop();
            if (v != m_end && (TwoOpt(v) || OrOpt(v))) {
                Push(v);
            }
        }
        return true;
    }

    // Where holes come in tight groups far apart, the path's length is
    // mostly in the legs between the groups, and the moves over near
    // neighbours cannot change the order in which the groups are visited.
    // This takes the longest legs of the path and tries every 2-opt move
    // on two of them and every exchange of the two stretches between three
    // of them (either stretch reversed or not), applies the best and
    // improves around it, until none gains; false when out of time.
    bool ImproveLongLegs() {
        std::vector<std::uint32_t> at;  // positions of the legs' first ends
        for (;;) {
            LongestLegs(at);
            const std::size_t l = at.size();
            if (l < 2) {
                return true;
            }
            // The ends of leg i are nodes 2i and 2i+1 of the table.
            std::vector<std::int64_t> d(4 * l * l);
            auto node = [&](std::size_t k) {
                const std::uint32_t p = at[k / 2] + static_cast<std::uint32_t>(k % 2);
                return m_tour[p == m_size ? 0 : p];
            };
            for (std::size_t a = 0; a < 2 * l; ++a) {
                for (std::size_t b = a; b < 2 * l; ++b) {
                    d[a * 2 * l + b] = d[b * 2 * l + a] = Dist(node(a), node(b));
                }
            }
            auto dd = [&](std::size_t a, std::size_t b) { return d[a * 2 * l + b]; };
            std::int64_t bestGain = 0;
            std::array<std::size_t, 3> bestLegs{};
            int bestCase = -1;
            for (std::size_t i = 0; i < l; ++i) {
                const std::size_t t1 = 2 * i, t2 = t1 + 1;
                for (std::size_t j = i + 1; j < l; ++j) {
                    const std::size_t t3 = 2 * j, t4 = t3 + 1;
                    const std::int64_t d12 = dd(t1, t2), d34 = dd(t3, t4);
                    const std::int64_t g2 = d12 + d34 - dd(t1, t3) - dd(t2, t4);
                    if (g2 > bestGain) {
                        bestGain = g2;
                        bestLegs = {i, j, j};
                        bestCase = 0;
                    }
                    for (std::size_t k = j + 1; k < l; ++k) {
                        const std::size_t t5 = 2 * k, t6 = t5 + 1;
                        const std::int64_t old = d12 + d34 + dd(t5, t6);
                        const std::int64_t gains[4] = {old - dd(t1, t4) - dd(t5, t2) - dd(t3, t6),
                                                       old - dd(t1, t4) - dd(t5, t3) - dd(t2, t6),
                                                       old - dd(t1, t5) - dd(t4, t2) - dd(t3, t6),
                                                       old - dd(t1, t3) - dd(t2, t5) - dd(t4, t6)};
                        for (int c = 0; c < 4; ++c) {
                            if (gains[c] > bestGain) {
                                bestGain = gains[c];
                                bestLegs = {i, j, k};
                                bestCase = 1 + c;
                            }
                        }
                    }
                }
            }
            if (bestCase < 0) {
                return true;
            }
            Reconnect(at[bestLegs[0]], at[bestLegs[1]], at[bestLegs[2]], bestCase);
            m_length -= bestGain;
            if (!LocalSearch(true)) {
                return false;
            }
        }
    }

    // The positions of the first ends of the longest legs, in path order.
    void LongestLegs(std::vector<std::uint32_t>& at) const {
        std::vector<std::pair<std::int64_t, std::uint32_t>> legs;
        legs.reserve(m_size);
        for (std::uint32_t p = 0; p < m_size; ++p) {
            const std::uint32_t u = m_tour[p];
            const std::uint32_t v = m_tour[p + 1 == m_size ? 0 : p + 1];
            const std::int64_t len = Dist(u, v);
            if (!Fixed(u, v) && len > 0) {
                legs.push_back({len, p});
            }
        }
        const std::size_t keep = std::min<std::size_t>(kLongLegs, legs.size());
        std::nth_element(legs.begin(), legs.begin() + static_cast<std::ptrdiff_t>(keep), legs.end(),
                         [](const auto& a, const auto& b) {
                             return a.first != b.first ? a.first > b.first : a.second < b.second;
                         });
        at.clear();
        for (std::size_t i = 0; i < keep; ++i) {
            at.push_back(legs[i].second);
        }
        std::sort(at.begin(), at.end());
    }

    // Rebuilds the cycle from its pieces: the head up to position p1, the
    // stretches S1 (p1+1 .. p2) and S2 (p2+1 .. p3), and the tail.
    // Case 0 reverses S1 (a 2-opt move); 1 .. 4 give S2 S1, S2 S1',
    // S2' S1 and S1' S2'.
    void Reconnect(std::uint32_t p1, std::uint32_t p2, std::uint32_t p3, int shape) {
        std::array<std::uint32_t, 6> ends{};
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t p = i == 0 ? p1 : i == 1 ? p2 : p3;
            ends[2 * i] = m_tour[p];
            ends[2 * i + 1] = m_tour[p + 1 == m_size ? 0 : p + 1];
        }
        std::vector<std::uint32_t> tour;
        tour.reserve(m_size);
        const auto begin = m_tour.begin();
        const auto s1 = begin + p1 + 1, s2 = begin + p2 + 1, tail = begin + p3 + 1;
        tour.insert(tour.end(), begin, s1);
        auto forward = [&](auto a, auto b) { tour.insert(tour.end(), a, b); };
        auto backward = [&](auto a, auto b) {
            tour.insert(tour.end(), std::make_reverse_iterator(b), std::make_reverse_iterator(a));
        };
        switch (shape) {
            case 0:
                backward(s1, s2);
                forward(s2, m_tour.end());
                break;
            case 1:
                forward(s2, tail);
                forward(s1, s2);
                break;
            case 2:
                forward(s2, tail);
                backward(s1, s2);
                break;
            case 3:
                backward(s2, tail);
                forward(s1, s2);
                break;
            default:
                backward(s1, s2);
                backward(s2, tail);
                break;
        }
        if (shape != 0) {
            forward(tail, m_tour.end());
        }
        m_tour.swap(tour);
        for (std::uint32_t i = 0; i < m_size; ++i) {
            m_pos[m_tour[i]] = i;
        }
        for (std::uint32_t v : ends) {
            Push(v);
        }
    }

    bool TwoOpt(std::uint32_t a) {
        const std::uint32_t* nb = m_lists.Of(a);
        const int count = m_lists.Count(a);
        for (int dir = 0; dir < 2; ++dir) {
            const bool forward = dir == 0;
            const std::uint32_t b = Next(a, forward);
            if (Fixed(a, b)) {
                continue;
            }
            const std::int64_t dab = Dist(a, b);
            // The neighbours of a, then the hole at the end of the path.
            for (int i = 0; i <= count; ++i) {
                std::uint32_t c;
                if (i < count) {
                    c = nb[i];
                } else {
                    c = Succ(m_end) == m_origin ? Pred(m_end) : Succ(m_end);
                }
                const std::int64_t g1 = dab - Dist(a, c);
                if (g1 <= 0) {
                    if (i < count) {
                        i = count - 1;  // the rest are farther; try the end hole
                    }
                    continue;
                }
                const std::uint32_t d = Next(c, forward);
                if (c == a || c == b || d == a || Fixed(c, d)) {
                    continue;
                }
                const std::int64_t gain = g1 + Dist(c, d) - Dist(b, d);
                if (gain > 0 && MoveCost(a, b, c, d) <= kMaxReversal) {
                    Move2(a, b, c, d);
                    m_length -= gain;
                    return true;
                }
            }
        }
        return false;
    }

    // Moves a stretch of 1 to 3 holes starting at a elsewhere, either way round.
    bool OrOpt(std::uint32_t a) {
        if (a == m_origin) {
            return false;
        }
        for (int dir = 0; dir < 2; ++dir) {
            const bool forward = dir == 0;
            std::uint32_t s2 = a;
            for (int len = 1; len <= 3; ++len) {
                if (len > 1) {
                    s2 = Next(s2, forward);
                    if (s2 == m_origin || s2 == m_end) {
                        break;
                    }
                }
                const std::uint32_t p = Next(a, !forward);
                const std::uint32_t nx = Next(s2, forward);
                if (Fixed(p, nx) || p == s2) {
                    break;
                }
                const std::int64_t g1 = Dist(p, a) + Dist(s2, nx) - Dist(p, nx);
                if (g1 <= 0) {
                    continue;
                }
                if (TryInsert(a, s2, len, forward, p, nx, g1)) {
                    return true;
                }
            }
        }
        return false;
    }

    bool InStretch(std::uint32_t v, std::uint32_t s1, int len, bool forward) const {
        std::uint32_t w = s1;
        for (int i = 0; i < len; ++i) {
            if (w == v) {
                return true;
            }
            w = Next(w, forward);
        }
        return false;
    }

    bool TryInsert(std::uint32_t s1, std::uint32_t s2, int len, bool forward, std::uint32_t p,
                   std::uint32_t nx, std::int64_t g1) {
        for (int end = 0; end < (len == 1 ? 1 : 2); ++end) {
            const std::uint32_t e = end == 0 ? s1 : s2;
            const std::uint32_t other = end == 0 ? s2 : s1;
            const std::uint32_t* nb = m_lists.Of(e);
            const int count = m_lists.Count(e);
            for (int i = 0; i < count; ++i) {
                const std::uint32_t c = nb[i];
                const std::int64_t dce = Dist(c, e);
                if (dce >= g1) {
                    break;
                }
                if (InStretch(c, s1, len, forward)) {
                    continue;
                }
                for (int side = 0; side < 2; ++side) {
                    const std::uint32_t c2 = side == 0 ? Succ(c) : Pred(c);
                    if (Fixed(c, c2) || InStretch(c2, s1, len, forward)) {
                        continue;
                    }
                    const std::int64_t gain = g1 - (dce + Dist(other, c2) - Dist(c, c2));
                    if (gain > 0 && MoveStretch(s1, s2, len, forward, e, c, c2)) {
                        m_length -= gain;
                        return true;
                    }
                }
            }
        }
        (void)p;
        (void)nx;
        return false;
    }

    // Puts the stretch s1..s2 between c and c2 with e next to c, by two or
    // three 2-opt moves; false (nothing changed) for a shape it leaves to
    // other moves or when the arcs are too long.
    bool MoveStretch(std::uint32_t s1, std::uint32_t s2, int len, bool forward, std::uint32_t e,
                     std::uint32_t c, std::uint32_t c2) {
        const std::uint32_t f1 = forward ? s1 : s2;
        const std::uint32_t f2 = forward ? s2 : s1;
        const std::uint32_t pf = Pred(f1);
        const std::uint32_t nf = Succ(f2);
        const bool cFirst = Succ(c) == c2;
        const std::uint32_t u = cFirst ? c : c2;
        const std::uint32_t v = cFirst ? c2 : c;
        if (v == pf) {
            return false;
        }
        const std::uint32_t span = ArcLength(m_pos[f1], m_pos[u]);
        if (std::min(span, m_size - span) > kMaxReversal) {
            return false;
        }
        const bool keep = cFirst ? e == f1 : e == f2;
        // pf f1..f2 nf..u v  ->  pf u..nf f2..f1 v  ->  pf nf..u f2..f1 v
        Move2(pf, f1, u, v);
        if (u != nf) {
            Move2(pf, u, nf, f2);
        }
        if (keep && len > 1) {
            Move2(u, f2, f1, v);  // -> pf nf..u f1..f2 v
        }
        return true;
    }

    // Moves a short stretch that starts at a near neighbour of a random hole
    // next to that hole, whichever way round: near in the plane, however
    // far apart along the path.
    bool Move(std::mt19937_64& rng) {
        const std::uint32_t v = static_cast<std::uint32_t>(rng() % m_n);
        const int count = m_lists.Count(v);
        if (count == 0) {
            return false;
        }
        const std::uint32_t s1 = m_lists.Of(v)[rng() % static_cast<std::uint64_t>(count)];
        const int len = 1 + static_cast<int>(rng() % kMoveSpan);
        const bool forward = (rng() & 1) != 0;
        std::uint32_t s2 = s1;
        for (int i = 1; i < len; ++i) {
            s2 = Next(s2, forward);
        }
        const std::uint32_t p = Next(s1, !forward);
        const std::uint32_t nx = Next(s2, forward);
        const std::uint32_t v2 = (rng() & 1) != 0 ? Succ(v) : Pred(v);
        if (InStretch(m_origin, s1, len + 1, forward) || InStretch(m_end, s1, len + 1, forward) ||
            p == m_origin || p == m_end || InStretch(v, s1, len, forward) ||
            InStretch(v2, s1, len, forward) || Fixed(v, v2) || Fixed(p, nx)) {
            return false;
        }
        const std::uint32_t e = (rng() & 1) != 0 ? s1 : s2;
        const std::uint32_t other = e == s1 ? s2 : s1;
        const std::int64_t delta =
            Dist(p, nx) + Dist(v, e) + Dist(other, v2) - Dist(p, s1) - Dist(s2, nx) - Dist(v, v2);
        if (!MoveStretch(s1, s2, len, forward, e, v, v2)) {
            return false;
        }
        m_length += delta;
        return true;
    }

    // Swaps two neighbouring stretches somewhere along the path.
    bool Kick(std::mt19937_64& rng) {
        const std::uint32_t l1 = 1 + static_cast<std::uint32_t>(rng() % kKickSpan);
        const std::uint32_t l2 = 1 + static_cast<std::uint32_t>(rng() % kKickSpan);
        const std::uint32_t i = static_cast<std::uint32_t>(rng() % m_size);
        if (l1 + l2 + 2 > m_size) {
            return false;
        }
        auto at = [&](std::uint32_t k) { return m_tour[(i + k) % m_size]; };
        const std::uint32_t t1 = at(0), b1 = at(1), bl = at(l1), c1 = at(l1 + 1), cl = at(l1 + l2),
                            t4 = at(l1 + l2 + 1);
        if (Fixed(t1, b1) || Fixed(bl, c1) || Fixed(cl, t4)) {
            return false;
        }
        m_length +=
            Dist(t1, c1) + Dist(cl, b1) + Dist(bl, t4) - Dist(t1, b1) - Dist(bl, c1) - Dist(cl, t4);
        // t1 B C t4 -> t1 B' C t4 -> t1 B' C' t4 -> t1 C B t4
        Move2(t1, b1, bl, c1);
        Move2(b1, c1, cl, t4);
        Move2(t1, bl, c1, t4);
        return true;
    }

    const std::uint32_t m_n;
    const std::uint32_t m_origin;
    const std::uint32_t m_end;
    const std::uint32_t m_size;
    std::vector<Pt> m_pt;
    NeighbourLists m_lists;
    std::vector<std::uint32_t> m_tour;
    std::vector<std::uint32_t> m_pos;
    std::vector<std::uint32_t> m_queue;
    std::vector<char> m_queued;
    std::uint32_t m_head = 0;
    std::uint32_t m_queueCount = 0;
    std::vector<std::array<std::uint32_t, 4>> m_log;
    bool m_logging = false;
    std::int64_t m_length = 0;
    const SetLimits* m_limits = nullptr;
    Clock::time_point m_nextWatch;
    bool m_cancelled = false;
};

// Every order of a handful of holes, the shortest kept (the first among equals).
std::vector<std::uint32_t> BestOfAll(const std::vector<Pt>& pts, std::vector<std::uint32_t> start) {
    std::vector<std::uint32_t> best = start;
    std::int64_t bestLength = PathOf(pts, start);
    std::vector<std::uint32_t> order = start;
    std::sort(order.begin(), order.end());
    do {
        const std::int64_t length = PathOf(pts, order);
        if (length < bestLength) {
            bestLength = length;
            best = order;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

constexpr std::size_t kExhaustive = 7;

std::vector<Pt> PointsOf(const CHoleSet& set) {
    std::vector<Pt> pts;
    pts.reserve(set.GetCount());
    for (const CHole& h : set) {
        pts.push_back({h.m_x, h.m_y});
    }
    return pts;
}

// The better of the set's own order and the walk.
std::vector<std::uint32_t> StartOrder(const CHoleSet& set, const std::vector<Pt>& pts) {
    std::vector<std::uint32_t> own(pts.size());
    std::iota(own.begin(), own.end(), 0u);
    std::vector<std::uint32_t> walk = WalkOrder(set);
    return PathOf(pts, walk) < PathOf(pts, own) ? walk : own;
}

// One set's order; false in `cancelled` when the watcher stopped it.
std::vector<std::uint32_t> OrderOf(const CHoleSet& set, const SetLimits& limits, std::uint64_t seed,
                                   bool& cancelled) {
    const std::vector<Pt> pts = PointsOf(set);
    std::vector<std::uint32_t> start = StartOrder(set, pts);
    if (pts.size() <= kExhaustive) {
        return BestOfAll(pts, std::move(start));
    }
    PathSearch search(pts, start);
    cancelled = !search.Run(limits, seed);
    std::vector<std::uint32_t> order = search.Order();
    return PathOf(pts, order) <= PathOf(pts, start) ? order : start;
}

Clock::duration Seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

}  // namespace

std::vector<std::uint32_t> OptimizedOrder(const CHoleSet& set, const PathOptOptions& options) {
    SetLimits limits{Clock::now() + Seconds(options.budgetSeconds), {}};
    bool cancelled = false;
    return OrderOf(set, limits, options.seed, cancelled);
}

PathOptSummary OptimizePath(CPcb& pcb, const PathOptOptions& options, IPathOptProgress* progress) {
    PathOptSummary summary;
    summary.before = pcb.PathLength();
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + Seconds(options.budgetSeconds);
    std::size_t holesLeft = pcb.HoleCount();
    std::int64_t current = summary.before;  // the board's path as it stands
    for (CHoleSet& set : pcb) {
        const std::size_t n = set.GetCount();
        if (n < 2) {
            holesLeft -= n;
            continue;
        }
        const std::int64_t setBefore = set.PathLength();
        // The time still left, shared by the holes still to be ordered.
        const Clock::time_point now = Clock::now();
        const Clock::duration left = deadline > now ? deadline - now : Clock::duration::zero();
        SetLimits limits;
        limits.deadline =
            now + std::chrono::duration_cast<Clock::duration>(
                      left * (static_cast<double>(n) / static_cast<double>(holesLeft)));
        if (progress != nullptr) {
            limits.watch = [&](std::int64_t setLength) {
                return progress->Report(summary.before, current - setBefore + setLength);
            };
        }
        bool cancelled = false;
        const std::vector<std::uint32_t> order = OrderOf(set, limits, options.seed, cancelled);
        ReorderSet(set, order);
        current += set.PathLength() - setBefore;
        holesLeft -= n;
        if (cancelled) {
            summary.cancelled = true;
            break;
        }
    }
    summary.after = pcb.PathLength();
    if (progress != nullptr && !summary.cancelled) {
        progress->Report(summary.before, summary.after);
    }
    return summary;
}

DlgVerdict PathOptDlgRules::OnOK() const {
    if (m_seconds < kMinSeconds || m_seconds > kMaxSeconds) {
        return DlgVerdict::Refused(kRangeText, MsgIcon::Warning, IDC_SECONDS);
    }
    return DlgVerdict::Accepted();
}

void OptimizeDrillPath(CPcb& pcb, IOperationUi& ui) {
    PathOptDlgRules dlg;
    if (!ui.RunPathOptDlg(dlg)) {
        return;
    }
    std::unique_ptr<IPathOptProgress> window = ui.OpenPathOptProgress();
    if (!window) {
        ShowMessage(kDialogCtorFailedText, MsgIcon::None, MsgButtons::Ok);
        return;
    }
    OptimizePath(pcb, PathOptOptions{static_cast<double>(dlg.m_seconds), 1}, window.get());
}
