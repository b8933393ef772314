#include "duplicates.h"

#include <memory>
#include <vector>

#include "model/app_context.h"
#include "ops/operation_ui.h"

namespace {

// The holes that serve as references (those not marked) in a hash grid of
// square cells 2D + 1 wide: the square of side 2D + 1 around any hole then
// meets at most two cells along each axis, and as references lie more than
// D apart, a cell holds only a few of them whatever the board's density.
class ReferenceGrid {
  public:
    explicit ReferenceGrid(std::uint32_t distance)
        : m_d(distance),
          m_dd(std::uint64_t{distance} * distance),
          m_cell(2 * std::int64_t{distance} + 1) {
        Rehash(10);
    }

    bool AnyWithin(std::int32_t x, std::int32_t y) const {
        const std::int64_t cx0 = CellOf(std::int64_t{x} - m_d);
        const std::int64_t cx1 = CellOf(std::int64_t{x} + m_d);
        const std::int64_t cy0 = CellOf(std::int64_t{y} - m_d);
        const std::int64_t cy1 = CellOf(std::int64_t{y} + m_d);
        for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
            for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
                for (std::int32_t r = Head(Key(cx, cy)); r >= 0; r = m_refs[r].next) {
                    const std::uint64_t dx = Abs(std::int64_t{m_refs[r].x} - x);
                    const std::uint64_t dy = Abs(std::int64_t{m_refs[r].y} - y);
                    // dx^2 + dy^2 <= D^2 without leaving 64 bits.
                    if (dx <= m_d && dy <= m_d && dx * dx <= m_dd - dy * dy) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    void Add(std::int32_t x, std::int32_t y) {
        if (2 * (m_used + 1) > m_keys.size()) {
            Rehash(m_bits + 1);
        }
        const std::uint64_t key = Key(CellOf(x), CellOf(y));
        std::size_t i = Slot(key);
        while (m_heads[i] >= 0 && m_keys[i] != key) {
            i = (i + 1) & m_mask;
        }
        if (m_heads[i] < 0) {
            m_keys[i] = key;
            ++m_used;
        }
        m_refs.push_back({x, y, m_heads[i]});
        m_heads[i] = static_cast<std::int32_t>(m_refs.size() - 1);
    }

  private:
    struct Ref {
        std::int32_t x, y;
        std::int32_t next;
    };

    static std::uint64_t Abs(std::int64_t v) { return static_cast<std::uint64_t>(v < 0 ? -v : v); }

    std::int64_t CellOf(std::int64_t v) const {
        return v >= 0 ? v / m_cell : -((-v + m_cell - 1) / m_cell);
    }
    // The cells of 32-bit coordinates, and of those plus or minus D, are
    // 32-bit values: with D = 0 a cell is one coordinate, otherwise the
    // cells are at least 3 wide.
    static std::uint64_t Key(std::int64_t cx, std::int64_t cy) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
               static_cast<std::uint32_t>(cy);
    }
    std::size_t Slot(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - m_bits));
    }
    std::int32_t Head(std::uint64_t key) const {
        std::size_t i = Slot(key);
        while (m_heads[i] >= 0) {
            if (m_keys[i] == key) {
                return m_heads[i];
            }
            i = (i + 1) & m_mask;
        }
        return -1;
    }
    void Rehash(unsigned bits) {
        std::vector<std::uint64_t> keys(std::size_t{1} << bits);
        std::vector<std::int32_t> heads(std::size_t{1} << bits, -1);
        m_bits = bits;
        m_mask = keys.size() - 1;
        for (std::size_t k = 0; k < m_keys.size(); ++k) {
            if (m_heads[k] >= 0) {
                std::size_t i = Slot(m_keys[k]);
                while (heads[i] >= 0) {
                    i = (i + 1) & m_mask;
                }
                keys[i] = m_keys[k];
                heads[i] = m_heads[k];
            }
        }
        m_keys.swap(keys);
        m_heads.swap(heads);
    }

    std::uint64_t m_d;
    std::uint64_t m_dd;
    std::int64_t m_cell;
    unsigned m_bits = 0;
    std::size_t m_mask = 0;
    std::size_t m_used = 0;
    std::vector<std::uint64_t> m_keys;
    std::vector<std::int32_t> m_heads;  // -1: empty slot
    std::vector<Ref> m_refs;
};

}  // namespace

DupCounts SearchDuplicates(CPcb& pcb, std::uint32_t distance, bool remove,
                           IDupSearchProgress* progress, IOperationUi* ui) {
    // A hole is marked exactly when an earlier unmarked hole lies within D:
    // each unmarked hole, when the walk reaches it, marks every later
    // unmarked hole within D, and a marked hole is never a reference. So
    // one pass that asks the references seen so far gives the same marks
    // as comparing every unmarked hole with every later one.
    DupCounts counts;
    counts.total = static_cast<std::int64_t>(pcb.HoleCount());
    if (progress != nullptr) {
        progress->ShowTotal(counts.total);
        progress->ShowChecked(0);
        progress->ShowFound(0);
    }
    const COLORREF selColor = Settings().selColor;
    const COLORREF backColor = Settings().backColor;
    ReferenceGrid references(distance);
    for (CHoleSet& set : pcb) {
        bool anyMarked = false;
        for (CHole& h : set) {
            ++counts.checked;
            if (progress != nullptr) {
                progress->ShowChecked(counts.checked);
            }
            if (!references.AnyWithin(h.m_x, h.m_y)) {
                references.Add(h.m_x, h.m_y);
                continue;
            }
            if (ui != nullptr) {
                ui->Beep();
            }
            h.Select(true);
            h.DrawHole(set.m_radius, selColor);
            ++counts.found;
            anyMarked = true;
            if (progress != nullptr) {
                progress->ShowFound(counts.found);
            }
            if (remove) {
                h.DrawHole(set.m_radius, backColor);
            }
        }
        if (remove && anyMarked) {
            set.RemoveIf([](const CHole& h) { return h.IsSelected(); },
                         [](std::unique_ptr<CHole>) {});
        }
    }
    return counts;
}

void FindDuplicates(CPcb& pcb, IOperationUi& ui) {
    pcb.ClearSelection(true);
    DuplicityDlgRules dlg;
    if (!ui.RunDuplicityDlg(dlg)) {
        return;
    }
    std::unique_ptr<IDupSearchProgress> window = ui.OpenDupSearchProgress();
    SearchDuplicates(pcb, dlg.m_distance, dlg.m_remove == 1, window.get(), &ui);
    if (window) {
        window->ShowSummary();
    }
}
