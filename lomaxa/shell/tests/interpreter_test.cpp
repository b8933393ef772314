// The command interpreter of "Dos shell": EXIT leaves bash and sh as exit
// does, and the user's own startup files are still read.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstdlib>

#include "lomaxa/shell/command_interpreter.h"
#include "lomaxa/tests/support/support.h"

namespace lomaxa {
namespace {

// Runs `program` with `typed` as its standard input (stderr silenced) and
// returns its exit status.
int typeInto(const std::string& program, const std::string& typed) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    close(fds[1]);
    const int in = dup(0), err = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(fds[0], 0);
    dup2(null, 2);
    const int status = runInterpreter(program);
    dup2(in, 0);
    dup2(err, 2);
    for (int fd : {fds[0], in, err, null}) {
        close(fd);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class EnvVar {
  public:
    EnvVar(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(CommandInterpreter, ExitInCapitalsLeavesBashAndSh) {
    test::TempDir dir;
    // The user's own startup files define `mine`.
    dir.write(".bashrc", "mine() { exit 9; }\n");
    const std::string env = dir.write("env.sh", "mine() { exit 9; }\n");
    EnvVar home("HOME", dir.path());
    EnvVar own("ENV", env);
    struct Case {
        const char* program;
        const char* typed;
        int status;
    } cases[] = {
        {"/bin/bash", "EXIT 7\n", 7}, {"/bin/bash", "exit 5\n", 5}, {"/bin/bash", "mine\n", 9},
        {"bash", "EXIT\n", 0},        {"/bin/sh", "EXIT 7\n", 7},   {"/bin/sh", "exit 5\n", 5},
        {"/bin/sh", "mine\n", 9},     {"dash", "EXIT 3\n", 3},
    };
    for (const Case& c : cases) {
        if (c.program[0] == '/' && access(c.program, X_OK) != 0) {
            continue;
        }
        EXPECT_EQ(typeInto(c.program, c.typed), c.status) << c.program << " " << c.typed;
    }
    // Another interpreter is started as it is.
    EXPECT_TRUE(interpreterStart("/usr/bin/zsh", 5).args.empty());
    EXPECT_EQ(typeInto("/bin/false", ""), 1);
}

}  // namespace
}  // namespace lomaxa
