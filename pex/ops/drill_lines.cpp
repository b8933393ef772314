/*
 * Lists a hole set as a line of text and finds the set again from such a line. The T number in the
 * text is the only link back: ScanTNumber extracts it and FindSetByT looks it up on the board.
 */
#include "drill_lines.h"

#include <cctype>
#include <cstdint>

#include "dlg_verdict.h"

std::string DrillLine(const CHoleSet& set, const CDrillSet* drills) {
    const CDrill* drill = drills != nullptr ? drills->FindDrill(set.m_tNumber) : nullptr;
    // A diameter of 315 gives 0.8001 mm and so "0.80".
    return " T" + std::to_string(set.m_tNumber) + "\t" +
           (drill != nullptr ? FormatFixed(drill->m_diameter * 0.00254, 4, 2) : "?");
}

std::optional<int> ScanTNumber(const std::string& line) {
    // The cast matters for bytes above 127, since std::isspace is undefined for negative values.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0;
    while (i < line.size() && blank(line[i])) {
        ++i;
    }
    if (i >= line.size() || line[i] != 'T') {
        return std::nullopt;
    }
    ++i;
    while (i < line.size() && blank(line[i])) {
        ++i;
    }
    std::size_t end = i;
    if (end < line.size() && (line[end] == '-' || line[end] == '+')) {
        ++end;
    }
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) {
        ++end;
    }
    // Only the sign and digits are passed on, because the diameter after the tab would make
    // ParseIntegerField refuse the text. No digits or a number beyond 32 bits gives none.
    return ParseIntegerField(line.substr(i, end - i));
}

CHoleSet* FindSetByT(CPcb& pcb, int t) {
    for (CHoleSet& set : pcb) {
        if (set.m_tNumber == t) {
            return &set;
        }
    }
    return nullptr;
}
