#pragma once
// Excellon drill files, the drill output of today's CAD tools: a reader that
// turns one into a board (a hole set per tool, coordinates rounded to whole
// mils) and a drill table, working out the number format the file does not
// state, and a writer of decimal Excellon with a header.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pex/files/line_io.h"
#include "pex/model/drill.h"
#include "pex/model/pcb.h"

enum class ExcellonUnits { Inch, Metric };
/// The zeros a number without a decimal point keeps, as Excellon names them:
/// LZ keeps the leading zeros (the trailing ones are left out), TZ keeps the
/// trailing zeros. Decimal: every coordinate carries its decimal point.
enum class ExcellonZeros { LZ, TZ, Decimal };
/// What decided a part of the number format.
enum class FormatSource { Header, Comment, SideFile, Inferred, Given };

/// What the user sets against the file's own format, and what to do with slots.
struct ExcellonOverrides {
    std::optional<ExcellonUnits> units;
    std::optional<int> integerDigits;  ///< with decimalDigits, the I:D of --digits
    std::optional<int> decimalDigits;
    std::optional<ExcellonZeros> zeros;  ///< LZ or TZ
    bool slotsAsHoles = false;           ///< drill slots and routed paths as rows of holes
};

/// The format a CAD tool's side file (nc_param.txt) describes.
struct ExcellonSideFile {
    std::optional<ExcellonUnits> units;
    std::optional<int> integerDigits;
    std::optional<int> decimalDigits;
    std::optional<ExcellonZeros> zeros;
};

/// Something the reader met and could read only in part, or left out.
struct ExcellonWarning {
    enum Kind {
        SlotsSkipped,     ///< count slots left out
        SlotsDrilled,     ///< count slots drilled as `holes` holes
        Incremental,      ///< G91 or ICI,ON
        Arcs,             ///< count arcs (G02/G03)
        CannedText,       ///< count M97/M98 lines
        Patterns,         ///< count pattern commands (M25, M01, M02, M08) not repeated
        UndefinedTool,    ///< tool used without a diameter; `holes` holes
        NoTool,           ///< `holes` holes before any tool was selected (set T0)
        OutOfRange,       ///< count holes too far out for the board, left out
        OutsideDataFile,  ///< count holes outside 0..100000 mils
        LargeTool,        ///< tool with a diameter above 76 mm
        RepeatCut,        ///< count repeat codes cut to kMaxRepeat
        Unknown,          ///< count lines not understood; the first is `line`: `text`
    };
    Kind kind = Unknown;
    std::size_t count = 0;
    int tool = 0;
    std::size_t holes = 0;
    int diameter = 0;  ///< tenths of a mil, for LargeTool
    int line = 0;
    std::string text;
};

struct ExcellonReport {
    ExcellonUnits units = ExcellonUnits::Inch;
    FormatSource unitsSource = FormatSource::Inferred;
    int integerDigits = 2;
    int decimalDigits = 4;
    FormatSource digitsSource = FormatSource::Inferred;
    ExcellonZeros zeros = ExcellonZeros::TZ;
    FormatSource zerosSource = FormatSource::Inferred;
    std::size_t holes = 0;      ///< holes on the board (those drilled for slots included)
    std::size_t drills = 0;     ///< drills of the drill table
    std::size_t slotCount = 0;  ///< G85 slots and routed paths
    std::vector<ExcellonWarning> warnings;
};

/// Why a file is not read at all.
enum class ExcellonRefusal { None, Gerber, NotExcellon };

/// Reads the text of an Excellon file into `board` (one hole set per tool,
/// in the order of the tools' first holes) and `drills` (every tool with a
/// diameter, in the order of definition); both are emptied first. Never
/// throws on any input and never needs more than a bounded number of holes
/// per line. On a refusal board and drills stay empty.
ExcellonRefusal ReadExcellon(std::string_view text, const ExcellonOverrides& overrides,
                             const ExcellonSideFile* sideFile, CPcb& board, CDrillSet& drills,
                             ExcellonReport& report);

/// The format an nc_param.txt describes (INTEGER-PLACES, DECIMAL-PLACES,
/// SUPPRESS-LEAD-ZEROES, SUPPRESS-TRAIL-ZEROES, OUTPUT-UNITS).
ExcellonSideFile ParseExcellonSideFile(std::string_view text);
/// The side file beside `drillFile` (nc_param.txt in the same folder), if any.
std::optional<ExcellonSideFile> FindExcellonSideFile(const std::string& drillFile);

/// Most holes one repeat code (R) may drill.
inline constexpr int kMaxRepeat = 1000;
/// Most holes one slot or path segment is drilled with.
inline constexpr int kMaxSlotHoles = 1000;

// ------------------------------------------------------------------ texts

/// The report as `pex --batch --import` prints it: "units: mm (header)",
/// "digits: 3:3 (header)", "zeros: TZ (header)", "holes: N", "drills: N",
/// "slots: N".
std::vector<std::string> ExcellonReportLines(const ExcellonReport& report);
/// One warning in English (batch) or Czech (the editor's window).
std::string ExcellonWarningText(const ExcellonWarning& warning, bool czech);
/// The refusal, naming the file, in English or Czech.
std::string ExcellonRefusalText(ExcellonRefusal refusal, const std::string& file, bool czech);
/// The report box of the editor's Import.
std::string ExcellonReportBoxText(const ExcellonReport& report, const std::string& file);

// ------------------------------------------------------------------ writer

/// Writes the board as Excellon: M48, a comment naming the program, METRIC
/// (3 decimals) or INCH (4 decimals), every drill of the table as TnnC...
/// (and a tool of diameter 0 for each hole set whose drill is missing), %,
/// then each hole set's holes in board order with decimal coordinates, M30.
/// Lines end in CR LF. T numbers outside 1..999 get free numbers.
void WriteExcellon(const CPcb& board, const CDrillSet& drills, bool inch, LineWriter& out);
