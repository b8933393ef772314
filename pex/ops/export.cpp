#include "export.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "files/doc_files.h"
#include "files/text_number.h"
#include "model/app_context.h"
#include "ops/operation_ui.h"
#include "ops/transforms.h"

namespace {

constexpr const char* kCrLf = "\r\n";

// HPGL units of far-out coordinates do not fit 32 bits; "%05ld" is
// printed from a 64-bit long.
static_assert(sizeof(long) == 8);

// "PU %05ld %05ld;" or "PD ..." with CR LF.
void WritePen(LineWriter& out, const char* pen, const CHole& h) {
    char buf[64];
    std::memcpy(buf, pen, 2);
    buf[2] = ' ';
    int len = 3;
    len += FormatPadded5(HpglUnits(h.m_x), buf + len);
    buf[len++] = ' ';
    len += FormatPadded5(HpglUnits(h.m_y), buf + len);
    std::memcpy(buf + len, ";\r\n", 3);
    out.WriteString(std::string_view(buf, static_cast<std::size_t>(len + 3)));
}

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

std::string ExportBase(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) {
        return path;
    }
    return path.substr(0, dot);
}

int ExportFileCode(int diameter) {
    return static_cast<int>(diameter * 0.0254 + 0.5) * 10;
}

std::string ExportFileName(const std::string& base, int code, bool hpgl) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "D%03d", code);
    return base + buf + (hpgl ? ".plt" : ".spl");
}

std::int64_t HpglUnits(std::int32_t mils) {
    constexpr double kFactor = 5.08f;
    constexpr double kRound = 0.499f;
    return static_cast<std::int64_t>(mils * kFactor + kRound);
}

void WriteLpkfFile(const CHoleSet& set, LineWriter& out) {
    out.WriteString("%\r\n");
    char buf[40];
    for (const CHole& h : set) {
        const int len = FormatXYLine(h.m_x, h.m_y, buf);
        out.WriteString(std::string_view(buf, static_cast<std::size_t>(len)));
    }
    out.WriteString("M30\r\n");
}

void WriteHpglFile(const CHoleSet& set, LineWriter& out) {
    for (const char* line : {"IN;", "SP1;", "LT;"}) {
        out.WriteString(line);
        out.WriteString(kCrLf);
    }
    for (const CHole& h : set) {
        WritePen(out, "PU", h);
        WritePen(out, "PD", h);
    }
    if (const CHole* last = set.GetTail()) {
        WritePen(out, "PU", *last);
    }
    out.WriteString("SP0;");
    out.WriteString(kCrLf);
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
        if (FileExists(name) &&
            ShowMessage("Soubor " + PrintableText(name) + " \nuž existuje. Přepsat ?",
                        MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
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
