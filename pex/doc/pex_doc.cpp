/*
 * Holds the document's state and the paths by which it is read, written, edited and emptied. The
 * application's file mode steers most of it: Load and Store choose the file kind by it, ReadLines
 * the parser, DeleteContents and SaveModified the part that the coming file replaces. The mode
 * must therefore be set before these are called. A read passes its lines to the Parse methods,
 * which fill the board or the drill table, while edits go through RunEditCommand, which takes the
 * undo copy that OnEditUndo later puts back.
 */
#include "pex_doc.h"

#include "pex/model/app_context.h"

bool CPexDoc::NearlyEqual(double a, double b) {
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::NearlyEqual(a, b);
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
        // Going back to 1.0 first makes a cancelled or unset dialog read the file unscaled. In
        // other modes the coefficient of the last read stays in force.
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
        // A line may hold both kinds of data. The T part goes first because it picks the set in
        // m_curSet that the X and Y part of the same line is added to. A line with none of these
        // letters is skipped, but still counts in lineNumber.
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
    // The clearing below destroys the sets, so m_curSet must not go on pointing at one of them.
    m_curSet = nullptr;
    if (drills) {
        ClearDrills();
    } else {
        ClearBoard();
    }
    return false;
}

bool CPexDoc::ParseTLine(const std::string& line, int lineNumber) {
    return ReadTLine(line, lineNumber, m_pcb, m_curSet);
}

bool CPexDoc::ParseXYLine(const std::string& line, int lineNumber) {
    return ReadXYLine(line, lineNumber, m_coefficient, m_curSet);
}

bool CPexDoc::ParseDrillLine(const std::string& line, int lineNumber) {
    return ReadDrillLine(line, lineNumber, m_drills);
}

void CPexDoc::WriteData(LineWriter& ar) {
    WriteDataFile(m_pcb, ar);
    m_dataModified = false;
}

void CPexDoc::WriteDrills(LineWriter& ar) {
    WriteDrillFile(m_drills, ar);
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
    // Emptying m_undo drops the copy kept for the edit before, which is why there is just one
    // level of undo.
    m_undo.DeleteAll();
    m_undo.Copy(m_pcb);
}

void CPexDoc::OnEditUndo() {
    m_pcb.DeleteAll();
    m_pcb.Copy(m_undo);
    // An empty undo copy means there is nothing left to undo, so a second undo is not offered.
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
    // Empties both board and drill table only when the file mode is neither FM_OPEN_DATA nor
    // FM_OPEN_DRILLS; in those modes DeleteContents keeps one of the two.
    DeleteContents();
    m_pathName.clear();
    SetModifiedFlag(false);
    m_drillsModified = false;
    m_dataModified = false;
}

bool CPexDoc::SaveModified(const std::function<bool()>& saveDataAs,
                           const std::function<bool()>& saveDrillsAs, const std::string& title) {
    const int mode = App().m_fileMode;
    const auto ask = [&title](const std::string& path, const std::function<bool()>& saveAs) {
        const std::string name = PrintableText(path.empty() ? title : path);
        const MsgAnswer a = ShowMessage("Uložit změněný soubor " + name + " ?", MsgIcon::Question,
                                        MsgButtons::YesNoCancel);
        if (a == MsgAnswer::Cancel) {
            return false;
        }
        // The test of saveAs is needed because calling an empty std::function throws; without a
        // command, Yes goes on as No does.
        if (a == MsgAnswer::Yes && saveAs) {
            return saveAs();
        }
        return true;
    };
    // The board is asked about before the drill table, and a refusal here returns before the
    // second question is shown.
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
    // The bounds come before the repaint, so that the views redraw a board whose bounds fit its
    // holes.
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
    // The first dot or blank ends the name: "board.txt - Editor" gives "board.dri", and "my
    // board.txt" gives "my.dri".
    const std::size_t cut = caption.find_first_of(". ");
    if (cut == std::string::npos) {
        return std::nullopt;
    }
    return caption.substr(0, cut) + ".dri";
}
