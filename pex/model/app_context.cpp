/*
 * Keeps one program-wide context and a fallback message printer, both built on first use. Scopes
 * swap in a fresh context and restore the old one, so nested scopes must end in reverse order.
 */
#include "app_context.h"

#include <cstdio>

#include "hole.h"

AppContext& App() {
    static AppContext app;
    return app;
}

IMessages& Messages() {
    if (App().m_messages != nullptr) {
        return *App().m_messages;
    }
    static StreamMessages standard(stdout, stderr);
    return standard;
}

AppContextScope::AppContextScope(IMessages* messages, ICanvas* view)
    : m_saved(App()), m_savedPickTolerance(CHole::SetPickTolerance(0)) {
    App() = AppContext{};
    App().m_messages = messages;
    App().m_pView = view;
}

AppContextScope::~AppContextScope() {
    App() = m_saved;
    CHole::SetPickTolerance(m_savedPickTolerance);
}
