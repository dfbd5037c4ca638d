// A small program driven end to end by a script: typed keys go to the
// cursor, a left-button drag paints, Escape ends it. Proves that steps reach
// the program in order at idle points and that the screen reads back.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "machine/keyboard.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "support/screen_rects.h"
#include "tests/harness/harness.h"

namespace {

using platform::Key;

void PaintProgram() {
    using namespace support;
    ResetMouse();
    ShowMouse();
    SetColor(7, 0);
    ClearScreen();
    Locate(2, 1);
    for (;;) {
        const std::string key = ReadKey();
        if (key == "\x1b") throw platform::ProgramEnd{3, "escape"};
        if (key.size() == 1) {
            SetColor(14, 1);
            PrintText(key);
        } else if (key == std::string("\0P", 2)) {
            Locate(static_cast<int16_t>(CursorRow() + 1), 1);
        }
        int16_t row = 0, column = 0, left = 0, right = 0;
        PollMouse(row, column, left, right);
        if (left) {
            HideMouse();
            SetColor(12, 0);
            const int16_t r = CursorRow(), c = CursorColumn();
            Locate(row, column);
            PrintText("\xDB");
            Locate(r, c);
            ShowMouse();
        }
    }
}

TEST(ScriptedRun, KeysAndADragReachTheProgramInOrder) {
    testing_harness::HeadlessRun run;
    std::string midway;
    run.script()
        .Type("Hello")
        .Press(Key::kDown)
        .Type("é!")
        .Then([&] { midway = run.Row(3); })
        .Drag(10, 5, {{10, 6}, {11, 7}, {12, 9}})
        .MoveTo(20, 20)  // moving without a button paints nothing
        .Press(Key::kEscape);
    const auto end = run.Run(PaintProgram);

    EXPECT_EQ(end.status, 3);
    EXPECT_EQ(run.Row(2).substr(0, 6), "Hello ");
    EXPECT_EQ(midway.substr(0, 3), "é!");  // é takes two bytes of UTF-8
    EXPECT_EQ(run.Attr(2, 1), 0x1E);
    for (auto [r, c] : {std::pair{10, 5}, {10, 6}, {11, 7}, {12, 9}}) {
        EXPECT_EQ(run.Char(r, c), 0xDB) << r << "," << c;
        EXPECT_EQ(run.Attr(r, c), 0x0C);
    }
    EXPECT_EQ(run.Char(11, 8), ' ');  // only cells under the pointer at a poll
    EXPECT_EQ(run.Char(20, 20), ' ');
    EXPECT_TRUE(run.machine.PointerShown());
    EXPECT_EQ(run.machine.PointerRow(), 20);
}

TEST(ScriptedRun, AnExhaustedScriptEndsTheRun) {
    testing_harness::HeadlessRun run;
    run.script().Type("ab");
    const auto end = run.Run(PaintProgram);
    EXPECT_EQ(end.reason, platform::kScriptExhausted);
    EXPECT_EQ(run.Row(2).substr(0, 2), "ab");
}

// A check the run never gets to fails the test and says where it stands,
// whether the program ended first or the test never ran the script at all.
TEST(ScriptedRun, AThenStepNeverReachedFailsTheTest) {
    struct Case {
        const char* name;
        bool run;
        const char* says;
    };
    for (const Case& c : {Case{"program ended first", true, "the run ended first: escape"},
                          Case{"never run", false, "the test ended before it"}}) {
        SCOPED_TRACE(c.name);
        bool reached = false;
        EXPECT_NONFATAL_FAILURE(
            {
                testing_harness::HeadlessRun run;
                run.script().Press(Key::kEscape).Then([&] { reached = true; });
                if (c.run) run.Run(PaintProgram);
            },
            c.says);
        EXPECT_FALSE(reached);
    }
    // Reached, it passes: the steps after it are the program's to end on.
    testing_harness::HeadlessRun run;
    bool reached = false;
    run.script().Type("a").Then([&] { reached = true; }).Press(Key::kEscape);
    EXPECT_EQ(run.Run(PaintProgram).status, 3);
    EXPECT_TRUE(reached);
}

TEST(ScriptedRun, AltChordHoldsTheAltBitWhileTheKeyIsRead) {
    testing_harness::HeadlessRun run;
    std::vector<std::pair<std::string, int16_t>> seen;
    run.script()
        .Alt('f')
        .AltTap()
        .Press(Key::kInsert)
        .Press(Key::kShiftTab)
        .Ctrl('x')
        .Press(Key::kF10);
    run.Run([&] {
        for (;;) {
            const std::string key = support::ReadKey();
            if (!key.empty()) seen.emplace_back(key, support::IsShiftKeyDown(3));
        }
    });
    const std::vector<std::pair<std::string, int16_t>> expected = {
        {std::string("\0\x21", 2), -1},  // Alt+F, Alt held
        {std::string("\0R", 2), 0},      // Insert
        {std::string("\0\x0F", 2), 0},   // Shift+Tab
        {"\x18", 0},                     // Ctrl+X
        {std::string("\0D", 2), 0},      // F10
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(run.machine.shiftState & platform::kInsertLock, platform::kInsertLock);
}

}  // namespace
