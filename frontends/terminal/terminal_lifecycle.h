// The terminal as the program borrows it: raw mode, the alternate screen,
// mouse and key reporting while the program runs, and the way back to the
// terminal as it was on every way out (the end of the program, the shell,
// termination and crash signals, exit()). Signals that ask for attention
// (termination, resize) are turned into flags and a byte on a self-pipe, so
// the wait for input wakes up for them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::terminal {

struct TerminalSize {
    int rows = 0, columns = 0;
};

class TerminalSession {
public:
    TerminalSession() = default;
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Opens the controlling terminal and installs the signal handlers.
    // False, with the reason in `error`, when there is no usable terminal.
    bool Open(std::string& error);

    // Raw mode, the alternate screen, mouse and key event reporting.
    void EnterProgramMode();
    // The terminal as it was before EnterProgramMode.
    void LeaveProgramMode();

    int inputFd() const;
    int wakeFd() const;
    // Writes all bytes, waiting while a slow terminal is full.
    void Write(std::string_view bytes);
    // Reads what has arrived without waiting: the byte count, 0 when nothing
    // waits, -1 when the terminal is gone.
    int ReadAvailable(char* buffer, int size);
    // Empties the self-pipe after a wake-up.
    void DrainWakeups();
    std::optional<TerminalSize> Size() const;

    // The termination signal that asked the program to end, or 0.
    static int PendingTermination();
    // Whether the terminal changed size since the last call.
    static bool TakeResize();

    // Leaves the program's mode, writes `screenText` on the normal screen,
    // runs the user's shell (SHELL, else /bin/sh) there and waits for it;
    // then the terminal goes back into the program's mode before the
    // program's keyboard signal handling does (a Ctrl-C typed as the shell
    // ends reaches the program as a key and cannot end it). The shell's exit
    // status, or -1 when it could not be started.
    int RunShell(std::string_view screenText);

    // Called the moment the program's keyboard signal handling is back
    // after the shell (tests look at the terminal's modes there).
    void (*keyboardSignalsBack)() = nullptr;
};

}  // namespace platform::terminal
