// The way back from the shell: the terminal is in the program's mode again
// before the program's keyboard signal handling is, so a Ctrl-C typed as
// the shell ends is a key for the program and cannot end it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "frontends/terminal/terminal_lifecycle.h"

namespace {

using platform::terminal::TerminalSession;

TerminalSession* session = nullptr;
bool signalsBackSeen = false;

// What a Ctrl-C typed at this moment does: a signal where the terminal
// still makes one of it.
void CtrlCTypedNow() {
    signalsBackSeen = true;
    termios modes{};
    if (::tcgetattr(session->inputFd(), &modes) != 0 || (modes.c_lflag & ISIG)) ::raise(SIGINT);
}

// In a child whose controlling terminal is the pty's: opens the session,
// runs a shell that ends at once and says how the way back went.
[[noreturn]] void RunShellOnTerminal(const char* terminalName) {
    if (::setsid() < 0) ::_exit(10);
    const int tty = ::open(terminalName, O_RDWR);  // becomes the controlling terminal
    if (tty < 0) ::_exit(11);
    ::setenv("TERM", "xterm", 1);
    ::setenv("SHELL", "/bin/true", 1);
    TerminalSession s;
    std::string error;
    if (!s.Open(error)) ::_exit(12);
    s.EnterProgramMode();
    session = &s;
    s.keyboardSignalsBack = CtrlCTypedNow;
    const int status = s.RunShell("");
    if (status != 0) ::_exit(13);
    if (!signalsBackSeen) ::_exit(14);
    ::_exit(TerminalSession::PendingTermination() == 0 ? 0 : 15);
}

TEST(ShellReturn, ACtrlCAsTheShellEndsCannotEndTheProgram) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminalName = ::ptsname(master);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) RunShellOnTerminal(terminalName.c_str());
    // The child's few set-up bytes fit in the pty's buffer: nothing waits on
    // them being read.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10-12: no terminal, 13: the shell failed, 14: the moment never came, "
           "15: the Ctrl-C ended the program";
}

}  // namespace
