// The terminal as the program borrows it: one that cannot show the screen
// is refused before anything of it is touched, with the reason; one that
// can has every mode the program set put back as the program leaves it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "frontends/terminal/terminal_lifecycle.h"
#include "tests/frontends/terminal/pty_child.h"

namespace {

TEST(TerminalSession, ATerminalWithoutTheControlsIsRefused) {
    const char* kept = std::getenv("TERM");
    const std::optional<std::string> term = kept ? std::optional<std::string>(kept) : std::nullopt;
    for (const char* value : {"dumb", "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(value ? value : "(none)");
        if (value)
            ::setenv("TERM", value, 1);
        else
            ::unsetenv("TERM");
        platform::terminal::TerminalSession session;
        std::string error;
        EXPECT_FALSE(session.Open(error));
        EXPECT_EQ(error, "this terminal (TERM=" + std::string(value ? value : "") +
                             ") cannot show the designer; run it in an xterm-compatible terminal");
    }
    if (term)
        ::setenv("TERM", term->c_str(), 1);
    else
        ::unsetenv("TERM");
}

// In a child whose controlling terminal is the pty's: the program's mode,
// the cursor hidden as a frame may leave it, and the way back.
[[noreturn]] void EnterAndLeave() {
    platform::terminal::TerminalSession session;
    std::string error;
    if (!session.Open(error)) ::_exit(12);
    session.EnterProgramMode();
    session.Write("\x1b[?25l");
    session.LeaveProgramMode();
    ::_exit(0);
}

TEST(TerminalSession, EveryModeTheProgramSetIsPutBack) {
    const auto [master, child] = terminal_tests::ForkOnPty(EnterAndLeave);
    ASSERT_GE(child, 0) << "no pty or no child";
    // All the child writes, until its end closes the terminal.
    std::string written;
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        written.append(buffer, static_cast<size_t>(n));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "10-12: no terminal";

    // The private modes in the order they were set, and the keyboard
    // protocol's stack of flags.
    std::map<int, std::string> states;  // each mode's settings in order, "h" or "l"
    int keyboardFlags = 0;
    const std::regex sequence("\x1b\\[(\\?([0-9;]+)([hl])|>[0-9]+u|<u)");
    for (auto m = std::sregex_iterator(written.begin(), written.end(), sequence);
         m != std::sregex_iterator(); ++m) {
        const std::string whole = (*m)[1];
        if (whole.starts_with(">")) ++keyboardFlags;
        if (whole == "<u") --keyboardFlags;
        if (!whole.starts_with("?")) continue;
        const std::string modes = (*m)[2];
        for (size_t at = 0; at < modes.size();) {
            const size_t end = std::min(modes.find(';', at), modes.size());
            states[std::stoi(modes.substr(at, end - at))] += (*m)[3].str();
            at = end + 1;
        }
    }
    EXPECT_EQ(keyboardFlags, 0) << "the keyboard flags pushed are popped";
    const struct {
        int mode;
        const char* settings;
    } expected[] = {
        {1049, "hl"},                                            // the alternate screen, left
        {7, "lh"},                                               // autowrap, back on
        {1000, "hl"}, {1002, "hl"}, {1003, "hl"}, {1006, "hl"},  // mouse reports, off
        {2004, "hl"},                                            // bracketed paste, off
        {25, "lh"},                                              // the cursor, shown again
    };
    for (const auto& e : expected) EXPECT_EQ(states[e.mode], e.settings) << "mode " << e.mode;
}

}  // namespace
