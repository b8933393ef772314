#pragma once
// The editor's document without its window: it owns the board, the undo
// copy and the drill table, reads and writes the drill data file and the
// drill table file through one load/store hook driven by the application's
// file mode, and runs the edit commands with their one-level undo.

#include <functional>
#include <optional>
#include <string>

#include "pex/files/drill_data.h"
#include "pex/files/line_io.h"
#include "pex/model/drill.h"
#include "pex/model/pcb.h"

/// What the document asks of its windows; the Qt editor implements it.
class IDocObserver {
  public:
    virtual ~IDocObserver() = default;
    /// Every view redraws the document.
    virtual void UpdateAllViews() {}
    /// The zoom pane of the main frame shows `zoom` percent.
    virtual void SetZoomPane(int zoom) { (void)zoom; }
};

/// Steps of the edit-command protocol.
enum EditStep : unsigned {
    EDIT_UNDO = 1,      ///< U: take the undo copy
    EDIT_BOUNDS = 2,    ///< E: recompute the board's bounds
    EDIT_VIEWS = 4,     ///< V: update all views
    EDIT_MODIFIED = 8,  ///< M: mark the document and the drill data modified
    EDIT_ALL = 15,
};

class CPexDoc {
  public:
    CPexDoc() = default;
    CPexDoc(const CPexDoc&) = delete;
    CPexDoc& operator=(const CPexDoc&) = delete;

    double m_coefficient = 1.0;  ///< factor for every X and Y read
    int m_zoom = 100;
    bool m_drillsModified = false;
    bool m_dataModified = false;
    std::string m_drillPath;  ///< full path of the drill table file last read
    std::string m_dataPath;   ///< full path of the drill data file last read
    CPcb m_pcb;
    CPcb m_undo;
    CHoleSet* m_curSet = nullptr;  ///< the set receiving XY lines during a read; not owned
    CDrillSet m_drills;
    int m_pixelsPerInch = 0;

    // What the application framework keeps for a document.
    std::string m_pathName;  ///< the file last opened or saved through the framework
    IDocObserver* m_observer = nullptr;
    /// The coefficient dialog of File Open: the value on OK, none on Cancel.
    /// Unset: as if cancelled.
    std::function<std::optional<double>()> m_coefficientDialog;

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    /// Load hook: a drill table file with FM_OPEN_DRILLS, otherwise a drill
    /// data file. False when an error in the file stopped the read.
    bool Load(LineReader& ar);
    /// Store hook: the drill data file with FM_SAVE_DATA, the drill table
    /// with FM_SAVE_DRILLS, nothing with any other mode.
    void Store(LineWriter& ar);

    /// The line loop of both readers; in drill mode (FM_OPEN_DRILLS) only
    /// lines with both C and T count. The first error empties what was being
    /// read (the board, or the drill table) and ends the loop with false.
    bool ReadLines(LineReader& ar);
    bool ParseTLine(const std::string& line, int lineNumber);
    bool ParseXYLine(const std::string& line, int lineNumber);
    bool ParseDrillLine(const std::string& line, int lineNumber);
    void WriteData(LineWriter& ar);
    void WriteDrills(LineWriter& ar);
    static bool NearlyEqual(double a, double b);

    /// All hole sets destroyed, zoom back to 100, m_dataPath forgotten, views updated.
    void ClearBoard();
    /// All drills destroyed, m_drillPath forgotten.
    void ClearDrills();
    void TakeUndoCopy();
    /// Puts the undo copy back in place of the board (one level, no redo).
    void OnEditUndo();
    /// Called before each read and for a new document: empties what the
    /// file mode says the coming file replaces.
    void DeleteContents();
    /// The framework's new document: everything emptied, nothing modified.
    void OnNewDocument();
    /// The prompt for unsaved changes before New, Open, Open drill table and
    /// exit. Yes runs the given Save As command, which returns whether it
    /// saved; Cancel, or a save that was cancelled or failed, returns false,
    /// so the command that asked is dropped and no work is lost. A file
    /// without a path is named `title`, as the title bar names the document.
    bool SaveModified(const std::function<bool()>& saveDataAs,
                      const std::function<bool()>& saveDrillsAs, const std::string& title = {});

    /// An edit command: U, then `op` on the board, then E, V, M, each when
    /// named in `steps`. When `op` returns false (its dialog was cancelled)
    /// the steps after it are left out; the result is what `op` returned.
    bool RunEditCommand(const std::function<bool(CPcb&)>& op, unsigned steps = EDIT_ALL);

    void UpdateAllViews();

  private:
    bool ReadDataFile(LineReader& ar);
    bool ReadDrillFile(LineReader& ar);

    bool m_modified = false;
};

/// The drill table name for the drill data file in the main window's
/// caption: cut before the first '.' or blank, plus ".dri". None when the
/// caption contains "Untitled" or has neither character.
std::optional<std::string> DriNameFromTitle(const std::string& caption);
