#pragma once
// Number scanning and printing for the editor's text files, independent of
// the process locale (the Qt editor runs with the user's locale, whose
// decimal separator may be a comma).

#include <string>

/// Reads a number as strtod does in the C locale, after skipping blanks
/// (the "%lf" of the scanf family): sign, decimals, exponent, hexadecimal,
/// inf and nan. `text` must be NUL-terminated. Returns the end of the
/// number, or nullptr when there is none (then `value` is untouched).
const char* ScanDouble(const char* text, double& value);

/// "L %lf" at `text`, which points at the letter L: skips the letter and
/// reads the number that follows. False when there is no number.
bool ScanLetterNumber(const char* text, double& value);

/// printf's "%f": six decimals, "inf"/"nan" for the special values.
std::string FormatFixed6(double value);

/// printf's "%05ld" into `out` (at least 12 bytes for a 32-bit value, 21
/// for any long); returns the number of characters written.
int FormatPadded5(long value, char* out);

/// The XY line of the drill data file and of the LPKF drill file,
/// "X%05ldY%05ld" with CR LF, into `out` (at least 28 bytes); returns the
/// number of characters written.
int FormatXYLine(int x, int y, char* out);
