#pragma once
// The files for LPKF drilling machines, one per hole set: the LPKF drill
// file (".spl": XY lines in mils between "%" and "M30") and the HPGL file
// (".plt": pen-up and pen-down moves in units of 0.005 mm), and their
// names, with the drill diameter coded into the name.

#include <cstdint>
#include <string>

#include "line_io.h"
#include "pex/model/hole_set.h"

/// The path without its extension: everything before the last '.', unless
/// there is none or a folder separator ('/' or '\') comes after it.
std::string ExportBase(const std::string& path);
/// The file code of a drill diameter (tenths of a mil): the diameter in
/// hundredths of a millimetre rounded to a tenth of a millimetre, so 0.8 mm
/// gives 80 and 1.0 mm gives 100.
int ExportFileCode(int diameter);
/// base + "D%03d" of the code + ".plt" (HPGL) or ".spl".
std::string ExportFileName(const std::string& base, int code, bool hpgl);
/// A coordinate in mils as HPGL units of 0.005 mm: X * 5.08 + 0.499 with
/// both constants in single precision, truncated toward zero.
std::int64_t HpglUnits(std::int32_t mils);

/// The LPKF drill file of one hole set: "%", one "X%05ldY%05ld" line per
/// hole in drilling order, "M30", each line ended by CR LF.
void WriteLpkfFile(const CHoleSet& set, LineWriter& out);
/// The HPGL file of one hole set (at least one hole): "IN;", "SP1;", "LT;",
/// a pen-up and a pen-down move to each hole, a last pen-up move to the
/// last hole, "SP0;", each line ended by CR LF.
void WriteHpglFile(const CHoleSet& set, LineWriter& out);
