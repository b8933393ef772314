#pragma once
// An operation UI for tests: every dialog plays a script of steps (each
// fills in the dialog's fields and presses OK, or returns false to press
// Cancel); OK presses go through the rules and PressOK, so refusals and
// questions reach the recording messages sink. Progress windows record
// what they were told.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pex/ops/dlg_verdict.h"
#include "pex/ops/drill_ops.h"
#include "pex/ops/duplicates.h"
#include "pex/ops/marking.h"
#include "pex/ops/operation_ui.h"
#include "pex/ops/panel.h"
#include "pex/ops/path_optimizer.h"
#include "pex/ops/transforms.h"

struct SuboptLog {
    std::int64_t total = -1, runDone = -1, setTotal = -1, setDone = -1;
    std::vector<int> tNumbers;            // every set announced, in order
    std::vector<std::int64_t> setTotals;  // its count
    bool closed = false;
};

// The window the operation owns; what it is told stays in the test's log.
struct SuboptWindow : ISuboptProgress {
    explicit SuboptWindow(std::shared_ptr<SuboptLog> l) : log(std::move(l)) {}
    ~SuboptWindow() override { log->closed = true; }
    void SetTotal(std::int64_t v) override { log->total = v; }
    void SetRunDone(std::int64_t v) override { log->runDone = v; }
    void SetSetTotal(std::int64_t v) override {
        log->setTotal = v;
        log->setTotals.push_back(v);
    }
    void SetSetDone(std::int64_t v) override { log->setDone = v; }
    void SetTNumber(int t) override { log->tNumbers.push_back(t); }
    std::shared_ptr<SuboptLog> log;
};

struct DupLog {
    std::int64_t total = -1, checked = -1, found = -1;
    int summaries = 0;
    DupCounts atSummary;
};

struct DupWindow : IDupSearchProgress {
    explicit DupWindow(std::shared_ptr<DupLog> l) : log(std::move(l)) {}
    void ShowTotal(std::int64_t v) override { log->total = v; }
    void ShowChecked(std::int64_t v) override { log->checked = v; }
    void ShowFound(std::int64_t v) override { log->found = v; }
    void ShowSummary() override {
        ++log->summaries;
        log->atSummary = {log->total, log->checked, log->found};
    }
    std::shared_ptr<DupLog> log;
};

struct PathOptLog {
    std::vector<std::int64_t> starts, lengths;  // every report
    int cancelAt = 0;                           // the report answered with Cancel (0: none)
};

struct PathOptWindow : IPathOptProgress {
    explicit PathOptWindow(std::shared_ptr<PathOptLog> l) : log(std::move(l)) {}
    bool Report(std::int64_t start, std::int64_t current) override {
        log->starts.push_back(start);
        log->lengths.push_back(current);
        return static_cast<int>(log->lengths.size()) != log->cancelAt;
    }
    std::shared_ptr<PathOptLog> log;
};

class ScriptedUi : public IOperationUi {
  public:
    template <class Rules>
    using Script = std::deque<std::function<bool(Rules&)>>;

    Script<ShiftDlgRules> shift;
    Script<CorrectionDlgRules> correction;
    Script<PanelDlgRules> panel;
    Script<DuplicityDlgRules> duplicity;
    Script<ControlHolesDlgRules> controlHoles;
    Script<OrderNumberDlgRules> orderNumber;
    Script<PredrillDlgRules> predrill;
    Script<PathOptDlgRules> pathOpt;

    std::vector<int> focuses;  // the field focused after each refused OK
    int dialogsShown = 0;
    int beeps = 0;
    bool progressAvailable = true;
    // The windows made, kept after the operation closed them.
    std::shared_ptr<SuboptLog> subopt;
    std::shared_ptr<DupLog> dup;
    std::shared_ptr<PathOptLog> pathOptLog = std::make_shared<PathOptLog>();

    bool RunShiftDlg(ShiftDlgRules& d) override { return Play(d, shift); }
    bool RunCorrectionDlg(CorrectionDlgRules& d) override { return Play(d, correction); }
    bool RunPanelDlg(PanelDlgRules& d) override { return Play(d, panel); }
    bool RunDuplicityDlg(DuplicityDlgRules& d) override { return Play(d, duplicity); }
    bool RunControlHolesDlg(ControlHolesDlgRules& d) override { return Play(d, controlHoles); }
    bool RunOrderNumberDlg(OrderNumberDlgRules& d) override { return Play(d, orderNumber); }
    bool RunPredrillDlg(PredrillDlgRules& d) override { return Play(d, predrill); }
    bool RunPathOptDlg(PathOptDlgRules& d) override { return Play(d, pathOpt); }

    std::unique_ptr<ISuboptProgress> OpenSuboptProgress() override {
        if (!progressAvailable) {
            return nullptr;
        }
        subopt = std::make_shared<SuboptLog>();
        return std::make_unique<SuboptWindow>(subopt);
    }
    std::unique_ptr<IDupSearchProgress> OpenDupSearchProgress() override {
        if (!progressAvailable) {
            return nullptr;
        }
        dup = std::make_shared<DupLog>();
        return std::make_unique<DupWindow>(dup);
    }
    std::unique_ptr<IPathOptProgress> OpenPathOptProgress() override {
        if (!progressAvailable) {
            return nullptr;
        }
        return std::make_unique<PathOptWindow>(pathOptLog);
    }
    void Beep() override { ++beeps; }

  private:
    // Plays the script; with the script used up the user presses Cancel.
    template <class Rules>
    bool Play(Rules& dlg, Script<Rules>& script) {
        ++dialogsShown;
        while (!script.empty()) {
            auto step = std::move(script.front());
            script.pop_front();
            if (!step(dlg)) {
                return false;
            }
            const OkPress press = PressOK(dlg.OnOK(), *this);
            if (press.end != DlgEnd::StayOpen) {
                return press.end == DlgEnd::Ok;
            }
            focuses.push_back(press.focus);
        }
        return false;
    }
};

/// A script step that presses OK without touching the fields.
template <class Rules>
bool PressOkAsIs(Rules&) {
    return true;
}
