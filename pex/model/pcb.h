#pragma once
// The board: its hole sets in the order the drills are used, and the cached
// bounds over all holes.

#include <cstdint>
#include <memory>

#include "color.h"
#include "hole_set.h"
#include "owning_list.h"

class CDrillSet;

class CPcb : public OwningList<CHoleSet> {
  public:
    std::int32_t m_minX = 0;
    std::int32_t m_maxX = 0;
    std::int32_t m_minY = 0;
    std::int32_t m_maxY = 0;

    /// Appends a new, empty hole set with a T number and returns it.
    CHoleSet* AddSet(int tNumber) { return AddTail(std::make_unique<CHoleSet>(tNumber)); }

    /// Bounds of every set, then of the board over the sets that hold
    /// holes; a board without holes gets all 0.
    void CalcBounds();
    /// Sum of the sets' path lengths, each set starting at the origin.
    std::int64_t PathLength() const;
    /// Total number of holes of all sets.
    std::size_t HoleCount() const;

    /// The next near hole after (set, hole) in board order and list order:
    /// from `set` when it is in the board, otherwise from the first set.
    /// Stores the set and hole found; false, and both unchanged, when none.
    bool FindNear(int px, int py, CHoleSet*& set, CHole*& hole) const;

    void ShowAll();
    void HideAll();
    /// Clears every selection; then draws the board when `redraw` is true.
    void ClearSelection(bool redraw);
    /// Any hole of any set (hidden ones included) selected?
    bool AnySelected() const;
    /// Erases (paints in `erase`) and destroys every selected hole. The
    /// bounds are left as they were.
    void DeleteSelected(COLORREF erase);
    /// Draws every visible set in the registered view: unselected holes in
    /// the set's colour, selected ones in the `selColor` setting.
    void DrawBoard() const;

    /// Calls fn(CHoleSet&) for every set in board order; returns 0.
    template <class F>
    int ForEachSet(F&& fn) {
        ForEach(fn);
        return 0;
    }
    /// Calls fn(CHole&) for every hole of every set, sets in board order,
    /// holes in list order; returns 0. The visitor may unlink the hole.
    template <class F>
    int ForEachHole(F&& fn) {
        ForEach([&](CHoleSet& set) { set.ForEach(fn); });
        return 0;
    }

    /// Copies the bounds and appends a copy of every set of `source`.
    void Copy(const CPcb& source);
    /// Destroys every set and its holes; bounds back to 0.
    void DeleteAll();

    /// Colour and display radius of every set from the drill table (none =
    /// no table): known drills in `holeColor` at half their diameter,
    /// unknown ones in `selColor` at `undefSize` * 5.
    void UpdateDrillInfo(const CDrillSet* drills);
};
