/*
 * Measures, searches, splits and orders the holes of one drill. Bounds and extreme coordinates
 * come from one shared fold over the holes, while path length and picking walk the list in its
 * drilling order, so sorting or moving holes changes their results. The stored bounds are
 * refreshed only by an explicit recalculation, not by adding, moving or sorting holes.
 */
#include "hole_set.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app_context.h"
#include "bounds_fold.h"

CHoleSet::CHoleSet() : m_color(Settings().holeColor) {}

CHoleSet::CHoleSet(int tNumber) : m_color(Settings().holeColor), m_tNumber(tNumber) {}

namespace {

BoundsFold FoldHoles(const CHoleSet& set) {
    BoundsFold fold;
    for (const CHole& h : set) {
        fold.Add(h.m_x, h.m_x, h.m_y, h.m_y);
    }
    return fold;
}

}  // namespace

void CHoleSet::CalcBounds() {
    FoldHoles(*this).Store(m_minX, m_maxX, m_minY, m_maxY);
}

// Starts at the origin, so the first leg leads to the first hole; there is no leg back. With holes
// at (1, 1) and (2, 2) each leg is 1.41 and counts as 1, giving 2 and not the 2 that truncating
// 2.83 once would give only by chance.
std::int64_t CHoleSet::PathLength() const {
    std::int64_t sum = 0;
    std::int64_t px = 0, py = 0;
    for (const CHole& h : *this) {
        // px is 64-bit, so the difference cannot overflow even between holes at opposite ends of
        // the 32-bit range.
        const double dx = static_cast<double>(h.m_x - px);
        const double dy = static_cast<double>(h.m_y - py);
        sum += static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy));
        px = h.m_x;
        py = h.m_y;
    }
    return sum;
}

COLORREF CHoleSet::SetColor(COLORREF color) {
    COLORREF previous = m_color;
    m_color = color;
    return previous;
}

// Passing the last result back in steps through overlapping holes one at a time. The search does
// not wrap: after the last match it returns false, and the caller must reset the hole to begin
// again from the head.
bool CHoleSet::FindNear(int px, int py, CHole*& hole) const {
    const Storage& holes = Items();
    if (holes.empty()) {
        return false;
    }
    std::size_t start = 0;
    if (auto at = IndexOf(hole)) {
        start = *at + 1;
    }
    for (std::size_t i = start; i < holes.size(); ++i) {
        if (holes[i]->IsNear(px, py, m_radius)) {
            hole = holes[i].get();
            return true;
        }
    }
    return false;
}

std::int32_t CHoleSet::MinCoord(bool xAxis) const {
    if (IsEmpty()) {
        return kNoCoord;
    }
    // Reads the raw fold instead of the stored bounds, which may be out of date. The empty case
    // has to be handled first, or the fold's start value would be returned as a coordinate.
    const BoundsFold fold = FoldHoles(*this);
    return xAxis ? fold.minX : fold.minY;
}

std::int32_t CHoleSet::MaxCoord(bool xAxis) const {
    if (IsEmpty()) {
        return kNoCoord;
    }
    const BoundsFold fold = FoldHoles(*this);
    return xAxis ? fold.maxX : fold.maxY;
}

void CHoleSet::MoveEqual(bool xAxis, int value, CHoleSet& dest) {
    // Moving a set into itself would append to the list that is being filtered.
    if (&dest == this) {
        return;
    }
    RemoveIf([&](const CHole& h) { return (xAxis ? h.m_x : h.m_y) == value; },
             [&](std::unique_ptr<CHole> h) { dest.AddTail(std::move(h)); });
}

void CHoleSet::Sort(char axis) {
    // An empty set returns before the axis is checked, so a wrong letter gives no warning here.
    if (IsEmpty()) {
        return;
    }
    if (axis >= 'A' && axis <= 'Z') {
        axis = static_cast<char>(axis - 'A' + 'a');
    }
    if (axis != 'x' && axis != 'y') {
        ShowMessage("Nepovolený parametr funkce CHoleSet::Sort", MsgIcon::Warning);
        return;
    }
    const bool byX = axis == 'x';
    // The repeated minimum search of the serpentine order is one sort by
    // (primary, secondary, list position) followed by turning every second
    // column round; within a turned column holes with equal secondary
    // coordinate go back to list order, which keeps the order stable.
    struct Key {
        std::int32_t primary;
        std::int32_t secondary;
        std::uint32_t index;
    };
    Storage& holes = Items();
    std::vector<Key> keys(holes.size());
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const CHole& h = *holes[i];
        keys[i] = {byX ? h.m_x : h.m_y, byX ? h.m_y : h.m_x, static_cast<std::uint32_t>(i)};
    }
    // The list index as last key makes every key distinct, so the result is fixed although
    // std::sort is not stable.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.primary != b.primary) {
            return a.primary < b.primary;
        }
        if (a.secondary != b.secondary) {
            return a.secondary < b.secondary;
        }
        return a.index < b.index;
    });
    bool ascending = true;
    for (std::size_t col = 0; col < keys.size();) {
        std::size_t colEnd = col + 1;
        while (colEnd < keys.size() && keys[colEnd].primary == keys[col].primary) {
            ++colEnd;
        }
        // Example: a column sorted as a(0), b(5), c(5) reverses to c, b, a; turning the run of
        // fives round again gives b, c, a, with b still before c.
        if (!ascending) {
            std::reverse(keys.begin() + col, keys.begin() + colEnd);
            for (std::size_t run = col; run < colEnd;) {
                std::size_t runEnd = run + 1;
                while (runEnd < colEnd && keys[runEnd].secondary == keys[run].secondary) {
                    ++runEnd;
                }
                std::reverse(keys.begin() + run, keys.begin() + runEnd);
                run = runEnd;
            }
        }
        ascending = !ascending;
        col = colEnd;
    }
    // Only the owning pointers move, so pointers to the holes stay valid. Each index occurs once,
    // so no slot is moved from twice.
    Storage sorted(holes.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        sorted[i] = std::move(holes[keys[i].index]);
    }
    holes.swap(sorted);
}

void CHoleSet::Copy(const CHoleSet& source) {
    m_color = source.m_color;
    m_tNumber = source.m_tNumber;
    m_radius = source.m_radius;
    m_visible = source.m_visible;
    m_minX = source.m_minX;
    m_maxX = source.m_maxX;
    m_minY = source.m_minY;
    m_maxY = source.m_maxY;
    Items().reserve(GetCount() + source.GetCount());
    for (const CHole& h : source) {
        AddHole(h.m_x, h.m_y);
    }
}
