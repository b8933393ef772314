// The side file of CAD tools that describe their Excellon format beside the
// drill file, and the texts of the reader's report, warnings and refusals.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pex/files/excellon.h"
#include "pex/model/messages.h"

namespace {

std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

const char* UnitsName(ExcellonUnits u, bool czech) {
    if (u == ExcellonUnits::Metric) {
        return "mm";
    }
    return czech ? "palce" : "inch";
}

const char* ZerosName(ExcellonZeros z, bool czech) {
    switch (z) {
        case ExcellonZeros::LZ:
            return "LZ";
        case ExcellonZeros::TZ:
            return "TZ";
        case ExcellonZeros::Decimal:
            return czech ? "desetinná tečka" : "decimal";
    }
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

std::string Format(const char* format, auto... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

}  // namespace

ExcellonSideFile ParseExcellonSideFile(std::string_view text) {
    ExcellonSideFile side;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(Upper(line));
        std::string key, value;
        if (!(words >> key >> value)) {
            continue;
        }
        auto number = [&]() -> std::optional<int> {
            if (value.empty() || value.size() > 2 ||
                value.find_first_not_of("0123456789") != std::string::npos) {
                return std::nullopt;
            }
            return std::stoi(value);
        };
        if (key == "INTEGER-PLACES") {
            side.integerDigits = number();
        } else if (key == "DECIMAL-PLACES") {
            side.decimalDigits = number();
        } else if (key == "SUPPRESS-LEAD-ZEROES" && value == "YES") {
            side.zeros = ExcellonZeros::TZ;
        } else if (key == "SUPPRESS-TRAIL-ZEROES" && value == "YES") {
            side.zeros = ExcellonZeros::LZ;
        } else if (key == "OUTPUT-UNITS") {
            if (value == "METRIC" || value == "MM" || value == "MILLIMETERS") {
                side.units = ExcellonUnits::Metric;
            } else if (value == "ENGLISH" || value == "INCH" || value == "INCHES") {
                side.units = ExcellonUnits::Inch;
            }
        }
    }
    return side;
}

std::optional<ExcellonSideFile> FindExcellonSideFile(const std::string& drillFile) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(drillFile).parent_path();
    for (const char* name : {"nc_param.txt", "NC_PARAM.TXT"}) {
        const fs::path side = folder / name;
        std::error_code ec;
        if (!fs::is_regular_file(side, ec) || fs::file_size(side, ec) > (1 << 20)) {
            continue;
        }
        std::ifstream in(side, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (in) {
            return ParseExcellonSideFile(text.str());
        }
    }
    return std::nullopt;
}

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

std::string ExcellonWarningText(const ExcellonWarning& w, bool cz) {
    switch (w.kind) {
        case ExcellonWarning::SlotsSkipped:
            return cz ? Format("%zu drážek (G85 nebo frézované dráhy) vynecháno", w.count)
                      : Format(
                            "%zu slots (G85 or routed paths) left out; --slots holes drills "
                            "them as rows of holes",
                            w.count);
        case ExcellonWarning::SlotsDrilled:
            return cz ? Format("%zu drážek vyvrtáno jako řady děr", w.count)
                      : Format("%zu slots drilled as rows of overlapping holes", w.count);
        case ExcellonWarning::Incremental:
            return cz ? std::string(
                            "přírůstkové souřadnice (G91 nebo ICI) čteny od předchozí "
                            "polohy")
                      : std::string(
                            "incremental coordinates (G91 or ICI,ON) read from the "
                            "previous position");
        case ExcellonWarning::Arcs:
            return cz ? Format("%zu oblouků (G02/G03) ve frézovaných drahách", w.count)
                      : Format("%zu arcs (G02/G03) in routed paths", w.count);
        case ExcellonWarning::CannedText:
            return cz ? Format("%zu řádků s textem (M97/M98) nevyvrtáno", w.count)
                      : Format("%zu lines of canned text (M97/M98) not drilled", w.count);
        case ExcellonWarning::Patterns:
            return cz ? Format("%zu příkazů opakování vzoru (M25, M01, M02, M08) neprovedeno",
                               w.count)
                      : Format("%zu pattern commands (M25, M01, M02, M08) not repeated", w.count);
        case ExcellonWarning::UndefinedTool:
            return cz ? Format("T%d nemá průměr: jeho %zu děr je bez vrtáku", w.tool, w.holes)
                      : Format("T%d is used but not defined: its %zu holes have no drill", w.tool,
                               w.holes);
        case ExcellonWarning::NoTool:
            return cz ? Format("%zu děr před výběrem nástroje je v sadě T0", w.holes)
                      : Format("%zu holes before any tool are in hole set T0", w.holes);
        case ExcellonWarning::OutOfRange:
            return cz ? Format("%zu děr mimo rozsah souřadnic vynecháno", w.count)
                      : Format("%zu holes beyond the coordinate range left out", w.count);
        case ExcellonWarning::OutsideDataFile:
            return cz ? Format(
                            "%zu děr leží mimo 0..100000 mils; soubor dat je neuloží "
                            "čitelně, desku je třeba posunout",
                            w.count)
                      : Format(
                            "%zu holes lie outside 0..100000 mils, which a drill data file "
                            "cannot hold; shift the board before saving",
                            w.count);
        case ExcellonWarning::LargeTool:
            return cz ? Format("T%d má průměr %.3f mm, víc než 76 mm souboru vrtáků", w.tool,
                               w.diameter * 0.00254)
                      : Format(
                            "T%d has a diameter of %.3f mm, more than the 76 mm a drill "
                            "table file holds",
                            w.tool, w.diameter * 0.00254);
        case ExcellonWarning::RepeatCut:
            return cz ? Format("%zu kódů opakování zkráceno na %d děr", w.count, kMaxRepeat)
                      : Format("%zu repeat codes cut to %d holes", w.count, kMaxRepeat);
        case ExcellonWarning::Unknown:
            return (cz ? Format("%zu nesrozumitelných řádků vynecháno (první na řádku %d: ",
                                w.count, w.line)
                       : Format("%zu lines not understood were skipped (the first, line %d: ",
                                w.count, w.line)) +
                   PrintableText(w.text) + ")";
    }
    return {};
}

std::string ExcellonRefusalText(ExcellonRefusal refusal, const std::string& file, bool cz) {
    const std::string name = PrintableText(file);
    if (refusal == ExcellonRefusal::Gerber) {
        return cz ? "Soubor " + name + " je soubor Gerber (RS-274X), ne vrtací soubor Excellon."
                  : name + " is an RS-274X Gerber file, not an Excellon drill file";
    }
    return cz ? "Soubor " + name + " není vrtací soubor Excellon."
              : name + " is not an Excellon drill file (no header, tools or coordinates)";
}

std::string ExcellonReportBoxText(const ExcellonReport& r, const std::string& file) {
    std::string text = "Import souboru " + PrintableText(file) + "\n\n";
    text +=
        Format("Jednotky: %s (%s)\n", UnitsName(r.units, true), SourceName(r.unitsSource, true));
    text += Format("Číslice: %d:%d (%s)\n", r.integerDigits, r.decimalDigits,
                   SourceName(r.digitsSource, true));
    text += Format("Nuly: %s (%s)\n", ZerosName(r.zeros, true), SourceName(r.zerosSource, true));
    text += Format("Děr: %zu\nVrtáků: %zu\nDrážek: %zu", r.holes, r.drills, r.slotCount);
    if (!r.warnings.empty()) {
        text += "\n\nUpozornění:";
        for (const ExcellonWarning& w : r.warnings) {
            text += "\n- " + ExcellonWarningText(w, true);
        }
    }
    return text;
}
