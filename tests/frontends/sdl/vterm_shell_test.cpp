// The shell on its pty inside the emulated screen: it starts under what the
// program left on screen, its output lands in video memory as code page 437
// in the text colours, and its end is seen.
#include "frontends/sdl/vterm_shell.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "tests/harness/harness.h"

namespace platform::sdl {
namespace {

TEST(TerminalColourTest, PaletteIndexesBecomeTextColours) {
    struct Case {
        int index;
        uint8_t colour;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0}, {1, 4}, {2, 2}, {3, 6}, {4, 1}, {5, 5}, {6, 3}, {7, 7},
        {8, 8}, {9, 12}, {12, 9}, {14, 11}, {15, 15},
        {196, 4},   // cube red FF0000: nearer AA0000 than FF5555
        {21, 1},    // cube blue 0000FF
        {232, 0},   // darkest grey
        {255, 15},  // lightest grey EEEEEE
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(TextColourOfIndex(c.index), c.colour) << c.index;
    EXPECT_EQ(NearestTextColour(0xAA, 0x55, 0x00), 6);
    EXPECT_EQ(NearestTextColour(0x50, 0x50, 0x50), 8);
}

class ShellTest : public testing::Test {
protected:
    void SetUp() override {
        if (access("/dev/ptmx", R_OK | W_OK) != 0) GTEST_SKIP() << "no pseudo-terminals here";
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        wake_ = SDL_RegisterEvents(1);
        setenv("SHELL", "/bin/sh", 1);
        setenv("PS1", "$ ", 1);
    }
    void TearDown() override { SDL_Quit(); }

    // Feeds the shell's output until `done` holds or it has ended; false
    // after a generous time without it.
    bool Until(VtermShell& shell, Machine& m, const std::function<bool()>& done) {
        const uint64_t giveUp = SDL_GetTicks64() + 20000;
        bool bell = false;
        while (!done()) {
            if (SDL_GetTicks64() > giveUp) return false;
            SDL_Event e;
            SDL_WaitEventTimeout(&e, 100);
            shell.TakeOutput(m, bell);
            if (shell.Ended() && !done()) {
                shell.TakeOutput(m, bell);
                return done();
            }
        }
        return true;
    }

    Uint32 wake_ = 0;
};

TEST_F(ShellTest, RunsUnderTheProgramsLineAndShowsItsOutputInTextColours) {
    testing_harness::HeadlessRun run;
    Machine& m = run.machine;
    const std::string line = "Type 'Exit' to return to Vitrano.";
    // The line in the colours the program gave it: "Type" blinking yellow
    // on blue, the rest light grey on black.
    auto lineAttr = [](size_t c) { return static_cast<uint8_t>(c < 4 ? 0x9E : 0x07); };
    for (size_t c = 0; c < line.size(); ++c) {
        m.videoMemory[c * 2] = static_cast<uint8_t>(line[c]);
        m.videoMemory[c * 2 + 1] = lineAttr(c);
    }
    m.cursor.row = 2;
    m.cursor.column = 1;
    // The shell starts in the design's directory.
    const std::filesystem::path here =
        std::filesystem::path(testing::TempDir()) / "shell-starts-here";
    std::filesystem::create_directories(here);
    m.dos.currentDirectory = here.string();

    VtermShell shell(wake_);
    std::string error;
    ASSERT_TRUE(shell.Start(m, error)) << error;
    shell.Text(
        "printf '\\033[1;31mR\\033[0;44mB\\033[0m "
        "\\303\\251\\342\\202\\254|\\033[7mV\\033[0m\\n'\r");
    auto row = [&](int r) { return platform::ScreenRowText(m, r); };
    auto find = [&](const std::string& text) {
        for (int r = 2; r <= kRows; ++r)
            if (row(r).find(text) != std::string::npos) return r;
        return 0;
    };
    ASSERT_TRUE(Until(shell, m, [&] { return find("RB é?|V") > 0; })) << platform::ScreenText(m);
    EXPECT_EQ(row(1).substr(0, line.size()), line) << "the line stays above the shell's output";
    for (size_t c = 0; c < line.size(); ++c)
        EXPECT_EQ(m.videoMemory[c * 2 + 1], lineAttr(c))
            << "the line keeps its colours, column " << c + 1;
    const int r = find("RB é?|V");
    const size_t col = row(r).find("RB é?|V");
    auto attr = [&](size_t c) {
        return m.videoMemory[static_cast<size_t>((r - 1) * kColumns) * 2 + c * 2 + 1];
    };
    auto ch = [&](size_t c) {
        return m.videoMemory[static_cast<size_t>((r - 1) * kColumns) * 2 + c * 2];
    };
    EXPECT_EQ(attr(col), 0x0C) << "bold red is light red";
    EXPECT_EQ(attr(col + 1), 0x17) << "blue background";
    EXPECT_EQ(ch(col + 3), 130) << "é";
    EXPECT_EQ(ch(col + 4), '?') << "no code page 437 form";
    EXPECT_EQ(attr(col + 6), 0x70) << "reverse video";

    shell.Text("pwd\r");
    ASSERT_TRUE(Until(shell, m, [&] { return find(here.filename().string()) > 0; }))
        << platform::ScreenText(m);
    // The keys of the window reach the shell: Backspace takes the 9 back,
    // and Enter runs the line.
    shell.Text("exit 39");
    EXPECT_TRUE(shell.Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0));
    EXPECT_TRUE(shell.Key(SDL_SCANCODE_RETURN, SDLK_RETURN, 0));
    ASSERT_TRUE(Until(shell, m, [&] { return shell.Ended(); }));
    EXPECT_EQ(shell.Finish(), 3);
}

TEST_F(ShellTest, ExitInTheWordsOfTheProgramsMessageLeavesTheShell) {
    struct Case {
        const char* shell;
        const char* command;
        int code;
    } cases[] = {
        {"/bin/sh", "Exit 3", 3},   {"/bin/sh", "EXIT 4", 4},   {"/bin/sh", "exit 5", 5},
        {"/bin/bash", "Exit 6", 6}, {"/bin/bash", "EXIT 7", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shell) + ": " + c.command);
        setenv("SHELL", c.shell, 1);
        testing_harness::HeadlessRun run;
        VtermShell shell(wake_);
        std::string error;
        ASSERT_TRUE(shell.Start(run.machine, error)) << error;
        shell.Text(std::string(c.command) + "\r");
        ASSERT_TRUE(Until(shell, run.machine, [&] { return shell.Ended(); }))
            << platform::ScreenText(run.machine);
        EXPECT_EQ(shell.Finish(), c.code);
    }
}

}  // namespace
}  // namespace platform::sdl
