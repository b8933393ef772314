#pragma once
// Coordinates are 32-bit: an operation computes its new coordinates wider,
// checks that every one of them fits, and only then changes the board, so
// that no edit wraps a coordinate round to the other end of the range.

#include <cstdint>
#include <limits>

inline constexpr const char* kCoordOverflowText =
    "Výsledné souřadnice by přesáhly povolený rozsah, operace nebude provedena.";

constexpr bool FitsCoordinate(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

/// A double that truncates toward zero to a 32-bit value (false for NaN).
constexpr bool TruncatesToCoordinate(double v) {
    return v > -2147483649.0 && v < 2147483648.0;
}

/// Shows the warning kCoordOverflowText; the operation then changes nothing.
void ShowCoordinateOverflow();
