// The duplicate check and deletion: their windows, and the duplicate report
// (the DUP file) as the deletion reads it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lomaxa/core/form.h"

namespace lomaxa::duplicates {

// The check's window " Kontrola duplicit " with the values "radek",
// "dupnum" and "vrtnum" and its OK button.
Form checkWindow();
// The deletion's mode dialog "Mazani duplicit" on the record DLGDAT.
Form modeDialog();

// One occurrence listed in a report: its line number as the check counts
// lines (X lines and drill lines that head coordinates) and the text of the
// drill line it stands under, without the line end (empty before the first
// drill line).
struct Occurrence {
    std::uint32_t line = 0;
    std::string drill;
    // The drill value after the T ("T%f"), absent without a drill line.
    std::optional<double> drillValue;
};

// One duplicated coordinate: its first occurrence, then the repeats.
struct Group {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::vector<Occurrence> occurrences;
};

struct Report {
    std::vector<Group> groups;
    // Set when the text is not a report: the report's line number (from 1)
    // and a description for the message.
    std::uint32_t badLine = 0;
    std::string problem;
    bool ok() const { return problem.empty(); }
};

// Reads the text of a DUP file (lines ended by "\n"). A report that is not
// exactly in the check's layout (every group a coordinate line and at least
// two occurrences, every occurrence a number and a drill line, the whole text
// ended by a line break) comes back with a problem.
Report parseReport(const std::string& text);

// The line numbers the deletion drops: mode 0 a repeat standing in the same
// drill as the occurrence listed before it, mode 1 every repeat. Ascending.
std::vector<std::uint32_t> linesToDrop(const Report& report, unsigned mode);

}  // namespace lomaxa::duplicates
