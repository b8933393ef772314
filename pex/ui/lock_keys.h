// The state of the Caps Lock, Num Lock and Scroll Lock keys, for the key
// indicators of the status bar.
#pragma once

#include <optional>

struct LockKeyState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    friend bool operator==(const LockKeyState&, const LockKeyState&) = default;
};

/// The lock keys as the window system reports them (X11 keyboard
/// indicators); nullopt where it does not tell (other platforms, the
/// offscreen one).
std::optional<LockKeyState> QueryLockKeys();
