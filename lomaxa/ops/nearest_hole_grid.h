// The nearest waiting holes of a drill section to a point: a grid of square
// cells over the distinct coordinates of the section, each coordinate with
// the number of its holes still waiting.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lomaxa/ops/suboptim.h"

namespace lomaxa::suboptim {

// The squared distance of a hole from (lx, ly), in mils squared.
inline std::int64_t dist2(const DAT& h, int lx, int ly) {
    const std::int64_t dx = static_cast<int>(h.x) - lx;
    const std::int64_t dy = static_cast<int>(h.y) - ly;
    return dx * dx + dy * dy;
}

// About two coordinates fall in a cell. A search goes round the cell of the
// point in rings of cells until the rings left lie farther than the nearest
// hole found.
class NearestHoleGrid {
  public:
    using Dist = std::int64_t;

    explicit NearestHoleGrid(const std::vector<DAT>& holes) {
        // Coordinates sorted by Y, then X, each once with its count.
        std::vector<std::uint32_t> all;
        all.reserve(holes.size());
        for (const DAT& h : holes) {
            all.push_back(std::uint32_t{h.y} << 16 | h.x);
        }
        std::sort(all.begin(), all.end());
        for (std::size_t i = 0; i < all.size();) {
            std::size_t j = i;
            while (j < all.size() && all[j] == all[i]) {
                ++j;
            }
            points_.push_back({static_cast<std::uint16_t>(all[i] & 0xFFFFu),
                               static_cast<std::uint16_t>(all[i] >> 16)});
            waiting_.push_back(static_cast<std::int32_t>(j - i));
            i = j;
        }
        if (points_.empty()) {
            return;
        }
        int maxx = INT_MIN, maxy = INT_MIN;
        minx_ = miny_ = INT_MAX;
        for (const DAT& h : points_) {
            minx_ = std::min<int>(minx_, h.x);
            miny_ = std::min<int>(miny_, h.y);
            maxx = std::max<int>(maxx, h.x);
            maxy = std::max<int>(maxy, h.y);
        }
        const double area = static_cast<double>(maxx - minx_ + 1) * (maxy - miny_ + 1);
        const double perCell = 2.0;
        side_ = std::max(1, static_cast<int>(std::ceil(
                                std::sqrt(area * perCell / static_cast<double>(points_.size())))));
        cols_ = (maxx - minx_) / side_ + 1;
        rows_ = (maxy - miny_) / side_ + 1;
        const auto cells = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_);
        cellStart_.assign(cells + 1, 0);
        for (const DAT& h : points_) {
            ++cellStart_[cellOf(h) + 1];
        }
        for (std::size_t c = 0; c < cells; ++c) {
            cellStart_[c + 1] += cellStart_[c];
        }
        cellPoints_.resize(points_.size());
        cellWaiting_.assign(cells, 0);
        std::vector<std::int32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const std::size_t c = cellOf(points_[i]);
            cellPoints_[static_cast<std::size_t>(fill[c]++)] = static_cast<std::int32_t>(i);
            ++cellWaiting_[c];
        }
    }

    struct Nearest {
        std::int32_t point = -1;  // -1 when no hole waits
        bool tie = false;         // another coordinate lies at the same distance
    };

    Nearest nearest(int lx, int ly) {
        nearestAll(lx, ly, found_);
        if (found_.empty()) {
            return {};
        }
        return {found_.front(), found_.size() > 1};
    }

    // Every coordinate at the smallest distance from (lx, ly) that still has
    // a hole waiting, into `at` in the order of the coordinates; returns
    // that distance (INT64_MAX when no hole waits).
    Dist nearestAll(int lx, int ly, std::vector<std::int32_t>& at) const {
        Dist best = INT64_MAX;
        at.clear();
        if (points_.empty()) {
            return best;
        }
        const int cx = std::clamp(floorDiv(lx - minx_, side_), 0, cols_ - 1);
        const int cy = std::clamp(floorDiv(ly - miny_, side_), 0, rows_ - 1);
        const int rings = std::max({cx, cols_ - 1 - cx, cy, rows_ - 1 - cy});
        const auto look = [&](int x, int y) {
            const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) +
                                  static_cast<std::size_t>(x);
            if (cellWaiting_[c] == 0 || cellBound(x, y, lx, ly) > best) {
                return;
            }
            for (std::int32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                const std::int32_t pt = cellPoints_[static_cast<std::size_t>(k)];
                if (waiting_[static_cast<std::size_t>(pt)] == 0) {
                    continue;
                }
                const Dist d = dist2(points_[static_cast<std::size_t>(pt)], lx, ly);
                if (d < best) {
                    best = d;
                    at.clear();
                }
                if (d == best) {
                    at.push_back(pt);
                }
            }
        };
        for (int r = 0; r <= rings; ++r) {
            const int x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
            if (r > 0 && best != INT64_MAX) {
                // Every coordinate of ring r lies beyond one side of the
                // square of the rings inside it; where that square holds
                // (lx, ly), the nearest side that has cells beyond it bounds
                // the ring. Rings further out lie further still.
                const int left = minx_ + (x0 + 1) * side_, right = minx_ + x1 * side_ - 1;
                const int bottom = miny_ + (y0 + 1) * side_, top = miny_ + y1 * side_ - 1;
                if (lx >= left && lx <= right && ly >= bottom && ly <= top) {
                    Dist gap = INT64_MAX;
                    if (x0 >= 0) {
                        gap = std::min<Dist>(gap, lx - left + 1);
                    }
                    if (x1 < cols_) {
                        gap = std::min<Dist>(gap, right + 1 - lx);
                    }
                    if (y0 >= 0) {
                        gap = std::min<Dist>(gap, ly - bottom + 1);
                    }
                    if (y1 < rows_) {
                        gap = std::min<Dist>(gap, top + 1 - ly);
                    }
                    if (gap == INT64_MAX || gap * gap > best) {
                        break;
                    }
                }
            }
            if (r == 0) {
                look(cx, cy);
                continue;
            }
            // Only the sides of the ring inside the grid are gone through:
            // on a board of one row or column the rings grow far along it,
            // and going along their empty sides would cost the square of
            // the way.
            for (const int y : {y0, y1}) {
                if (y >= 0 && y < rows_) {
                    for (int x = std::max(x0, 0); x <= std::min(x1, cols_ - 1); ++x) {
                        look(x, y);
                    }
                }
            }
            for (const int x : {x0, x1}) {
                if (x >= 0 && x < cols_) {
                    for (int y = std::max(y0 + 1, 0); y <= std::min(y1 - 1, rows_ - 1); ++y) {
                        look(x, y);
                    }
                }
            }
        }
        std::sort(at.begin(), at.end());
        return best;
    }

    const DAT& point(std::int32_t i) const { return points_[static_cast<std::size_t>(i)]; }

    // One hole at point i has taken its place.
    void take(std::int32_t i) {
        if (--waiting_[static_cast<std::size_t>(i)] == 0) {
            --cellWaiting_[cellOf(points_[static_cast<std::size_t>(i)])];
        }
    }

  private:
    static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    std::size_t cellOf(const DAT& h) const {
        return static_cast<std::size_t>((h.y - miny_) / side_) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>((h.x - minx_) / side_);
    }

    // The smallest squared distance from (lx, ly) to any coordinate of cell
    // (x, y).
    Dist cellBound(int x, int y, int lx, int ly) const {
        const int left = minx_ + x * side_, bottom = miny_ + y * side_;
        const Dist dx = std::max({left - lx, 0, lx - (left + side_ - 1)});
        const Dist dy = std::max({bottom - ly, 0, ly - (bottom + side_ - 1)});
        return dx * dx + dy * dy;
    }

    std::vector<DAT> points_;            // the distinct coordinates
    std::vector<std::int32_t> waiting_;  // holes still waiting at each
    int minx_ = 0, miny_ = 0;
    int side_ = 1;  // of a cell, in mils
    int cols_ = 1, rows_ = 1;
    // The points of cell c: cellPoints_[cellStart_[c], cellStart_[c + 1]).
    std::vector<std::int32_t> cellStart_;
    std::vector<std::int32_t> cellPoints_;
    std::vector<std::int32_t> cellWaiting_;  // points of each cell with holes waiting
    std::vector<std::int32_t> found_;
};

}  // namespace lomaxa::suboptim
