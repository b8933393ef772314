// Reading numbers and coordinates from the lines of a drill data file the
// way the C library's conversions read them, without their undefined
// overflow.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lomaxa {

// The blanks of the C library (space, '\t' to '\r') and its decimal digits.
inline bool isBlank(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// True when a number has no fraction.
inline bool whole(double v) {
    return std::floor(v) == v;
}

// ORBA coordinates: the first X and the first Y of the line, each a 5-digit
// field whose trailing zeros may be missing; a missing letter keeps the
// value. True when the line has an X or a Y. Computed without overflow;
// values beyond the type saturate.
bool readXYLine(std::string_view line, std::int32_t& x, std::int32_t& y);
bool readXYLine(std::string_view line, std::int16_t& x, std::int16_t& y);

// Where the C library's number conversions start reading a text: after the
// leading blanks (space, '\t' to '\r') and an optional sign.
struct NumberStart {
    std::size_t pos = 0;  // the first character after the blanks and the sign
    bool negative = false;
};
NumberStart numberStart(std::string_view s);

// The C library's atoi on a text, kept within the range of int (no
// undefined overflow): leading blanks, a sign, digits.
long long atoiText(std::string_view s);

// A line as the C library sees it: everything before a NUL byte.
inline std::string_view cline(const std::string& line) {
    return std::string_view(line.c_str());
}

}  // namespace lomaxa
