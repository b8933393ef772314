#include "batch_export.h"

#include <filesystem>

#include "batch.h"
#include "pex/dialogs/inspect.h"
#include "pex/doc/doc_commands.h"
#include "pex/doc/export.h"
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

    bool RunShiftDlg(ShiftDlgRules& dlg) override {
        if (!m_offset) {
            return false;
        }
        dlg.m_units = 0;
        dlg.m_x = m_offset->first;
        dlg.m_y = m_offset->second;
        return PressOK(dlg.OnOK(), *this).end == DlgEnd::Ok;
    }

  private:
    std::optional<std::pair<int, int>> m_offset;
};

// Prints every box through the batch's sink and answers the overwrite
// questions with Yes when --yes was given (otherwise as the sink does: No).
class OverwriteAnswers : public IMessages {
  public:
    OverwriteAnswers(IMessages& inner, bool yes) : m_inner(inner), m_yes(yes) {}
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon,
                   MsgButtons buttons) override {
        const MsgAnswer answer = m_inner.Show(text, caption, icon, buttons);
        return m_yes && buttons == MsgButtons::YesNo ? MsgAnswer::Yes : answer;
    }

  private:
    IMessages& m_inner;
    bool m_yes;
};

bool SetOnce(std::optional<std::string>& field, const std::string& value) {
    if (field) {
        return false;
    }
    field = value;
    return true;
}

bool SetSwitch(bool& field) {
    if (field) {
        return false;
    }
    field = true;
    return true;
}

int Export(CPexDoc& doc, bool hpgl, const BatchOutputs& outputs, std::FILE* out) {
    ExportUi ui(outputs.offset ? ParseOffset(*outputs.offset) : std::nullopt);
    std::vector<std::string> written;
    OverwriteAnswers answers(Messages(), outputs.overwrite);
    IMessages* previous = App().m_messages;
    App().m_messages = &answers;
    const bool done = ExportLpkf(doc, hpgl, ui, &written);
    App().m_messages = previous;
    for (const std::string& name : written) {
        std::fprintf(out, "wrote %s\n", name.c_str());
    }
    if (!done) {
        return kBatchFailed;
    }
    ShowMessage(hpgl ? kHpglDoneText : kLpkfDoneText, MsgIcon::Information);
    return kBatchOk;
}

}  // namespace

std::optional<std::pair<int, int>> ParseOffset(const std::string& text) {
    const std::size_t comma = text.find(',');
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
        {"--export", "lpkf|hpgl", true,
         "write one file per hole set for an LPKF drilling machine, from a copy of the "
         "board mirrored about the Y axis with X and Y exchanged: LPKF drill files "
         "NAMEDnnn.spl (lpkf) or HPGL files NAMEDnnn.plt (hpgl), where NAME is the file last "
         "read without its extension (the drill table when --dri is given) and nnn the drill "
         "diameter in hundredths of a millimetre (999, 1000, ... for drills missing from the "
         "table); needs a drill table; existing files are kept unless --yes is given",
         [](BatchRequest& r, const std::string& v, std::string& error) {
             if (v != "lpkf" && v != "hpgl") {
                 error = "--export takes lpkf or hpgl, not " + v;
                 return false;
             }
             r.outputs.exports.push_back(v);
             return true;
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
    options.push_back({"--yes", nullptr, false,
                       "answer Yes to the questions: overwrite files that --export finds "
                       "existing, go on with a panelization step under 10 mm, delete the "
                       "selected holes",
                       [](BatchRequest& r, const std::string&, std::string&) {
                           return SetSwitch(r.outputs.overwrite);
                       }});
}

int RunBatchOutputs(CPexDoc& doc, const BatchOutputs& outputs, std::FILE* out, std::FILE* err) {
    if (outputs.info) {
        const std::string name = std::filesystem::path(doc.m_dataPath).filename().string();
        const std::string report =
            InfoReport(doc.m_pcb, doc.m_drills, name,
                       outputs.metric ? InfoDlgRules::kMetric : InfoDlgRules::kImperial);
        std::fputs(report.c_str(), out);
    }
    for (const std::string& kind : outputs.exports) {
        const bool hpgl = kind == "hpgl";
        if (!IsCommandEnabled(doc, hpgl ? cmd::kExportHpgl : cmd::kExportLpkf)) {
            std::fputs("pex: --export needs a board with a hole set and a drill table (--dri)\n",
                       err);
            return kBatchUsage;
        }
        if (const int status = Export(doc, hpgl, outputs, out); status != kBatchOk) {
            return status;
        }
    }
    return kBatchOk;
}
