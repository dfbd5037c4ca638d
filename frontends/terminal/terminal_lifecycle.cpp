#include "frontends/terminal/terminal_lifecycle.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "frontends/shell_startup.h"

namespace platform::terminal {
namespace {

// Alternate screen, no autowrap (the last column never scrolls), button and
// motion mouse reports in SGR form, and the kitty keyboard flags 1|2|8|16
// (disambiguate, press and release events, every key as a sequence, the
// text it types), so a bare Alt is seen where the terminal speaks it. The
// flags go on the alternate screen's stack, and come off before leaving it.
// Meta and Alt send Escape before the key (xterm would otherwise set the
// eighth bit, and Alt+F would type a character); the user's own setting of
// the two is saved first and put back at the end. A paste comes bracketed,
// so its text is told from typed keys.
constexpr char kEnterSequence[] =
    "\x1b[?1049h\x1b[?7l\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h\x1b[>27u"
    "\x1b[?1036;1039s\x1b[?1036;1039h\x1b[?2004h";
constexpr char kLeaveSequence[] =
    "\x1b[?2004l\x1b[?1036;1039r\x1b[<u\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[0 "
    "q\x1b[?25h\x1b[?7h"
    "\x1b[?1049l";

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Everything the signal handlers touch: plain data, set before the handlers
// go in, read with async-signal-safe calls only.
struct LifecycleState {
    int fd = -1;
    int wakePipe[2] = {-1, -1};
    termios saved{};
    volatile sig_atomic_t inProgramMode = 0;
    volatile sig_atomic_t terminationSignal = 0;
    volatile sig_atomic_t terminationSecond = 0;  // the monotonic clock's, at the first
    volatile sig_atomic_t resized = 0;
    struct sigaction previous[65]{};
    bool handlersInstalled = false;
    bool atexitRegistered = false;
};
LifecycleState g;

void WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) {
            pollfd pfd{fd, POLLOUT, 0};
            if (::poll(&pfd, 1, 1000) > 0) continue;
        }
        return;  // the terminal is gone: nothing more to give back
    }
}

void Wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g.wakePipe[1], &byte, 1);
}

// Gives the terminal back; safe inside a signal handler.
void RestoreTerminal() {
    if (!g.inProgramMode || g.fd < 0) return;
    g.inProgramMode = 0;
    WriteAll(g.fd, kLeaveSequence, sizeof kLeaveSequence - 1);
    ::tcsetattr(g.fd, TCSAFLUSH, &g.saved);
}

void EnterRawMode() {
    termios raw = g.saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(g.fd, TCSAFLUSH, &raw);
    WriteAll(g.fd, kEnterSequence, sizeof kEnterSequence - 1);
    g.inProgramMode = 1;
}

void ChainToPrevious(int sig) {
    ::sigaction(sig, &g.previous[sig], nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
}

// Seconds of the monotonic clock (async-signal-safe).
sig_atomic_t MonotonicSecond() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<sig_atomic_t>(now.tv_sec);
}

// How long the program has to end by itself, keeping the design, before a
// request to end made again ends it at once.
constexpr sig_atomic_t kSecondsToEnd = 3;

void OnTermination(int sig) {
    const int savedErrno = errno;
    if (g.terminationSignal == 0) {
        g.terminationSignal = sig;
        g.terminationSecond = MonotonicSecond();
        Wake();
    } else if (MonotonicSecond() - g.terminationSecond >= kSecondsToEnd) {
        // Asked again long after: the program did not get to end by itself
        // (a shell holds it), so end now.
        RestoreTerminal();
        ChainToPrevious(sig);
    }
    // Asked again at once (a closed terminal's hang-up passed on by the
    // shell too, or SIGTERM and SIGHUP together): the program is ending and
    // keeping the design, which an end now would lose.
    errno = savedErrno;
}

void OnCrash(int sig, siginfo_t* info, void*) {
    RestoreTerminal();
    if (info && info->si_code > 0) {
        // A fault of the program itself: with the previous action back in
        // place, returning runs the faulting instruction again, and the
        // default action (a core dump, or the sanitizer's report) sees the
        // real fault.
        ::sigaction(sig, &g.previous[sig], nullptr);
        return;
    }
    ChainToPrevious(sig);  // sent by kill() or abort(): send it once more
}

void OnResize(int) {
    const int savedErrno = errno;
    g.resized = 1;
    Wake();
    errno = savedErrno;
}

void OnSuspend(int) {
    const int savedErrno = errno;
    const bool wasActive = g.inProgramMode;
    RestoreTerminal();
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGTSTP);  // stops here until continued
    struct sigaction sa {};
    sa.sa_handler = OnSuspend;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTSTP, &sa, nullptr);
    if (wasActive) {
        EnterRawMode();
        g.resized = 1;  // the screen was someone else's: draw it whole
        Wake();
    }
    errno = savedErrno;
}

void Install(int sig, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, &g.previous[sig]);
}

void InstallHandlers() {
    if (g.handlersInstalled) return;
    for (int sig : kTerminationSignals) Install(sig, OnTermination, 0);
    for (int sig : kCrashSignals) {
        struct sigaction sa {};
        sa.sa_sigaction = OnCrash;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        ::sigaction(sig, &sa, &g.previous[sig]);
    }
    Install(SIGWINCH, OnResize, SA_RESTART);
    Install(SIGTSTP, OnSuspend, SA_RESTART);
    g.handlersInstalled = true;
}

void UninstallHandlers() {
    if (!g.handlersInstalled) return;
    for (int sig : kTerminationSignals) ::sigaction(sig, &g.previous[sig], nullptr);
    for (int sig : kCrashSignals) ::sigaction(sig, &g.previous[sig], nullptr);
    ::sigaction(SIGWINCH, &g.previous[SIGWINCH], nullptr);
    ::sigaction(SIGTSTP, &g.previous[SIGTSTP], nullptr);
    g.handlersInstalled = false;
}

void SetNonBlocking(int fd, bool on) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
}

}  // namespace

TerminalSession::~TerminalSession() {
    RestoreTerminal();
    UninstallHandlers();
    if (g.fd >= 0) ::close(g.fd);
    for (int& p : g.wakePipe)
        if (p >= 0) {
            ::close(p);
            p = -1;
        }
    g.fd = -1;
}

bool TerminalSession::Open(std::string& error) {
    const char* term = std::getenv("TERM");
    if (!term || !*term || !std::strcmp(term, "dumb")) {
        error = "this terminal (TERM=" + std::string(term ? term : "") +
                ") cannot show the designer; run it in an xterm-compatible terminal";
        return false;
    }
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error =
            std::string("there is no terminal to run in (/dev/tty: ") + std::strerror(errno) + ")";
        return false;
    }
    if (::tcgetattr(fd, &g.saved) != 0) {
        error = std::string("the terminal cannot be set up: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::pipe2(g.wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot make the wake-up pipe: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    g.fd = fd;
    g.terminationSignal = 0;
    g.resized = 0;
    SetNonBlocking(fd, true);
    InstallHandlers();
    if (!g.atexitRegistered) {
        std::atexit(RestoreTerminal);  // exit() from anywhere still gives the terminal back
        g.atexitRegistered = true;
    }
    return true;
}

void TerminalSession::EnterProgramMode() {
    if (!g.inProgramMode) EnterRawMode();
}

void TerminalSession::LeaveProgramMode() { RestoreTerminal(); }

int TerminalSession::inputFd() const { return g.fd; }
int TerminalSession::wakeFd() const { return g.wakePipe[0]; }

void TerminalSession::Write(std::string_view bytes) { WriteAll(g.fd, bytes.data(), bytes.size()); }

int TerminalSession::ReadAvailable(char* buffer, int size) {
    const ssize_t n = ::read(g.fd, buffer, static_cast<size_t>(size));
    if (n > 0) return static_cast<int>(n);
    if (n == 0) return -1;  // end of file: the terminal hung up
    if (errno == EAGAIN || errno == EINTR) return 0;
    return errno == EIO ? -1 : 0;
}

void TerminalSession::DrainWakeups() {
    char buf[64];
    while (::read(g.wakePipe[0], buf, sizeof buf) > 0) {}
}

std::optional<TerminalSize> TerminalSession::Size() const {
    winsize ws{};
    if (::ioctl(g.fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
        return std::nullopt;
    return TerminalSize{ws.ws_row, ws.ws_col};
}

int TerminalSession::PendingTermination() { return g.terminationSignal; }

bool TerminalSession::TakeResize() {
    if (!g.resized) return false;
    g.resized = 0;
    return true;
}

int TerminalSession::RunShell(std::string_view screenText) {
    ShellCommand shell = PlanShellStart(UserShell(), CurrentEnvironment());
    const int startupFd = OpenShellStartupFile(shell.startupText);
    if (startupFd < 0) shell = PlanShellStart(shell.path, CurrentEnvironment(), false);
    const ExecVectors exec = ExecVectorsOf(shell);

    int report[2];  // the child tells through it why exec failed
    if (::pipe2(report, O_CLOEXEC) != 0) {
        if (startupFd >= 0) ::close(startupFd);
        return -1;
    }
    // Like system(): the keyboard's signals are the shell's while it runs.
    struct sigaction ignore {
    }, oldInt{}, oldQuit{}, oldStop{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);
    ::sigaction(SIGTSTP, &ignore, &oldStop);
    RestoreTerminal();
    Write(screenText);
    SetNonBlocking(g.fd, false);  // the shell shares this open terminal

    const pid_t pid = ::fork();
    if (pid == 0) {
        for (int sig = 1; sig < 65; ++sig) ::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::dup2(g.fd, 0);
        ::dup2(g.fd, 1);
        ::dup2(g.fd, 2);
        HandOverShellStartupFile(startupFd);
        ::execve(shell.path.c_str(), exec.arguments.data(), exec.environment.data());
        const int why = errno;
        [[maybe_unused]] const ssize_t n = ::write(report[1], &why, sizeof why);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = -1;
    if (pid > 0) {
        int why = 0;
        ssize_t got;
        do got = ::read(report[0], &why, sizeof why);
        while (got < 0 && errno == EINTR);
        int wstatus = 0;
        pid_t done;
        do done = ::waitpid(pid, &wstatus, 0);
        while (done < 0 && errno == EINTR);
        if (got == static_cast<ssize_t>(sizeof why))
            status = -1;
        else if (done == pid && WIFEXITED(wstatus))
            status = WEXITSTATUS(wstatus);
        else if (done == pid && WIFSIGNALED(wstatus))
            status = 128 + WTERMSIG(wstatus);
    }
    ::close(report[0]);
    if (startupFd >= 0) ::close(startupFd);

    // A job-control shell may have left the terminal to another process group.
    if (::tcgetpgrp(g.fd) != ::getpgrp()) {
        struct sigaction oldTtou {};
        ::sigaction(SIGTTOU, &ignore, &oldTtou);
        ::tcsetpgrp(g.fd, ::getpgrp());
        ::sigaction(SIGTTOU, &oldTtou, nullptr);
    }
    SetNonBlocking(g.fd, true);
    // Raw mode first: while the terminal still turns Ctrl-C into a signal,
    // the keyboard's signals stay ignored.
    EnterRawMode();
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    ::sigaction(SIGTSTP, &oldStop, nullptr);
    if (keyboardSignalsBack) keyboardSignalsBack();
    return status;
}

}  // namespace platform::terminal
