#pragma once
// The lines by which the order-number and pre-drilling dialogs list the
// hole sets: " T%d\t%s" with the T number and the drill's diameter in
// millimetres, and the reading of a T number back from such a line.

#include <optional>
#include <string>

#include "pex/model/drill.h"
#include "pex/model/pcb.h"

/// " T<number>\t<diameter in mm, "%4.2f">", or "?" for the diameter when
/// the drill table (none counts as empty) has no drill with that T number.
std::string DrillLine(const CHoleSet& set, const CDrillSet* drills);

/// The T number of a line as " T%d" reads it: blanks, the letter T, an
/// integer. None when the line does not start so.
std::optional<int> ScanTNumber(const std::string& line);

/// The first hole set in board order with T number `t`, or none.
CHoleSet* FindSetByT(CPcb& pcb, int t);
