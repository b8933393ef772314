/*
 * Adds the output options to the batch table and, once the board is ready, prints the information
 * report and writes the export files. Most options that take a value are checked when parsed but
 * stored as text, and the export converts them again, relying on that check. RunBatchOutputs tests
 * the combinations of options, then runs the exports in the order given until one fails. The LPKF,
 * HPGL and Excellon exports ask their questions through the application's message sink, which is
 * swapped for an answering one during the call; the G-code export asks nothing and looks for an
 * existing file itself.
 */
#include "batch_export.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "batch.h"
#include "pex/dialogs/inspect.h"
#include "pex/doc/doc_commands.h"
#include "pex/doc/excellon_io.h"
#include "pex/doc/export.h"
#include "pex/doc/gcode_export.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/app_context.h"
#include "pex/ops/operation_ui.h"
#include "pex/ops/transforms.h"

namespace {

// The export's only dialog is the shift dialog: OK with the offsets of
// --offset, Cancel without them (the copy is then exported unshifted).
class ExportUi : public QuietOperationUi {
  public:
    explicit ExportUi(std::optional<std::pair<int, int>> offset) : m_offset(offset) {}

    // Stands in for the user at the dialog: false means Cancel, true means OK with the fields
    // filled in.
    bool RunShiftDlg(ShiftDlgRules& dlg) override {
        if (!m_offset) {
            return false;
        }
        dlg.m_units = 0;
        dlg.m_x = m_offset->first;
        dlg.m_y = m_offset->second;
        // The offsets pass through the dialog's own OnOK, so its rules apply to them as well. If
        // it does not end with Ok, the result is the same false as without --offset.
        return PressOK(dlg.OnOK(), *this).end == DlgEnd::Ok;
    }

  private:
    std::optional<std::pair<int, int>> m_offset;
};

// Prints every box through the batch's sink and answers the overwrite
// questions with Yes when --yes was given (otherwise as the sink does: No).
class OverwriteAnswers : public IMessages {
  public:
    // Keeps a reference, so the wrapped sink must outlive this object.
    OverwriteAnswers(IMessages& inner, bool yes) : m_inner(inner), m_yes(yes) {}
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon,
                   MsgButtons buttons) override {
        // The inner sink is called even when its answer will be replaced, so the question still
        // appears in the batch's output.
        const MsgAnswer answer = m_inner.Show(text, caption, icon, buttons);
        // Only Yes/No boxes are overridden; boxes with other buttons keep the inner sink's answer,
        // with or without --yes.
        return m_yes && buttons == MsgButtons::YesNo ? MsgAnswer::Yes : answer;
    }

  private:
    IMessages& m_inner;
    bool m_yes;
};

// False without an error text is how an option reports that it was given twice.
bool SetOnce(std::optional<std::string>& field, const std::string& value) {
    if (field) {
        return false;
    }
    field = value;
    return true;
}

// The switch itself records that it was given, so the field has to start out false. A second use
// returns false and is reported as a duplicate.
bool SetSwitch(bool& field) {
    if (field) {
        return false;
    }
    field = true;
    return true;
}

// Writes the LPKF or HPGL files, which differ here only in the flag passed on and in the closing
// message.
int Export(CPexDoc& doc, bool hpgl, const BatchOutputs& outputs, std::FILE* out) {
    // The text passed ParseOffset when the option was read, so an empty result here means that
    // --offset was not given.
    ExportUi ui(outputs.offset ? ParseOffset(*outputs.offset) : std::nullopt);
    std::vector<std::string> written;
    // Built before the swap so that it wraps the sink in use until now; wrapping itself, it would
    // call itself without end.
    OverwriteAnswers answers(Messages(), outputs.overwrite);
    IMessages* previous = App().m_messages;
    App().m_messages = &answers;
    const bool done = ExportLpkf(doc, hpgl, ui, &written);
    // Put back before `answers` goes out of scope, otherwise the application would keep a pointer
    // to a dead object. The closing message below goes to the restored sink.
    App().m_messages = previous;
    // Listed before the result is looked at, so files written before an export stopped are still
    // reported.
    for (const std::string& name : written) {
        std::fprintf(out, "wrote %s\n", name.c_str());
    }
    if (!done) {
        return kBatchFailed;
    }
    ShowMessage(hpgl ? kHpglDoneText : kLpkfDoneText, MsgIcon::Information);
    return kBatchOk;
}

// For bits and tolerances, which are given in millimetres and need no rounding back from mils.
std::string Mm(double value) {
    return FormatMillimetres(value, 4) + " mm";
}

// A drill of the table as it was meant (the table keeps tenths of a mil).
std::string DrillMm(double value) {
    // Two decimals undo the table's rounding: 0.8 mm is 31.496 mils, kept as 31.5, which is 0.8001
    // mm when converted back and prints as 0.8 again.
    return FormatMillimetres(value, 2) + " mm";
}

// The drills no bit fits, one line each, as the batch says it.
std::string MissLines(const ToolPlan& plan, double tolerance) {
    std::ostringstream s;
    s << "pex: no G-code written:";
    for (const BitMiss& miss : plan.m_misses) {
        s << "\n  drill T" << miss.m_tNumber;
        // A negative diameter marks a hole set whose drill the table lacks. There is no size to
        // compare with the bits, so the rest of the line is skipped.
        if (miss.m_diameter < 0) {
            s << " is not in the drill table";
            continue;
        }
        s << " (" << DrillMm(miss.m_diameter) << ") has no bit within " << Mm(tolerance);
        if (!miss.m_nearest.empty()) {
            s << "; nearest bits:";
            // The separator is a space before the first bit and a comma from then on, so no comma
            // is left at the end.
            const char* sep = " ";
            for (const double b : miss.m_nearest) {
                s << sep << Mm(b);
                sep = ", ";
            }
        }
    }
    return s.str();
}

// The tools of the program, one line each.
std::string ToolLines(const GcodeParams& params, const ToolPlan& plan) {
    std::ostringstream s;
    s << "G-code for " << GcodeProfileName(params.m_profile) << " in "
      << (params.m_inch ? "inches" : "mm") << (params.m_mirror ? ", mirrored" : "") << ":";
    for (const GcodeTool& tool : plan.m_tools) {
        const std::size_t holes = HoleCount(tool);
        // The size of a bit comes from the --bits list and that of a drill from the table, hence
        // the two ways of printing it.
        s << "\n  T" << tool.m_number << " "
          << (tool.m_bit ? Mm(tool.m_diameter) : DrillMm(tool.m_diameter));
        // One bit may serve several drills, so its line names them, as in "for T2, T5 (14 holes)".
        // Without --bits the tool is the drill itself and there is nothing to add.
        if (tool.m_bit) {
            s << " for";
            const char* sep = " ";
            for (const int t : tool.m_drills) {
                s << sep << "T" << t;
                sep = ", ";
            }
        }
        s << " (" << holes << (holes == 1 ? " hole)" : " holes)");
    }
    return s.str();
}

// Starts from the editor's saved settings and lets the command line override them. The tools are
// planned before the file is touched, so a drill without a bit leaves nothing half written.
int ExportGcode(CPexDoc& doc, const BatchOutputs& outputs, std::FILE* out, std::FILE* err) {
    GcodeParams params = GcodeParamsOf(Settings());
    if (outputs.profile) {
        // Can be dereferenced without a test because --profile stores only names that
        // ParseGcodeProfile accepts.
        params.m_profile = *ParseGcodeProfile(*outputs.profile);
    }
    // --mirror can only switch mirroring on; if the settings already ask for it, leaving the
    // option out does not switch it off.
    params.m_mirror = params.m_mirror || outputs.mirror;
    DrillBits bits;
    if (outputs.bits) {
        // The result is not tested because the option already parsed this same text; the tolerance
        // below relies on the same thing. Without these options `bits` keeps its defaults.
        ParseBitList(*outputs.bits, bits.m_stock);
    }
    if (outputs.bitTolerance) {
        ParseMillimetres(*outputs.bitTolerance, bits.m_tolerance);
    }
    const ToolPlan plan = PlanTools(doc.m_pcb, doc.m_drills, bits);
    if (!plan.m_misses.empty()) {
        std::fprintf(err, "%s\n", MissLines(plan, bits.m_tolerance).c_str());
        return kBatchFailed;
    }
    // Printed before the check for an existing file, so the tools are listed even when the file is
    // kept.
    std::fprintf(out, "%s\n", ToolLines(params, plan).c_str());
    const std::string path = GcodeFileName(doc.m_pathName);
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as an
    // existing file and is kept. With the error code it does not throw; a path whose status cannot
    // be read counts as absent, and the attempt to write it then reports the trouble.
    if (!outputs.overwrite && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        std::fprintf(out, "kept %s: it exists (--yes overwrites it)\n", path.c_str());
        // Keeping a file is a success, so the run goes on to the next export.
        return kBatchOk;
    }
    int error = 0;
    if (!WriteGcodeFile(path, doc.m_pcb, plan, params, error)) {
        std::fprintf(err, "pex: cannot write %s: %s\n", path.c_str(), std::strerror(error));
        return kBatchFailed;
    }
    std::fprintf(out, "wrote %s\n", path.c_str());
    return kBatchOk;
}

int ExportExcellonFile(CPexDoc& doc, const BatchOutputs& outputs, std::FILE* out, std::FILE* err) {
    // Has its own check because, unlike the other exports, it does not ask for a drill table.
    if (!IsCommandEnabled(doc, cmd::kExportExcellon)) {
        std::fputs("pex: --export excellon needs a board with a hole set\n", err);
        return kBatchUsage;
    }
    // The same swap of the message sink as in Export: wrap the current one, install the wrapper,
    // restore after the call.
    OverwriteAnswers answers(Messages(), outputs.overwrite);
    IMessages* previous = App().m_messages;
    App().m_messages = &answers;
    std::string written;
    const ExportResult result = ExportExcellon(doc, outputs.inch, &written);
    App().m_messages = previous;
    if (result == ExportResult::Failed) {
        return kBatchFailed;
    }
    // Any result other than Failed or Written, with no file to name, falls through to success
    // without a further line.
    if (result == ExportResult::Written) {
        std::fprintf(out, "wrote %s\n", written.c_str());
        ShowMessage(kExcellonDoneText, MsgIcon::Information);
    }
    return kBatchOk;
}

}  // namespace

// Splits at the first comma: "100,-50" gives 100 and -50. An empty result covers a missing comma
// and a part that is not an integer.
std::optional<std::pair<int, int>> ParseOffset(const std::string& text) {
    const std::size_t comma = text.find(',');
    // Needed before the arithmetic below: npos + 1 wraps to 0, so "100" would otherwise be read as
    // both offsets.
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> dx = ParseIntegerField(text.substr(0, comma));
    const std::optional<std::int32_t> dy = ParseIntegerField(text.substr(comma + 1));
    if (!dx || !dy) {
        return std::nullopt;
    }
    return std::pair{*dx, *dy};
}

// Appends the entries in the order the help shows them. The lambdas capture nothing, since
// BatchOption holds a plain function pointer; whatever they need comes in through the request.
void AddOutputOptions(std::vector<BatchOption>& options) {
    options.push_back(
        {"--info", nullptr, false,
         "print the figures of the information dialog: the number of drills and holes, the "
         "drilling path length, the extent of the board, the holes by diameter class and a "
         "line per hole set with its extent; in mils unless --metric is given",
         [](BatchRequest& r, const std::string&, std::string&) {
             return SetSwitch(r.outputs.info);
         }});
    options.push_back({"--metric", nullptr, false,
                       "--info gives diameters, lengths and extents in millimetres",
                       [](BatchRequest& r, const std::string&, std::string&) {
                           return SetSwitch(r.outputs.metric);
                       }});
    options.push_back(
        {"--export", "lpkf|hpgl|gcode|excellon", true,
         "write one file per hole set for an LPKF drilling machine, from a copy of the "
         "board mirrored about the Y axis with X and Y exchanged: LPKF drill files "
         "NAMEDnnn.spl (lpkf) or HPGL files NAMEDnnn.plt (hpgl), where NAME is the file last "
         "read without its extension (the drill table when --dri is given) and nnn the drill "
         "diameter in hundredths of a millimetre (999, 1000, ... for drills missing from the "
         "table); or one G-code program NAME.ngc (gcode) for a CNC machine, the board seen "
         "from the top in millimetres, a tool change per drill (or per bit of --bits), the "
         "holes set by set in board order, at depth -1.8 mm, safe height 2 mm, tool change "
         "height 20 mm, plunge feed 60 mm/min, 10000 rpm; needs a drill table; or the Excellon "
         "file NAME.drl (excellon), in millimetres unless --inch is given; existing files "
         "are kept unless --yes is given",
         [](BatchRequest& r, const std::string& v, std::string& error) {
             if (v != "lpkf" && v != "hpgl" && v != "gcode" && v != "excellon") {
                 error = "--export takes lpkf, hpgl, gcode or excellon, not " + v;
                 return false;
             }
             // Every use is added, in the order typed, and repeats are not removed: giving the
             // same kind twice runs that export twice.
             r.outputs.exports.push_back(v);
             return true;
         }});
    options.push_back(
        {"--profile", "linuxcnc|grbl|marlin", false,
         "the firmware --export gcode writes for: linuxcnc (tool changes with M6, canned "
         "cycles G81), grbl (no canned cycles and no M6: a pause M0 for each tool change, "
         "every hole as moves) or marlin (as grbl, dwells in seconds with G4 S, no M30); "
         "default linuxcnc",
         [](BatchRequest& r, const std::string& v, std::string& error) {
             // ExportGcode counts on this check when it dereferences the parsed profile.
             if (!ParseGcodeProfile(v)) {
                 error = "--profile takes linuxcnc, grbl or marlin, not " + v;
                 return false;
             }
             return SetOnce(r.outputs.profile, v);
         }});
    options.push_back(
        {"--bits", "\"D D ...\"", false,
         "the drill bits in stock for --export gcode, diameters in millimetres (\"0.6 0.8 "
         "1.0\"): each drill is drilled with the nearest bit within --bit-tolerance, drills "
         "of one bit in one tool change, tool numbers in the order of the list; a drill that "
         "no bit fits stops the export and nothing is written; without --bits each drill is "
         "its own tool",
         [](BatchRequest& r, const std::string& v, std::string& error) {
             std::vector<double> bits;
             std::string bad;
             // Parsed only to check it; the numbers are dropped and the text is stored. `bad`
             // receives the part to quote in the message.
             if (!ParseBitList(v, bits, &bad)) {
                 error = "--bits takes diameters in millimetres, not " + bad;
                 return false;
             }
             return SetOnce(r.outputs.bits, v);
         }});
    options.push_back({"--bit-tolerance", "MM", false,
                       "how far a bit of --bits may be from the drill it stands for, 0 to 1 "
                       "mm; default 0.05",
                       [](BatchRequest& r, const std::string& v, std::string& error) {
                           double mm = 0;
                           // Both ends are allowed, so 0 and 1 are valid tolerances.
                           if (!ParseMillimetres(v, mm) || mm < 0 || mm > 1) {
                               error = "--bit-tolerance takes 0 to 1 mm, not " + v;
                               return false;
                           }
                           return SetOnce(r.outputs.bitTolerance, v);
                       }});
    options.push_back({"--mirror", nullptr, false,
                       "--export gcode mirrors the board about its vertical axis, for "
                       "drilling from the bottom",
                       [](BatchRequest& r, const std::string&, std::string&) {
                           return SetSwitch(r.outputs.mirror);
                       }});
    options.push_back({"--offset", "DX,DY", false,
                       "shift the exported holes by DX and DY mils (integers), as entered in "
                       "the shift dialog of the export; default no shift",
                       [](BatchRequest& r, const std::string& v, std::string& error) {
                           if (!ParseOffset(v)) {
                               error = "--offset takes two integers DX,DY, not " + v;
                               return false;
                           }
                           return SetOnce(r.outputs.offset, v);
                       }});
    options.push_back({"--inch", nullptr, false,
                       "--export excellon writes inches with 4 decimals instead of millimetres "
                       "with 3",
                       [](BatchRequest& r, const std::string&, std::string&) {
                           return SetSwitch(r.outputs.inch);
                       }});
    options.push_back({"--yes", nullptr, false,
                       "answer Yes to the questions: overwrite files that --export finds "
                       "existing, go on with a panelization step under 10 mm, delete the "
                       "selected holes",
                       [](BatchRequest& r, const std::string&, std::string&) {
                           // The field is named after overwriting but reaches further: RunBatch
                           // also hands it to the operations, where it answers their questions.
                           return SetSwitch(r.outputs.overwrite);
                       }});
}

// The combinations of options are tested here rather than in the parser, so these usage errors
// appear after the board has been read and the operations done, but before the first export file
// is written.
int RunBatchOutputs(CPexDoc& doc, const BatchOutputs& outputs, std::FILE* out, std::FILE* err) {
    if (outputs.info) {
        // The report carries the name of the board file from m_dataPath, while the G-code export
        // names its file after m_pathName.
        const std::string name = std::filesystem::path(doc.m_dataPath).filename().string();
        const std::string report =
            InfoReport(doc.m_pcb, doc.m_drills, name,
                       outputs.metric ? InfoDlgRules::kMetric : InfoDlgRules::kImperial);
        // Printed before the checks below, so the report comes out even if one of them then ends
        // the run.
        std::fputs(report.c_str(), out);
    }
    const bool gcode =
        std::find(outputs.exports.begin(), outputs.exports.end(), "gcode") != outputs.exports.end();
    if (!gcode && (outputs.profile || outputs.bits || outputs.bitTolerance || outputs.mirror)) {
        std::fputs("pex: --profile, --bits, --bit-tolerance and --mirror go with --export gcode\n",
                   err);
        return kBatchUsage;
    }
    if (outputs.inch && std::find(outputs.exports.begin(), outputs.exports.end(), "excellon") ==
                            outputs.exports.end()) {
        std::fputs("pex: --inch goes with --export excellon\n", err);
        return kBatchUsage;
    }
    // By now gcode is known to be among the exports if a tolerance was given; what remains to be
    // seen is whether there are bits to apply it to.
    if (outputs.bitTolerance && !outputs.bits) {
        std::fputs("pex: --bit-tolerance needs --bits\n", err);
        return kBatchUsage;
    }
    // Stops at the first export that fails; files written by earlier ones stay on disk.
    for (const std::string& kind : outputs.exports) {
        if (kind == "excellon") {
            if (const int status = ExportExcellonFile(doc, outputs, out, err); status != kBatchOk) {
                return status;
            }
            continue;
        }
        // Excellon was dealt with above and the option admits only four kinds, so the last branch
        // can only be lpkf.
        const int command = kind == "hpgl"    ? cmd::kExportHpgl
                            : kind == "gcode" ? cmd::kExportGcode
                                              : cmd::kExportLpkf;
        // Tests the editor's own condition for the command, so the batch refuses an export exactly
        // where the editor would have it disabled.
        if (!IsCommandEnabled(doc, command)) {
            std::fputs("pex: --export needs a board with a hole set and a drill table (--dri)\n",
                       err);
            return kBatchUsage;
        }
        const int status = kind == "gcode" ? ExportGcode(doc, outputs, out, err)
                                           : Export(doc, kind == "hpgl", outputs, out);
        if (status != kBatchOk) {
            return status;
        }
    }
    return kBatchOk;
}
