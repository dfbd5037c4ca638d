// What the normal screen shows before the shell starts: the terminal
// cleared, then the program's last screen down to the cursor, so the prompt
// appears under it and nothing of an earlier shell stands around it.
#include <gtest/gtest.h>

#include "frontends/terminal/terminal_backend.h"
#include "support/screen.h"
#include "tests/harness/harness.h"

namespace {

TEST(ShellText, RowsDownToTheCursorAsPlainLines) {
    testing_harness::HeadlessRun run;
    run.Run([] {
        support::SetColor(7, 0);
        support::ClearScreen();
        support::Locate(2, 1);
        support::PrintLine("Type 'Exit' to return to Vitrano.");
        support::PrintText("\x01");
    });
    EXPECT_EQ(platform::terminal::TextLeftForShell(run.machine),
              "\x1b[0m\x1b[H\x1b[2J\r\nType 'Exit' to return to Vitrano.\r\n☺");
}

TEST(ShellText, BlankScreenIsTheClearedTerminal) {
    testing_harness::HeadlessRun run;
    run.Run([] {
        support::ClearScreen();
        support::Locate(1, 1);
    });
    EXPECT_EQ(platform::terminal::TextLeftForShell(run.machine), "\x1b[0m\x1b[H\x1b[2J");
}

// The message of a terminal too small to show the screen fits the terminal
// it is shown in: no line wider, no more lines than it has.
TEST(TooSmallMessage, FitsTheTerminalItIsShownIn) {
    struct Case {
        int columns, rows;
        const char* text;  // the lines joined by blanks
    } cases[] = {
        {79, 25, "Vitrano needs a terminal of 80 x 25; this one is 79 x 25. Enlarge it to go on."},
        {40, 10, "Vitrano needs a terminal of 80 x 25; this one is 40 x 10. Enlarge it to go on."},
        {12, 4, "Vitrano needs 80 x 25."},
        {8, 2, "Vitrano: 80x25"},
        {4, 1, "Vitr"},
        {1, 1, "V"},
    };
    for (const Case& c : cases) {
        const auto lines = platform::terminal::TooSmallMessage(c.columns, c.rows);
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), static_cast<size_t>(c.columns)) << line;
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_LE(lines.size(), static_cast<size_t>(c.rows)) << c.columns << "x" << c.rows;
        EXPECT_EQ(joined, c.text) << c.columns << "x" << c.rows;
    }
}

}  // namespace
