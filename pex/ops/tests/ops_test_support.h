#pragma once
// Shared pieces of the board operations' tests: the application context
// with recorded message boxes, a scripted UI, conversions to the literal
// transcriptions' plain boards.

#include <gtest/gtest.h>

#include "pex/model/tests/test_support.h"
#include "pex/reference/literal_ops.h"
#include "scripted_ui.h"

class OpsTest : public AppTest {
  protected:
    ScriptedUi ui;
};

inline literal::Board ToLiteral(const CPcb& pcb) {
    literal::Board board;
    for (const CHoleSet& set : pcb) {
        literal::Set& s = board.emplace_back();
        for (const CHole& h : set) {
            s.push_back({h.m_x, h.m_y, h.IsSelected()});
        }
    }
    return board;
}

/// A board with one set per list of points, T numbers 1, 2, ..., bounds computed.
inline void MakeBoard(CPcb& pcb, const std::vector<std::vector<XY>>& sets) {
    int t = 1;
    for (const std::vector<XY>& points : sets) {
        AddPoints(*pcb.AddSet(t++), points);
    }
    pcb.CalcBounds();
}

inline std::vector<std::vector<XY>> BoardPoints(const CPcb& pcb) {
    std::vector<std::vector<XY>> sets;
    for (const CHoleSet& set : pcb) {
        sets.push_back(Points(set));
    }
    return sets;
}
