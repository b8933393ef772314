#pragma once
// The progress windows of the long board operations: the suboptimization
// window (CSuboptDlg) and the duplicate search window (CDupSearchDlg), which
// stays on as the summary. The operation runs without processing events, so
// the windows repaint themselves when their figures change; on a board of a
// million holes they do so at most every few tens of milliseconds, and the
// final figures are always shown.

#include <QDialog>
#include <QElapsedTimer>
#include <cstdint>
#include <optional>

#include "dialog_widgets.h"
#include "pex/ops/operation_ui.h"

class QLabel;
class QProgressBar;
class QPushButton;

/// Decides when a progress window repaints: at most once per interval,
/// looking at the clock only every few updates.
class ProgressPacer {
  public:
    static constexpr int kIntervalMs = 40;

    ProgressPacer() { m_timer.start(); }
    /// Whether a repaint is due now; restarts the interval when it is.
    bool Due() {
        if ((++m_calls & 63u) != 0) {
            return false;
        }
        if (m_timer.elapsed() < kIntervalMs) {
            return false;
        }
        m_timer.restart();
        return true;
    }
    void Restart() { m_timer.restart(); }

  private:
    QElapsedTimer m_timer;
    unsigned m_calls = 0;
};

/// Base of both windows: the value texts and bars by control id, and the
/// show that maps the window at once.
class CProgressDlg : public QDialog {
  public:
    /// The value text with control id `id` (none for another id).
    QLabel* Value(int id) const;
    QProgressBar* Bar(int id) const;

  protected:
    CProgressDlg(const char* caption, QWidget* parent);
    /// A value text with its initial text, wide enough for any count.
    QLabel* MakeValue(int id, const char* initial);
    QProgressBar* MakeBar(int id);
    /// Centred on the screen, shown, and painted before the operation goes on.
    void ShowNow();
    /// The window's controls painted now (no event loop runs meanwhile).
    void RepaintNow();
    static void SetBar(QProgressBar* bar, std::int64_t value, std::int64_t total);
    static void SetCount(QLabel* label, const std::optional<std::int64_t>& value);

    ProgressPacer m_pacer;
};

/// " Suboptimalizace": the whole run and the current hole set.
class CSuboptDlg : public CProgressDlg, public ISuboptProgress {
  public:
    /// Made visible at once.
    explicit CSuboptDlg(QWidget* parent = nullptr);

    void SetTotal(std::int64_t total) override;
    void SetRunDone(std::int64_t done) override;
    void SetSetTotal(std::int64_t total) override;
    void SetSetDone(std::int64_t done) override;
    void SetTNumber(int tNumber) override;

    /// The figures told so far into the controls, and a repaint.
    void Flush();

  private:
    /// After an update: a repaint when due, and always once the run is
    /// complete or a set without holes has been shown (a box follows for it).
    void Changed(bool now = false);

    std::optional<std::int64_t> m_total, m_runDone, m_setTotal, m_setDone;
    std::optional<int> m_tNumber;
};

/// " Optimalizace trasy": the board's path at the start and now, how much
/// shorter it is, and Cancel, which stops the run with the best order found
/// so far. The run lets the window have its events whenever it reports, so
/// Cancel can be pressed; the rest of the editor waits.
class CPathOptProgressDlg : public CProgressDlg, public IPathOptProgress {
  public:
    /// Made visible at once.
    explicit CPathOptProgressDlg(QWidget* parent = nullptr);

    bool Report(std::int64_t startLength, std::int64_t currentLength) override;
    /// Escape and the window's close button cancel too; the window stays
    /// until the run has stopped.
    void reject() override { m_cancelled = true; }

    QPushButton* CancelButton() const { return m_cancel; }
    bool Cancelled() const { return m_cancelled; }

  private:
    QPushButton* m_cancel;
    bool m_cancelled = false;
};

/// " Hledání duplicit": modeless while the search runs, then modal as the
/// summary with the bar hidden and OK shown.
class CDupSearchDlg : public CProgressDlg, public IDupSearchProgress {
  public:
    /// Made visible at once; the summary is run through `runModal`.
    explicit CDupSearchDlg(QWidget* parent = nullptr, ModalRunner runModal = ExecModal);

    void ShowTotal(std::int64_t total) override;
    void ShowChecked(std::int64_t checked) override;
    void ShowFound(std::int64_t found) override;
    void ShowSummary() override;

    void Flush();
    QPushButton* OkButton() const { return m_ok; }

  private:
    void Changed(bool now = false);

    ModalRunner m_runModal;
    QPushButton* m_ok;
    std::optional<std::int64_t> m_total, m_checked, m_found;
};
