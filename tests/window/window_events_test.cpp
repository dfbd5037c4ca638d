// The event loop, driven by scripted keys and mouse actions: the key kinds,
// the event query, press areas and scroll parts, the pressed look of command
// buttons, clicks on other windows, the close box, editing a field, and
// moving and resizing a window.
#include <functional>

#include "testing/headless.h"
#include "machine/keyboard.h"
#include "tests/window/window_fixture.h"

using namespace window;
using platform::Key;
using platform::kLeftButton;

namespace window_tests {
namespace {

// One event as the tests compare it. The kind starts at -99, so a call that ended before the event
// was read can't pass for a real event, and ending then holds the reason the run stopped instead
// of "returned".
struct Outcome {
    int16_t kind = -99, button = 0, field = 0, window = 0, areaRow = 0, areaColumn = 0,
            scrollPart = 0;
    std::string ending;
};

// Fixture for tests that put keys and mouse actions in run.script() first and then let RunOnce
// play them. What one call doesn't use stays queued for the next, so several calls can share one
// script, and a loop over cases has to clear the rest with Drain when a call ends early.
class Events : public WindowTest {
protected:
    // Runs one RunWindowEvents call and reads every value of its event.
    Outcome RunOnce(int16_t button = 0, int16_t field = 0) {
        Outcome o;
        // The queries run inside the same Run as the event loop, directly after it returns. If the
        // run is cut short, they are skipped and the defaults of Outcome stay.
        o.ending = run.Run([&] {
                          RunWindowEvents(button, field);
                          // The kind is asked for before the values that belong to it. Each value
                          // is read once and copied, because a second reading can give 0.
                          o.kind = QueryDialogEvent(0);
                          o.button = QueryDialogEvent(kEventButton);
                          o.field = QueryDialogEvent(kEventField);
                          o.window = QueryDialogEvent(kEventWindow);
                          o.areaRow = QueryDialogEvent(kEventAreaRow);
                          o.areaColumn = QueryDialogEvent(kEventAreaColumn);
                          o.scrollPart = QueryDialogEvent(kEventScrollPart);
                      })
                       .reason;
        return o;
    }
    // Lets the rest of the script (the release after a press that ended a
    // call) reach the machine, so the next call starts with the button up.
    void Drain() {
        // The loop has no exit of its own, so it is Run that ends it. Until then the polling lets
        // the queued mouse actions happen.
        run.Run([] {
            for (int16_t row, col, left, right;;) support::PollMouse(row, col, left, right);
        });
        // Keys queued behind the click, such as a fallback Escape, are thrown away here so that
        // the next case doesn't read them as its first key.
        run.machine.keyBuffer.clear();
    }
    // The dialog window: interior rows 5..14, columns 11..50.
    void OpenDialog(const WindowLook& look = {}) { ASSERT_TRUE(Open(1, 5, 11, 14, 50, look)); }
    // Places a button by its row and column inside the window. With the dialog of OpenDialog,
    // interior row r and column c are screen row 4 + r and column 10 + c, so 2, 2 is screen row 6,
    // column 12. Bottom and right are passed as 0; the width on the screen is that of the caption
    // with its brackets, "< One >" being 7 cells.
    void Command(int16_t handle, int16_t state, std::string_view caption, int16_t row,
                 int16_t col) {
        OpenButton(handle, state, caption, row, col, 0, 0, kCommandButton);
    }
    // Opens a target without a caption, given by its corners inside the window, both included: 1,
    // 1 to 3, 5 is 3 rows of 5 cells.
    void Area(int16_t handle, int16_t kind, int16_t top, int16_t left, int16_t bottom,
              int16_t right) {
        int16_t state = 1;
        OpenButton(handle, state, "", top, left, bottom, right, kind);
    }
};

TEST_F(Events, KeysGiveTheirKinds) {
    OpenDialog();
    const struct {
        Key key;
        int16_t kind;
    } cases[] = {
        {Key::kEnter, kEnterEvent},
        {Key::kTab, kTabEvent},
        {Key::kShiftTab, kShiftTabEvent},
        {Key::kEscape, kEscapeEvent},
        {Key::kUp, kUpEvent},
        {Key::kDown, kDownEvent},
        {Key::kLeft, kLeftEvent},
        {Key::kRight, kRightEvent},
        {Key::kSpace, kSpaceEvent},
        {Key::kHome, kHomeEvent},
        {Key::kEnd, kEndEvent},
        {Key::kPageUp, kPageUpEvent},
        {Key::kPageDown, kPageDownEvent},
    };
    for (const auto& c : cases) {
        // One call has to pass over three keys and return on the fourth. No edit field is active
        // here, so even Del has nothing to act on.
        run.script().Type("a").Press(Key::kF5).Press(Key::kDelete).Press(c.key);  // the others are
                                                                                  // dropped
        const Outcome o = RunOnce();
        EXPECT_EQ(o.ending, "returned");
        EXPECT_EQ(o.kind, c.kind) << static_cast<int>(c.key);
    }
}

TEST_F(Events, KeysReachAWindowThatIsNotModalThroughTheMenuKeyRead) {
    OpenDialog({.modal = 0});
    run.script().Type("x").Press(Key::kPageDown);
    EXPECT_EQ(RunOnce().kind, kPageDownEvent);
}

// Reads the event by hand, outside RunOnce, since the point is what a second reading gives.
TEST_F(Events, TheQueryHandsOutTheValuesOnce) {
    OpenDialog();
    Area(7, kPressArea, 1, 1, 3, 5);
    // The area covers screen rows 5 to 7 and columns 11 to 15, so a click on row 6, column 12 is
    // its row 2, column 2.
    run.script().Click(6, 12);
    run.Run([] { RunWindowEvents(0, 0); });
    EXPECT_EQ(QueryDialogEvent(0), kButtonEvent);
    EXPECT_EQ(QueryDialogEvent(kEventButton), 7);
    EXPECT_EQ(QueryDialogEvent(kEventAreaRow), 2);
    EXPECT_EQ(QueryDialogEvent(kEventAreaColumn), 2);
    EXPECT_EQ(QueryDialogEvent(4), 0);
    EXPECT_EQ(QueryDialogEvent(0), kButtonEvent);
    // By now the values have been handed out and these codes give 0, although the kind was still
    // answered a second time just above. A caller that needs a value twice must keep its own copy.
    for (int16_t code : {1, 2, 3, 17, 18, 19}) EXPECT_EQ(QueryDialogEvent(code), 0) << code;
}

// The cell is counted from 1 at the area's own corner, not the window's. Screen row 7, column 21
// in an area that starts at row 5, column 20 gives 7 - 5 + 1 = 3 and 21 - 20 + 1 = 2.
TEST_F(Events, PressAreasReportTheCellInsideThem) {
    ASSERT_TRUE(Open(1, 3, 2, 20, 60));
    Area(4, kPressArea, 3, 19, 7, 29);  // screen rows 5..9, columns 20..30
    const struct {
        int row, col;
        int16_t areaRow, areaColumn;
    } cases[] = {{7, 21, 3, 2}, {5, 20, 1, 1}, {9, 30, 5, 11}};
    for (const auto& c : cases) {
        run.script().Click(c.row, c.col);
        const Outcome o = RunOnce();
        EXPECT_EQ(o.kind, kButtonEvent);
        EXPECT_EQ(o.button, 4);
        EXPECT_EQ(o.areaRow, c.areaRow) << c.row << "," << c.col;
        EXPECT_EQ(o.areaColumn, c.areaColumn) << c.row << "," << c.col;
        Drain();
    }
}

// The first cell of a bar is reported as -1 and the last as -2, and the track cells between them
// count from 1. On the bar of rows 10 to 16, row 13 is part 3; on the bar of columns 12 to 22,
// column 16 is part 4.
TEST_F(Events, ScrollBarsReportTheirPart) {
    OpenDialog();
    Area(1, kVerticalScrollBar, 6, 30, 12, 30);    // screen rows 10..16, column 40
    Area(2, kHorizontalScrollBar, 10, 2, 10, 12);  // screen row 14, columns 12..22
    const struct {
        int row, col;
        int16_t button, part;
    } cases[] = {
        {10, 40, 1, -1}, {13, 40, 1, 3},  {16, 40, 1, -2}, {11, 40, 1, 1},
        {14, 12, 2, -1}, {14, 22, 2, -2}, {14, 16, 2, 4},
    };
    for (const auto& c : cases) {
        run.script().Click(c.row, c.col);
        const Outcome o = RunOnce();
        EXPECT_EQ(o.kind, kButtonEvent);
        EXPECT_EQ(o.button, c.button);
        EXPECT_EQ(o.scrollPart, c.part) << c.row << "," << c.col;
        Drain();
    }
}

// Opens 22 one-cell areas side by side, so that the clicked column tells the handle: column 30 is
// area 20, columns 31 and 32 are areas 21 and 22.
TEST_F(Events, PressTargetsBeyondTheTwentiethAreLeftOut) {
    OpenDialog();
    for (int16_t h = 1; h <= 22; ++h)
        Area(h, kPressArea, 1, h, 1, h);  // screen row 5, columns 10 + h
    // The Escape is there for the case that the click hits nothing: the call would still end, and
    // the button would be 0 instead of 20.
    run.script().Click(5, 30).Press(Key::kEscape);
    EXPECT_EQ(RunOnce().button, 20);
    Drain();
    // Both clicks fall on areas past the limit and give no event, so the call goes on to the
    // Escape.
    run.script().Click(5, 31).Click(5, 32).Press(Key::kEscape);
    const Outcome o = RunOnce();
    EXPECT_EQ(o.kind, kEscapeEvent);
    EXPECT_EQ(o.button, 0);
}

TEST_F(Events, HoldingAnArrowRepeatsTheEvent) {
    OpenDialog();
    Area(1, kVerticalScrollBar, 6, 30, 12, 30);
    // The script never lets the button up, and the loop below doesn't drain between its calls. A
    // single press must therefore give the arrow's event once per call.
    run.script().MoveTo(16, 40).ButtonDown(kLeftButton);
    for (int i = 0; i < 3; ++i) {
        const Outcome o = RunOnce();
        EXPECT_EQ(o.kind, kButtonEvent);
        EXPECT_EQ(o.scrollPart, -2);
    }
}

// While the button is held, the inverted look belongs to the command button under the pointer, and
// the event goes to the one where the button is let go. The look is only drawn: the stored states
// are still 2 and 1 at the end.
TEST_F(Events, APressedLookSlidesBetweenCommandButtons) {
    OpenDialog();
    Command(1, 2, "One", 2, 2);   // screen row 6, columns 12..18
    Command(2, 1, "Two", 2, 12);  // columns 22..28
    uint8_t onFirst[2] = {}, onSecond[2] = {};
    // The looks are taken between the mouse actions, while the call is still running, because the
    // pressed look is gone once it returns. Columns 12 and 22 are the opening brackets of the two
    // buttons.
    run.script()
        .MoveTo(6, 14)
        .ButtonDown(kLeftButton)
        .Then([&] { onFirst[0] = run.Attr(6, 12), onFirst[1] = run.Attr(6, 22); })
        .MoveTo(6, 25)
        .Then([&] { onSecond[0] = run.Attr(6, 12), onSecond[1] = run.Attr(6, 22); })
        .ButtonUp(kLeftButton);
    const Outcome o = RunOnce(1);
    EXPECT_EQ(onFirst[0], 0x07);  // pressed: inverted
    EXPECT_EQ(onFirst[1], 0x70);
    EXPECT_EQ(onSecond[0], 0x7F);  // its own default look again
    EXPECT_EQ(onSecond[1], 0x07);
    EXPECT_EQ(o.kind, kButtonEvent);
    EXPECT_EQ(o.button, 2);
    EXPECT_EQ(GetButtonState(1), 2);
    EXPECT_EQ(GetButtonState(2), 1);
    // Once let go, the second button is drawn in the plain look of state 1 again.
    EXPECT_EQ(run.Attr(6, 22), 0x70);
}

// Leaving a pressed command button ends its inverted look at once, before the release. The release
// over empty interior then gives nothing, and the call runs on to the Escape.
TEST_F(Events, LettingGoOffEveryTargetGivesNoEvent) {
    OpenDialog();
    Command(1, 1, "One", 2, 2);
    uint8_t held = 0, left = 0;
    run.script()
        .MoveTo(6, 14)
        .ButtonDown(kLeftButton)
        .Then([&] { held = run.Attr(6, 12); })
        .MoveTo(10, 30)
        .Then([&] { left = run.Attr(6, 12); })
        .ButtonUp(kLeftButton)
        .Press(Key::kEscape);
    const Outcome o = RunOnce(1);
    EXPECT_EQ(held, 0x07);
    EXPECT_EQ(left, 0x70);
    EXPECT_EQ(o.kind, kEscapeEvent);
    EXPECT_EQ(o.button, 0);
    EXPECT_EQ(GetButtonState(1), 1);
}

TEST_F(Events, LettingGoOnTheMenuBarRowPutsTheButtonsLookBack) {
    OpenDialog();
    Command(1, 1, "One", 2, 2);
    // The pointer leaves the window altogether, to row 1 of the screen. The release there must
    // still undo the pressed look, or the button would stay inverted after the call.
    run.script().Drag(6, 14, {{1, 14}}).Press(Key::kEscape);
    EXPECT_EQ(RunOnce(1).kind, kEscapeEvent);
    EXPECT_EQ(GetButtonState(1), 1);
    EXPECT_EQ(run.Attr(6, 12), 0x70);
}

TEST_F(Events, ACommandButtonAnswersFromBracketToBracket) {
    OpenDialog();
    Command(1, 1, "One", 2, 2);  // "< One >": screen row 6, columns 12..18
    // The script serves two calls. The Escape ends the first, which shows that the clicks on
    // columns 19 and 11 gave no event; the click on the closing bracket is left for the second.
    run.script().Click(6, 19).Click(6, 11).Press(Key::kEscape).Click(6, 18);
    EXPECT_EQ(RunOnce(1).kind, kEscapeEvent);  // beside the brackets: nothing
    const Outcome o = RunOnce(1);
    EXPECT_EQ(o.kind, kButtonEvent);
    EXPECT_EQ(o.button, 1);
}

TEST_F(Events, APressFromNowhereReleasedOnAButtonUsesIt) {
    OpenDialog();
    Command(1, 1, "One", 2, 2);
    Command(2, 1, "Two", 2, 12);
    // The press falls on empty interior and only the last point, column 24, lies on "Two" (columns
    // 22 to 28). The event names that button, although button 1 was passed in as the active one.
    run.script().Drag(10, 30, {{8, 20}, {6, 24}});
    const Outcome o = RunOnce(1);
    EXPECT_EQ(o.kind, kButtonEvent);
    EXPECT_EQ(o.button, 2);
}

// Window 2 is opened last and is the current one. The second click falls inside window 1: a modal
// window ignores it and the Escape ends the call, one that isn't modal reports kOtherWindowEvent
// with the handle 1.
TEST_F(Events, ClicksOnOtherWindowsCountOnlyWhenNotModal) {
    const struct {
        int16_t modal, border;
        int16_t kind, window;
    } cases[] = {{1, 1, kEscapeEvent, 0},
                 {1, 0, kEscapeEvent, 0},  // modal without any frame either
                 {0, 1, kOtherWindowEvent, 1}};
    for (const auto& c : cases) {
        ResetWindows();
        ASSERT_TRUE(Open(1, 4, 5, 9, 30, {.modal = c.modal, .border = c.border}));
        ASSERT_TRUE(Open(2, 12, 40, 18, 70, {.modal = c.modal, .border = c.border}));
        run.script().Click(15, 50).Click(7, 10).Press(
            Key::kEscape);  // its own interior first: nothing
        const Outcome o = RunOnce();
        EXPECT_EQ(o.kind, c.kind) << c.modal << "," << c.border;
        EXPECT_EQ(o.window, c.window) << c.modal << "," << c.border;
        // When the click on window 1 ended the call, the Escape is still unread and has to go
        // before the next case.
        Drain();
    }
}

// The box is the "=" in the corner of the frame, one row above and one column left of the
// interior. A press on it counts only if the button is let go there too.
TEST_F(Events, TheCloseBoxReactsWhenLetGo) {
    OpenDialog({.closable = 1});
    ASSERT_EQ(run.Cells(4, 10, 1), "=");
    run.script().Drag(4, 10, {{4, 11}}).Press(Key::kTab).Click(4, 10);
    EXPECT_EQ(RunOnce().kind, kTabEvent);  // let go beside it: nothing until the key
    EXPECT_EQ(RunOnce().kind, kCloseBoxEvent);
}

// One editing case: the field's starting text and sizes, the keys to press, and what must come of
// them. The shown text is as long as the field is wide, blanks included, and cell is the cursor's
// place counted from 0 at the field's first column.
struct EditCase {
    const char* name;
    std::string initial;
    int16_t width, maxLength;
    std::function<void(platform::Script&)> keys;
    std::string text, shown;
    int cell;
    // Left out where insert mode stays on. It decides which cursor shape the case expects.
    bool overwrite = false;
};

// Runs each case in a new window and field. The picture and the cursor are taken just before the
// Escape, the stored text after it.
TEST_F(Events, EditKeys) {
    auto left = [](platform::Script& s, int n) {
        for (int i = 0; i < n; ++i) s.Press(Key::kLeft);
    };
    // Longer than the 10 cells of the field. The cursor behind the text needs a cell as well, so
    // the view starts at character 3, counted from 0: "DEFGHIJKL" and a blank, with the cursor on
    // cell 9. In the same way "abcdef" in 4 cells shows "def " with the cursor on cell 3.
    const std::string twelve = "ABCDEFGHIJKL";
    const EditCase cases[] = {
        {"start after the text", "abc", 10, 40, [](auto&) {}, "abc", "abc       ", 3},
        {"Home then a character", "abc", 10, 40, [](auto& s) { s.Press(Key::kHome).Type("X"); },
         "Xabc", "Xabc      ", 1},
        {"long text scrolled", twelve, 10, 40, [](auto&) {}, twelve, "DEFGHIJKL ", 9},
        {"Backspace in a scrolled field", twelve, 10, 40,
         [&](auto& s) {
             // Takes the cursor from 12 to 4, behind the D, which Backspace then removes. The view
             // ends up starting at the C, so one character stays visible left of the cursor, now
             // on cell 1.
             left(s, 8);
             s.Press(Key::kBackspace);
         },
         "ABCEFGHIJKL", "CEFGHIJKL ", 1},
        {"Ctrl+End", "abcdef", 10, 40,
         [](auto& s) {
             // The cursor stands on 2 when Ctrl+End cuts everything from there on, which leaves
             // "ab".
             s.Press(Key::kHome).Press(Key::kRight).Press(Key::kRight).Press(Key::kCtrlEnd);
         },
         "ab", "ab        ", 2},
        {"Del", "abc", 10, 40, [](auto& s) { s.Press(Key::kHome).Press(Key::kDelete); }, "bc",
         "bc        ", 0},
        {"Backspace at the start", "abc", 10, 40,
         [](auto& s) { s.Press(Key::kHome).Press(Key::kBackspace); }, "abc", "abc       ", 0},
        {"overwrite", "abc", 10, 40,
         [](auto& s) { s.Press(Key::kHome).Press(Key::kInsert).Type("XY"); }, "XYc", "XYc       ",
         2, true},
        {"overwrite appends", "ab", 10, 5, [](auto& s) { s.Press(Key::kInsert).Type("cde"); },
         "abcde", "abcde     ", 5, true},
        {"End after scrolling back", twelve, 10, 40,
         [&](auto& s) {
             // Ten steps back from 12 reach 2, left of where the scrolled view began, so the view
             // has to scroll back. Ctrl+End then leaves "AB", and End has to find the new end at
             // 2.
             left(s, 10);
             s.Press(Key::kCtrlEnd).Press(Key::kEnd);
         },
         "AB", "AB        ", 2},
        {"Left stops at the first cell", "ab", 10, 40,
         [](auto& s) { s.Press(Key::kHome).Press(Key::kLeft); }, "ab", "ab        ", 0},
        {"Right stops after the text", "ab", 10, 40,
         [](auto& s) { s.Press(Key::kRight).Press(Key::kRight); }, "ab", "ab        ", 2},
        {"typing scrolls", "", 4, 10, [](auto& s) { s.Type("abcdef"); }, "abcdef", "def ", 3},
        {"maxLength cuts the text", "abcdef", 10, 4, [](auto&) {}, "abcd", "abcd      ", 4},
        // The offered text is selected: typing replaces it, Backspace and Del
        // remove it, the moving keys keep it.
        {"a typed character replaces the offered text", "abc", 10, 40,
         [](auto& s) { s.Type("XY"); }, "XY", "XY        ", 2},
        {"Backspace removes the offered text", "abc", 10, 40,
         [](auto& s) { s.Press(Key::kBackspace).Type("X"); }, "X", "X         ", 1},
        {"Del removes it too", "abc", 10, 40, [](auto& s) { s.Press(Key::kDelete); }, "",
         "          ", 0},
        {"Left keeps it for editing", "abc", 10, 40, [](auto& s) { s.Press(Key::kLeft).Type("X"); },
         "abXc", "abXc      ", 3},
        {"End keeps it", "abc", 10, 40, [](auto& s) { s.Press(Key::kEnd).Type("X"); }, "abcX",
         "abcX      ", 4},
    };
    for (const EditCase& c : cases) {
        // Handles 1 and 3 are used again in each case, so the window and field of the case before
        // are cleared first.
        ResetWindows();
        OpenDialog();
        int16_t fore = 15, back = 1;
        OpenEditField(3, c.initial, 2, 3, fore, back, c.width,
                      c.maxLength);  // screen row 6, column 13
        std::string shown;
        int column = 0, top = 0;
        c.keys(run.script());
        // Looked at while the call still waits for a key: on return the cursor is hidden and its
        // shape set back, so it would be too late then.
        run.script()
            .Then([&] {
                shown = run.Cells(6, 13, c.width), column = run.machine.cursor.column,
                top = run.machine.cursor.startLine;
            })
            .Press(Key::kEscape);
        const Outcome o = RunOnce(0, 3);
        EXPECT_EQ(o.kind, kEscapeEvent) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(column, 13 + c.cell) << c.name;
        EXPECT_EQ(top, c.overwrite ? 0 : 6) << c.name;
        EXPECT_EQ(GetEditFieldText(3), c.text) << c.name << ": Escape stores the text too";
        EXPECT_FALSE(run.machine.cursor.visible) << c.name;
        // Holds for the overwrite cases too: the block shape must not outlast the call.
        EXPECT_EQ(run.machine.cursor.startLine, 6) << c.name;
    }
}

TEST_F(Events, CtrlVTypesTheFirstLineOfTheClipboardInPlaceOfTheOfferedText) {
    ResetWindows();
    OpenDialog();
    int16_t fore = 15, back = 1;
    OpenEditField(3, "abc", 2, 3, fore, back, 10, 40);
    // Three things are tried at once: the two UTF-8 bytes of é become one character, the tab is
    // left out, and the line break ends what is typed.
    run.backend.clipboard = "d\xC3\xA9\tf\r\nsecond line";  // dé, a tab, f
    run.script().Ctrl('V').Press(Key::kEscape);
    RunOnce(0, 3);
    // 0x82 is é in code page 437. The literal is split because a hex escape takes in all hex
    // digits that follow, and the f would become part of it.
    EXPECT_EQ(GetEditFieldText(3),
              "d\x82"
              "f");
    // Nothing on the clipboard: nothing typed.
    ResetWindows();
    OpenDialog();
    OpenEditField(3, "", 2, 3, fore, back, 10, 40);
    // The clipboard now holds no text at all. The typed x shows that the field still took keys and
    // that Ctrl+V neither added to the text nor cleared it.
    run.backend.clipboard.reset();
    run.script().Type("x").Ctrl('V').Press(Key::kEscape);
    RunOnce(0, 3);
    EXPECT_EQ(GetEditFieldText(3), "x");
}

TEST_F(Events, TheOfferedTextShowsSelectedUntilAKeyEditsIt) {
    OpenDialog();
    // A screen attribute is the background times 16 plus the foreground, so 14 on 1 is 0x1E.
    // Swapped it would be 1 on 14; with the bright bit taken off, 14 becomes 6, which gives 0x61.
    int16_t fore = 14, back = 1;
    OpenEditField(1, "abc", 2, 3, fore, back, 10, 20);  // screen row 6, column 13
    uint8_t offered = 0, rest = 0, edited = 0;
    // Column 13 is the first letter and column 16 the first blank behind "abc". Home changes no
    // text, yet it is enough to end the selected look.
    run.script()
        .Then([&] { offered = run.Attr(6, 13), rest = run.Attr(6, 16); })
        .Press(Key::kHome)
        .Then([&] { edited = run.Attr(6, 13); })
        .Press(Key::kEscape);
    EXPECT_EQ(RunOnce(0, 1).kind, kEscapeEvent);
    EXPECT_EQ(offered, 0x61);  // 1 on 6: swapped, the background not bright
    EXPECT_EQ(rest, 0x1E);     // the blanks after it as the field is
    EXPECT_EQ(edited, 0x1E);
    // Taken up again with no key pressed, it is still the offered text.
    run.script().Then([&] { offered = run.Attr(6, 13); }).Press(Key::kEscape);
    // The Home above ended the offer for the first field, so the field is opened anew. Of the two
    // calls that follow, the first ends on Escape with no editing key, and the second must still
    // find the text selected.
    OpenEditField(1, "abc", 2, 3, fore, back, 10, 20);
    EXPECT_EQ(RunOnce(0, 1).kind, kEscapeEvent);
    uint8_t again = 0;
    run.script().Then([&] { again = run.Attr(6, 13); }).Press(Key::kTab);
    EXPECT_EQ(RunOnce(0, 1).kind, kTabEvent);
    EXPECT_EQ(offered, 0x61);
    EXPECT_EQ(again, 0x61);
}

TEST_F(Events, AFullTextBeepsOnlyInInsertMode) {
    OpenDialog();
    int16_t fore = 0, back = 0;
    OpenEditField(1, "abc", 1, 1, fore, back, 10, 3);
    // End comes first so that X is added to the text instead of replacing the offered one. The
    // text already has its 3 characters: X is refused with a beep, and after Insert the Y at the
    // end is refused silently, hence a single entry in the speaker log.
    run.script().Press(Key::kEnd).Type("X").Press(Key::kInsert).Type("Y").Press(Key::kEnter);
    EXPECT_EQ(RunOnce(0, 1).kind, kEnterEvent);
    EXPECT_EQ(run.machine.speakerLog.size(), 1u);
    EXPECT_EQ(GetEditFieldText(1), "abc");
}

TEST_F(Events, AClickOnTheEditedFieldStoresItsText) {
    OpenDialog();
    int16_t fore = 0, back = 0;
    OpenEditField(1, "ab", 2, 3, fore, back, 10, 20);
    // The click falls on the field that is being edited. It ends the call with an event, and the
    // typed text must be in the field by then.
    run.script().Press(Key::kEnd).Type("xy").Click(6, 15);
    const Outcome o = RunOnce(0, 1);
    EXPECT_EQ(o.kind, kEditFieldEvent);
    EXPECT_EQ(o.field, 1);
    EXPECT_EQ(GetEditFieldText(1), "abxy");
    Drain();
    int column = 0;
    run.script().Then([&] { column = run.machine.cursor.column; }).Press(Key::kTab);
    EXPECT_EQ(RunOnce(0, 1).kind, kTabEvent);
    // The next call puts the cursor behind the four characters of "abxy", not on column 15 where
    // the click was.
    EXPECT_EQ(column, 13 + 4);
}

// The cursor marks the active button: on a command button one cell past the opening bracket, so
// column 4 of the window (screen column 14) gives 15, and on an area its upper left cell. It is
// hidden again when the call returns.
TEST_F(Events, AButtonGivesTheCursorItsPlace) {
    OpenDialog();
    Command(1, 1, "OK", 3, 4);
    Area(2, kPressArea, 5, 6, 6, 9);
    const struct {
        int16_t button;
        int row, column;
    } cases[] = {{1, 7, 15}, {2, 9, 16}};
    for (const auto& c : cases) {
        bool visible = false;
        int row = 0, column = 0;
        run.script()
            .Then([&] {
                visible = run.machine.cursor.visible, row = run.machine.cursor.row,
                column = run.machine.cursor.column;
            })
            .Press(Key::kEnter);
        EXPECT_EQ(RunOnce(c.button).kind, kEnterEvent);
        EXPECT_TRUE(visible);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        EXPECT_FALSE(run.machine.cursor.visible);
    }
}

// The pointer takes hold of the frame at row 4, column 15, and the window moves by the same
// distance. Dragging to row 25, column 80 would put the interior at row 26, column 76; since the
// whole frame must stay on the screen, the last interior row is 24 and the last column 79, so the
// 4 by 20 interior starts at 21, 60.
TEST_F(Events, MovingFollowsThePointerWithinTheScreen) {
    const struct {
        int toRow, toCol;
        int16_t top, left;
    } cases[] = {
        {10, 25, 11, 21},  // by 6 rows and 10 columns
        {25, 80, 21, 60},  // the frame stops at row 25 and column 80
        {1, 1, 3, 2},      // and at row 2 and column 1
    };
    for (const auto& c : cases) {
        ResetWindows();
        // Each case starts from the known background, so the comparison after closing shows
        // whether the move left traces at the old place or lost what lay under the new one.
        run.machine.videoMemory = pattern;
        ASSERT_TRUE(Open(1, 5, 11, 8, 30, {.movable = 1}));
        Command(1, 1, "Go", 1, 1);
        run.script().Drag(4, 15, {{c.toRow, c.toCol}});
        EXPECT_EQ(RunOnce().kind, kMoveEvent);
        EXPECT_EQ(WindowRowCount(1), 4);
        EXPECT_EQ(WindowColumnCount(1), 20);
        EXPECT_EQ(FindWindowAt(c.top, c.left), 1);
        // The frame takes the row just above the interior, so two rows up is the first that no
        // longer belongs to the window.
        EXPECT_EQ(FindWindowAt(static_cast<int16_t>(c.top - 2), c.left), 0) << c.toRow;
        EXPECT_EQ(run.Cells(c.top, c.left, 6), "< Go >") << c.toRow;
        EXPECT_EQ(run.Cells(c.top - 1, c.left - 1, 2), "┌░"_cp.str()) << c.toRow;
        // The pointer is free again, and the targets moved with the window.
        EXPECT_EQ(run.machine.mouse.yMax, 192);
        // The button was placed at row 1, column 1 of the window, so after the move it must answer
        // at the new corner.
        run.script().Click(c.top, c.left + 2);
        EXPECT_EQ(RunOnce().button, 1);
        Drain();
        CloseWindow(0);
        EXPECT_EQ(run.machine.videoMemory, pattern) << c.toRow;
    }
}

// The new interior ends one row and one column before the corner being dragged: row 20, column 60
// gives rows 5 to 19 and columns 11 to 59, which is 15 by 49. Row 6, column 12 would leave a
// single cell, and the size stops at 3 by 6.
TEST_F(Events, ResizingKeepsTheSmallestInteriorAndDropsTheButtons) {
    const struct {
        int toRow, toCol;
        int16_t rows, cols;
    } cases[] = {{6, 12, 3, 6}, {20, 60, 15, 49}, {25, 80, 20, 69}};
    for (const auto& c : cases) {
        ResetWindows();
        run.machine.videoMemory = pattern;
        ASSERT_TRUE(Open(1, 5, 11, 12, 40, {.sizable = 1}));
        ASSERT_EQ(run.Cells(13, 41, 1), "+");
        Area(1, kVerticalScrollBar, 1, 30, 8, 30);
        run.script().Drag(13, 41, {{c.toRow, c.toCol}});
        EXPECT_EQ(RunOnce().kind, kResizeEvent);
        EXPECT_EQ(WindowRowCount(1), c.rows) << c.toRow;
        EXPECT_EQ(WindowColumnCount(1), c.cols) << c.toRow;
        // The scroll bar was laid out for the old size and is dropped, so a program has to open
        // its buttons again after kResizeEvent.
        EXPECT_EQ(FindButton(1), 0);
        EXPECT_EQ(run.Cells(5 + c.rows, 11 + c.cols, 1), "+");
        CloseWindow(0);
        EXPECT_EQ(run.machine.videoMemory, pattern) << c.toRow;
    }
}

// For the move, the frame covers rows 4 to 9 and columns 10 to 31. It can go up 2 and down 16
// rows, left 9 and right 49 columns, so the pointer, pressed at row 4, column 15, may go to rows 2
// to 20 and columns 6 to 64. For the resize, the corner stays at or beyond row 5 + 3 and column 11
// + 6, the smallest interior.
TEST_F(Events, TheDriverConfinesThePointerWhileMovingAndResizing) {
    // Interior rows 5..8, columns 11..30; limits in driver pixels, 8 per cell.
    const struct {
        int16_t movable, sizable;
        int pressRow, pressCol;
        int xMin, xMax, yMin, yMax;
        int16_t kind;
    } cases[] = {
        {1, 0, 4, 15, (6 - 1) * 8, (64 - 1) * 8, (2 - 1) * 8, (20 - 1) * 8,
         kMoveEvent},  // rows 2..20, columns 6..64
        {0, 1, 9, 31, (17 - 1) * 8, (80 - 1) * 8, (8 - 1) * 8, (25 - 1) * 8,
         kResizeEvent},  // rows 8..25, columns 17..80
    };
    for (const auto& c : cases) {
        ResetWindows();
        ASSERT_TRUE(Open(1, 5, 11, 8, 30, {.movable = c.movable, .sizable = c.sizable}));
        int limits[4] = {};
        run.script()
            .MoveTo(c.pressRow, c.pressCol)
            .ButtonDown(kLeftButton)
            .MoveTo(c.pressRow, c.pressCol + 1)
            .Then([&] {
                // Read with the button still down, because the limits are lifted when the move or
                // resize is over.
                const auto& m = run.machine.mouse;
                limits[0] = m.xMin, limits[1] = m.xMax, limits[2] = m.yMin, limits[3] = m.yMax;
            })
            .ButtonUp(kLeftButton);
        EXPECT_EQ(RunOnce().kind, c.kind);
        EXPECT_EQ(limits[0], c.xMin) << c.kind;
        EXPECT_EQ(limits[1], c.xMax) << c.kind;
        EXPECT_EQ(limits[2], c.yMin) << c.kind;
        EXPECT_EQ(limits[3], c.yMax) << c.kind;
        // (80 - 1) * 8, the last column of the whole screen.
        EXPECT_EQ(run.machine.mouse.xMax, 632);  // free again afterwards
        Drain();
    }
}

// The focus ring every dialog turns with Tab and Shift+Tab.
TEST(RotateFocus, TabGoesOnAndShiftTabBackAroundThePlaces) {
    // Places count from 1. Tab on the last goes to the first and Shift+Tab on the first to the
    // last, a single place leads back to itself, and any other kind, as kEnterEvent here, leaves
    // the place alone. With a count of 0 the answer is still 1.
    struct Case {
        int16_t place, count, kind, next;
    } cases[] = {
        {1, 3, kTabEvent, 2},      {3, 3, kTabEvent, 1},   {1, 3, kShiftTabEvent, 3},
        {2, 3, kShiftTabEvent, 1}, {1, 1, kTabEvent, 1},   {1, 1, kShiftTabEvent, 1},
        {2, 2, kTabEvent, 1},      {2, 3, kEnterEvent, 2}, {1, 0, kTabEvent, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RotateFocus(c.place, c.count, c.kind), c.next)
            << c.place << " of " << c.count << ", kind " << c.kind;
}

}  // namespace
}  // namespace window_tests
