#pragma once
// A literal transcription of the serpentine sort as first described: the
// repeated minimum search with MoveEqual into a group, the group ordered by
// repeated extraction of its smallest or largest secondary value. Quadratic;
// it is the definition the fast CHoleSet::Sort is checked against.

#include <climits>
#include <vector>

#include "pex/model/hole.h"

namespace literal {

using List = std::vector<CHole*>;

inline int Coord(const CHole* h, bool xAxis) {
    return xAxis ? h->m_x : h->m_y;
}

inline int MinCoord(const List& l, bool xAxis) {
    int v = INT_MAX;
    for (const CHole* h : l) {
        v = Coord(h, xAxis) < v ? Coord(h, xAxis) : v;
    }
    return v;
}

inline int MaxCoord(const List& l, bool xAxis) {
    int v = INT_MIN;
    for (const CHole* h : l) {
        v = Coord(h, xAxis) > v ? Coord(h, xAxis) : v;
    }
    return v;
}

inline void MoveEqual(List& from, bool xAxis, int value, List& dest) {
    List keep;
    for (CHole* h : from) {
        if (Coord(h, xAxis) == value) {
            dest.push_back(h);
        } else {
            keep.push_back(h);
        }
    }
    from.swap(keep);
}

/// Returns false (set unchanged) for an axis other than x/X/y/Y on a non-empty set.
inline bool Sort(List& set, char axis) {
    if (set.empty()) {
        return true;
    }
    if (axis >= 'A' && axis <= 'Z') {
        axis = static_cast<char>(axis - 'A' + 'a');
    }
    if (axis != 'x' && axis != 'y') {
        return false;
    }
    const bool primaryX = axis == 'x';
    List result, group;
    bool ascending = true;
    while (!set.empty()) {
        int v = MinCoord(set, primaryX);
        group.clear();
        MoveEqual(set, primaryX, v, group);
        if (group.size() >= 2) {
            List temp;
            while (!group.empty()) {
                int w = ascending ? MinCoord(group, !primaryX) : MaxCoord(group, !primaryX);
                MoveEqual(group, !primaryX, w, temp);
            }
            group.swap(temp);
        }
        result.insert(result.end(), group.begin(), group.end());
        ascending = !ascending;
    }
    set.swap(result);
    return true;
}

}  // namespace literal
