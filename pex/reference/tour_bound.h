#pragma once
// A certified lower bound of the shortest closed tour through a set of
// holes, so that an optimised path can be judged on boards whose best tour
// nobody knows: the Held-Karp bound, the heaviest 1-tree found by
// subgradient ascent on node penalties. Every leg is the distance rounded
// to the nearest whole number (the metric of the published drilling
// instances). Quadratic in time per step and linear in memory, meant for
// boards of up to a few thousand holes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

namespace bound {

template <class P>
std::int64_t RoundedLeg(const P& a, const P& b) {
    const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
    return static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy) + 0.5);
}

/// The closed tour through the points in their order, rounded legs.
template <class P>
std::int64_t ClosedTour(const std::vector<P>& points) {
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        sum += RoundedLeg(points[i], points[(i + 1) % points.size()]);
    }
    return sum;
}

/// The path through the points in their order, rounded legs, no return.
template <class P>
std::int64_t OpenPath(const std::vector<P>& points) {
    std::int64_t sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        sum += RoundedLeg(points[i - 1], points[i]);
    }
    return sum;
}

namespace detail {

// Points and penalties, with the 1-trees the bound is made of: the lightest
// spanning tree of all points under the penalised costs, plus, at one of its
// leaves, that leaf's second lightest edge (the leaf whose second edge is
// heaviest). Any such 1-tree is a spanning tree of the other points with two
// edges at the leaf, so no tour is lighter.
class OneTrees {
  public:
    template <class P>
    explicit OneTrees(const std::vector<P>& points, bool freeLast = false)
        : m_n(points.size()), m_freeLast(freeLast), m_x(m_n), m_y(m_n), pi(m_n, 0.0), degree(m_n) {
        for (std::size_t i = 0; i < m_n; ++i) {
            m_x[i] = static_cast<double>(points[i].x);
            m_y[i] = static_cast<double>(points[i].y);
        }
    }

    double Leg(std::size_t a, std::size_t b) const {
        if (m_freeLast && (a == m_n - 1 || b == m_n - 1)) {
            return 0;
        }
        const double dx = m_x[a] - m_x[b];
        const double dy = m_y[a] - m_y[b];
        return std::floor(std::sqrt(dx * dx + dy * dy) + 0.5);
    }
    double Cost(std::size_t a, std::size_t b) const { return Leg(a, b) + pi[a] + pi[b]; }

    // Prim on the complete graph: the certified value for the penalties.
    // With `keepEdges`, the tree's edges are noted for the candidate graph.
    double Dense(std::vector<std::pair<std::uint32_t, std::uint32_t>>* keepEdges = nullptr) {
        const double inf = std::numeric_limits<double>::infinity();
        std::vector<double> key(m_n, inf);
        std::vector<std::uint32_t> parent(m_n, 0);
        std::vector<char> inTree(m_n, 0);
        std::fill(degree.begin(), degree.end(), 0);
        double weight = 0;
        std::size_t current = 0;
        inTree[0] = 1;
        for (std::size_t added = 1; added < m_n; ++added) {
            std::size_t next = 0;
            double best = inf;
            for (std::size_t v = 0; v < m_n; ++v) {
                if (inTree[v] != 0) {
                    continue;
                }
                const double c = Cost(current, v);
                if (c <= key[v]) {
                    key[v] = c;
                    parent[v] = static_cast<std::uint32_t>(current);
                }
                if (key[v] < best) {
                    best = key[v];
                    next = v;
                }
            }
            inTree[next] = 1;
            weight += best;
            ++degree[next];
            ++degree[parent[next]];
            if (keepEdges != nullptr) {
                keepEdges->push_back({parent[next], static_cast<std::uint32_t>(next)});
            }
            current = next;
        }
        // The leaf's second edge: the lightest edge of the leaf outside the tree.
        double extra = -inf;
        std::size_t leaf = 0, other = 0;
        for (std::size_t s = 0; s < m_n; ++s) {
            if (degree[s] != 1) {
                continue;
            }
            double second = inf;
            std::size_t w = 0;
            for (std::size_t v = 0; v < m_n; ++v) {
                if (v != s && v != parent[s] && parent[v] != s) {
                    const double c = Cost(s, v);
                    if (c < second) {
                        second = c;
                        w = v;
                    }
                }
            }
            if (second > extra) {
                extra = second;
                leaf = s;
                other = w;
            }
        }
        weight += extra;
        ++degree[leaf];
        ++degree[other];
        if (keepEdges != nullptr) {
            keepEdges->push_back(
                {static_cast<std::uint32_t>(leaf), static_cast<std::uint32_t>(other)});
        }
        return weight - 2 * PenaltySum();
    }

    // The same on the candidate graph only: quick, for the ascent, but not
    // certified (a missing edge may be lighter).
    double Sparse(const std::vector<std::uint32_t>& first, const std::vector<std::uint32_t>& adj) {
        const double inf = std::numeric_limits<double>::infinity();
        std::vector<double> key(m_n, inf);
        std::vector<std::uint32_t> parent(m_n, 0);
        std::vector<char> inTree(m_n, 0);
        std::fill(degree.begin(), degree.end(), 0);
        using Item = std::pair<double, std::uint32_t>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
        key[0] = 0;
        heap.push({0.0, 0});
        double weight = 0;
        std::size_t added = 0;
        while (!heap.empty()) {
            const auto [k, u] = heap.top();
            heap.pop();
            if (inTree[u] != 0 || k > key[u]) {
                continue;
            }
            inTree[u] = 1;
            ++added;
            if (u != 0) {
                weight += k;
                ++degree[u];
                ++degree[parent[u]];
            }
            for (std::uint32_t e = first[u]; e < first[u + 1]; ++e) {
                const std::uint32_t v = adj[e];
                if (inTree[v] == 0) {
                    const double c = Cost(u, v);
                    if (c <= key[v]) {
                        key[v] = c;
                        parent[v] = u;
                        heap.push({c, v});
                    }
                }
            }
        }
        double extra = -inf;
        std::size_t leaf = 0, other = 0;
        for (std::size_t s = 0; s < m_n; ++s) {
            if (degree[s] != 1) {
                continue;
            }
            double second = inf;
            std::size_t w = s;
            for (std::uint32_t e = first[s]; e < first[s + 1]; ++e) {
                const std::uint32_t v = adj[e];
                if (v != parent[s] && parent[v] != s) {
                    const double c = Cost(s, v);
                    if (c < second) {
                        second = c;
                        w = v;
                    }
                }
            }
            if (w != s && second > extra) {
                extra = second;
                leaf = s;
                other = w;
            }
        }
        if (other != leaf) {
            weight += extra;
            ++degree[leaf];
            ++degree[other];
        }
        (void)added;
        return weight - 2 * PenaltySum();
    }

    double PenaltySum() const {
        double sum = 0;
        for (double p : pi) {
            sum += p;
        }
        return sum;
    }

    std::size_t m_n;
    bool m_freeLast;  ///< the last point is at no distance from any
    std::vector<double> m_x, m_y;
    std::vector<double> pi;
    std::vector<int> degree;
};

}  // namespace detail

namespace detail {

template <class P>
std::int64_t Bound(const std::vector<P>& points, std::int64_t upperBound, bool freeLast) {
    const std::size_t n = points.size();
    OneTrees trees(points, freeLast);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    double certified = trees.Dense(&edges);
    // The plain spanning tree of the points, the free one left out.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> treeEdges(edges.begin(), edges.end() - 1);
    if (freeLast) {
        OneTrees plain(std::vector<P>(points.begin(), points.end() - 1));
        treeEdges.clear();
        plain.Dense(&treeEdges);
        treeEdges.pop_back();
    }
    {
        constexpr std::size_t kNearest = 10, kPerQuadrant = 2;
        std::vector<std::pair<double, std::uint32_t>> near;
        for (std::size_t a = 0; a < n; ++a) {
            near.clear();
            for (std::size_t b = 0; b < n; ++b) {
                if (b != a) {
                    near.push_back({trees.Leg(a, b), static_cast<std::uint32_t>(b)});
                }
            }
            const std::size_t k = std::min(kNearest, near.size());
            std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(k),
                              near.end());
            for (std::size_t i = 0; i < k; ++i) {
                edges.push_back({static_cast<std::uint32_t>(a), near[i].second});
            }
            std::sort(near.begin() + static_cast<std::ptrdiff_t>(k), near.end());
            std::size_t found[4] = {0, 0, 0, 0};
            for (std::size_t i = k; i < near.size(); ++i) {
                const std::size_t b = near[i].second;
                const double dx = trees.m_x[b] - trees.m_x[a];
                const double dy = trees.m_y[b] - trees.m_y[a];
                const int q = dx > 0 && dy >= 0 ? 0 : dx <= 0 && dy > 0 ? 1 : dx < 0 ? 2 : 3;
                if (found[q] < kPerQuadrant) {
                    ++found[q];
                    edges.push_back({static_cast<std::uint32_t>(a), near[i].second});
                }
            }
        }
    }
    std::vector<std::uint32_t> first, adj;
    // The graph from the edges, both ways round, each once.
    auto rebuild = [&]() {
        for (std::size_t i = 0, m = edges.size(); i < m; ++i) {
            edges.push_back({edges[i].second, edges[i].first});
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        first.assign(n + 1, 0);
        adj.resize(edges.size());
        for (std::size_t e = 0; e < edges.size(); ++e) {
            ++first[edges[e].first + 1];
            adj[e] = edges[e].second;
        }
        for (std::size_t v = 0; v < n; ++v) {
            first[v + 1] += first[v];
        }
    };
    rebuild();
    const double target = static_cast<double>(upperBound);
    double best = trees.Sparse(first, adj);
    std::vector<double> bestPi = trees.pi;
    int step = 0;
    // Subgradient ascent with the step towards the target shrunk whenever
    // kPatience steps bring nothing. The penalties move together in groups:
    // a group's step is the sum of its points' degree excesses.
    auto ascend = [&](const std::vector<std::uint32_t>& group, std::size_t groups) {
        constexpr int kPatience = 20;
        constexpr int kCheckEvery = 25;
        constexpr double kStop = 1e-3;
        std::vector<double> excess(groups);
        double lambda = 1.0;
        int sinceGain = 0;
        for (int k = 0; k < 5000 && lambda > kStop; ++k, ++step) {
            std::fill(excess.begin(), excess.end(), 0.0);
            for (std::size_t v = 0; v < n; ++v) {
                excess[group[v]] += trees.degree[v] - 2;
            }
            double norm = 0;
            for (double e : excess) {
                norm += e * e;
            }
            if (norm == 0) {
                break;  // the 1-tree is a tour, or no group can gain
            }
            const double gap = std::max(target - best, 1e-3 * std::abs(target) + 1);
            const double t = lambda * gap / norm;
            for (std::size_t v = 0; v < n; ++v) {
                trees.pi[v] += t * excess[group[v]];
            }
            double value = trees.Sparse(first, adj);
            if (step % kCheckEvery == kCheckEvery - 1) {
                // Far apart groups of holes need legs between them that no
                // near neighbour list holds: the complete graph's 1-tree
                // adds them to the graph.
                const double dense = trees.Dense(&edges);
                certified = std::max(certified, dense);
                if (dense < value - 1e-9 * std::abs(value)) {
                    rebuild();
                    value = trees.Sparse(first, adj);
                }
            }
            if (value > best + 1e-9 * std::abs(best)) {
                best = value;
                bestPi = trees.pi;
                sinceGain = 0;
            } else if (++sinceGain >= kPatience) {
                lambda /= 2;
                sinceGain = 0;
                trees.pi = bestPi;  // go on from the best point found
                trees.Sparse(first, adj);
            }
            if (best >= target - 0.5) {
                break;
            }
        }
        trees.pi = bestPi;
        trees.Sparse(first, adj);
    };
    // Tight groups of points far apart: the penalties of single points
    // mostly mend the trees inside the groups, and the ascent would take
    // very long to find that whole groups must be entered and left once.
    // So the groups (the parts of the plain spanning tree left when its
    // legs of more than 30, then 10 times the median are cut) move first.
    {
        std::vector<std::int64_t> lengths;
        for (std::size_t e = 0; e < treeEdges.size(); ++e) {
            lengths.push_back(
                static_cast<std::int64_t>(trees.Leg(treeEdges[e].first, treeEdges[e].second)));
        }
        std::nth_element(lengths.begin(),
                         lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2),
                         lengths.end());
        const double median =
            static_cast<double>(std::max<std::int64_t>(lengths[lengths.size() / 2], 1));
        std::vector<std::uint32_t> group(n);
        std::size_t lastGroups = 0;
        for (const double factor : {30.0, 10.0}) {
            const double cut = factor * median;
            std::vector<std::uint32_t> root(n);
            for (std::size_t v = 0; v < n; ++v) {
                root[v] = static_cast<std::uint32_t>(v);
            }
            auto find = [&](std::uint32_t v) {
                while (root[v] != v) {
                    root[v] = root[root[v]];
                    v = root[v];
                }
                return v;
            };
            for (std::size_t e = 0; e < treeEdges.size(); ++e) {
                if (trees.Leg(treeEdges[e].first, treeEdges[e].second) <= cut) {
                    root[find(treeEdges[e].first)] = find(treeEdges[e].second);
                }
            }
            std::vector<std::uint32_t> id(n, std::numeric_limits<std::uint32_t>::max());
            std::size_t groups = 0;
            for (std::size_t v = 0; v < n; ++v) {
                const std::uint32_t r = find(static_cast<std::uint32_t>(v));
                if (id[r] == std::numeric_limits<std::uint32_t>::max()) {
                    id[r] = static_cast<std::uint32_t>(groups++);
                }
                group[v] = id[r];
            }
            if (groups >= 3 && groups < n && groups != lastGroups) {
                ascend(group, groups);
            }
            lastGroups = groups;
        }
        for (std::size_t v = 0; v < n; ++v) {
            group[v] = static_cast<std::uint32_t>(v);
        }
        ascend(group, n);
    }
    trees.pi = bestPi;
    certified = std::max(certified, trees.Dense());
    // Tours are whole numbers; the margin covers the rounding of the sums.
    return static_cast<std::int64_t>(std::ceil(certified - 1e-6 * std::abs(certified) - 1e-6));
}

}  // namespace detail

/// No closed tour through `points` is shorter than the result.
/// `upperBound` is the length of some closed tour through them (the better
/// it is, the faster the ascent): it only steers the step sizes.
/// The ascent runs on a graph of near neighbours (the 10 nearest points,
/// the 2 nearest in each quadrant, the edges of the plain spanning tree,
/// and every edge the complete graph's 1-trees use on the way); only the
/// 1-trees of the complete graph give the bound.
template <class P>
std::int64_t HeldKarpBound(const std::vector<P>& points, std::int64_t upperBound) {
    if (points.size() < 3) {
        return points.size() == 2 ? 2 * RoundedLeg(points[0], points[1]) : 0;
    }
    return detail::Bound(points, upperBound, false);
}

/// No path from `origin` through all the `holes` (rounded legs, the leg
/// from the origin included, no return) is shorter than the result: the
/// same bound for the closed tour through the holes, the origin and a
/// free end at no distance from any of them. `upperBound` is the length
/// of some such path.
template <class P>
std::int64_t PathFromOriginBound(const std::vector<P>& holes, const P& origin,
                                 std::int64_t upperBound) {
    if (holes.empty()) {
        return 0;
    }
    std::vector<P> points = holes;
    points.push_back(origin);
    points.push_back(origin);  // the free end
    return detail::Bound(points, upperBound, true);
}

}  // namespace bound
