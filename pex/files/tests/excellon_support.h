#pragma once
// What the Excellon tests share: reading a text into a board and a drill
// table, and the holes of a board as plain values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pex/files/excellon.h"
#include "pex/model/app_context.h"

struct Hole {
    int t;
    int x;
    int y;
    friend bool operator==(const Hole&, const Hole&) = default;
};

inline void PrintTo(const Hole& h, std::ostream* os) {
    *os << "T" << h.t << "(" << h.x << "," << h.y << ")";
}

/// Every hole of the board, sets in board order, holes in drilling order.
inline std::vector<Hole> Holes(const CPcb& board) {
    std::vector<Hole> v;
    for (const CHoleSet& s : board) {
        for (const CHole& h : s) {
            v.push_back({s.m_tNumber, h.m_x, h.m_y});
        }
    }
    return v;
}

/// One read of a text, with what came out of it.
struct Imported {
    ExcellonRefusal refusal = ExcellonRefusal::None;
    CPcb board;
    CDrillSet drills;
    ExcellonReport report;

    bool Warned(ExcellonWarning::Kind kind) const {
        for (const ExcellonWarning& w : report.warnings) {
            if (w.kind == kind) {
                return true;
            }
        }
        return false;
    }
    const ExcellonWarning* Warning(ExcellonWarning::Kind kind) const {
        for (const ExcellonWarning& w : report.warnings) {
            if (w.kind == kind) {
                return &w;
            }
        }
        return nullptr;
    }
};

/// The number format a read decided, each part with who decided it.
inline void ExpectFormat(const ExcellonReport& rep, ExcellonUnits units, FormatSource unitsSource,
                         int integers, int decimals, FormatSource digitsSource, ExcellonZeros zeros,
                         FormatSource zerosSource) {
    EXPECT_EQ(rep.units, units);
    EXPECT_EQ(rep.unitsSource, unitsSource);
    EXPECT_EQ(rep.integerDigits, integers);
    EXPECT_EQ(rep.decimalDigits, decimals);
    EXPECT_EQ(rep.digitsSource, digitsSource);
    EXPECT_EQ(rep.zeros, zeros);
    EXPECT_EQ(rep.zerosSource, zerosSource);
}

class ExcellonTest : public ::testing::Test {
  protected:
    RecordingMessages msgs;
    AppContextScope scope{&msgs};

    static std::unique_ptr<Imported> Import(const std::string& text,
                                            const ExcellonOverrides& overrides = {},
                                            const ExcellonSideFile* side = nullptr) {
        auto r = std::make_unique<Imported>();
        r->refusal = ReadExcellon(text, overrides, side, r->board, r->drills, r->report);
        return r;
    }
};
