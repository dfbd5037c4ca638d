// A terminal that cannot show the screen is refused before anything of it
// is touched, with the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "frontends/terminal/terminal_lifecycle.h"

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

}  // namespace
