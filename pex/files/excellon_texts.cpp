// The side file of CAD tools that describe their Excellon format beside the
// drill file, and the texts of the reader's report, warnings and refusals.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pex/files/excellon.h"
#include "pex/model/messages.h"

namespace {

// Changes only the ASCII letters a to z, so the result does not depend on the locale and the bytes
// of multi-byte characters pass through untouched.
std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

// Any value other than Metric is shown as inches.
const char* UnitsName(ExcellonUnits u, bool czech) {
    if (u == ExcellonUnits::Metric) {
        return "mm";
    }
    return czech ? "palce" : "inch";
}

// LZ and TZ stay the same in both languages; only the decimal case is translated.
const char* ZerosName(ExcellonZeros z, bool czech) {
    switch (z) {
        case ExcellonZeros::LZ:
            return "LZ";
        case ExcellonZeros::TZ:
            return "TZ";
        case ExcellonZeros::Decimal:
            return czech ? "desetinná tečka" : "decimal";
    }
    // Reached only by a value outside the cases above. The result goes to a %s in Format, so it
    // has to be a real string and not null.
    return "";
}

const char* SourceName(FormatSource s, bool czech) {
    switch (s) {
        case FormatSource::Header:
            return czech ? "hlavička" : "header";
        case FormatSource::Comment:
            return czech ? "komentář" : "comment";
        case FormatSource::SideFile:
            return czech ? "vedlejší soubor" : "side file";
        case FormatSource::Inferred:
            return czech ? "odvozeno" : "inferred";
        case FormatSource::Given:
            return czech ? "zadáno" : "given";
    }
    return "";
}

// Cuts the result to 511 characters plus the terminator. The arguments go through C varargs, so
// they must be plain values that match their specifiers, such as a size_t for %zu; a std::string
// cannot be passed. Texts of unknown length are therefore joined on with + by the callers.
std::string Format(const char* format, auto... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

}  // namespace

// Takes the first two words of each line as key and value and ignores any further words. Unknown
// keys are passed over, and when a key is repeated the later line wins.
ExcellonSideFile ParseExcellonSideFile(std::string_view text) {
    ExcellonSideFile side;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        // Raising the whole line to upper case makes both keys and values match in any case.
        std::istringstream words(Upper(line));
        std::string key, value;
        // Reading by words also drops the CR of a CRLF line end, which would otherwise stick to
        // the value and make "YES" fail to match. Blank lines and keys without a value end here.
        if (!(words >> key >> value)) {
            continue;
        }
        // Accepts one or two digits, so 0 to 99. Checking the characters first means std::stoi
        // cannot throw; "-1", "2.4" and "100" all give nullopt.
        auto number = [&]() -> std::optional<int> {
            if (value.empty() || value.size() > 2 ||
                value.find_first_not_of("0123456789") != std::string::npos) {
                return std::nullopt;
            }
            return std::stoi(value);
        };
        if (key == "INTEGER-PLACES") {
            // The assignment is unconditional, so a malformed number also clears a value set by an
            // earlier line.
            side.integerDigits = number();
        } else if (key == "DECIMAL-PLACES") {
            side.decimalDigits = number();
        } else if (key == "SUPPRESS-LEAD-ZEROES" && value == "YES") {
            // The file names the zeros that are dropped, the enum those that are kept, hence the
            // crossover. With 2:4 digits, 1.5 is 015000 in full: without leading zeros it is 15000
            // (TZ), without trailing zeros 015 (LZ). A value other than YES leaves the setting
            // alone.
            side.zeros = ExcellonZeros::TZ;
        } else if (key == "SUPPRESS-TRAIL-ZEROES" && value == "YES") {
            side.zeros = ExcellonZeros::LZ;
        } else if (key == "OUTPUT-UNITS") {
            // An unrecognised unit word leaves the units as they were.
            if (value == "METRIC" || value == "MM" || value == "MILLIMETERS") {
                side.units = ExcellonUnits::Metric;
            } else if (value == "ENGLISH" || value == "INCH" || value == "INCHES") {
                side.units = ExcellonUnits::Inch;
            }
        }
    }
    return side;
}

// Tries both spellings in turn, which matters where file names are case-sensitive, and returns the
// first file that opens.
std::optional<ExcellonSideFile> FindExcellonSideFile(const std::string& drillFile) {
    namespace fs = std::filesystem;
    // For a bare file name the parent path is empty, so the search runs in the current directory.
    const fs::path folder = fs::path(drillFile).parent_path();
    for (const char* name : {"nc_param.txt", "NC_PARAM.TXT"}) {
        const fs::path side = folder / name;
        std::error_code ec;
        // The error_code overloads report failure without throwing. A failed file_size returns the
        // largest uintmax_t, which exceeds the 1 MiB limit, so such a file is skipped too.
        if (!fs::is_regular_file(side, ec) || fs::file_size(side, ec) > (1 << 20)) {
            continue;
        }
        std::ifstream in(side, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Inserting from rdbuf() sets no flags on `in`, so this tests whether the file opened. An
        // empty file passes and is parsed as empty text, which ends the search.
        if (in) {
            return ParseExcellonSideFile(text.str());
        }
    }
    return std::nullopt;
}

// Always in English and without the warnings, for example "digits: 2:4 (header)".
std::vector<std::string> ExcellonReportLines(const ExcellonReport& r) {
    return {
        Format("units: %s (%s)", UnitsName(r.units, false), SourceName(r.unitsSource, false)),
        Format("digits: %d:%d (%s)", r.integerDigits, r.decimalDigits,
               SourceName(r.digitsSource, false)),
        Format("zeros: %s (%s)", ZerosName(r.zeros, false), SourceName(r.zerosSource, false)),
        Format("holes: %zu", r.holes),
        Format("drills: %zu", r.drills),
        Format("slots: %zu", r.slotCount),
    };
}

// The kind decides which fields of the warning are read: mostly count, but tool and holes for an
// undefined tool, and tool and diameter for a large one.
std::string ExcellonWarningText(const ExcellonWarning& w, bool cz) {
    // Counts come after a label, which reads right whatever the number.
    switch (w.kind) {
        case ExcellonWarning::SlotsSkipped:
            return cz ? Format("Vynechané drážky (G85 nebo frézované dráhy): %zu", w.count)
                      : Format(
                            "slots left out (G85 or routed paths): %zu; --slots holes drills "
                            "them as rows of holes",
                            w.count);
        case ExcellonWarning::SlotsDrilled:
            return cz ? Format("Drážky vyvrtané jako řady děr: %zu", w.count)
                      : Format("slots drilled as rows of overlapping holes: %zu", w.count);
        case ExcellonWarning::Incremental:
            return cz ? std::string(
                            "Přírůstkové souřadnice (G91 nebo ICI) čteny od předchozí "
                            "polohy")
                      : std::string(
                            "incremental coordinates (G91 or ICI,ON) read from the "
                            "previous position");
        case ExcellonWarning::Arcs:
            return cz ? Format("Oblouky (G02/G03) ve frézovaných drahách: %zu", w.count)
                      : Format("arcs (G02/G03) in routed paths: %zu", w.count);
        case ExcellonWarning::CannedText:
            return cz ? Format("Nevyvrtané řádky s textem (M97/M98): %zu", w.count)
                      : Format("lines of canned text (M97/M98) not drilled: %zu", w.count);
        case ExcellonWarning::Patterns:
            return cz ? Format("Neprovedené příkazy opakování vzoru (M25, M01, M02, M08): %zu",
                               w.count)
                      : Format("pattern commands (M25, M01, M02, M08) not repeated: %zu", w.count);
        case ExcellonWarning::UndefinedTool:
            return cz ? Format("T%d nemá průměr, díry bez vrtáku: %zu", w.tool, w.holes)
                      : Format("T%d is used but not defined, holes without a drill: %zu", w.tool,
                               w.holes);
        case ExcellonWarning::NoTool:
            return cz ? Format("Díry před výběrem nástroje (sada T0): %zu", w.holes)
                      : Format("holes before any tool (hole set T0): %zu", w.holes);
        case ExcellonWarning::OutOfRange:
            return cz ? Format("Vynechané díry mimo rozsah souřadnic: %zu", w.count)
                      : Format("holes beyond the coordinate range left out: %zu", w.count);
        case ExcellonWarning::OutsideDataFile:
            return cz ? Format(
                            "Díry mimo 0..100000 mils, které soubor dat nepojme (desku je "
                            "třeba posunout): %zu",
                            w.count)
                      : Format(
                            "holes outside 0..100000 mils, which a drill data file cannot "
                            "hold (shift the board before saving): %zu",
                            w.count);
        case ExcellonWarning::LargeTool:
            // The diameter is in tenths of a mil, each 0.00254 mm, so 30000 prints as 76.200 mm.
            return cz ? Format("T%d má průměr %.3f mm, víc než 76 mm souboru vrtáků", w.tool,
                               w.diameter * 0.00254)
                      : Format(
                            "T%d has a diameter of %.3f mm, more than the 76 mm a drill "
                            "table file holds",
                            w.tool, w.diameter * 0.00254);
        case ExcellonWarning::RepeatCut:
            return cz ? Format("Kódy opakování zkrácené na %d děr: %zu", kMaxRepeat, w.count)
                      : Format("repeat codes cut to %d holes: %zu", kMaxRepeat, w.count);
        case ExcellonWarning::Unknown:
            // The parentheses around the conditional are needed: + binds tighter than ?:, so
            // without them the Czech text would lose the quoted line and the closing bracket.
            return (cz ? Format("Vynechané nesrozumitelné řádky: %zu (první na řádku %d: ", w.count,
                                w.line)
                       : Format("lines not understood and skipped: %zu (the first, line %d: ",
                                w.count, w.line)) +
                   PrintableText(w.text) + ")";
    }
    return {};
}

// Any refusal other than Gerber gets the general text.
std::string ExcellonRefusalText(ExcellonRefusal refusal, const std::string& file, bool cz) {
    const std::string name = PrintableText(file);
    if (refusal == ExcellonRefusal::Gerber) {
        return cz ? "Soubor " + name + " je soubor Gerber (RS-274X), ne vrtací soubor Excellon."
                  : name + " is an RS-274X Gerber file, not an Excellon drill file";
    }
    return cz ? "Soubor " + name + " není vrtací soubor Excellon."
              : name + " is not an Excellon drill file (no header, tools or coordinates)";
}

// The Czech counterpart of ExcellonReportLines, as one string with the warnings added.
std::string ExcellonReportBoxText(const ExcellonReport& r, const std::string& file) {
    std::string text = "Import souboru " + PrintableText(file) + "\n\n";
    text +=
        Format("Jednotky: %s (%s)\n", UnitsName(r.units, true), SourceName(r.unitsSource, true));
    text += Format("Číslice: %d:%d (%s)\n", r.integerDigits, r.decimalDigits,
                   SourceName(r.digitsSource, true));
    text += Format("Nuly: %s (%s)\n", ZerosName(r.zeros, true), SourceName(r.zerosSource, true));
    text += Format("Díry: %zu\nVrtáky: %zu\nDrážky: %zu", r.holes, r.drills, r.slotCount);
    // Each warning brings its own leading line break, so the text never ends in an empty line, and
    // the heading appears only when something follows it.
    if (!r.warnings.empty()) {
        text += "\n\nUpozornění:";
        for (const ExcellonWarning& w : r.warnings) {
            text += "\n- " + ExcellonWarningText(w, true);
        }
    }
    return text;
}
