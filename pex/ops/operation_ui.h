#pragma once
// The seam between the editor's whole-board operations and whoever shows
// their dialogs and progress windows: the Qt editor, `pex --batch`, tests.
// Message boxes go through the messages sink of the model (ShowMessage).

#include <cstdint>
#include <memory>

class ShiftDlgRules;
class CorrectionDlgRules;
class PanelDlgRules;
class DuplicityDlgRules;
class ControlHolesDlgRules;
class OrderNumberDlgRules;
class PredrillDlgRules;
class PathOptDlgRules;

/// The suboptimization progress window (modeless, no buttons). Counts are
/// 64-bit: the window shows boards of any size, not only 16-bit ranges.
/// The figures arrive after every placed hole, a million times on a big
/// board: a window repaints as often as it sees fit, the last figures of a
/// run are the ones that count.
class ISuboptProgress {
  public:
    virtual ~ISuboptProgress() = default;
    virtual void SetTotal(std::int64_t total) = 0;     ///< 1134 and the range of bar 1133
    virtual void SetRunDone(std::int64_t done) = 0;    ///< 1135 and the position of bar 1133
    virtual void SetSetTotal(std::int64_t total) = 0;  ///< 1137 and the range of bar 1136
    virtual void SetSetDone(std::int64_t done) = 0;    ///< 1138 and the position of bar 1136
    virtual void SetTNumber(int tNumber) = 0;          ///< label 1139
};

/// The duplicate search window: modeless progress while the search runs,
/// then the same window modal as the summary. The checked count arrives
/// after every hole, as for the suboptimization window.
class IDupSearchProgress {
  public:
    virtual ~IDupSearchProgress() = default;
    virtual void ShowTotal(std::int64_t total) = 0;      ///< 1130 and the bar's range
    virtual void ShowChecked(std::int64_t checked) = 0;  ///< 1131 and the bar's position
    virtual void ShowFound(std::int64_t found) = 0;      ///< 1132
    /// Closes the modeless window and shows it again modally with the last
    /// three numbers, the bar hidden and OK shown; returns when OK is pressed.
    virtual void ShowSummary() = 0;
};

/// The path optimisation window: told a few times a second the board's
/// path at the start and now; answering false (its Cancel) stops the run,
/// which keeps the best order found so far.
class IPathOptProgress {
  public:
    virtual ~IPathOptProgress() = default;
    virtual bool Report(std::int64_t startLength, std::int64_t currentLength) = 0;
};

/// One call per dialog: shows it modally with the rules' data as initial
/// values, resolves each OK press with the rules' OnOK and PressOK, and
/// returns true when the dialog closed with OK (its data filled in).
class IOperationUi {
  public:
    virtual ~IOperationUi() = default;
    virtual bool RunShiftDlg(ShiftDlgRules& dlg) = 0;
    virtual bool RunCorrectionDlg(CorrectionDlgRules& dlg) = 0;
    virtual bool RunPanelDlg(PanelDlgRules& dlg) = 0;
    virtual bool RunDuplicityDlg(DuplicityDlgRules& dlg) = 0;
    virtual bool RunControlHolesDlg(ControlHolesDlgRules& dlg) = 0;
    virtual bool RunOrderNumberDlg(OrderNumberDlgRules& dlg) = 0;
    virtual bool RunPredrillDlg(PredrillDlgRules& dlg) = 0;
    virtual bool RunPathOptDlg(PathOptDlgRules& dlg) = 0;

    /// Makes the suboptimization window; none when it cannot be made.
    virtual std::unique_ptr<ISuboptProgress> OpenSuboptProgress() = 0;
    /// Makes the duplicate search window; none when it cannot be made.
    virtual std::unique_ptr<IDupSearchProgress> OpenDupSearchProgress() = 0;
    /// Makes the path optimisation window; none when it cannot be made.
    virtual std::unique_ptr<IPathOptProgress> OpenPathOptProgress() = 0;

    /// The system's warning beep.
    virtual void Beep() = 0;
};

/// A suboptimization window that shows nothing.
class SilentSuboptProgress : public ISuboptProgress {
  public:
    void SetTotal(std::int64_t) override {}
    void SetRunDone(std::int64_t) override {}
    void SetSetTotal(std::int64_t) override {}
    void SetSetDone(std::int64_t) override {}
    void SetTNumber(int) override {}
};

/// A duplicate search window that shows nothing.
class SilentDupSearchProgress : public IDupSearchProgress {
  public:
    void ShowTotal(std::int64_t) override {}
    void ShowChecked(std::int64_t) override {}
    void ShowFound(std::int64_t) override {}
    void ShowSummary() override {}
};

/// A path optimisation window that shows nothing and is never cancelled.
class SilentPathOptProgress : public IPathOptProgress {
  public:
    bool Report(std::int64_t, std::int64_t) override { return true; }
};

/// Cancels every dialog, opens windows that show nothing and never beeps:
/// the base for front ends that answer only the dialogs they need.
class QuietOperationUi : public IOperationUi {
  public:
    bool RunShiftDlg(ShiftDlgRules&) override { return false; }
    bool RunCorrectionDlg(CorrectionDlgRules&) override { return false; }
    bool RunPanelDlg(PanelDlgRules&) override { return false; }
    bool RunDuplicityDlg(DuplicityDlgRules&) override { return false; }
    bool RunControlHolesDlg(ControlHolesDlgRules&) override { return false; }
    bool RunOrderNumberDlg(OrderNumberDlgRules&) override { return false; }
    bool RunPredrillDlg(PredrillDlgRules&) override { return false; }
    bool RunPathOptDlg(PathOptDlgRules&) override { return false; }
    std::unique_ptr<ISuboptProgress> OpenSuboptProgress() override {
        return std::make_unique<SilentSuboptProgress>();
    }
    std::unique_ptr<IDupSearchProgress> OpenDupSearchProgress() override {
        return std::make_unique<SilentDupSearchProgress>();
    }
    std::unique_ptr<IPathOptProgress> OpenPathOptProgress() override {
        return std::make_unique<SilentPathOptProgress>();
    }
    void Beep() override {}
};
