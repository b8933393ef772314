/*
 * Converts between numbers and text in the same way under any process locale. ScanDouble reads
 * short plain integers itself and hands the rest to strtod_l with a fixed C locale. FormatXYLine
 * joins two FormatPadded5 results; both write into the caller's buffer without a closing NUL, so
 * the returned length must be used.
 */
#include "text_number.h"

#include <locale.h>
#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Created on first use and kept until the process ends, so it is never freed.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

const char* ScanDouble(const char* text, double& value) {
    const char* p = text;
    while (IsBlank(*p)) {
        ++p;
    }
    // Plain integers of up to 15 digits (every coordinate the editor writes)
    // are exact in a double, so they need no general conversion.
    const char* q = p;
    // The sign is applied to the double later, because an integer zero could not carry the minus
    // of "-0".
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+') {
        ++q;
    }
    const char* digits = q;
    std::int64_t v = 0;
    // Stopping at 16 digits keeps v far from overflow; the sixteenth only shows that the number is
    // too long for this path.
    while (IsDigit(*q) && q - digits < 16) {
        v = v * 10 + (*q - '0');
        ++q;
    }
    const std::ptrdiff_t n = q - digits;
    // The next character may continue the number, as in "2.5", "1e3" or "0x1A". "42x" also goes
    // the slow way, which stops at the x and still gives 42.
    if (n > 0 && n <= 15 && !IsDigit(*q) && *q != '.' && *q != 'e' && *q != 'E' && *q != 'x' &&
        *q != 'X') {
        const double d = static_cast<double>(v);
        value = negative ? -d : d;
        return q;
    }
    char* end = nullptr;
    const double d = strtod_l(p, &end, CLocale());
    if (end == p) {
        return nullptr;
    }
    value = d;
    return end;
}

bool ScanLetterNumber(const char* text, double& value) {
    return ScanDouble(text + 1, value) != nullptr;
}

std::string FormatFixed6(double value) {
    // The largest double has 309 digits before the point, so 400 bytes are enough with sign and
    // decimals.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

int FormatPadded5(long value, char* out) {
    char digits[24];
    int n = 0;
    // Work on the magnitude as unsigned so the lowest value has one too.
    unsigned long long m = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
    do {
        digits[n++] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    int len = 0;
    if (value < 0) {
        out[len++] = '-';
    }
    // The minus counts towards the width of five: 42 gives 00042 and -42 gives -0042. Longer
    // numbers get no padding.
    for (int pad = (value < 0 ? 4 : 5) - n; pad > 0; --pad) {
        out[len++] = '0';
    }
    while (n > 0) {
        out[len++] = digits[--n];
    }
    return len;
}

int FormatXYLine(int x, int y, char* out) {
    int len = 0;
    out[len++] = 'X';
    len += FormatPadded5(x, out + len);
    out[len++] = 'Y';
    len += FormatPadded5(y, out + len);
    out[len++] = '\r';
    out[len++] = '\n';
    return len;
}
