// The alert box: its layout, the buttons' columns, Tab, Shift+Tab and the arrows, Escape
// with and without a "CANCEL" button, and the boxes it refuses to show.
#include <functional>

#include "testing/headless.h"
#include "tests/window/window_fixture.h"

using namespace window;
using platform::Key;

namespace window_tests {
namespace {

// The defaults describe a box that can be shown, with 31 interior columns (25 to 55) and one
// button. Cases override single fields by name, in declaration order, and an empty caption means
// no button.
struct AlertArgs {
    int16_t style = 4;
    std::string text = "Hello";
    int16_t top = 10, left = 25, bottom = 12, right = 55;
    std::string c1 = "OK", c2 = "", c3 = "";
};

class Alert : public WindowTest {
protected:
    // The script of keys and clicks must be queued before this call, because the alert consumes it
    // while it runs. Starting from -1 tells a result that was never set from an answer of 0.
    int16_t Show(const AlertArgs& a) {
        int16_t result = -1;
        const auto end = run.Run([&] {
            result = ShowAlert(a.style, a.text, a.top, a.left, a.bottom, a.right, a.c1, a.c2, a.c3);
        });
        EXPECT_EQ(end.reason, "returned");
        return result;
    }
};

TEST_F(Alert, OneLineOneButtonLayout) {
    std::string line, divider, button;
    uint8_t bracket = 0;
    int cursorColumn = 0;
    // The looks are captured by a script step while the box is open, since the screen is put back
    // before ShowAlert returns.
    run.script()
        .Then([&] {
            line = run.Cells(10, 25, 31);
            // The frame lies just outside the given rectangle, in columns 24 and 56, so the
            // divider is 31 + 2 = 33 cells wide.
            divider = run.Cells(11, 24, 33);
            // The button takes 6 of the 31 columns; half of the remaining 25, rounded down, is 12,
            // which puts its start at column 25 + 12 = 37.
            button = run.Cells(12, 37, 6);
            bracket = run.Attr(12, 37);
            cursorColumn = run.machine.cursor.column;
        })
        .Press(Key::kEnter);
    EXPECT_EQ(Show({}), 1);
    EXPECT_EQ(line, std::string(13, ' ') + "Hello" + std::string(13, ' '));
    EXPECT_EQ(divider, "\xC3" + std::string(31, '\xC4') + "\xB4");
    EXPECT_EQ(button, "< OK >");
    EXPECT_EQ(bracket, 0x7F);  // the default button's brackets in white
    EXPECT_EQ(cursorColumn, 38);
    EXPECT_EQ(run.machine.videoMemory, pattern);
    EXPECT_EQ(CurrentWindow(), 0);
}

TEST_F(Alert, ButtonsAreSpreadByTheGap) {
    std::string first, second;
    // The buttons take 9 + 14 of 61 columns. The other 38 are split over three gaps of 12, so they
    // start 12 and 12 + 9 + 12 = 33 cells in, at screen columns 22 and 43. The click at column 45
    // therefore hits the second.
    run.script()
        .Then([&] { first = run.Cells(12, 22, 9), second = run.Cells(12, 43, 14); })
        .Click(12, 45);
    EXPECT_EQ(
        Show({.text = "Display?", .left = 10, .right = 70, .c1 = "Color", .c2 = "Monochrome"}), 2);
    EXPECT_EQ(first, "< Color >");        // interior column 13
    EXPECT_EQ(second, "< Monochrome >");  // interior column 34
}

TEST_F(Alert, EscapeAnswersTheCancelButton) {
    // The caption is matched without regard to case, and of two matches the later one answers.
    // With no such button Escape gives 0, as it does when the caption follows an empty first one.
    const struct {
        std::string c1, c2, c3;
        int16_t result;
    } cases[] = {{"OK", "Cancel", "", 2},
                 {"OK", "", "", 0},
                 {"Cancel", "cancel", "", 2},
                 {"", "Cancel", "", 0},
                 {"CANCEL", "", "", 1}};
    for (const auto& c : cases) {
        run.script().Press(Key::kEscape);
        EXPECT_EQ(Show({.left = 15, .right = 65, .c1 = c.c1, .c2 = c.c2, .c3 = c.c3}), c.result)
            << c.c1 << "/" << c.c2;
        EXPECT_EQ(run.machine.videoMemory, pattern);
    }
}

TEST_F(Alert, TabShiftTabAndTheArrowsMoveTheHighlightAlongTheButtons) {
    const struct {
        std::vector<Key> keys;
        int16_t result;
    } cases[] = {
        {{Key::kTab}, 2},
        {{Key::kTab, Key::kTab}, 3},
        {{Key::kTab, Key::kTab, Key::kTab}, 1},
        {{Key::kShiftTab}, 3},
        {{Key::kShiftTab, Key::kShiftTab}, 2},
        {{Key::kShiftTab, Key::kShiftTab, Key::kShiftTab}, 1},
        {{Key::kDown, Key::kLeft, Key::kPageDown, Key::kF2}, 1},  // other keys are ignored
    };
    for (const auto& c : cases) {
        for (Key k : c.keys) run.script().Press(k);
        uint8_t looks[3] = {};
        run.script().Type("q").Then([&] {
            for (int i = 0; i < 3; ++i)
                looks[i] = run.Attr(12, 28 + 10 * i);  // gap 3: interior columns 4, 14, 24
        });
        run.script().Press(c.result == 3 ? Key::kSpace : Key::kEnter);
        EXPECT_EQ(Show({.left = 25, .right = 60, .c1 = "One", .c2 = "Two", .c3 = "Six"}), c.result);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(looks[i], i + 1 == c.result ? 0x7F : 0x70) << "button " << i + 1;
    }
}

TEST_F(Alert, BarsSeparateLinesAndTwoMakeAnEmptyOne) {
    std::vector<std::string> rows;
    run.script()
        .Then([&] {
            // Of the six interior rows the last two hold the divider and the button, leaving rows
            // 5 to 8 for text. The bar at the end of "A||B|" adds no visible text, so row 8 is
            // blank.
            for (int r = 5; r <= 8; ++r) rows.push_back(run.Cells(r, 11, 20));
        })
        .Press(Key::kEnter);
    EXPECT_EQ(Show({.style = 1, .text = "A||B|", .top = 5, .left = 11, .bottom = 10, .right = 30}),
              1);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "A" + std::string(19, ' '));
    EXPECT_EQ(rows[1], std::string(20, ' '));
    EXPECT_EQ(rows[2], "B" + std::string(19, ' '));
    EXPECT_EQ(rows[3], std::string(20, ' '));
}

// Ask centres the box on the screen, as wide as its longest line with three
// blanks either side or as its answers need, one row per line above the
// divider and the buttons; a short box from row 10, a tall one centred.
TEST_F(Alert, AQuestionIsCentredAndSizedFromItsTextAndAnswers) {
    struct Frame {
        int top, left, bottom, right;
    };
    const struct {
        Question question;
        Frame frame;
        int16_t enterAnswers;
    } cases[] = {
        {{.text = "Hello"}, {9, 34, 13, 47}, 1},  // "< OK >" is wider than the text
        {{.text = "A line of text longer than the three answers|B",
          .answers = {"Yes", "No", "Cancel"}},
         {9, 15, 14, 66},
         1},
        {{.text = "Replace?", .answers = {"Yes", "No", "Cancel"}, .defaultAnswer = 2},
         {9, 22, 13, 58},
         2},
        // A default beyond the answers falls back on the first.
        {{.text = "Replace?", .answers = {"Yes", "No"}, .defaultAnswer = 3}, {9, 29, 13, 52}, 1},
        {{.text = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20"}, {2, 34, 25, 47}, 1},
    };
    for (const auto& c : cases) {
        std::string corners;
        const Frame& f = c.frame;
        run.script()
            .Then([&] {
                for (const auto& [row, column] : {std::pair{f.top, f.left},
                                                  {f.top, f.right},
                                                  {f.bottom, f.left},
                                                  {f.bottom, f.right}})
                    corners += static_cast<char>(run.Char(row, column));
            })
            .Press(Key::kEnter);
        int16_t result = -1;
        run.Run([&] { result = Ask(c.question); });
        EXPECT_EQ(corners, "\xDA\xBF\xC0\xD9") << c.question.text;
        EXPECT_EQ(result, c.enterAnswers) << c.question.text;
        EXPECT_EQ(run.machine.videoMemory, pattern);
    }
}

TEST_F(Alert, BoxesThatCannotBeShownAnswerZeroAndDrawNothing) {
    // Each case starts from the defaults that the layout test shows successfully, so the fields
    // named here are what gets it refused.
    const AlertArgs cases[] = {
        {.top = 10, .bottom = 11},  // two rows
        {.left = 30, .right = 40},  // too narrow for "< OK >" and its margins
        {.top = 1},                 // over the menu bar
        {.right = 81},              // off the screen
        {.top = 2, .bottom = 5},    // the frame would cover the menu bar
        {.left = 1, .right = 20},   // the frame would leave the screen
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Show(c), 0) << c.top << "," << c.left << "," << c.bottom << "," << c.right;
        EXPECT_EQ(run.machine.videoMemory, pattern);
    }
    // Ten open windows leave no room for the alert's own, so even the default box is refused.
    for (int16_t h = 1; h <= 10; ++h) ASSERT_TRUE(Open(h, 3, 2, 4, 10));
    // The open windows have changed the screen, so the fixture's pattern no longer serves for
    // comparison.
    const Video full = run.machine.videoMemory;
    EXPECT_EQ(Show({}), 0);
    EXPECT_EQ(run.machine.videoMemory, full);
}

}  // namespace
}  // namespace window_tests
