#pragma once
// The holes of one drill (one T line of the drill data file), in drilling
// order, with the set's colour, display radius and visibility.

#include <cstdint>
#include <memory>

#include "color.h"
#include "hole.h"
#include "owning_list.h"

class CHoleSet : public OwningList<CHole> {
  public:
    /// Colour from the `holeColor` setting, T number 0.
    CHoleSet();
    /// The set of a T line; its colour and radius follow from the drill
    /// table once the read is done (CPcb::UpdateDrillInfo).
    explicit CHoleSet(int tNumber);

    COLORREF m_color;
    bool m_visible = true;
    std::int32_t m_radius = 250;  ///< display radius in tenths of a mil
    std::int32_t m_tNumber = 0;
    std::int32_t m_minX = 0;
    std::int32_t m_maxX = 0;
    std::int32_t m_minY = 0;
    std::int32_t m_maxY = 0;

    /// Value of MinCoord and MaxCoord for an empty set.
    static constexpr std::int32_t kNoCoord = -2147483646;

    /// Appends a new hole at (x, y) and returns it.
    CHole* AddHole(int x, int y) { return AddTail(std::make_unique<CHole>(x, y)); }
    using OwningList<CHole>::AddTail;

    /// Bounds of the holes into m_minX..m_maxY; an empty set gets all 0.
    void CalcBounds();
    /// Drilling path from the origin through every hole, each leg truncated
    /// to whole mils. 64-bit, so big boards do not wrap around.
    std::int64_t PathLength() const;
    COLORREF SetColor(COLORREF color);

    /// The next hole after `hole` (or from the head when `hole` is not in
    /// this set) that is near (px, py) with this set's radius; stores it in
    /// `hole`. False, and `hole` unchanged, when there is none.
    bool FindNear(int px, int py, CHole*& hole) const;

    /// Unlinks `hole` without destroying it; empty when it is not in the set.
    [[nodiscard]] std::unique_ptr<CHole> RemoveHole(const CHole* hole) { return Remove(hole); }
    /// Unlinks and destroys `hole`; nothing when it is not in the set.
    void DeleteHole(const CHole* hole) { (void)Remove(hole); }

    std::int32_t MinCoord(bool xAxis) const;
    std::int32_t MaxCoord(bool xAxis) const;
    /// Moves every hole whose X (xAxis) or Y equals `value` to the tail of
    /// `dest`, keeping their order.
    void MoveEqual(bool xAxis, int value, CHoleSet& dest);

    /// Serpentine order: columns ('x') or rows ('y') of equal primary
    /// coordinate in increasing order, the secondary coordinate going up in
    /// the first, down in the second and so on; equal holes keep their order.
    /// Any other axis letter shows a warning and leaves the set unchanged.
    void Sort(char axis);

    /// Copies colour, T number, radius, visibility and bounds, and appends a
    /// copy of every hole of `source` without its selection.
    void Copy(const CHoleSet& source);
};
