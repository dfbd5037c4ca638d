// A child process whose controlling terminal is a pseudo-terminal of the
// test's own: for tests of what the program does to its terminal.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace terminal_tests {

struct PtyChild {
    int master = -1;  // the test's side of the terminal
    pid_t pid = -1;   // -1 when there is no terminal or no child
};

// Forks a child that leads a session of its own on a new pty, as an xterm,
// and runs `body`, which ends the child with _exit. A child that cannot
// take the terminal ends with status 10 or 11.
template <typename Body>
PtyChild ForkOnPty(Body body) {
    PtyChild pty;
    pty.master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (pty.master < 0 || ::grantpt(pty.master) != 0 || ::unlockpt(pty.master) != 0) return pty;
    const std::string name = ::ptsname(pty.master);
    pty.pid = ::fork();
    if (pty.pid != 0) return pty;
    if (::setsid() < 0) ::_exit(10);
    if (::open(name.c_str(), O_RDWR) < 0) ::_exit(11);  // becomes the controlling terminal
    ::setenv("TERM", "xterm", 1);
    body();
    ::_exit(0);
}

}  // namespace terminal_tests
