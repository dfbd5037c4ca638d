// Buttons: their looks, the state rules, scroll-bar clamping written back,
// closing across windows, the refusals and the ending on bad parameters.
#include "tests/window/window_fixture.h"

using namespace window;

namespace window_tests {
namespace {

class Buttons : public WindowTest {
protected:
    // Interior from row 5, column 11; text 1 on 7, highlight 14.
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a window
        // that did not open. Button positions count from 1 inside this window: row 2, column 3 is
        // screen row 6, column 13.
        ASSERT_TRUE(
            Open(1, 5, 11, 15, 50,
                 {.textFore = 1, .textBack = 7, .frameFore = 0, .frameBack = 3, .highlight = 14}));
    }
    // The state is a copy here, so the value OpenButton writes back is lost; the clamping test
    // calls OpenButton directly to see it. Note that the kind comes before the optional bottom and
    // right, unlike in OpenButton.
    void Button(int16_t handle, int16_t state, std::string_view caption, int16_t row, int16_t col,
                int16_t kind, int16_t bottom = 0, int16_t right = 0) {
        OpenButton(handle, state, caption, row, col, bottom, right, kind);
    }
    // The attribute bytes are packed into a string so that a run of cells can be compared in one
    // go.
    std::string Attrs(int row, int col, int n) const {
        std::string s;
        for (int c = col; c < col + n; ++c) s += static_cast<char>(run.Attr(row, c));
        return s;
    }
};

TEST_F(Buttons, LooksOfTheKindsAndStates) {
    // Built from the window's colours: text 1 on 7 is 0x71, highlight 14 on 7 is 0x7E, and the
    // inverse, 7 on 1, is 0x17.
    const char n = 0x71, h = 0x7E, inv = 0x17;
    const struct {
        int16_t kind, state;
        std::string text, attrs;
    } cases[] = {
        {kCommandButton, 1, "< Go >", std::string(6, n)},
        {kCommandButton, 2, "< Go >", std::string{h, n, n, n, n, h}},
        {kCommandButton, 3, "< Go >", std::string(6, inv)},
        {kCheckBox, 1, "[ ] Go", std::string(6, n)},
        {kCheckBox, 2, "[X] Go", std::string(6, n)},
        {kOptionButton, 1, "( ) Go", std::string(6, n)},
        {kOptionButton, 2, "(♦) Go"_cp.str(), std::string(6, n)},
    };
    for (const auto& c : cases) {
        Button(1, c.state, "Go     ", 2, 3, c.kind);  // shown without trailing blanks
        EXPECT_EQ(run.Cells(6, 13, 7), c.text + " ") << c.kind << "/" << c.state;
        EXPECT_EQ(Attrs(6, 13, 6), c.attrs) << c.kind << "/" << c.state;
        CloseButton(1);
        EXPECT_EQ(run.Cells(6, 13, 6), "      ");
        // Frame foreground 0 on frame background 3 is 0x30, not the text colours the button was
        // drawn in.
        EXPECT_EQ(Attrs(6, 13, 6), std::string(6, 0x30)) << "erased in the frame colours";
    }
}

TEST_F(Buttons, ScrollBarsClampTheirStateAndDrawTheThumb) {
    // Rows 2 to 7 give six cells, two of them arrows, so the state must lie in 1 to 4: 0 is raised
    // to 1 and 9 lowered to 4.
    const struct { int16_t given, kept; } cases[] = {{0, 1}, {9, 4}, {3, 3}};
    for (const auto& c : cases) {
        int16_t state = c.given;
        OpenButton(1, state, "", 2, 5, 7, 5, kVerticalScrollBar);
        EXPECT_EQ(state, c.kept) << c.given;
        EXPECT_EQ(GetButtonState(1), c.kept);
        std::string column;
        for (int r = 6; r <= 11; ++r) column += static_cast<char>(run.Char(r, 15));
        std::string expected = "↑░░░░↓"_cp.str();
        // Index 0 is the upper arrow, so the state is itself the index of the thumb.
        expected[static_cast<size_t>(c.kept)] = '\xDB';
        EXPECT_EQ(column, expected) << c.given;
        EXPECT_EQ(run.Attr(8, 15), 0x70);
    }
    EXPECT_EQ(ScrollBarLength(1), 4);

    // Columns 5 to 20 are 16 cells with a track of 14, so 20 is cut to 14 and the thumb sits right
    // beside the end arrow.
    int16_t state = 20;
    OpenButton(2, state, "", 9, 5, 9, 20, kHorizontalScrollBar);
    EXPECT_EQ(state, 14);
    EXPECT_EQ(ScrollBarLength(2), 14);
    EXPECT_EQ(run.Cells(13, 15, 16), "\x1B" + std::string(13, '\xB0') + "\xDB\x1A");
    // Moving the thumb must also put the shade back in the cell it leaves.
    SetButtonState(2, 2);
    EXPECT_EQ(run.Cells(13, 15, 16), "\x1B\xB0\xDB" + std::string(12, '\xB0') + "\x1A");
    EXPECT_EQ(GetButtonState(2), 2);

    Button(3, 1, "OK", 1, 1, kCommandButton);
    // A button that is no scroll bar has length 0.
    EXPECT_EQ(ScrollBarLength(3), 0);

    // A track of no cells: state 0 and the two arrows only.
    state = 5;
    OpenButton(4, state, "", 2, 30, 3, 30, kVerticalScrollBar);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(run.Cells(6, 40, 1) + run.Cells(7, 40, 1), "↑↓"_cp.str());
}

TEST_F(Buttons, StateRulesOfSetAndToggle) {
    Button(1, 1, "Save", 1, 1, kCommandButton);
    // A state the kind does not have is ignored and the old one stays: 4 for a command button, 3
    // for a check box further down.
    SetButtonState(1, 4);
    EXPECT_EQ(GetButtonState(1), 1);
    SetButtonState(1, 2);
    EXPECT_EQ(GetButtonState(1), 2);
    EXPECT_EQ(run.Attr(5, 11), 0x7E);  // "<" in the highlight colour
    SetButtonState(1, 3);
    // Toggling leaves a command button in state 3 as it is.
    ToggleButton(1);
    EXPECT_EQ(GetButtonState(1), 3);

    Button(2, 1, "Backup", 3, 1, kCheckBox);
    ToggleButton(2);
    EXPECT_EQ(run.Cells(7, 11, 10), "[X] Backup");
    SetButtonState(2, 3);
    EXPECT_EQ(GetButtonState(2), 2);

    // A press area keeps the state it was opened with, even 7, and setting it has no effect. An
    // unknown handle reads as 0.
    Button(3, 7, "", 4, 1, kPressArea, 5, 10);
    SetButtonState(3, 1);
    EXPECT_EQ(GetButtonState(3), 7);
    EXPECT_EQ(GetButtonState(99), 0);
}

TEST_F(Buttons, ReopeningAHandleMovesTheButtonToTheEnd) {
    Button(1, 1, "Alpha", 1, 1, kCommandButton);
    Button(2, 1, "Beta", 1, 12, kCommandButton);
    // Opening a handle already in use erases the old button and adds the new one last. FindButton
    // returns a position, so button 2 moves up to 1 and button 1 becomes 2.
    Button(1, 1, "X", 3, 1, kCommandButton);
    EXPECT_EQ(FindButton(2), 1);
    EXPECT_EQ(FindButton(1), 2);
    EXPECT_EQ(run.Cells(5, 11, 9), "         ");
    EXPECT_EQ(run.Cells(7, 11, 5), "< X >");
}

TEST_F(Buttons, ClosingAllButtonsKeepsThoseOfOtherWindows) {
    Button(1, 1, "A1", 1, 1, kCommandButton);
    Button(2, 1, "A2", 1, 10, kCommandButton);
    ASSERT_TRUE(Open(2, 18, 11, 22, 50));
    // Handle 1 is in use in the first window too; handles only need to be unique within their
    // window.
    Button(1, 1, "B1", 1, 1, kCommandButton);
    Button(3, 1, "B3", 1, 10, kCommandButton);
    // Handle 0 stands for all buttons of the current window. Window 1 must be brought to the front
    // before its own buttons can be looked up again.
    CloseButton(0);
    EXPECT_EQ(FindButton(1), 0);
    EXPECT_EQ(FindButton(3), 0);
    EXPECT_EQ(run.Cells(18, 11, 20), std::string(20, ' '));
    BringWindowToFront(1);
    EXPECT_EQ(FindButton(1), 1);
    EXPECT_EQ(FindButton(2), 2);
    EXPECT_EQ(run.Cells(5, 11, 6), "< A1 >");
}

TEST_F(Buttons, SizableWindowsTakeOnlyScrollBars) {
    ASSERT_TRUE(Open(2, 18, 11, 22, 50, {.sizable = 1}));
    // Both calls are dropped without an error, and the scroll bar that follows takes position 1,
    // so the refused ones left no entry.
    Button(1, 1, "No", 1, 1, kCommandButton);
    Button(2, 1, "", 1, 1, kPressArea, 2, 5);
    EXPECT_EQ(FindButton(1), 0);
    EXPECT_EQ(FindButton(2), 0);
    Button(3, 1, "", 1, 1, kVerticalScrollBar, 4, 1);
    EXPECT_EQ(FindButton(3), 1);
}

TEST_F(Buttons, AFullTableRefusesTheFiftyFirst) {
    // The areas all share one cell, which shows that overlapping buttons are accepted and only
    // their number counts.
    for (int16_t h = 1; h <= 50; ++h) Button(h, 1, "", 1, 1, kPressArea, 1, 1);
    Button(51, 1, "Extra", 2, 1, kCommandButton);
    EXPECT_EQ(FindButton(51), 0);
    EXPECT_EQ(run.Cells(6, 11, 9), std::string(9, ' '));
    EXPECT_EQ(FindButton(50), 50);
    EXPECT_EQ(FindButton(1), 1);
}

TEST_F(Buttons, BadParametersEndTheProgramWithAMessage) {
    const struct {
        int16_t kind, state;
    } cases[] = {{kCommandButton, 4}, {kCheckBox, 3}, {kOptionButton, 0}, {8, 1}, {0, 1}};
    for (const auto& c : cases) {
        // The message is printed at the cursor, so placing it here gives the text a known
        // position, below the window.
        support::Locate(20, 1);
        // Run() catches the program's ending and reports it, so the loop can go on to the next
        // case. Kinds 8 and 0 fail with a state that is otherwise valid, so the kind is checked as
        // well.
        const auto end = run.Run([&] { Button(9, c.state, "Bad", 1, 1, c.kind); });
        EXPECT_EQ(end.reason, "Error in Button Parameter") << c.kind << "/" << c.state;
        EXPECT_NE(end.status, 0);
        EXPECT_EQ(run.Cells(20, 1, 25), "Error in Button Parameter");
        // The check comes before the button is stored, so a refused one leaves nothing behind.
        EXPECT_EQ(FindButton(9), 0);
    }
}

}  // namespace
}  // namespace window_tests
