/*
 * Reads the named X11 keyboard indicators, or returns nullopt in a build without X11 or when the
 * application has no X display.
 */
#include "lock_keys.h"

#include <QGuiApplication>

#if PEX_HAVE_X11
#include <X11/XKBlib.h>
#endif

std::optional<LockKeyState> QueryLockKeys() {
#if PEX_HAVE_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr) {
        return std::nullopt;
    }
    auto indicator = [display](const char* name) {
        Bool on = False;
        // True asks for an existing atom only; a name the server does not know counts as off.
        const Atom atom = XInternAtom(display, name, True);
        if (atom == 0 || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) {
            return false;
        }
        return on != False;
    };
    return LockKeyState{indicator("Caps Lock"), indicator("Num Lock"), indicator("Scroll Lock")};
#else
    return std::nullopt;
#endif
}
