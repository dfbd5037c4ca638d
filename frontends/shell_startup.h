// How the user's shell is started for the DOS prompt. The designer tells the
// user to type "Exit" to come back, as its own command interpreter would take
// it; a POSIX shell knows only "exit". So the shell is handed a start-up file
// of its own kind that makes "Exit" and "EXIT" leave it as "exit" does and
// then runs the user's own start-up file, as the shell would have.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The descriptor the start-up file is read through in the shell's process.
inline constexpr int kShellStartupFd = 3;

struct ShellCommand {
    std::string path;                      // what to execute
    std::vector<std::string> arguments;    // its argument list, the shell's name first
    std::vector<std::string> environment;  // NAME=value entries
    std::string startupText;               // read through kShellStartupFd; "" for none
};

// The shell the user runs: SHELL, else the system's sh.
std::string UserShell();
// The process's own environment, as entries.
std::vector<std::string> CurrentEnvironment();

// How to start the shell at `path` in `environment`. Shells of the sh family
// read the start-up file that ENV names, bash the one its --rcfile names;
// any other shell, and every shell when `withStartupFile` is false, is
// started as it stands.
ShellCommand PlanShellStart(std::string_view path, std::vector<std::string> environment,
                            bool withStartupFile = true);

// The start-up text in an anonymous file in memory, open with close-on-exec;
// -1 when there is no text or no such file could be made.
int OpenShellStartupFile(const std::string& text);
// In the child, between fork and exec: puts the start-up file at
// kShellStartupFd, open across the exec. Only async-signal-safe calls.
void HandOverShellStartupFile(int fd);

// An argument list and environment as execve takes them, pointing into the
// command's strings (so the command must outlive them).
struct ExecVectors {
    std::vector<char*> arguments;
    std::vector<char*> environment;
};
ExecVectors ExecVectorsOf(ShellCommand& command);

}  // namespace platform
