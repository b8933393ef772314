#pragma once
// Literal transcriptions of the quadratic methods that define the results
// of suboptimization, the duplicate check and panelization: lists scanned
// and walked exactly as described, on plain copies of the holes. The fast
// operations are checked against them.

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <list>
#include <vector>

namespace literal {

struct Hole {
    int x;
    int y;
    bool selected = false;
    friend bool operator==(const Hole&, const Hole&) = default;
};
using Set = std::list<Hole>;
using Board = std::vector<Set>;

/// One hole set: every hole selected, then from the origin the hole with
/// the smallest (dx / 10)^2 + (dy / 10)^2 (the first of equals in list
/// order, the best starting at 2147483647) is unselected, moved to optSet
/// and becomes the current point; finally optSet goes back into the set.
inline void OptimizeSet(Set& set) {
    Set optSet;
    for (Hole& h : set) {
        h.selected = true;
    }
    int curX = 0;
    int curY = 0;
    while (!set.empty()) {
        int best = 2147483647;
        auto chosen = set.end();
        for (auto it = set.begin(); it != set.end(); ++it) {
            const int dx = (it->x - curX) / 10;
            const int dy = (it->y - curY) / 10;
            const int d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                chosen = it;
            }
        }
        chosen->selected = false;
        curX = chosen->x;
        curY = chosen->y;
        optSet.splice(optSet.end(), set, chosen);
    }
    while (!optSet.empty()) {
        set.splice(set.end(), optSet, optSet.begin());
    }
}

struct DupResult {
    Board board;
    long long checked = 0;
    long long found = 0;
};

/// Every hole H in board order (the next one remembered first): counted;
/// when unselected, compared with every later hole O (in S after H, then
/// in every later set from its head): |dx| > D, |dy| > D, dx^2 + dy^2 > D^2
/// or O selected skip O, otherwise O is selected and counted as found;
/// when selected and `remove`, H is deleted.
inline DupResult FindDuplicates(Board board, unsigned distance, bool remove) {
    DupResult r;
    const long long d = distance;
    for (std::size_t s = 0; s < board.size(); ++s) {
        for (auto h = board[s].begin(); h != board[s].end();) {
            const auto next = std::next(h);
            ++r.checked;
            if (!h->selected) {
                for (std::size_t t = s; t < board.size(); ++t) {
                    for (auto o = t == s ? next : board[t].begin(); o != board[t].end(); ++o) {
                        const long long dx = std::llabs(static_cast<long long>(o->x) - h->x);
                        if (dx > d) {
                            continue;
                        }
                        const long long dy = std::llabs(static_cast<long long>(o->y) - h->y);
                        if (dy > d) {
                            continue;
                        }
                        if (dx * dx + dy * dy > d * d) {
                            continue;
                        }
                        if (o->selected) {
                            continue;
                        }
                        o->selected = true;
                        ++r.found;
                    }
                }
            } else if (remove) {
                board[s].erase(h);
            }
            h = next;
        }
    }
    r.board = std::move(board);
    return r;
}

/// Each set: its first n holes copied, for each source hole i = 0 .. cx - 1
/// and inside that j = 0 .. cy - 1 except (0, 0), to (X + i sx, Y + j sy).
inline void Panelize(Board& board, int cx, int cy, int sx, int sy) {
    for (Set& set : board) {
        const std::size_t n = set.size();
        auto src = set.begin();
        for (std::size_t k = 0; k < n; ++k, ++src) {
            for (int i = 0; i < cx; ++i) {
                for (int j = 0; j < cy; ++j) {
                    if (i != 0 || j != 0) {
                        set.push_back({src->x + i * sx, src->y + j * sy, false});
                    }
                }
            }
        }
    }
}

}  // namespace literal
