#include "pex_doc.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "pex/model/app_context.h"
#include "pex/model/text_number.h"

LastPoint& ReaderLastPoint() {
    static LastPoint last;
    return last;
}

namespace {

std::string WithLineNumber(const char* format, int number) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, number);
    return buf;
}

void FormatError(const std::string& line, int lineNumber) {
    ShowMessage(WithLineNumber("Chybný formát dat na řádku %d :\n\n", lineNumber) +
                PrintableText(line));
}

// A number read as a T number is usable when it truncates to a 32-bit
// integer (NaN and infinities never do).
bool FitsInt(double v) {
    return v >= -2147483648.0 && v < 2147483648.0;
}

// The number after the first `letter` of the line, as "L %lf" reads it.
bool NumberAfter(const std::string& line, char letter, double& value) {
    const std::size_t at = line.find(letter);
    return at != std::string::npos && ScanLetterNumber(line.c_str() + at, value);
}

}  // namespace

bool CPexDoc::NearlyEqual(double a, double b) {
    return std::fabs(a - b) < 0.01;
}

void CPexDoc::UpdateAllViews() {
    if (m_observer != nullptr) {
        m_observer->UpdateAllViews();
    }
}

bool CPexDoc::Load(LineReader& ar) {
    return App().m_fileMode == FM_OPEN_DRILLS ? ReadDrillFile(ar) : ReadDataFile(ar);
}

void CPexDoc::Store(LineWriter& ar) {
    if (App().m_fileMode == FM_SAVE_DATA) {
        WriteData(ar);
    } else if (App().m_fileMode == FM_SAVE_DRILLS) {
        WriteDrills(ar);
    }
}

bool CPexDoc::ReadDataFile(LineReader& ar) {
    if (App().m_fileMode == FM_OPEN_DATA) {
        m_coefficient = 1.0;
        if (m_coefficientDialog) {
            if (std::optional<double> k = m_coefficientDialog()) {
                m_coefficient = *k;
            }
        }
    }
    if (!ReadLines(ar)) {
        return false;
    }
    m_dataPath = ar.GetFilePath();
    m_pcb.CalcBounds();
    m_dataModified = false;
    m_pcb.UpdateDrillInfo(&m_drills);
    UpdateAllViews();
    return true;
}

bool CPexDoc::ReadDrillFile(LineReader& ar) {
    if (!ReadLines(ar)) {
        return false;
    }
    m_drillPath = ar.GetFilePath();
    m_drillsModified = false;
    m_pcb.UpdateDrillInfo(&m_drills);
    UpdateAllViews();
    return true;
}

bool CPexDoc::ReadLines(LineReader& ar) {
    const bool drills = App().m_fileMode == FM_OPEN_DRILLS;
    m_curSet = nullptr;
    int lineNumber = 0;
    std::string line;
    bool ok = true;
    while (ok && ar.ReadString(line)) {
        ++lineNumber;
        if (drills) {
            if (line.find('C') != std::string::npos && line.find('T') != std::string::npos) {
                ok = ParseDrillLine(line, lineNumber);
            }
            continue;
        }
        if (line.find('T') != std::string::npos) {
            ok = ParseTLine(line, lineNumber);
        }
        if (ok && line.find_first_of("XY") != std::string::npos) {
            ok = ParseXYLine(line, lineNumber);
        }
    }
    if (ok) {
        return true;
    }
    m_curSet = nullptr;
    if (drills) {
        ClearDrills();
    } else {
        ClearBoard();
    }
    return false;
}

bool CPexDoc::ParseTLine(const std::string& line, int lineNumber) {
    double number = 0;
    if (!NumberAfter(line, 'T', number) || !FitsInt(number) ||
        !NearlyEqual(number, std::trunc(number))) {
        FormatError(line, lineNumber);
        return false;
    }
    m_curSet = m_pcb.AddSet(static_cast<int>(number));
    return true;
}

bool CPexDoc::ParseXYLine(const std::string& line, int lineNumber) {
    LastPoint& last = ReaderLastPoint();
    double v = 0;
    bool any = false;
    if (NumberAfter(line, 'X', v)) {
        last.x = v * m_coefficient;
        any = true;
    }
    if (NumberAfter(line, 'Y', v)) {
        last.y = v * m_coefficient;
        any = true;
    }
    if (!any) {
        FormatError(line, lineNumber);
        return false;
    }
    if (m_curSet == nullptr) {
        ShowMessage("Řádek XY před řádkem T");
        return false;
    }
    // Written so that NaN (0 times an infinite coefficient) is out of range too.
    const auto inRange = [](double c) { return c >= 0 && c <= 100000; };
    if (!inRange(last.x) || !inRange(last.y)) {
        ShowMessage(WithLineNumber("Hodnota mimo rozsah na řádku %d :\n\n", lineNumber) +
                    PrintableText(line) + "\n\nx koeficient " + FormatFixed6(m_coefficient));
        return false;
    }
    m_curSet->AddHole(static_cast<int>(last.x), static_cast<int>(last.y));
    return true;
}

bool CPexDoc::ParseDrillLine(const std::string& line, int lineNumber) {
    std::string changed = line;
    bool comma = false;
    for (char& c : changed) {
        if (c == ',') {
            c = '.';
            comma = true;
        }
    }
    if (comma) {
        ShowMessage("Desetinné čárky nahrazeny tečkami :\n\n" + PrintableText(line) + "   ->  " +
                    PrintableText(changed));
    }
    double tValue = 0, cValue = 0;
    const bool haveT = NumberAfter(changed, 'T', tValue);
    const bool haveC = NumberAfter(changed, 'C', cValue);
    if (!haveT || !haveC || std::isnan(cValue) || !FitsInt(tValue) ||
        !NearlyEqual(tValue, std::trunc(tValue))) {
        FormatError(changed, lineNumber);
        return false;
    }
    const int t = static_cast<int>(tValue);
    if (m_drills.FindDrill(t) != nullptr) {
        ShowMessage(WithLineNumber("Duplicitní číslo vrtáku %d :\n\n", t) + PrintableText(changed));
        return false;
    }
    // Millimetres when the digits after the C end in a decimal point that
    // is not the last character of the line.
    const char* p = changed.c_str() + changed.find('C') + 1;
    while (*p >= '0' && *p <= '9') {
        ++p;
    }
    const bool millimetres = (*p == '.' || *p == ',') && p[1] != '\0';

    // The diameter is computed from the value rounded to single precision.
    // Values below the float range, and results below the 32-bit range,
    // count as too large as well.
    bool tooLarge = cValue > FLT_MAX || cValue < -FLT_MAX;
    double diameter = 0;
    if (!tooLarge) {
        const double c = static_cast<float>(cValue);
        if (millimetres) {
            tooLarge = c > 76;
            diameter = c / 0.00254 + 0.5;
        } else {
            tooLarge = c > 3000;
            diameter = c * 10;
        }
        tooLarge = tooLarge || diameter <= -2147483649.0;
    }
    if (tooLarge) {
        ShowMessage(WithLineNumber("Příliš velký průměr vrtáku na řádku %d :\n\n", lineNumber) +
                    PrintableText(changed));
        return false;
    }
    m_drills.AddDrill(t, static_cast<int>(diameter));
    return true;
}

void CPexDoc::WriteData(LineWriter& ar) {
    char buf[64];
    for (const CHoleSet& set : m_pcb) {
        const int n = std::snprintf(buf, sizeof buf, "T%d\r\n", set.m_tNumber);
        ar.WriteString(std::string_view(buf, static_cast<std::size_t>(n)));
        for (const CHole& h : set) {
            const int len = FormatXYLine(h.m_x, h.m_y, buf);
            ar.WriteString(std::string_view(buf, static_cast<std::size_t>(len)));
        }
    }
    m_dataModified = false;
}

void CPexDoc::WriteDrills(LineWriter& ar) {
    char buf[64];
    for (const CDrill& d : m_drills) {
        const long mils = static_cast<long>(d.m_diameter / 10.0 + 0.5);
        const int n = std::snprintf(buf, sizeof buf, "T%dC%ld\r\n", d.m_tNumber, mils);
        ar.WriteString(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    m_drillsModified = false;
}

void CPexDoc::ClearBoard() {
    m_pcb.DeleteAll();
    m_curSet = nullptr;
    m_zoom = 100;
    if (m_observer != nullptr) {
        m_observer->SetZoomPane(100);
    }
    m_dataPath.clear();
    UpdateAllViews();
}

void CPexDoc::ClearDrills() {
    m_drills.DeleteAll();
    m_drillPath.clear();
}

void CPexDoc::TakeUndoCopy() {
    m_undo.DeleteAll();
    m_undo.Copy(m_pcb);
}

void CPexDoc::OnEditUndo() {
    m_pcb.DeleteAll();
    m_pcb.Copy(m_undo);
    m_undo.DeleteAll();
    UpdateAllViews();
    SetModifiedFlag(true);
    m_dataModified = true;
}

void CPexDoc::DeleteContents() {
    const int mode = App().m_fileMode;
    if (mode != FM_OPEN_DRILLS) {
        ClearBoard();
        m_undo.DeleteAll();
    }
    if (mode != FM_OPEN_DATA) {
        ClearDrills();
    }
    UpdateAllViews();
}

void CPexDoc::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    SetModifiedFlag(false);
    m_drillsModified = false;
    m_dataModified = false;
}

bool CPexDoc::SaveModified(const std::function<bool()>& saveDataAs,
                           const std::function<bool()>& saveDrillsAs) {
    const int mode = App().m_fileMode;
    const auto ask = [](const std::string& path, const std::function<bool()>& saveAs) {
        const MsgAnswer a = ShowMessage("Uložit změněný soubor " + PrintableText(path) + " ?",
                                        MsgIcon::Question, MsgButtons::YesNoCancel);
        if (a == MsgAnswer::Cancel) {
            return false;
        }
        if (a == MsgAnswer::Yes && saveAs) {
            return saveAs();
        }
        return true;
    };
    if (m_dataModified && mode != FM_OPEN_DRILLS && !ask(m_dataPath, saveDataAs)) {
        return false;
    }
    if (m_drillsModified && mode != FM_OPEN_DATA && !ask(m_drillPath, saveDrillsAs)) {
        return false;
    }
    return true;
}

bool CPexDoc::RunEditCommand(const std::function<bool(CPcb&)>& op, unsigned steps) {
    if (steps & EDIT_UNDO) {
        TakeUndoCopy();
    }
    if (!op(m_pcb)) {
        return false;
    }
    if (steps & EDIT_BOUNDS) {
        m_pcb.CalcBounds();
    }
    if (steps & EDIT_VIEWS) {
        UpdateAllViews();
    }
    if (steps & EDIT_MODIFIED) {
        SetModifiedFlag(true);
        m_dataModified = true;
    }
    return true;
}

std::optional<std::string> DriNameFromTitle(const std::string& caption) {
    if (caption.find("Untitled") != std::string::npos) {
        return std::nullopt;
    }
    const std::size_t cut = caption.find_first_of(". ");
    if (cut == std::string::npos) {
        return std::nullopt;
    }
    return caption.substr(0, cut) + ".dri";
}
