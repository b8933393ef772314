/*
 * Turns the document's board and drill table into one G-code file beside the document's file,
 * after a fixed chain of checks. OnGcodeExportCommand calls ExportGcode, which takes parameters
 * and bits from the settings, plans the tools, asks for confirmation and hands the plan to
 * WriteGcodeFile. A step that fails or is declined ends the chain with false, so the file is
 * touched only after the checks and questions have passed. One ToolPlan feeds the miss report, the
 * confirmation text and the writer, so what the user confirms is what gets written.
 */
#include "pex/doc/gcode_export.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "pex/dialogs/gcode_page.h"
#include "pex/doc/export.h"
#include "pex/files/line_io.h"
#include "pex/files/lpkf_files.h"
#include "pex/model/app_context.h"

namespace {

std::string Mm(double value) {
    return FormatMillimetres(value, 4) + " mm";
}

// Joins the drill numbers by testing whether the string is still empty: drills 1 and 3 give "T1,
// T3", and an empty list gives an empty string.
std::string Drills(const GcodeTool& tool) {
    std::string s;
    for (const int t : tool.m_drills) {
        s += (s.empty() ? "T" : ", T") + std::to_string(t);
    }
    return s;
}

}  // namespace

bool DrillBitsOf(const CSettings& s, DrillBits& bits, std::string* bad) {
    if (!ParseBitList(s.drillBits, bits.m_stock, bad)) {
        return false;
    }
    // Reached only when the list has parsed; after a false result the tolerance has not been set
    // from the settings.
    bits.m_tolerance = s.bitTolerance;
    return true;
}

std::string GcodeFileName(const std::string& docPath) {
    return ExportBase(docPath) + ".ngc";
}

bool WriteGcodeFile(const std::string& path, const CPcb& pcb, const ToolPlan& plan,
                    const GcodeParams& params, int& errorNumber) {
    SafeFileWriter writer(path);
    if (!writer.Failed()) {
        WriteGcode(pcb, plan, params, writer);
    }
    // Commit runs only when nothing has failed before it, since || stops at the first true
    // operand. On success errorNumber keeps the value the caller gave it.
    if (writer.Failed() || !writer.Commit()) {
        errorNumber = writer.ErrorNumber();
        return false;
    }
    return true;
}

std::string BitMissText(const ToolPlan& plan, double tolerance) {
    std::ostringstream s;
    s << "G-kód nelze vytvořit:";
    for (const BitMiss& miss : plan.m_misses) {
        s << "\n";
        // A negative diameter marks a drill of unknown size, so there is nothing to print or to
        // compare with the stock and the rest of the line is left out.
        if (miss.m_diameter < 0) {
            s << "Neznámý průměr vrtáku T" << miss.m_tNumber << ".";
            continue;
        }
        s << "Pro vrták T" << miss.m_tNumber << " (" << FormatMillimetres(miss.m_diameter, 2)
          << " mm) není v zásobě vrták do ±" << Mm(tolerance) << ".";
        if (!miss.m_nearest.empty()) {
            s << " Nejbližší v zásobě:";
            const char* sep = " ";
            for (const double b : miss.m_nearest) {
                s << sep << Mm(b);
                sep = ", ";
            }
            s << ".";
        }
    }
    return s.str();
}

std::string GcodeCheckText(const GcodeParams& params, const ToolPlan& plan,
                           const std::string& path) {
    std::ostringstream s;
    s << "Export G-kódu pro " << GcodeProfileName(params.m_profile) << " v "
      << (params.m_inch ? "palcích" : "mm");
    if (params.m_mirror) {
        s << ", zrcadlově pro vrtání ze spodní strany";
    }
    s << "\nSoubor: " << PrintableText(path) << "\n";
    for (const GcodeTool& tool : plan.m_tools) {
        const std::size_t holes = HoleCount(tool);
        // A tool with m_bit set shows its diameter with four decimals and lists the drills it
        // stands for; any other tool gets two decimals and no list.
        s << "\nT" << tool.m_number << "  "
          << FormatMillimetres(tool.m_diameter, tool.m_bit ? 4 : 2) << " mm";
        if (tool.m_bit) {
            s << " za " << Drills(tool);
        }
        s << "  (děr: " << holes << ")";
    }
    s << "\n\nPokračovat ?";
    return s.str();
}

bool ExportGcode(CPexDoc& doc, const CSettings& settings, std::string* written) {
    if (doc.m_pathName.empty()) {
        ShowMessage(kNoDataFileText, MsgIcon::Error);
        return false;
    }
    const GcodeParams params = GcodeParamsOf(settings);
    if (const GcodeParamsFault fault = CheckGcodeParams(params); fault != GcodeParamsFault::kNone) {
        ShowMessage(GcodeFaultText(fault), MsgIcon::Warning);
        return false;
    }
    DrillBits bits;
    std::string bad;
    if (!DrillBitsOf(settings, bits, &bad)) {
        char text[256];
        std::snprintf(text, sizeof text, GcodePageRules::kBadBitText, bad.c_str());
        ShowMessage(text, MsgIcon::Warning);
        return false;
    }
    const ToolPlan plan = PlanTools(doc.m_pcb, doc.m_drills, bits);
    if (!plan.m_misses.empty()) {
        ShowMessage(BitMissText(plan, bits.m_tolerance), MsgIcon::Warning);
        return false;
    }
    const std::string path = GcodeFileName(doc.m_pathName);
    if (ShowMessage(GcodeCheckText(params, plan, path), MsgIcon::Question, MsgButtons::OkCancel) !=
        MsgAnswer::Ok) {
        return false;
    }
    // Confirming the plan does not cover an existing file: MayOverwrite asks a second question
    // then, and returns true without a box when no such file exists.
    if (!MayOverwrite(path)) {
        return false;
    }
    int error = 0;
    if (!WriteGcodeFile(path, doc.m_pcb, plan, params, error)) {
        ShowMessage("Nelze uložit soubor " + PrintableText(path) + "\n" + std::strerror(error),
                    MsgIcon::Error);
        return false;
    }
    if (written != nullptr) {
        *written = path;
    }
    return true;
}

// False needs no further box here: either ExportGcode has shown the reason, or the user declined
// one of its questions.
bool OnGcodeExportCommand(CPexDoc& doc, const CSettings& settings, std::string* written) {
    if (!ExportGcode(doc, settings, written)) {
        return false;
    }
    ShowMessage(kGcodeDoneText, MsgIcon::Information);
    return true;
}
