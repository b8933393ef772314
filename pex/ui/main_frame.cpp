/*
 * Builds the main window from the command, menu and toolbar tables and routes each command through
 * one QAction per id. A triggered action looks up its handler in m_handlers, runs it and asks for
 * an update of the enabled states. Such requests are gathered into one pass in the event loop,
 * which also refreshes the hole counts and the check marks of the two bars. The constructor's
 * order matters: actions come before the menus and toolbar that use them, and all the widgets come
 * before the first update.
 */
#include "main_frame.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <vector>

#include "command_table.h"
#include "pex/doc/doc_commands.h"
#include "pex/model/app_context.h"
#include "pex_view.h"
#include "toolbar_icons.h"
#include "zoom.h"

namespace {

// Passes the length explicitly, since a string_view need not end in a null character.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A status pane as wide as its widest text.
QLabel* MakePane(QWidget* parent, const QString& widest, const QString& text) {
    auto* pane = new QLabel(text, parent);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(widest) + 8);
    return pane;
}

// The key indicators' names, in the order of their panes.
constexpr const char* kLockNames[3] = {"CAP", "NUM", "SCRL"};

}  // namespace

CMainFrame::CMainFrame(CPexDoc& doc, QWidget* parent) : QMainWindow(parent), m_doc(doc) {
    // The status panes do not exist yet, so the view must not call ShowCursorPos or SetZoomPane
    // from its constructor.
    m_view = new CPexView(doc, this, this);
    setCentralWidget(m_view);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    SetCommandHandler(
        cmd::kViewToolbar, [this] { m_toolBar->setVisible(!m_toolBar->isVisible()); },
        [] { return true; });
    SetCommandHandler(
        cmd::kViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); },
        [] { return true; });
    // Needs the toolbar, the status bar and the count pane, so it follows their creation. It also
    // clears the request that the two SetCommandHandler calls posted.
    UpdateCommandUI();
}

CMainFrame::~CMainFrame() = default;

// An id missing from the command table still gets an action, only without text, tips or shortcuts.
QAction* CMainFrame::MakeAction(int id) {
    const CommandInfo* info = FindCommand(id);
    auto* action = new QAction(this);
    if (info != nullptr) {
        action->setText(Q(info->text));
        action->setStatusTip(Q(PromptOf(info->prompt)));
        // With an empty tool tip Qt falls back on the action's text.
        const std::string_view tip = ToolTipOf(info->prompt);
        action->setToolTip(tip.empty() ? QString() : Q(tip));
        QList<QKeySequence> keys;
        // Several shortcuts are separated by semicolons: "Ctrl+Z;Alt+Backspace" would give two key
        // sequences.
        for (const QString& k : Q(info->shortcuts).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            keys.append(QKeySequence(k, QKeySequence::PortableText));
        }
        action->setShortcuts(keys);
    }
    action->setIcon(ToolbarIcon(id));
    action->setIconVisibleInMenu(false);
    // Stays disabled until an update finds a handler for the id.
    action->setEnabled(false);
    // The handler is looked up at the time of the click, so it can be bound or replaced long after
    // the action was made.
    connect(action, &QAction::triggered, this, [this, id] {
        auto it = m_handlers.find(id);
        if (it != m_handlers.end()) {
            // A copy: the handler may rebind its own id.
            Handler h = it->second;
            h();
        }
        RequestCommandUpdate();
    });
    addAction(action);  // accelerators work with the menus closed
    m_actions[id] = action;
    return action;
}

void CMainFrame::CreateActions() {
    for (const CommandInfo& c : Commands()) {
        MakeAction(c.id);
    }
    // The recent-file actions have consecutive ids from kFileMru1 and stay hidden until
    // SetRecentFiles gives them a path.
    for (int i = 0; i < cmd::kRecentFiles; ++i) {
        QAction* a = MakeAction(cmd::kFileMru1 + i);
        a->setStatusTip(QStringLiteral("Otevře tento dokument"));
        a->setVisible(false);
        m_recentActions.push_back(a);
    }
    m_actions[cmd::kViewToolbar]->setCheckable(true);
    m_actions[cmd::kViewStatusBar]->setCheckable(true);
}

// Walks the flat menu table with a stack of open menus: a begin entry adds a menu to the innermost
// open one, or to the menu bar when none is open. Begin and end entries must balance, and other
// entries must lie inside a menu, since back and pop_back need a stack that is not empty.
void CMainFrame::CreateMenus() {
    std::vector<QMenu*> open;
    for (const MenuItem& item : MenuBar()) {
        if (item.id == kMenuBegin) {
            QMenu* menu = open.empty() ? menuBar()->addMenu(Q(item.title))
                                       : open.back()->addMenu(Q(item.title));
            // Enabled states are computed afresh just before the menu is seen, even if no update
            // was requested.
            connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
            open.push_back(menu);
        } else if (item.id == kMenuEnd) {
            open.pop_back();
        } else if (item.id == kMenuSeparator) {
            open.back()->addSeparator();
        } else if (item.id == kMenuRecentFiles) {
            for (QAction* a : m_recentActions) {
                open.back()->addAction(a);
            }
            m_recentSeparator = open.back()->addSeparator();
            m_recentSeparator->setVisible(false);
        } else {
            // Throws if the table names an id for which CreateActions made no action.
            open.back()->addAction(m_actions.at(item.id));
        }
    }
}

void CMainFrame::CreateToolBar() {
    m_toolBar = new QToolBar(QStringLiteral("Panel nástrojů"), this);
    m_toolBar->setObjectName(QStringLiteral("toolbar128"));
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // An id of 0 stands for a separator; other ids must already have an action, as in the menus.
    for (int id : ToolbarButtons()) {
        if (id == 0) {
            m_toolBar->addSeparator();
        } else {
            m_toolBar->addAction(m_actions.at(id));
        }
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    m_cursorPane = MakePane(bar, QStringLiteral("100000,100000"), QStringLiteral("100000,100000"));
    m_zoomPane = MakePane(bar, QStringLiteral("  100 %"), QStringLiteral("  100 %"));
    bar->addPermanentWidget(m_cursorPane);
    bar->addPermanentWidget(m_zoomPane);
    // The key indicators, looked at a few times a second.
    for (int i = 0; i < 3; ++i) {
        // The pane starts blank but is sized for its name, so the bar does not shift when a lock
        // key goes on.
        m_lockPanes[i] = MakePane(bar, QString::fromLatin1(kLockNames[i]), QString());
        bar->addPermanentWidget(m_lockPanes[i]);
    }
    m_countPane = MakePane(bar, QStringLiteral("Díry: 1000000  Vybrané: 1000000"), QString());
    bar->addPermanentWidget(m_countPane);
    m_lockSource = QueryLockKeys;
    // Lock keys can change while another window has the focus, so they are polled, four times a
    // second. The timer belongs to the frame and ends with it.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { UpdateLockPanes(); });
    timer->start(250);
    UpdateLockPanes();
}

void CMainFrame::SetLockKeySource(std::function<std::optional<LockKeyState>()> source) {
    m_lockSource = std::move(source);
    UpdateLockPanes();
}

// A missing source and an unknown state both count as all locks off, which blanks the three panes.
void CMainFrame::UpdateLockPanes() {
    const LockKeyState keys =
        (m_lockSource ? m_lockSource() : std::nullopt).value_or(LockKeyState{});
    const bool on[3] = {keys.caps, keys.num, keys.scroll};
    for (int i = 0; i < 3; ++i) {
        const QString text = on[i] ? QString::fromLatin1(kLockNames[i]) : QString();
        // Leaves an unchanged label alone, as this runs on every timer tick.
        if (m_lockPanes[i]->text() != text) {
            m_lockPanes[i]->setText(text);
        }
    }
}

// Replaces any earlier binding as a whole: without `update` the old update handler is erased, or
// it would go on deciding for the new command.
void CMainFrame::SetCommandHandler(int id, Handler handler, UpdateHandler update) {
    m_handlers[id] = std::move(handler);
    if (update) {
        m_updates[id] = std::move(update);
    } else {
        m_updates.erase(id);
    }
    RequestCommandUpdate();
}

QAction* CMainFrame::Action(int id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// Update handlers are stored only when callable, so the one found can be called without a test.
bool CMainFrame::IsEnabled(int id) {
    if (m_handlers.count(id) == 0) {
        return false;
    }
    auto it = m_updates.find(id);
    return it == m_updates.end() || it->second();
}

void CMainFrame::UpdateCommandUI() {
    // Cleared before the update handlers run, so a request made by one of them posts a new pass
    // instead of being lost.
    m_updatePosted = false;
    for (auto& [id, action] : m_actions) {
        action->setEnabled(IsEnabled(id));
    }
    UpdateCountPane();
    // Uses isHidden, not isVisible: before the frame itself is shown its bars are not visible, yet
    // they are not hidden either. This also corrects the check mark that Qt toggles by itself on a
    // click.
    m_actions[cmd::kViewToolbar]->setChecked(!m_toolBar->isHidden());
    m_actions[cmd::kViewStatusBar]->setChecked(!statusBar()->isHidden());
}

// Many requests in a row post a single update. If UpdateCommandUI is called directly in the
// meantime, the flag is down and the posted call does nothing.
void CMainFrame::RequestCommandUpdate() {
    if (!m_updatePosted) {
        m_updatePosted = true;
        QTimer::singleShot(0, this, [this] {
            if (m_updatePosted) {
                UpdateCommandUI();
            }
        });
    }
}

// Updates first because the enabled states may be out of date while a request is still waiting.
bool CMainFrame::Execute(int id) {
    UpdateCommandUI();
    QAction* a = Action(id);
    if (a == nullptr || !a->isEnabled()) {
        return false;
    }
    a->trigger();
    return true;
}

void CMainFrame::ShowCursorPos(int x, int y) {
    m_cursorPane->setText(
        QString::fromStdString(CursorPosText(x, y, m_roundStep, Settings().cUnits != 0)));
}

// Also sets the step with which ShowCursorPos rounds; the position already shown changes only at
// its next call.
void CMainFrame::SetZoomPane(int zoom) {
    m_zoomPane->setText(QString::fromStdString(ZoomPaneText(zoom)));
    m_roundStep = RoundStepForZoom(zoom);
}

// Goes through every hole of the board to count the selected ones, so its cost grows with the
// board. Sets of 3 and 2 holes with one selected give "Díry: 5  Vybrané: 1".
void CMainFrame::UpdateCountPane() {
    std::size_t holes = 0, selected = 0;
    for (const CHoleSet& set : m_doc.m_pcb) {
        holes += set.GetCount();
        for (const CHole& h : set) {
            selected += h.IsSelected() ? 1 : 0;
        }
    }
    const QString text = QStringLiteral("Díry: %1  Vybrané: %2").arg(holes).arg(selected);
    if (m_countPane->text() != text) {
        m_countPane->setText(text);
    }
}

// Panes 3 to 5 map to indexes 0 to 2 of m_lockPanes; a number outside 1 to 6 gives an empty text.
QString CMainFrame::PaneText(int pane) const {
    if (pane >= 3 && pane <= 5) {
        return m_lockPanes[pane - 3]->text();
    }
    if (pane == 6) {
        return m_countPane->text();
    }
    return pane == 1 ? m_cursorPane->text() : pane == 2 ? m_zoomPane->text() : QString();
}

void CMainFrame::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

std::string CMainFrame::Caption() const {
    return windowTitle().toStdString();
}

// Paths beyond kRecentFiles are ignored, and entries without a path are hidden. It needs the
// separator that CreateMenus makes at the recent-files entry.
void CMainFrame::SetRecentFiles(const std::vector<std::string>& paths) {
    for (int i = 0; i < cmd::kRecentFiles; ++i) {
        QAction* a = m_recentActions[static_cast<std::size_t>(i)];
        if (static_cast<std::size_t>(i) < paths.size()) {
            QString name = QString::fromStdString(paths[static_cast<std::size_t>(i)]);
            // A single & in an action's text marks the access key, so those in the path are
            // doubled: "a&b" in first place becomes "&1 a&&b".
            name.replace(QLatin1Char('&'), QStringLiteral("&&"));
            // The path is filled in last, so a "%1" within it is not taken for a placeholder.
            a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
            a->setVisible(true);
        } else {
            a->setVisible(false);
        }
    }
    m_recentSeparator->setVisible(!paths.empty());
}

// Without a query the window closes at once.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_closeQuery && !m_closeQuery()) {
        event->ignore();
        return;
    }
    event->accept();
}
