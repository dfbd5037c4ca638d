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
#include "tests/frontends/terminal/pty_child.h"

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
[[noreturn]] void RunShellOnTerminal() {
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
    const auto [master, child] = terminal_tests::ForkOnPty(RunShellOnTerminal);
    ASSERT_GE(child, 0) << "no pty or no child";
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
