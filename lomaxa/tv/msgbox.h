// Message boxes: a titled dialog with a text whose lines may be centred
// ("\x03" at the start of a line) and its buttons.
#pragma once

#include <string_view>

#include "lomaxa/tv/event.h"

namespace tv {

class Application;

enum class MessageKind { Error, Warning, Information, Confirmation };
enum MessageButtons : unsigned { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };

// Runs the box modally; returns cmOK, cmCancel, cmYes or cmNo.
Command messageBox(Application& app, std::string_view text, MessageKind kind,
                   unsigned buttons = mbOK);

}  // namespace tv
