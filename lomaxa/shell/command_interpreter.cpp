/*
 * Starts an interactive shell as a child process and waits until it ends. interpreterStart chooses
 * the arguments and a startup text from the program's file name; runInterpreter puts that text
 * into a pipe, forks, and lets the child read it as /dev/fd/N. The text has to be written and the
 * write end closed before the fork, so that the shell meets end of file right after it.
 */
#include "lomaxa/shell/command_interpreter.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace lomaxa {

namespace {

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The quoted "$@" hands an exit status on: EXIT 3 leaves the shell with status 3.
const char* const kExitWord = "EXIT() { exit \"$@\"; }\n";

}  // namespace

InterpreterStart interpreterStart(const std::string& program, int fd) {
    InterpreterStart start;
    const std::string name = baseName(program);
    const std::string fdText = std::to_string(fd);
    if (name == "bash") {
        // An rc file of its own replaces the usual ones, so it reads them.
        start.args = {"--rcfile", "/dev/fd/" + fdText, "-i"};
        start.startup = "exec " + fdText +
                        "<&-\n"
                        "[ -r /etc/bash.bashrc ] && . /etc/bash.bashrc\n"
                        "[ -r ~/.bashrc ] && . ~/.bashrc\n" +
                        kExitWord;
    } else if (name == "sh" || name == "dash") {
        start.args = {"-i"};
        start.throughEnv = true;
        start.startup = "exec " + fdText + "<&-\n" + "if [ -n \"${" + kUserEnv +
                        "}\" ]; then . \"${" + kUserEnv + "}\"; fi\nunset " + kUserEnv + "\n" +
                        kExitWord;
    }
    return start;
}

int runInterpreter(const std::string& program) {
    // The startup text goes through a pipe: it is short enough for the
    // pipe's buffer, so it is written before the interpreter starts.
    int fds[2] = {-1, -1};
    InterpreterStart start;
    if (pipe(fds) == 0) {
        start = interpreterStart(program, fds[0]);
        const std::string& text = start.startup;
        // A failed or short write drops arguments and text together, since a shell fed half a
        // startup text could stop inside an unfinished statement.
        if (text.empty() ||
            write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            start = InterpreterStart{};
        }
        close(fds[1]);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    // argv points into start.args, so that vector must not change until execvp has run.
    for (std::string& a : start.args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // Ignored before the fork, so there is no moment when Ctrl-C could end the waiting parent.
    // Ignored signals stay ignored across exec, hence the child puts the old handling back first.
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    const pid_t pid = fork();
    if (pid == 0) {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGQUIT, &oldQuit, nullptr);
        if (start.throughEnv) {
            if (const char* own = std::getenv("ENV")) {
                setenv(kUserEnv, own, 1);
            }
            setenv("ENV", ("/dev/fd/" + std::to_string(fds[0])).c_str(), 1);
        } else if (fds[0] >= 0 && start.startup.empty()) {
            close(fds[0]);
        }
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and stdio buffers the child has copied from the parent.
        _exit(127);
    }
    if (fds[0] >= 0) {
        close(fds[0]);
    }
    int status = -1;
    if (pid > 0) {
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return status;
}

}  // namespace lomaxa
