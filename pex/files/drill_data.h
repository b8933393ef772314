#pragma once
// The drill data file (T lines naming the drill of the holes that follow,
// X...Y... lines with the holes in mils) and the drill table file (lines
// with a T number and a C diameter): a line read at a time, each accepted
// or reported through the messages sink with its line number (the first
// error stops the read), and whole files written, byte for byte.

#include <string>

#include "pex/files/line_io.h"
#include "pex/model/drill.h"
#include "pex/model/pcb.h"

/// The last X and last Y read from a drill data file, in mils after the
/// coefficient. Program-wide: they carry over from one read to the next.
struct LastPoint {
    double x = 0;
    double y = 0;
};
LastPoint& ReaderLastPoint();

/// Numbers closer than 0.01 count as equal (a T number must be whole).
bool NearlyEqual(double a, double b);

/// A T line: a new hole set with the line's T number at the end of `pcb`
/// becomes `curSet`, which receives the XY lines that follow.
bool ReadTLine(const std::string& line, int lineNumber, CPcb& pcb, CHoleSet*& curSet);
/// An XY line: X and Y (each, when missing, the last one read) times
/// `coefficient`, as a hole of `curSet`; an XY line before any T line, or
/// a point outside 0..100000 mils, is an error.
bool ReadXYLine(const std::string& line, int lineNumber, double coefficient, CHoleSet* curSet);
/// A drill table line: the drill with the line's T number and its C
/// diameter (mils, or millimetres when written with a decimal point) added
/// to `drills`; a T number already there, or a diameter too large, is an
/// error.
bool ReadDrillLine(const std::string& line, int lineNumber, CDrillSet& drills);

/// The drill data file of `pcb`: per hole set "T%d", then its holes as
/// "X%05ldY%05ld", each line ended by CR LF.
void WriteDataFile(const CPcb& pcb, LineWriter& ar);
/// The drill table file: "T%dC%ld" with the diameter in whole mils, CR LF.
void WriteDrillFile(const CDrillSet& drills, LineWriter& ar);
