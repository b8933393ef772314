#pragma once
// The editor's main window: menu bar, toolbar and status bar around the
// view. Every menu item and toolbar button is a command id bound to a
// handler and, optionally, an update handler that enables it; a command
// without a handler stays disabled. The status bar shows the prompt of the
// command under the mouse, the cursor position and the zoom.

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lock_keys.h"

class CPexDoc;
class CPexView;
class QLabel;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow {
  public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<bool()>;

    explicit CMainFrame(CPexDoc& doc, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CPexView* GetView() const { return m_view; }

    /// Binds a command id to its handler; `update` (when given) says
    /// whether the command is enabled, otherwise a bound command always is.
    void SetCommandHandler(int id, Handler handler, UpdateHandler update = {});
    bool HasHandler(int id) const { return m_handlers.count(id) != 0; }
    /// The action of a command id (menu item and toolbar button), or null.
    QAction* Action(int id) const;
    /// Brings the enabled state of every command up to date.
    void UpdateCommandUI();
    /// The same, once control is back in the event loop.
    void RequestCommandUpdate();
    /// Runs a command as a click on its menu item would: only when it is
    /// enabled. Returns whether it ran.
    bool Execute(int id);
    bool IsEnabled(int id);

    /// The cursor pane: the point in mils, rounded to m_roundStep.
    void ShowCursorPos(int x, int y);
    /// The zoom pane, and the rounding step that goes with the zoom.
    void SetZoomPane(int zoom);
    /// Text of a status pane: 1 the cursor position, 2 the zoom, 3 to 5 the
    /// CAP, NUM and SCRL key indicators, 6 the number of holes and of
    /// selected holes.
    QString PaneText(int pane) const;
    /// The hole count pane brought up to date with the board (every command
    /// update does it too).
    void UpdateCountPane();
    /// Where the key indicators read the lock keys (QueryLockKeys unless a
    /// test sets another), and the indicators brought up to date from it:
    /// a key's name while its lock is on, blank otherwise.
    void SetLockKeySource(std::function<std::optional<LockKeyState>()> source);
    void UpdateLockPanes();

    void SetCaption(const std::string& caption);
    std::string Caption() const;

    /// The recent-file entries of the File menu, most recent first.
    void SetRecentFiles(const std::vector<std::string>& paths);

    /// Asked before the window closes; false keeps it open.
    void SetCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }

    int m_roundStep = 100;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    QAction* MakeAction(int id);

    CPexDoc& m_doc;
    CPexView* m_view = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_cursorPane = nullptr;
    QLabel* m_zoomPane = nullptr;
    QLabel* m_lockPanes[3] = {};
    QLabel* m_countPane = nullptr;
    std::function<std::optional<LockKeyState>()> m_lockSource;
    std::map<int, QAction*> m_actions;
    std::map<int, Handler> m_handlers;
    std::map<int, UpdateHandler> m_updates;
    std::vector<QAction*> m_recentActions;
    QAction* m_recentSeparator = nullptr;
    bool m_updatePosted = false;
    std::function<bool()> m_closeQuery;
};
