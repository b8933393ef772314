// The dialogs, windows and parameter rules of the file-to-file commands
// (ORBA conversion, syntax check, units, copy, shift, mirror, sorting,
// size correction, control holes) and the few pieces they share. Each
// command's family file defines its own part; tests call them directly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lomaxa/core/form.h"
#include "lomaxa/ops/commands.h"

namespace lomaxa {

// ---- Shared -------------------------------------------------------------

// Largest value a hole line of the unsigned form can carry ("%05u" of a
// 16-bit value).
constexpr double maxWritable = 65535;

// Writes the hole "\nX%05uY%05u" with x and y truncated toward zero. A
// value that does not fit 0..65535 (it would wrap around) is not written:
// false after the message "Vysledna souradnice mimo rozsah < 0, 65535 >"
// with the coordinates that were to be written.
bool writeHole(LomaxState& t, double x, double y);

// The decimal number at the start of a text as the C library reads "%f"
// or atof: blanks, a sign, digits with an optional point, an optional
// exponent; 0 when the text does not start with one. Only this decimal
// form is read (no "inf", "nan" or hexadecimal), whatever the locale.
double leadingDecimal(std::string_view text);
// Same, and whether a number was there at all.
bool leadingDecimal(std::string_view text, double& value);

// The common pass of the commands that rewrite every hole line: radek is
// reset; each line starting with "X" is counted against the line limit,
// read with the unsigned parser and handed to hole; a T line directly
// followed by coordinates is copied, after beforeDrill when given; every
// other line is dropped. False when the command ended early: the limit, a
// bad coordinate, or a callback that returned false (each after its
// message).
bool forEachHole(LomaxState& t, const std::function<bool(std::uint16_t x, std::uint16_t y)>& hole,
                 const std::function<bool()>& beforeDrill = {});

// Closes input and output at the normal end of a command that shows its
// own result instead of the count message; false after the write-error
// message when the output could not be written completely.
bool closeInOut(LomaxState& t);

// ---- ORBA conversion (excell) -----------------------------------------------

// The progress box " Konverze souboru "; its count text has the id "count".
Form excellWindow();
// Coordinates of a converted line beyond this are refused (they would not
// fit the five-digit field the other commands read).
constexpr std::int32_t maxOrbaValue = 99999;

// ---- Syntax check (konsyn) --------------------------------------------------

// Text of an error code 1..8 of the syntax check.
std::string_view syntaxErrorText(int code);

struct SyntaxListing {
    std::int16_t cislo = -1;  // T number
    std::int16_t count = -1;  // holes; -1: entry unused
};

struct SyntaxStats {
    std::uint16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    unsigned drills = 0;                 // v
    unsigned holes = 0;                  // pocxy
    double path = 0;                     // trasa, mils
    std::vector<SyntaxListing> listing;  // entries 1..13 as 0..12
};

// " Kontrola syntaxe O.K. " with the extents, counts, path and the
// per-drill listing (diameters from the drill table).
Form statisticsForm(const SyntaxStats& s, const std::array<VRTAK, MAXVRT>& table);
// One row of the per-drill listing.
std::string listingRow(const SyntaxListing& e, const std::array<VRTAK, MAXVRT>& table);

// ---- Unit conversion (prejed) -----------------------------------------------

Form unitsForm();

struct UnitConversion {
    float koef = 0;
    std::string forcis;  // "5.0", "7.2" or "7.3"
    bool svps = false;   // the file ends with a line break
    // The coefficient is usable (not 0, and a finite number).
    bool valid() const;
};
// The conversion the dialog's record chooses.
UnitConversion unitConversion(const Record& rbdat);
// "\nX%0<forcis>fY%0<forcis>f".
std::string unitFormat(std::string_view forcis);

// ---- Multiple copy (m_copy) -------------------------------------------------

Form copyForm();

struct CopyParams {
    long cx = 0, cy = 0;  // copies along X and Y
    long dx = 0, dy = 0;  // steps in mils
};
CopyParams copyParams(const Record& kd);

// ---- Shift (posuv) ----------------------------------------------------------

Form shiftForm();

// The DD record proposing the move of the smallest X and Y to 0. An axis
// without any value (its minimum still at the start value) proposes 0.
Record shiftProposal(std::int32_t xmin, std::int32_t ymin);

struct ShiftParams {
    long long dx = 0, dy = 0;
};
ShiftParams shiftParams(const Record& dd);
constexpr long long maxShifted = 99999;
// The shifted extent stays within -99999..99999.
bool shiftWithinLimits(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax,
                       const ShiftParams& p);

// ---- Sorting (sortby) ------------------------------------------------------

// The progress window " Trideni souboru "; its counter text has the id
// "count".
Form sortWindow();
// The counter: count padded to 6 characters, then the percentage of sum.
std::string sortCounter(unsigned written, unsigned sum);
// Orders entries 0..pocy of oy ascending (parita 1) or descending (0).
void breaky(int pocy, int parita, std::uint16_t* oy);

// ---- Size correction (kor_xy) -----------------------------------------------

Form correctionForm();

struct Correction {
    float kx1 = 0, ky1 = 0;  // new size in percent of the old one
};
Correction correction(const Record& kf);
// The corrected coordinate: trunc(min + (v - min) * k / 100) in single
// precision (before truncation; writeHole truncates).
float corrected(std::uint16_t v, std::uint16_t min, float k);

// ---- Control holes (konvrt) -------------------------------------------------

Form controlForm();

struct ControlParams {
    long delta = 0;
    unsigned placement = 0;  // 0 end of X, 1 end of Y, 2 none
};
ControlParams controlParams(const Record& kv);

struct Extent {
    std::uint16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};
struct HolePos {
    long x = 0, y = 0;
};
// The control hole number posuv, or nothing for placement 2.
std::optional<HolePos> controlHole(const ControlParams& p, const Extent& e, long posuv);

}  // namespace lomaxa
