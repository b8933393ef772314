#pragma once
// The user's drill bits: the diameters in stock and the tolerance within
// which a bit may stand in for a drill of the drill table, and the tools of
// a G-code export that follow from them (one tool change per bit used).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CHoleSet;
class CPcb;
class CDrillSet;

/// The bits in stock, in millimetres, in the order the user lists them (a
/// bit's tool number is its place in the list, from 1). An empty list makes
/// every drill of the board its own tool.
struct DrillBits {
    std::vector<double> m_stock;
    double m_tolerance = 0.05;  ///< mm
};

/// A number of millimetres as typed: a decimal number, with '.' or ',' as
/// the decimal point. False when the text is anything else.
bool ParseMillimetres(std::string_view text, double& value);
/// Diameters separated by blanks or ';', each above 0 and at most 76 mm. An
/// empty text is an empty list. False, with the offending word in `bad`,
/// when a word is not such a diameter.
bool ParseBitList(std::string_view text, std::vector<double>& bits, std::string* bad = nullptr);
/// The list as ParseBitList reads it back, diameters separated by a blank.
std::string FormatBitList(const std::vector<double>& bits);
/// Millimetres with up to `decimals` decimals and no trailing zeros ("0.8",
/// "1", "-1.8").
std::string FormatMillimetres(double value, int decimals = 3);

/// A drill diameter of the drill table (tenths of a mil) in millimetres.
double DrillMillimetres(int diameter);

/// One tool change of the export: the bit (or, without a stock list, the
/// drill) and the hole sets it drills, in board order.
struct GcodeTool {
    int m_number = 0;           ///< T word: the bit's place in the stock list, or the T number
    double m_diameter = 0;      ///< mm
    bool m_bit = false;         ///< a bit of the stock list, not a drill of the table
    std::vector<int> m_drills;  ///< T numbers of the drills it stands for, first use first
    std::vector<const CHoleSet*> m_sets;
};

/// The number of holes of the tool's sets.
std::size_t HoleCount(const GcodeTool& tool);

/// A drill that no bit fits, or that the drill table does not know.
struct BitMiss {
    int m_tNumber = 0;
    double m_diameter = -1;  ///< mm; -1 when the T number is not in the drill table
    std::vector<double>
        m_nearest;  ///< the nearest bit below and the nearest above, as far as there are
};

/// The tools of an export, in the order of their first use in board order;
/// empty sets take no tool. The plan is good when there is no miss.
struct ToolPlan {
    std::vector<GcodeTool> m_tools;
    std::vector<BitMiss> m_misses;  ///< in board order, each drill once
    std::size_t m_holes = 0;
};

/// The bit for a drill of `diameter` mm: the index into `bits.m_stock` of
/// the nearest bit whose distance is within the tolerance (plus half the
/// resolution of the drill table, 0.00127 mm), the smaller one of two at
/// the same distance; -1 when there is none.
int NearestBit(const DrillBits& bits, double diameter);

/// Maps every hole set with holes to its tool: sets whose drills map to one
/// bit (or, without a stock list, sets of one T number) share one tool.
ToolPlan PlanTools(const CPcb& pcb, const CDrillSet& drills, const DrillBits& bits);
