/*
 * Checks the counts and steps of a panel and then repeats the board's holes on that grid. Panelize
 * fills the rules object from the board's extent, lets the dialog edit it, and hands the counts
 * and the steps, converted to mils, to PanelizeBy. That function works in three passes over the
 * hole sets: check coordinates, reserve room, append copies. The order matters, because a
 * coordinate overflow must be found before the first hole is added.
 */
#include "panel.h"

#include <algorithm>
#include <memory>
#include <new>

#include "coord_guard.h"
#include "operation_ui.h"

namespace {

// Saturates at the 32-bit limits, so an extent too wide for a step does not wrap to a negative
// one.
std::int32_t Clamped(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Adding 0.5 before truncation rounds a non-negative step to the nearest mil: 1000 gives 394.2,
// hence 394.
std::int32_t ToMils(std::int32_t v, int units) {
    return units == 1 ? static_cast<std::int32_t>(v * 0.3937 + 0.5) : v;
}

// A zero step is not short; it belongs to an axis with a single motif.
bool IsShort(std::int32_t step, int units) {
    const std::int32_t limit = units == 1 ? 1000 : 400;
    return step > 0 && step < limit;
}

}  // namespace

PanelDlgRules::PanelDlgRules(const CPcb& pcb)
    : m_stepX(Clamped(std::int64_t{pcb.m_maxX} - pcb.m_minX)),
      m_stepY(Clamped(std::int64_t{pcb.m_maxY} - pcb.m_minY)) {}

DlgVerdict PanelDlgRules::OnOK() const {
    auto refuse = [](const char* text, int field) {
        return DlgVerdict::Refused(text, MsgIcon::Warning, field);
    };
    if (m_stepX < 0 || m_stepY < 0) {
        return refuse(kNegativeStep, m_stepX < 0 ? IDC_STEP_X : IDC_STEP_Y);
    }
    if (m_countX < 0 || m_countY < 0) {
        return refuse(kNegativeCount, m_countX < 0 ? IDC_COUNT_X : IDC_COUNT_Y);
    }
    if (m_stepX == 0 && m_stepY == 0) {
        return refuse(kBothStepsZero, IDC_STEP_X);
    }
    if (m_stepX == 0 && m_countX != 1) {
        return refuse(kZeroStepOneMotif, IDC_STEP_X);
    }
    if (m_stepY == 0 && m_countY != 1) {
        return refuse(kZeroStepOneMotif, IDC_STEP_Y);
    }
    // A fresh dialog, with count 1 and the board's nonzero width as step, is refused here until
    // one of them changes.
    if (m_countX == 1 && m_stepX != 0) {
        return refuse(kOneMotifZeroStep, IDC_STEP_X);
    }
    if (m_countY == 1 && m_stepY != 0) {
        return refuse(kOneMotifZeroStep, IDC_STEP_Y);
    }
    // Reached only by a zero count with a nonzero step; with a zero step the checks above have
    // already refused it.
    if (m_countX == 0 || m_countY == 0) {
        return refuse(kZeroCount, m_countX == 0 ? IDC_COUNT_X : IDC_COUNT_Y);
    }
    if (IsShort(m_stepX, m_units) || IsShort(m_stepY, m_units)) {
        return DlgVerdict::Question(kShortStep,
                                    IsShort(m_stepX, m_units) ? IDC_STEP_X : IDC_STEP_Y);
    }
    return DlgVerdict::Accepted();
}

std::int32_t PanelDlgRules::StepXMils() const {
    return ToMils(m_stepX, m_units);
}

std::int32_t PanelDlgRules::StepYMils() const {
    return ToMils(m_stepY, m_units);
}

void Panelize(CPcb& pcb, IOperationUi& ui) {
    PanelDlgRules dlg(pcb);
    if (!ui.RunPanelDlg(dlg)) {
        return;
    }
    PanelizeBy(pcb, dlg.m_countX, dlg.m_countY, dlg.StepXMils(), dlg.StepYMils());
}

bool PanelizeBy(CPcb& pcb, std::int32_t countX, std::int32_t countY, std::int32_t stepX,
                std::int32_t stepY) {
    if (countX <= 0 || countY <= 0) {
        return true;  // no copies at all (the dialog never lets this through)
    }
    // The copies reach from the source holes by up to (count - 1) steps.
    const std::int64_t reachX = std::int64_t{countX - 1} * stepX;
    const std::int64_t reachY = std::int64_t{countY - 1} * stepY;
    for (CHoleSet& set : pcb) {
        for (const CHole& h : set) {
            // Offsets of the other copies lie between zero and the reach, so testing the farthest
            // one is enough.
            if (!FitsCoordinate(h.m_x + reachX) || !FitsCoordinate(h.m_y + reachY)) {
                ShowCoordinateOverflow();
                return false;
            }
        }
    }
    const std::uint64_t motifs = std::uint64_t(countX) * std::uint64_t(countY);
    // Room for every copy first, so that running out of memory leaves the
    // board as it was.
    for (CHoleSet& set : pcb) {
        const std::size_t n = set.GetCount();
        // Dividing instead of multiplying keeps the test itself from overflowing; an empty set
        // would divide by zero.
        if (n != 0 && motifs > set.Items().max_size() / n) {
            throw std::bad_alloc();
        }
        set.Items().reserve(n * motifs);
    }
    for (CHoleSet& set : pcb) {
        CHoleSet::Storage& holes = set.Items();
        // Taken before appending, so copies are not copied again: with 3 by 2 motifs, 10 holes
        // become 60.
        const std::size_t n = holes.size();
        for (std::size_t k = 0; k < n; ++k) {
            const std::int32_t x = holes[k]->m_x;
            const std::int32_t y = holes[k]->m_y;
            for (std::int32_t i = 0; i < countX; ++i) {
                for (std::int32_t j = 0; j < countY; ++j) {
                    if (i == 0 && j == 0) {
                        continue;
                    }
                    holes.push_back(std::make_unique<CHole>(
                        static_cast<std::int32_t>(x + std::int64_t{i} * stepX),
                        static_cast<std::int32_t>(y + std::int64_t{j} * stepY)));
                }
            }
        }
    }
    return true;
}
