#include "export.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "doc_files.h"
#include "pex/model/app_context.h"
#include "pex/model/text_number.h"
#include "pex/ops/operation_ui.h"
#include "pex/ops/transforms.h"

namespace {

// The framework's message for a file that cannot be written.
void ShowWriteError(const std::string& path, int errorNumber) {
    ShowMessage("Nelze uložit soubor " + PrintableText(path) + "\n" + std::strerror(errorNumber),
                MsgIcon::Error);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Writes one file through a new file beside it that replaces it only when
// complete; false (after the message) when it cannot be written.
bool WriteExportFile(const std::string& path, const CHoleSet& set, bool hpgl) {
    SafeFileWriter writer(path);
    if (!writer.Failed()) {
        if (hpgl) {
            WriteHpglFile(set, writer);
        } else {
            WriteLpkfFile(set, writer);
        }
    }
    if (writer.Failed() || !writer.Commit()) {
        ShowWriteError(path, writer.ErrorNumber());
        return false;
    }
    return true;
}

// The copy of the board as the machine sees it: mirrored about the Y axis,
// X and Y exchanged, shifted by what the shift dialog gives (nothing when
// it is cancelled). False when the shift would leave the coordinate range
// (the box has been shown).
bool TransformForExport(CPcb& copy, IOperationUi& ui) {
    MirrorY(copy);
    copy.CalcBounds();
    SwapXY(copy);
    copy.CalcBounds();
    ShiftDlgRules dlg(0, 0);
    if (ui.RunShiftDlg(dlg) && !ShiftBy(copy, dlg.m_x, dlg.m_y)) {
        return false;
    }
    copy.CalcBounds();
    return true;
}

}  // namespace

bool MayOverwrite(const std::string& path) {
    return !FileExists(path) ||
           ShowMessage("Soubor " + PrintableText(path) + " \nuž existuje. Přepsat ?",
                       MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool ExportLpkf(CPexDoc& doc, bool hpgl, IOperationUi& ui, std::vector<std::string>* written) {
    const std::string path = doc.m_pathName;
    if (path.empty()) {
        ShowMessage(kNoDataFileText, MsgIcon::Error);
        return false;
    }
    CPcb copy;
    copy.Copy(doc.m_pcb);
    if (!TransformForExport(copy, ui)) {
        return false;
    }
    const std::string base = ExportBase(path);
    int missing = 0;  // sets met so far whose drill is not in the table
    for (const CHoleSet& set : copy) {
        if (set.IsEmpty()) {
            continue;
        }
        int code;
        const int diameter = doc.m_drills.GetDiameter(set.m_tNumber);
        if (diameter == -1) {
            char text[64];
            std::snprintf(text, sizeof text, "Neznámý průměr vrtáku T%d !", set.m_tNumber);
            ShowMessage(text, MsgIcon::Warning);
            code = 999 + missing++;
        } else {
            code = ExportFileCode(diameter);
        }
        const std::string name = ExportFileName(base, code, hpgl);
        if (!MayOverwrite(name)) {
            continue;
        }
        if (!WriteExportFile(name, set, hpgl)) {
            return false;
        }
        if (written != nullptr) {
            written->push_back(name);
        }
    }
    copy.DeleteAll();
    return true;
}

bool OnExportCommand(CPexDoc& doc, bool hpgl, IOperationUi& ui, std::vector<std::string>* written) {
    if (!ExportLpkf(doc, hpgl, ui, written)) {
        return false;
    }
    ShowMessage(hpgl ? kHpglDoneText : kLpkfDoneText, MsgIcon::Information);
    return true;
}
