// The menu commands as the batch front end and --help name them.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "lomaxa/core/form.h"
#include "lomaxa/tv/event.h"

namespace lomaxa {

struct CommandInfo {
    std::string_view name;  // "zmenxy", "sortx", ...
    tv::Command command;    // the menu command it runs
    std::string_view item;  // the menu item
    bool writesOutput;      // takes an OUTPUT (the save dialog)
    Record (*record)();     // the dialog's record, or nullptr
};

std::span<const CommandInfo> commandTable();
const CommandInfo* findCommand(std::string_view name);

}  // namespace lomaxa
