// What the normal screen shows before the shell starts: the terminal
// cleared, then the program's last screen down to the cursor, so the prompt
// appears under it and nothing of an earlier shell stands around it.
#include <gtest/gtest.h>

#include "platform/terminal/terminal_backend.h"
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

}  // namespace
