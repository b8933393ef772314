/*
 * Builds three progress windows and keeps their labels and bars in step with a running operation.
 * In the suboptimization and duplicate windows each setter stores its figure and calls Changed,
 * which decides with the pacer whether to Flush; Flush finds the controls by id, writes the known
 * figures and repaints at once. The path window has no such buffering: Report writes its figures
 * directly, lets events through and answers whether the run may go on. All three constructors end
 * in ShowNow, so a window has had its chance to appear before the caller starts work.
 */
#include "progress_windows.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <limits>

#include "pex/ops/duplicates.h"
#include "pex/ops/path_optimizer.h"
#include "pex/ops/subopt.h"

namespace {

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// How long the window may take to appear before the operation starts anyway.
constexpr int kExposeWaitMs = 500;

}  // namespace

CProgressDlg::CProgressDlg(const char* caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(Utf8(caption));
    setModal(false);
}

QLabel* CProgressDlg::Value(int id) const {
    // Controls are found by the object name MakeValue gave them, so no pointers are kept. An id
    // that was never made gives null, and Flush uses the result unchecked: every id it asks for
    // must be created in the constructor.
    return findChild<QLabel*>(ControlName("static", id));
}

QProgressBar* CProgressDlg::Bar(int id) const {
    return findChild<QProgressBar*>(ControlName("progress", id));
}

QLabel* CProgressDlg::MakeValue(int id, const char* initial) {
    auto* label = new QLabel(Utf8(initial), this);
    label->setObjectName(ControlName("static", id));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for any count from the start: the layout is not redone
    // while the operation runs.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")));
    return label;
}

QProgressBar* CProgressDlg::MakeBar(int id) {
    auto* bar = new QProgressBar(this);
    bar->setObjectName(ControlName("progress", id));
    bar->setTextVisible(false);
    // Gives the new bar the range 0 to 1 at value 0, so it stands empty until a total is known.
    SetBar(bar, 0, 0);
    return bar;
}

void CProgressDlg::SetBar(QProgressBar* bar, std::int64_t value, std::int64_t total) {
    // The bar takes int ranges: larger counts are scaled down alike. A range
    // of 0 would make it a busy indicator, so an empty one is 0 of 1.
    int shift = 0;
    // Value and total are shifted by the same number of bits, which keeps their ratio. A total of
    // 3,000,000,000 is above the int maximum of 2,147,483,647, so shift becomes 1: the range is
    // 1,500,000,000 and a value of 1,000,000,000 becomes 500,000,000.
    while ((total >> shift) > std::numeric_limits<int>::max()) {
        ++shift;
    }
    const int max = total > 0 ? static_cast<int>(total >> shift) : 1;
    const std::int64_t scaled = value > 0 ? value >> shift : 0;
    // The range goes first because QProgressBar ignores a value outside its current range. For the
    // same reason the value is held to 0..max: with a total of 0 and a value of 5, max is 1 and
    // the bar is full.
    bar->setRange(0, max);
    bar->setValue(static_cast<int>(std::min<std::int64_t>(scaled, max)));
}

void CProgressDlg::SetCount(QLabel* label, const std::optional<std::int64_t>& value) {
    // A figure not told yet leaves the label's initial text in place; a told 0 is written as 0.
    if (value) {
        label->setText(QString::number(*value));
    }
}

void CProgressDlg::ShowNow() {
    // The size has to be settled first, since the centring below works from rect().
    adjustSize();
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    // The window system shows the window only once it has had its events;
    // user input waits until the operation is done.
    QElapsedTimer waited;
    waited.start();
    // Runs at least one pass of events, then repeats until the window is exposed, has no native
    // handle or the wait is used up. Without the time limit a window that is never exposed would
    // hold up the operation forever.
    do {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } while (windowHandle() != nullptr && !windowHandle()->isExposed() &&
             waited.elapsed() < kExposeWaitMs);
    // Counts the first repaint interval from now, not from the construction of the window, which
    // may lie the whole wait earlier.
    m_pacer.Restart();
}

void CProgressDlg::RepaintNow() {
    if (isVisible()) {
        // repaint() paints before it returns, whereas update() would only queue an event that
        // nobody handles while the operation runs.
        repaint();
    }
}

// ---------------------------------------------------------------------------

CSuboptDlg::CSuboptDlg(QWidget* parent) : CProgressDlg(SuboptDlgTexts::kCaption, parent) {
    using T = SuboptDlgTexts;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    const auto row = [&](int r, QLabel* label, int id, const char* initial) {
        grid->addWidget(label, r, 0);
        grid->addWidget(MakeValue(id, initial), r, 1);
    };
    row(0, new QLabel(Utf8(T::kTotalLabel), this), T::IDC_TOTAL, T::kSumInitial);
    row(1, new QLabel(Utf8(T::kDoneLabel), this), T::IDC_RUN_DONE, T::kDoneInitial);
    auto* setLabel = new QLabel(Utf8(T::kSetLabelInitial), this);
    // This caption carries a "static" name like the value texts, so Flush can reach it through
    // Value and write the set's number into it.
    setLabel->setObjectName(ControlName("static", T::IDC_SET_LABEL));
    setLabel->setMinimumWidth(
        setLabel->fontMetrics().horizontalAdvance(Utf8(T::kSetLabelInitial) + "00000000"));
    // Row 2 holds no controls; its height is the gap between the figures of the run and those of
    // the set.
    grid->setRowMinimumHeight(2, 8);
    row(3, setLabel, T::IDC_SET_TOTAL, T::kSumInitial);
    row(4, new QLabel(Utf8(T::kDoneLabel), this), T::IDC_SET_DONE, T::kDoneInitial);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeBar(T::IDC_RUN_BAR));
    layout->addWidget(MakeBar(T::IDC_SET_BAR));
    setMinimumWidth(360);
    ShowNow();
}

void CSuboptDlg::SetTotal(std::int64_t total) {
    m_total = total;
    Changed();
}

void CSuboptDlg::SetRunDone(std::int64_t done) {
    m_runDone = done;
    Changed();
}

void CSuboptDlg::SetSetTotal(std::int64_t total) {
    m_setTotal = total;
    Changed();
}

// m_setTotal is compared as an optional: 0 forces a flush, while a total not told yet does not.
// SetSetTotal therefore has to come before this call for an empty set to be shown.
void CSuboptDlg::SetSetDone(std::int64_t done) {
    m_setDone = done;
    // The last figure of a set's start: a set without holes gets a box next.
    Changed(m_setTotal == 0);
}

void CSuboptDlg::SetTNumber(int tNumber) {
    m_tNumber = tNumber;
    Changed();
}

void CSuboptDlg::Changed(bool now) {
    // Both figures must be known; a total of 0 with 0 done counts as complete, and once complete
    // each further update flushes at once. Before that Due() looks at the clock only on every 64th
    // call: with updates 1 ms apart the first look comes after about 64 ms and finds the 40 ms
    // interval over.
    const bool complete = m_total && m_runDone && *m_runDone >= *m_total;
    if (now || complete || m_pacer.Due()) {
        Flush();
    }
}

void CSuboptDlg::Flush() {
    using T = SuboptDlgTexts;
    SetCount(Value(T::IDC_TOTAL), m_total);
    SetCount(Value(T::IDC_RUN_DONE), m_runDone);
    SetCount(Value(T::IDC_SET_TOTAL), m_setTotal);
    SetCount(Value(T::IDC_SET_DONE), m_setDone);
    if (m_tNumber) {
        Value(T::IDC_SET_LABEL)->setText(QString::asprintf(T::kSetLabelFormat, *m_tNumber));
    }
    // Figures not told yet count as 0 here, so a bar without any figures is drawn as 0 of 1.
    SetBar(Bar(T::IDC_RUN_BAR), m_runDone.value_or(0), m_total.value_or(0));
    SetBar(Bar(T::IDC_SET_BAR), m_setDone.value_or(0), m_setTotal.value_or(0));
    RepaintNow();
}

// ---------------------------------------------------------------------------

CPathOptProgressDlg::CPathOptProgressDlg(QWidget* parent)
    : CProgressDlg(PathOptProgressTexts::kCaption, parent) {
    using T = PathOptProgressTexts;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    const auto row = [&](int r, const char* label, int id) {
        grid->addWidget(new QLabel(Utf8(label), this), r, 0);
        grid->addWidget(MakeValue(id, T::kInitial), r, 1);
    };
    row(0, T::kStartLabel, T::IDC_START);
    row(1, T::kCurrentLabel, T::IDC_CURRENT);
    row(2, T::kSavedLabel, T::IDC_SAVED);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(ControlName("button", 2));
    // A click only raises the flag. The run learns of it from the return value of Report, at the
    // latest at the next call.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(320);
    // Only this window takes input while the run lets events through.
    setWindowModality(Qt::ApplicationModal);
    // Has to follow the modality setting, because Qt does not apply a new modality to a window
    // that is already visible.
    ShowNow();
}

bool CPathOptProgressDlg::Report(std::int64_t startLength, std::int64_t currentLength) {
    using T = PathOptProgressTexts;
    SetCount(Value(T::IDC_START), startLength);
    SetCount(Value(T::IDC_CURRENT), currentLength);
    // The share of the starting length saved so far, in percent: from 20000 down to 15000 it is
    // 100 * 5000 / 20000 = 25. A current path longer than the start gives a negative figure, and a
    // start of 0 gives 0 instead of a division by zero.
    const double saved = startLength > 0
                             ? 100.0 * static_cast<double>(startLength - currentLength) /
                                   static_cast<double>(startLength)
                             : 0.0;
    Value(T::IDC_SAVED)->setText(QString::fromStdString(FormatFixed(saved, 0, 1) + " %"));
    // User input is let through here, unlike in ShowNow, so a Cancel click can set m_cancelled
    // just before it is returned. Paint events of other windows are handled too, so the caller's
    // data must be in a consistent state whenever it reports.
    QApplication::processEvents();
    // The flag is never cleared: once cancelled, each later call returns false as well.
    return !m_cancelled;
}

// ---------------------------------------------------------------------------

CDupSearchDlg::CDupSearchDlg(QWidget* parent, ModalRunner runModal)
    : CProgressDlg(DupSearchDlgTexts::kCaption, parent), m_runModal(std::move(runModal)) {
    using T = DupSearchDlgTexts;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    const auto row = [&](int r, const char* label, int id, const char* initial) {
        grid->addWidget(new QLabel(Utf8(label), this), r, 0);
        grid->addWidget(MakeValue(id, initial), r, 1);
    };
    row(0, T::kTotalLabel, T::IDC_TOTAL, T::kTotalInitial);
    row(1, T::kCheckedLabel, T::IDC_CHECKED, T::kCheckedInitial);
    row(2, T::kFoundLabel, T::IDC_FOUND, T::kFoundInitial);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(ControlName("button", 1));
    m_ok->setDefault(true);
    // Kept out of the layout during the search; ShowSummary brings it up.
    m_ok->hide();
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeBar(T::IDC_BAR));
    layout->addLayout(buttons);
    setMinimumWidth(360);
    ShowNow();
}

void CDupSearchDlg::ShowTotal(std::int64_t total) {
    m_total = total;
    Changed();
}

void CDupSearchDlg::ShowChecked(std::int64_t checked) {
    m_checked = checked;
    Changed();
}

void CDupSearchDlg::ShowFound(std::int64_t found) {
    m_found = found;
    Changed();
}

void CDupSearchDlg::Changed(bool now) {
    // The found count plays no part in completeness. One held back by the pacer appears with the
    // next flush, at the latest the one in ShowSummary.
    const bool complete = m_total && m_checked && *m_checked >= *m_total;
    if (now || complete || m_pacer.Due()) {
        Flush();
    }
}

void CDupSearchDlg::Flush() {
    using T = DupSearchDlgTexts;
    SetCount(Value(T::IDC_TOTAL), m_total);
    SetCount(Value(T::IDC_CHECKED), m_checked);
    SetCount(Value(T::IDC_FOUND), m_found);
    SetBar(Bar(T::IDC_BAR), m_checked.value_or(0), m_total.value_or(0));
    RepaintNow();
}

void CDupSearchDlg::ShowSummary() {
    Flush();
    // Qt takes a change of modality only while the window is hidden, so it is hidden before
    // setModal() below.
    hide();
    Bar(DupSearchDlgTexts::IDC_BAR)->hide();
    m_ok->show();
    m_ok->setFocus();
    // With the bar gone and OK added the layout needs a different height, so the size is taken
    // anew before centring.
    adjustSize();
    if (const QScreen* s = screen()) {
        move(s->availableGeometry().center() - rect().center());
    }
    setModal(true);
    m_runModal(*this);
}
