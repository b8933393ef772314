#include "duplicates.h"

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "operation_ui.h"
#include "pex/model/app_context.h"

namespace {

// The holes that serve as references (those not marked) in a hash grid of
// square cells 2D + 1 wide: the square of side 2D + 1 around any hole then
// meets at most two cells along each axis, and as references lie more than
// D apart, a cell holds only a few of them whatever the board's density.
// The table is open addressing over the references themselves: a cell's
// references lie in the run of slots from the cell's home slot to the next
// empty one. A run may hold references of other cells as well; the
// distance test treats every reference alike, so they do no harm.
class ReferenceGrid {
  public:
    ReferenceGrid(std::uint32_t distance, std::size_t capacity)
        : m_d(distance),
          m_dd(std::uint64_t{distance} * distance),
          m_cell(2 * std::int64_t{distance} + 1) {
        while ((std::size_t{1} << m_bits) < 2 * capacity + 16) {
            ++m_bits;
        }
        m_slots.assign(std::size_t{1} << m_bits, Empty());
        m_mask = m_slots.size() - 1;
    }

    /// Asks the memory for the slots that AnyWithin(x, y) will read first.
    /// Always inlined: as a function of its own the compiler would take it
    /// for one without effects and drop the call.
    [[gnu::always_inline]] void Prefetch(std::int32_t x, std::int32_t y) const {
        const std::int64_t cx0 = CellOf(std::int64_t{x} - static_cast<std::int64_t>(m_d));
        const std::int64_t cx1 = CellOf(std::int64_t{x} + static_cast<std::int64_t>(m_d));
        const std::int64_t cy0 = CellOf(std::int64_t{y} - static_cast<std::int64_t>(m_d));
        const std::int64_t cy1 = CellOf(std::int64_t{y} + static_cast<std::int64_t>(m_d));
        const Ref* slots = m_slots.data();
        __builtin_prefetch(slots + Home(Key(cx0, cy0)));
        __builtin_prefetch(slots + Home(Key(cx1, cy0)));
        __builtin_prefetch(slots + Home(Key(cx0, cy1)));
        __builtin_prefetch(slots + Home(Key(cx1, cy1)));
    }

    bool AnyWithin(std::int32_t x, std::int32_t y) const {
        if (m_cornerRef && Within(Empty(), x, y)) {
            return true;
        }
        return ForCells(x, y, [&](std::uint64_t key) {
            for (std::size_t i = Home(key); !IsEmpty(m_slots[i]); i = (i + 1) & m_mask) {
                if (Within(m_slots[i], x, y)) {
                    return true;
                }
            }
            return false;
        });
    }

    void Add(std::int32_t x, std::int32_t y) {
        const Ref ref{x, y};
        if (IsEmpty(ref)) {
            m_cornerRef = true;  // the one position that marks empty slots
            return;
        }
        std::size_t i = Home(Key(CellOf(x), CellOf(y)));
        while (!IsEmpty(m_slots[i])) {
            i = (i + 1) & m_mask;
        }
        m_slots[i] = ref;
    }

  private:
    struct Ref {
        std::int32_t x, y;
    };

    static constexpr Ref Empty() {
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
    }
    static bool IsEmpty(const Ref& r) {
        return r.x == std::numeric_limits<std::int32_t>::min() &&
               r.y == std::numeric_limits<std::int32_t>::min();
    }
    static std::uint64_t Abs(std::int64_t v) { return static_cast<std::uint64_t>(v < 0 ? -v : v); }

    bool Within(const Ref& r, std::int32_t x, std::int32_t y) const {
        const std::uint64_t dx = Abs(std::int64_t{r.x} - x);
        const std::uint64_t dy = Abs(std::int64_t{r.y} - y);
        // dx^2 + dy^2 <= D^2 without leaving 64 bits.
        return dx <= m_d && dy <= m_d && dx * dx <= m_dd - dy * dy;
    }

    // Calls visit(key) for each cell the square around (x, y) meets, until
    // one returns true.
    template <class Visit>
    bool ForCells(std::int32_t x, std::int32_t y, Visit&& visit) const {
        const std::int64_t cx0 = CellOf(std::int64_t{x} - static_cast<std::int64_t>(m_d));
        const std::int64_t cx1 = CellOf(std::int64_t{x} + static_cast<std::int64_t>(m_d));
        const std::int64_t cy0 = CellOf(std::int64_t{y} - static_cast<std::int64_t>(m_d));
        const std::int64_t cy1 = CellOf(std::int64_t{y} + static_cast<std::int64_t>(m_d));
        for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
            for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
                if (visit(Key(cx, cy))) {
                    return true;
                }
            }
        }
        return false;
    }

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
    std::size_t Home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - m_bits));
    }

    std::uint64_t m_d;
    std::uint64_t m_dd;
    std::int64_t m_cell;
    unsigned m_bits = 4;
    std::size_t m_mask = 0;
    bool m_cornerRef = false;
    std::vector<Ref> m_slots;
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
    ReferenceGrid references(distance, static_cast<std::size_t>(counts.total));
    // The positions of a set first, so that the slots the next holes will
    // ask for can be fetched while the current one is looked at.
    constexpr std::size_t kAhead = 16;
    std::vector<std::pair<std::int32_t, std::int32_t>> at;
    for (CHoleSet& set : pcb) {
        at.clear();
        for (const CHole& h : set) {
            at.emplace_back(h.m_x, h.m_y);
        }
        bool anyMarked = false;
        CHoleSet::Storage& holes = set.Items();
        for (std::size_t i = 0; i < holes.size(); ++i) {
            if (i + kAhead < at.size()) {
                references.Prefetch(at[i + kAhead].first, at[i + kAhead].second);
            }
            ++counts.checked;
            if (progress != nullptr) {
                progress->ShowChecked(counts.checked);
            }
            const auto [x, y] = at[i];
            if (!references.AnyWithin(x, y)) {
                references.Add(x, y);
                continue;
            }
            CHole& h = *holes[i];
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
