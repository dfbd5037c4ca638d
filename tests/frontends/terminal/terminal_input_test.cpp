// The terminal's events as the machine's input: keys, shift keys, the
// pointer and a paste, and what a terminal too small to show the screen
// lets through (only the letting go of a shift key or of the buttons).
#include "frontends/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "machine/keyboard.h"
#include "tests/harness/harness.h"

namespace {

using platform::kLeftButton;
using platform::kLeftShift;
using platform::terminal::InputEvent;

// Pairs an event with the terminal's state as it arrives, so that one case can press at full size
// and let go while too small. Cases that leave the flag out run at full size.
struct Given {
    InputEvent event;
    bool tooSmall = false;
};

// Row and column count from 1, and the button mask travels in the field that carries the key word
// in a key event. A mask of 0 is a report with no button held.
InputEvent Pointer(int row, int column, uint16_t buttons) {
    return {InputEvent::kMouse, buttons, row, column};
}

TEST(TerminalInput, EventsGoInUnlessTheTerminalIsTooSmallForThem) {
    const uint16_t a = platform::KeyWordForChar('a');
    const uint16_t ctrlV = 0x2F16;  // the BIOS word of Ctrl-V
    struct Pointed {
        int row, column;
        uint16_t buttons;
    };
    // The expectations describe the state after the whole list of events. For the pointer only the
    // last report counts, so the press on row 26 is judged by what the later press at 20,11
    // reports.
    struct Case {
        const char* what;
        std::vector<Given> given;
        std::deque<uint16_t> keys;
        bool shiftHeld;
        Pointed last;  // the last pointer report; row 0: none
        // No value means that no paste was taken, which is distinct from a paste of empty text.
        std::optional<std::string> pasted;
    } cases[] = {
        {"a key", {{{InputEvent::kKey, a}}}, {a}, false, {0, 0, 0}, {}},
        {"a key while too small", {{{InputEvent::kKey, a}, true}}, {}, false, {0, 0, 0}, {}},
        {"a shift key let go while too small",
         {{{InputEvent::kShiftDown, kLeftShift}}, {{InputEvent::kShiftUp, kLeftShift}, true}},
         {},
         false,
         {0, 0, 0},
         {}},
        {"a shift key pressed while too small",
         {{{InputEvent::kShiftDown, kLeftShift}, true}},
         {},
         false,
         {0, 0, 0},
         {}},
        {"a press on the last cell",
         {{Pointer(25, 80, kLeftButton)}},
         {},
         false,
         {25, 80, kLeftButton},
         {}},
        {"a press beside the screen counts as up until let go",
         {{Pointer(26, 10, kLeftButton)},
          {Pointer(20, 10, kLeftButton)},
          {Pointer(20, 10, 0)},
          {Pointer(20, 11, kLeftButton)}},
         {},
         false,
         {20, 11, kLeftButton},
         {}},
        {"a press beside the last column",
         {{Pointer(5, 81, kLeftButton)}},
         {},
         false,
         {5, 80, 0},
         {}},
        {"a release while too small",
         {{Pointer(10, 10, kLeftButton)}, {Pointer(10, 10, 0), true}},
         {},
         false,
         {10, 10, 0},
         {}},
        {"a press while too small",
         {{Pointer(10, 10, 0)}, {Pointer(10, 12, kLeftButton), true}},
         {},
         false,
         {10, 10, 0},
         {}},
        {"a paste is Ctrl-V with its text",
         {{{InputEvent::kPaste, 0, 0, 0, false, "one two"}}},
         {ctrlV},
         false,
         {0, 0, 0},
         "one two"},
        {"a paste while too small",
         {{{InputEvent::kPaste, 0, 0, 0, false, "one two"}, true}},
         {},
         false,
         {0, 0, 0},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_harness::HeadlessRun run;
        platform::Machine& m = run.machine;
        // Reports already waiting would be taken for the events' own, and the cases that expect
        // none would fail.
        m.mouse.queue.clear();
        platform::terminal::TerminalInput input;
        for (const Given& g : c.given) {
            // Each event's staged input is worked off before the next event is given, so a press
            // has taken effect before its release comes.
            input.Give(g.event, m.input, g.tooSmall);
            while (m.input.Staged()) m.input.IdlePoint();
        }
        EXPECT_EQ(m.keyBuffer, c.keys);
        EXPECT_EQ((m.shiftState & kLeftShift) != 0, c.shiftHeld);
        // Cells count from 1, so row 0 is free to stand for no report at all.
        if (c.last.row == 0) {
            EXPECT_TRUE(m.mouse.queue.empty());
        } else {
            // Reading the back of an empty queue is undefined, so this has to stop the test.
            ASSERT_FALSE(m.mouse.queue.empty());
            const platform::MouseEvent& e = m.mouse.queue.back();
            // Reports are in pixels, eight to a cell: x 632 gives 632 / 8 + 1 = 80, the column
            // expected for the press at column 81.
            EXPECT_EQ(e.y / 8 + 1, c.last.row);
            EXPECT_EQ(e.x / 8 + 1, c.last.column);
            EXPECT_EQ(e.buttons, c.last.buttons);
        }
        EXPECT_EQ(input.pasted(), c.pasted);
    }
}

}  // namespace
