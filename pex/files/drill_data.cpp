#include "drill_data.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "pex/model/messages.h"
#include "pex/model/text_number.h"

LastPoint& ReaderLastPoint() {
    static LastPoint last;
    return last;
}

namespace {

std::string WithLineNumber(const char* format, int number) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, number);
    return buf;
}

void FormatError(const std::string& line, int lineNumber) {
    ShowMessage(WithLineNumber("Chybný formát dat na řádku %d :\n\n", lineNumber) +
                PrintableText(line));
}

// A number read as a T number is usable when it truncates to a 32-bit
// integer (NaN and infinities never do).
bool FitsInt(double v) {
    return v >= -2147483648.0 && v < 2147483648.0;
}

// The number after the first `letter` of the line, as "L %lf" reads it.
bool NumberAfter(const std::string& line, char letter, double& value) {
    const std::size_t at = line.find(letter);
    return at != std::string::npos && ScanLetterNumber(line.c_str() + at, value);
}

}  // namespace

bool NearlyEqual(double a, double b) {
    return std::fabs(a - b) < 0.01;
}

bool ReadTLine(const std::string& line, int lineNumber, CPcb& pcb, CHoleSet*& curSet) {
    double number = 0;
    if (!NumberAfter(line, 'T', number) || !FitsInt(number) ||
        !NearlyEqual(number, std::trunc(number))) {
        FormatError(line, lineNumber);
        return false;
    }
    curSet = pcb.AddSet(static_cast<int>(number));
    return true;
}

bool ReadXYLine(const std::string& line, int lineNumber, double coefficient, CHoleSet* curSet) {
    LastPoint& last = ReaderLastPoint();
    double v = 0;
    bool any = false;
    if (NumberAfter(line, 'X', v)) {
        last.x = v * coefficient;
        any = true;
    }
    if (NumberAfter(line, 'Y', v)) {
        last.y = v * coefficient;
        any = true;
    }
    if (!any) {
        FormatError(line, lineNumber);
        return false;
    }
    if (curSet == nullptr) {
        ShowMessage("Řádek XY před řádkem T");
        return false;
    }
    // Written so that NaN (0 times an infinite coefficient) is out of range too.
    const auto inRange = [](double c) { return c >= 0 && c <= 100000; };
    if (!inRange(last.x) || !inRange(last.y)) {
        ShowMessage(WithLineNumber("Hodnota mimo rozsah na řádku %d :\n\n", lineNumber) +
                    PrintableText(line) + "\n\nx koeficient " + FormatFixed6(coefficient));
        return false;
    }
    curSet->AddHole(static_cast<int>(last.x), static_cast<int>(last.y));
    return true;
}

bool ReadDrillLine(const std::string& line, int lineNumber, CDrillSet& drills) {
    std::string changed = line;
    bool comma = false;
    for (char& c : changed) {
        if (c == ',') {
            c = '.';
            comma = true;
        }
    }
    if (comma) {
        ShowMessage("Desetinné čárky nahrazeny tečkami :\n\n" + PrintableText(line) + "   ->  " +
                    PrintableText(changed));
    }
    double tValue = 0, cValue = 0;
    const bool haveT = NumberAfter(changed, 'T', tValue);
    const bool haveC = NumberAfter(changed, 'C', cValue);
    if (!haveT || !haveC || std::isnan(cValue) || !FitsInt(tValue) ||
        !NearlyEqual(tValue, std::trunc(tValue))) {
        FormatError(changed, lineNumber);
        return false;
    }
    const int t = static_cast<int>(tValue);
    if (drills.FindDrill(t) != nullptr) {
        ShowMessage(WithLineNumber("Duplicitní číslo vrtáku %d :\n\n", t) + PrintableText(changed));
        return false;
    }
    // Millimetres when the digits after the C end in a decimal point that
    // is not the last character of the line.
    const char* p = changed.c_str() + changed.find('C') + 1;
    while (*p >= '0' && *p <= '9') {
        ++p;
    }
    const bool millimetres = (*p == '.' || *p == ',') && p[1] != '\0';

    // The diameter is computed from the value rounded to single precision.
    // Values below the float range, and results below the 32-bit range,
    // count as too large as well.
    bool tooLarge = cValue > FLT_MAX || cValue < -FLT_MAX;
    double diameter = 0;
    if (!tooLarge) {
        const double c = static_cast<float>(cValue);
        if (millimetres) {
            tooLarge = c > 76;
            diameter = c / 0.00254 + 0.5;
        } else {
            tooLarge = c > 3000;
            diameter = c * 10;
        }
        tooLarge = tooLarge || diameter <= -2147483649.0;
    }
    if (tooLarge) {
        ShowMessage(WithLineNumber("Příliš velký průměr vrtáku na řádku %d :\n\n", lineNumber) +
                    PrintableText(changed));
        return false;
    }
    drills.AddDrill(t, static_cast<int>(diameter));
    return true;
}

void WriteDataFile(const CPcb& pcb, LineWriter& ar) {
    char buf[64];
    for (const CHoleSet& set : pcb) {
        const int n = std::snprintf(buf, sizeof buf, "T%d\r\n", set.m_tNumber);
        ar.WriteString(std::string_view(buf, static_cast<std::size_t>(n)));
        for (const CHole& h : set) {
            const int len = FormatXYLine(h.m_x, h.m_y, buf);
            ar.WriteString(std::string_view(buf, static_cast<std::size_t>(len)));
        }
    }
}

void WriteDrillFile(const CDrillSet& drills, LineWriter& ar) {
    char buf[64];
    for (const CDrill& d : drills) {
        const long mils = static_cast<long>(d.m_diameter / 10.0 + 0.5);
        const int n = std::snprintf(buf, sizeof buf, "T%dC%ld\r\n", d.m_tNumber, mils);
        ar.WriteString(std::string_view(buf, static_cast<std::size_t>(n)));
    }
}
