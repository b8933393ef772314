/*
 * Resolves the verdict of a dialog into a box, a beep and an ending, and converts the numbers of
 * its edit fields. ScanInteger does the reading for both field parsers, which then apply their own
 * range to the sign and magnitude it returns. Text that is not wholly a number, or is out of
 * range, gives no value.
 */
#include "dlg_verdict.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "operation_ui.h"

OkPress PressOK(const DlgVerdict& verdict, IOperationUi& ui) {
    switch (verdict.outcome) {
        case DlgOutcome::Accept:
            return {DlgEnd::Ok, 0};
        case DlgOutcome::Cancel:
            return {DlgEnd::Cancel, 0};
        case DlgOutcome::Refuse:
            if (verdict.beep) {
                ui.Beep();
            }
            ShowMessage(verdict.text, verdict.icon, MsgButtons::Ok);
            return {DlgEnd::StayOpen, verdict.focus};
        case DlgOutcome::Ask:
            // Any answer other than Yes keeps the dialog open on the given control.
            if (ShowMessage(verdict.text, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes) {
                return {DlgEnd::Ok, 0};
            }
            return {DlgEnd::StayOpen, verdict.focus};
    }
    return {DlgEnd::Ok, 0};
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Blanks, an optional sign (when allowed), at least one digit, blanks; the
// magnitude in `magnitude` (saturating well above any 32-bit value).
bool ScanInteger(const std::string& text, bool allowSign, bool& negative,
                 std::uint64_t& magnitude) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        // Only the minus is refused in an unsigned field: "+5" reads as 5, but "-0" fails.
        if (!allowSign && text[i] == '-') {
            return false;
        }
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    magnitude = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Growth stops once 2^40 is reached, so the value stays below 1.1e13 and cannot overflow
        // or wrap back into range. The remaining digits are still consumed, or the end check would
        // take them for stray text.
        if (magnitude < (std::uint64_t{1} << 40)) {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
        }
        ++i;
    }
    // Catches empty text, blanks alone and a lone sign.
    if (i == digitsStart) {
        return false;
    }
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return i == text.size();
}

}  // namespace

std::optional<std::int32_t> ParseIntegerField(const std::string& text) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!ScanInteger(text, true, negative, magnitude)) {
        return std::nullopt;
    }
    // The sign is applied in 64 bits, so "-2147483648" is accepted while "2147483648" is refused
    // below.
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::uint32_t> ParseUnsignedField(const std::string& text) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!ScanInteger(text, false, negative, magnitude) ||
        magnitude > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(magnitude);
}

std::string FormatFixed(double value, int width, int precision) {
    char buf[400];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    // If the result does not fit the buffer, the text is empty and then becomes `width` blanks.
    std::string text(buf, result.ec == std::errc() ? result.ptr : buf);
    // The width is a minimum: 0.8 with width 5 and precision 1 gives two blanks and "0.8", while
    // longer text is not cut.
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}
