/*
 * Works through the board's hole sets in list order to total them up, find holes, change
 * visibility or selection, paint and copy. Path lengths, bounds and near tests come from the sets;
 * the board combines the results. The cached bounds are written here only by CalcBounds, Copy and
 * DeleteAll, so they go stale when holes are added, moved or deleted until CalcBounds runs again.
 */
#include "pcb.h"

#include <algorithm>

#include "app_context.h"
#include "bounds_fold.h"

void CPcb::CalcBounds() {
    BoundsFold fold;
    for (CHoleSet& set : *this) {
        set.CalcBounds();
        // An empty set reports bounds of 0, which would pull the origin into the box of a board
        // that lies elsewhere.
        if (!set.IsEmpty()) {
            fold.Add(set.m_minX, set.m_maxX, set.m_minY, set.m_maxY);
        }
    }
    fold.Store(m_minX, m_maxX, m_minY, m_maxY);
}

std::int64_t CPcb::PathLength() const {
    std::int64_t sum = 0;
    for (const CHoleSet& set : *this) {
        sum += set.PathLength();
    }
    return sum;
}

std::size_t CPcb::HoleCount() const {
    std::size_t n = 0;
    for (const CHoleSet& set : *this) {
        n += set.GetCount();
    }
    return n;
}

bool CPcb::FindNear(int px, int py, CHoleSet*& set, CHole*& hole) const {
    const Storage& sets = Items();
    if (sets.empty()) {
        return false;
    }
    std::size_t start = 0;
    // A null or foreign set has no index, so the search starts at the first set.
    if (auto at = IndexOf(set)) {
        start = *at;
    }
    for (std::size_t i = start; i < sets.size(); ++i) {
        if (sets[i]->FindNear(px, py, hole)) {
            set = sets[i].get();
            return true;
        }
    }
    return false;
}

void CPcb::ShowAll() {
    for (CHoleSet& set : *this) {
        set.m_visible = true;
    }
}

void CPcb::HideAll() {
    for (CHoleSet& set : *this) {
        set.m_visible = false;
    }
}

void CPcb::ClearSelection(bool redraw) {
    for (CHoleSet& set : *this) {
        for (CHole& h : set) {
            h.Select(false);
        }
    }
    if (redraw) {
        DrawBoard();
    }
}

bool CPcb::AnySelected() const {
    for (const CHoleSet& set : *this) {
        for (const CHole& h : set) {
            if (h.IsSelected()) {
                return true;
            }
        }
    }
    return false;
}

void CPcb::DeleteSelected(COLORREF erase) {
    for (CHoleSet& set : *this) {
        set.RemoveIf(
            [&](const CHole& h) {
                if (!h.IsSelected()) {
                    return false;
                }
                // Paint first: the hole is destroyed as soon as RemoveIf hands it to the empty
                // callback below.
                h.DrawHole(set.m_radius, erase);
                return true;
            },
            [](std::unique_ptr<CHole>) {});
    }
}

void CPcb::DrawBoard() const {
    ICanvas* view = App().m_pView;
    if (view == nullptr) {
        return;
    }
    const COLORREF selColor = Settings().selColor;
    for (const CHoleSet& set : *this) {
        if (!set.m_visible) {
            continue;
        }
        for (const CHole& h : set) {
            view->FillCircle(view->HoleRect(h.m_x, h.m_y, set.m_radius),
                             h.IsSelected() ? selColor : set.m_color);
        }
    }
}

void CPcb::Copy(const CPcb& source) {
    m_minX = source.m_minX;
    m_maxX = source.m_maxX;
    m_minY = source.m_minY;
    m_maxY = source.m_maxY;
    // Sets already here stay in front, so the copied bounds fit only when this board was empty.
    for (const CHoleSet& set : source) {
        auto copy = std::make_unique<CHoleSet>();
        copy->Copy(set);
        AddTail(std::move(copy));
    }
}

void CPcb::DeleteAll() {
    // The qualified name is needed; a plain DeleteAll() would call itself without end.
    OwningList<CHoleSet>::DeleteAll();
    m_minX = m_maxX = m_minY = m_maxY = 0;
}
