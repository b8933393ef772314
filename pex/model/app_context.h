#pragma once
// What the editor's application object holds for the whole run and the model
// reaches without being handed it: the settings, the view that model drawing
// goes to, the messages sink and the file mode of the document's hooks.

#include "canvas.h"
#include "messages.h"
#include "settings.h"

/// Which file the framework is about to read or write (the document's
/// load/store hook reads it).
enum FileMode : int {
    FM_NONE = 0,
    FM_OPEN_DATA = 1,    ///< drill data file through File Open
    FM_OPEN_DRILLS = 2,  ///< drill table file
    FM_SAVE_DATA = 3,
    FM_SAVE_DRILLS = 4,
};

struct AppContext {
    int m_fileMode = FM_NONE;
    CSettings m_settings;
    ICanvas* m_pView = nullptr;       ///< registered view; none at start
    IMessages* m_messages = nullptr;  ///< none: boxes go to the standard streams
};

/// The program-wide application context.
AppContext& App();
/// The messages sink in use: App().m_messages, or a printer to stdout/stderr.
IMessages& Messages();
/// Shorthand for App().m_settings.
inline CSettings& Settings() {
    return App().m_settings;
}

/// Gives the application context (and the holes' pick tolerance) fresh
/// defaults for the lifetime of the object and puts the previous state back
/// afterwards (tests, batch runs).
class AppContextScope {
  public:
    explicit AppContextScope(IMessages* messages = nullptr, ICanvas* view = nullptr);
    ~AppContextScope();
    AppContextScope(const AppContextScope&) = delete;
    AppContextScope& operator=(const AppContextScope&) = delete;

  private:
    AppContext m_saved;
    int m_savedPickTolerance;
};
