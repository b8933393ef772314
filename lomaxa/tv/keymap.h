// Keys as the terminal library delivers them, turned into framework keys.
// A pure function, so its table can be tested without a terminal.
#pragma once

#include <cstdint>

#include "lomaxa/tv/event.h"

namespace tv {

// isKeyCode: the terminal library's function-key code (KEY_...) rather than
// a character; alt: the key came right after a lone Esc (how terminals and
// tmux send Alt-letter).
Key mapTerminalKey(bool isKeyCode, std::uint32_t code, bool alt);

}  // namespace tv
