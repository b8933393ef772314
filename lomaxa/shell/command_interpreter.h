// Running the command interpreter for "Dos shell": the program waits while
// the user works in it. The message before it says to type EXIT; where the
// interpreter allows it (bash, sh), EXIT leaves it as exit does.
#pragma once

#include <string>
#include <vector>

namespace lomaxa {

// How `program` is started: its arguments after the name and the startup
// text it reads first (empty for an interpreter started as it is). The
// startup text is read from descriptor `fd`, which it closes again.
struct InterpreterStart {
    std::vector<std::string> args;
    std::string startup;
    // For sh: the environment variable ENV names the startup text, and the
    // user's own ENV, if any, is passed on in kUserEnv and read from it.
    bool throughEnv = false;
};

inline constexpr const char* kUserEnv = "LOMAXA_USER_ENV";

InterpreterStart interpreterStart(const std::string& program, int fd);

// Runs `program` in the terminal as system() does (it gets the terminal's
// signals, we ignore them while waiting) and returns its wait status, -1
// when it could not be started.
int runInterpreter(const std::string& program);

}  // namespace lomaxa
