// The hole distance check: its dialog, its window and the rule that makes
// two holes close.
#pragma once

#include <cstdint>

#include "lomaxa/core/form.h"

namespace lomaxa::distance {

// "Nastaveni vzdalenosti" on the record DV; its OK rule refuses a negative
// distance.
Form distanceDialog();
// " Kontrola souboru " with the value "radek".
Form checkWindow();

// Two holes dx and dy apart are close when the distance between them,
// truncated to whole mils, is at most d: trunc(sqrt(dx*dx + dy*dy)) <= d.
// Computed on whole numbers, which gives the same answer for every pair of
// coordinates the tool reads.
constexpr bool isClose(std::int64_t dx, std::int64_t dy, std::int64_t d) {
    return dx * dx + dy * dy < (d + 1) * (d + 1);
}

}  // namespace lomaxa::distance
