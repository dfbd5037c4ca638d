// The menu bar worked through scripted keys, Alt and the mouse.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menu/menu.h"
#include "base/codepage437.h"
#include "testing/headless.h"
#include "tests/menu/menu_fixture.h"

using namespace menu;
using namespace menu_testing;
using platform::Key;
using platform::kLeftButton;
using platform::kScriptExhausted;

namespace {

using Choice = std::pair<int, int>;
// Stands for nothing chosen in what FetchChoice gives. The choices made in these tests have a menu
// and an item number of 1 or more, so none of them can be mistaken for it.
constexpr Choice kNoChoice{0, 0};

// Counts the beeps alone: the comparison adds 1 for a kBeep entry and 0 for another kind of
// speaker event, so the size of the log would not do here.
int Beeps(const platform::Machine& machine) {
    int n = 0;
    for (const auto& e : machine.speakerLog) n += e.kind == platform::SpeakerEvent::kBeep;
    return n;
}

TEST_F(MenuTest, AltAloneShowsTheBarAndASecondTapLeaves) {
    Snapshot atPress, afterRelease, afterSecondTap, again;
    // The checks in a Then step run only if the script gets that far. The flag, tested after Run,
    // turns a step that was never reached into a failure instead of a silent pass.
    bool checked = false;
    run.script()
        .AltDown()
        .Then([&] {
            atPress = Take();
            checked = true;
            // File highlighted with its letter, the other letters shown.
            for (int c = 2; c <= 7; ++c)
                EXPECT_EQ(run.Attr(1, c), c == 3 ? kHighlightAccessAttr : kHighlightAttr);
            // A title takes its length and a blank on either side. File fills columns 2-7, Edit
            // 8-13, View 14-19 and Help starts at 20, so their first letters stand in 3, 9, 15 and
            // 21.
            EXPECT_EQ(run.Attr(1, 9), kAccessAttr);  // E of Edit
            EXPECT_EQ(run.Attr(1, 10), kBarAttr);
            EXPECT_EQ(run.Attr(1, 15), kAccessAttr);    // V of View
            EXPECT_EQ(run.Attr(1, 21), kDisabledAttr);  // Help is disabled: no letter
            // Alt by itself wakes the bar but opens no pull-down, so rows 2 to 25 must still show
            // what was there before.
            for (int r = 2; r <= 25; ++r)
                for (int c = 1; c <= 80; ++c) ASSERT_TRUE(CellAsBefore(r, c)) << r << "," << c;
        })
        .AltUp()
        .Then([&] { afterRelease = Take(); })
        .AltTap()
        .Then([&] { afterSecondTap = Take(); })
        .AltDown()
        .Then([&] { again = Take(); });
    // Nothing is chosen here, so the loop in Run goes on until the script has no more steps; a
    // choice would have ended it with "returned".
    const auto end = run.Run(UntilChoice);
    EXPECT_EQ(end.reason, kScriptExhausted);
    EXPECT_TRUE(checked);
    EXPECT_EQ(afterRelease, atPress);
    EXPECT_EQ(afterSecondTap, before);
    EXPECT_EQ(again, atPress);  // the first interaction had ended; this is a new one
    EXPECT_EQ(CheckMenuChoice(2), 0);
}

// Ways of opening Edit from the keyboard; each ends with Enter on its first
// item.
struct OpenCase {
    const char* name;
    // Adds to the script the steps that bring Edit's pull-down up. They are only queued here and
    // are played once the test calls Run.
    std::function<void(platform::Script&)> open;
};

// GoogleTest finds this by the argument's type and prints the case by its name; without it a
// failure would show the bytes of the struct, std::function included.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// MenuTest is a test fixture already, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base with it.
class OpenEditTest : public MenuTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenEditTest, OpensWithTheFirstItemCurrent) {
    bool opened = false;
    GetParam().open(run.script());
    run.script().Then([&] {
        opened = true;
        EXPECT_EQ(HighlightedTitle(), 2);
        // Edit's pull-down starts in column 7, one to the left of its title, and is 9 wide: the
        // longest text, Paste, has 5 characters, and the frame and one cell inside it on each side
        // add 4.
        EXPECT_EQ(run.Cells(2, 7, 9), "┌───────┐"_cp.str());
        EXPECT_EQ(run.Cells(3, 7, 9), "│ Undo  │"_cp.str());
        EXPECT_EQ(run.Cells(4, 7, 9), "├───────┤"_cp.str());
        EXPECT_EQ(run.Cells(5, 7, 9), "│ Cut   │"_cp.str());
        EXPECT_EQ(run.Cells(6, 7, 9), "│ Copy  │"_cp.str());
        EXPECT_EQ(run.Cells(8, 7, 9), "│ Paste │"_cp.str());
        EXPECT_EQ(run.Cells(9, 7, 9), "└───────┘"_cp.str());
        EXPECT_EQ(HighlightedRow(2), 3);
        EXPECT_EQ(run.Attr(3, 9), kHighlightAccessAttr);
        EXPECT_EQ(run.Attr(6, 9), kDisabledAttr);  // Copy: disabled, no letter
        EXPECT_EQ(run.Attr(1, 3), kBarAttr);       // the bar's letters are hidden again
    });
    run.script().Press(Key::kEnter);
    const auto end = run.Run(UntilChoice);
    EXPECT_TRUE(opened);
    EXPECT_EQ(end.reason, "returned");
    // Undo is item 1 of menu 2. The screen check after it shows that choosing takes away the
    // highlight on the bar as well as the pull-down.
    EXPECT_EQ(FetchChoice(), Choice(2, 1));
    EXPECT_EQ(Take(), before);
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// Five cases come in by the keyboard, with and without Alt held; the last clicks in column 10,
// inside Edit's title, and the pull-down must stay open after the release for Enter to find it.
INSTANTIATE_TEST_SUITE_P(
    Menu, OpenEditTest,
    ::testing::Values(
        OpenCase{"AltLetter", [](platform::Script& s) { s.Alt('E'); }},
        OpenCase{"BareSmallLetter", [](platform::Script& s) { s.AltTap().Type("e"); }},
        OpenCase{"BareCapital", [](platform::Script& s) { s.AltTap().Type("E"); }},
        OpenCase{"RightThenDown",
                 [](platform::Script& s) { s.AltTap().Press(Key::kRight).Press(Key::kDown); }},
        OpenCase{"RightThenEnter",
                 [](platform::Script& s) { s.AltTap().Press(Key::kRight).Press(Key::kEnter); }},
        OpenCase{"ClickOnTitle", [](platform::Script& s) { s.Click(1, 10); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, UpAndDownWrapOverDividersAndAbsentItems) {
    // Edit's lines: Undo 3, divider 4, Cut 5, Copy 6 (disabled), divider 7,
    // Paste 8; items 8-20 are absent.
    const struct {
        Key key;
        // The row expected after the key, starting from Undo on row 3. Down goes 3, 5, 6, 8 and
        // round to 3: dividers 4 and 7 are passed over, but the disabled Copy on row 6 is a stop
        // like the others.
        int row;
    } steps[] = {{Key::kDown, 5}, {Key::kDown, 6}, {Key::kDown, 8}, {Key::kDown, 3},
                 {Key::kUp, 8},   {Key::kUp, 6},   {Key::kUp, 5},   {Key::kUp, 3}};
    std::vector<int> rows, expected;
    run.script().AltTap().Type("e");
    for (const auto& step : steps) {
        // The lambda runs during Run, long after this loop has ended, so it touches only what
        // outlives the loop. The expected row is put down now and the two lists are compared at
        // the end.
        run.script().Press(step.key).Then([&] { rows.push_back(HighlightedRow(2)); });
        expected.push_back(step.row);
    }
    run.script().Press(Key::kDown).Press(Key::kEnter);
    const auto end = run.Run(UntilChoice);
    EXPECT_EQ(end.reason, "returned");
    EXPECT_EQ(rows, expected);
    // The last Down goes from Undo to Cut, on row 5. Cut is the third line of the pull-down but
    // item 4: a choice carries the number an item was defined with, and absent numbers take up no
    // line.
    EXPECT_EQ(FetchChoice(), Choice(2, 4));
    EXPECT_EQ(Take(), before);
}

TEST_F(MenuTest, EnterOnADisabledItemBeepsAndTheItemStays) {
    int rowAfter = 0;
    run.script()
        .AltTap()
        .Type("e")
        .Press(Key::kDown)
        .Press(Key::kDown)
        .Press(Key::kEnter)
        .Then([&] { rowAfter = HighlightedRow(2); });
    run.script().Press(Key::kEscape);
    const auto end = run.Run(UntilChoice);
    EXPECT_EQ(end.reason, kScriptExhausted);
    // Two steps down from Undo, over the divider, lead to the disabled Copy on row 6. Enter there
    // neither closes the pull-down nor moves the highlight, and leaves no choice behind after
    // Escape.
    EXPECT_EQ(rowAfter, 6);
    EXPECT_EQ(Beeps(run.machine), 1);
    EXPECT_EQ(CheckMenuChoice(2), 0);
    EXPECT_EQ(Take(), before);  // Escape put back everything under the pull-down
}

TEST_F(MenuTest, LeftAndRightStepOverDisabledAndAbsentMenus) {
    // Each step: the highlighted title, and the menu whose pull-down is open.
    const struct {
        Key key;
        // What is expected after the key: the highlighted title and the open menu, 0 when no
        // pull-down is shown. Left and Right on the bar leave it at 0 until Down opens Edit; from
        // then on each move opens the menu it comes to.
        int title, open;
    } steps[] = {
        {Key::kLeft, 3, 0},  // from File round to View: Help is disabled, 5 absent
        {Key::kRight, 1, 0}, {Key::kRight, 2, 0}, {Key::kDown, 2, 2},
        {Key::kRight, 3, 3},  // with a pull-down open the next one opens at once
        {Key::kRight, 1, 1}, {Key::kLeft, 3, 3},  {Key::kLeft, 2, 2},
    };
    std::vector<std::pair<int, int>> seen;
    // Tells from the screen which pull-down is open, by the frame's corner in row 2 at each menu's
    // left edge. Help, menu 4, is disabled and is not looked at. Were two frames up at once, the
    // higher number would be given.
    const auto openMenu = [&] {
        int open = 0;
        for (int16_t m = 1; m <= 3; ++m)
            if (run.Cells(2, MenuTitle(m).pullLeft, 1) == "┌"_cp.str()) open = m;
        return open;
    };
    run.script().AltTap();
    for (const auto& step : steps)
        run.script().Press(step.key).Then([&] {
            seen.emplace_back(HighlightedTitle(), openMenu());
            // View's pull-down starts in column 13 and hides part of where Edit's stood, so only
            // columns 7-12 can be compared. Row 10 is included because the shadow of Edit's
            // pull-down lay there, below its frame on rows 2-9.
            if (openMenu() == 3) {  // Edit's pull-down was put away when View's opened
                for (int r = 2; r <= 10; ++r)
                    for (int c = 7; c <= 12; ++c) EXPECT_TRUE(CellAsBefore(r, c)) << r << "," << c;
            }
        });
    Snapshot afterEscape;
    run.script().Press(Key::kEscape).Then([&] { afterEscape = Take(); });
    const auto end = run.Run(UntilChoice);
    EXPECT_EQ(end.reason, kScriptExhausted);
    // Must stop the test on a difference: the loop below runs over seen and uses the same index
    // for steps, which would be read past its end if seen were longer.
    ASSERT_EQ(seen.size(), std::size(steps));
    for (size_t n = 0; n < seen.size(); ++n) {
        EXPECT_EQ(seen[n].first, steps[n].title) << "step " << n;
        EXPECT_EQ(seen[n].second, steps[n].open) << "step " << n;
    }
    EXPECT_EQ(afterEscape, before);
}

TEST_F(MenuTest, AltWithATitlesLetterInAPulldownGoesToTheNextTitleWithIt) {
    // Item number 0 means the title itself, so this renames View and makes its first letter the
    // access letter. The new title is one character longer, hence the new layout before the bar is
    // drawn.
    DefineMenuEntry(3, 0, 1, "Fonts", 1);  // File and Fonts share F
    LayoutMenuBar();
    DrawMenuBar();
    const auto openMenu = [&] {
        int open = 0;
        for (int16_t m = 1; m <= 3; ++m)
            if (run.Cells(2, MenuTitle(m).pullLeft, 1) == "┌"_cp.str()) open = m;
        return open;
    };
    const struct {
        char letter;
        // The menu expected to be open after the letter. The search starts behind the open menu
        // and goes round: F gives File, then Fonts, then File again, but after E has opened Edit,
        // F gives Fonts (3) first and File only after that.
        int open;
    } steps[] = {{'F', 1}, {'F', 3}, {'F', 1}, {'E', 2}, {'F', 3}, {'F', 1}};
    std::vector<int> seen;
    for (const auto& step : steps)
        run.script().Alt(step.letter).Then([&] { seen.push_back(openMenu()); });
    run.script().Alt('O');  // no title's letter: File's item, as without Alt
    const auto end = run.Run(UntilChoice);
    EXPECT_EQ(end.reason, "returned");
    ASSERT_EQ(seen.size(), std::size(steps));
    for (size_t n = 0; n < seen.size(); ++n) EXPECT_EQ(seen[n], steps[n].open) << "step " << n;
    EXPECT_EQ(FetchChoice(), Choice(1, 2));
}

TEST_F(MenuTest, AltTapInAPulldownGoesBackToTheBar) {
    bool checked = false;
    // With a pull-down open a tap of Alt goes back one level: the pull-down goes, while View stays
    // highlighted and the letters on the bar return. It takes the Escape below to leave the bar
    // too.
    run.script().AltTap().Type("v").AltTap().Then([&] {
        checked = true;
        EXPECT_EQ(HighlightedTitle(), 3);
        EXPECT_EQ(run.Attr(1, 3), kAccessAttr);  // the bar's letters again
        for (int r = 2; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) ASSERT_TRUE(CellAsBefore(r, c)) << r << "," << c;
    });
    run.script().Press(Key::kEscape);
    const auto end = run.Run(UntilChoice);
    EXPECT_EQ(end.reason, kScriptExhausted);
    EXPECT_TRUE(checked);
    EXPECT_EQ(Take(), before);
}

TEST_F(MenuTest, KeyboardStartsOnTheFirstMenuThatCanBeEntered) {
    // State 0 on item 0 disables the whole File menu. The bar then looks different, so it is drawn
    // again and the picture to compare with is taken anew; the old one would fail the last check.
    SetMenuEntryState(1, 0, 0);
    DrawMenuBar();
    before = Take();
    int title = 0;
    run.script()
        .AltTap()
        .Then([&] { title = HighlightedTitle(); })
        .Press(Key::kDown)
        .Press(Key::kEnter);
    const auto end = run.Run(UntilChoice);
    EXPECT_EQ(end.reason, "returned");
    EXPECT_EQ(title, 2);
    // With File disabled the tap lands on Edit, Down opens it on its first item and Enter takes
    // that one, Undo.
    EXPECT_EQ(FetchChoice(), Choice(2, 1));
    EXPECT_EQ(Take(), before);
}

TEST_F(MenuTest, PulldownFrameShadowsAndMarkedItem) {
    // View: pullLeft 13, text width 4; shadows in columns 21-22 and row 6.
    bool checked = false;
    run.script().AltTap().Type("v").Then([&] {
        checked = true;
        EXPECT_EQ(run.Cells(2, 13, 8), "┌──────┐"_cp.str());
        EXPECT_EQ(run.Cells(3, 13, 8), "│ Zoom │"_cp.str());
        EXPECT_EQ(run.Cells(4, 13, 8), "│»Grid │"_cp.str());
        EXPECT_EQ(run.Cells(5, 13, 8), "└──────┘"_cp.str());
        EXPECT_EQ(run.Attr(3, 15), kHighlightAccessAttr);  // Z of the current item
        EXPECT_EQ(run.Attr(4, 15), kAccessAttr);           // G
        EXPECT_EQ(run.Attr(4, 14), kBarAttr);              // the mark
        for (int r = 2; r <= 8; ++r)
            for (int c = 10; c <= 25; ++c) {
                // The frame covers columns 13-20, the text width of 4 and 4 more, and rows 2-5:
                // two items between the top and bottom lines.
                const bool frame = r <= 5 && c >= 13 && c <= 20;
                // The shadow is the frame's shape moved two columns right and one row down, so it
                // starts at row 3 on the right side and at column 15 below.
                const bool shadow =
                    (c >= 21 && c <= 22 && r >= 3 && r <= 5) || (r == 6 && c >= 15 && c <= 22);
                // A shadow changes the colour of a cell and keeps its character, so the text under
                // it can still be read.
                if (shadow) {
                    EXPECT_EQ(run.Attr(r, c), kShadowAttr) << r << "," << c;
                    EXPECT_EQ(run.Char(r, c), BeforeChar(r, c)) << r << "," << c;
                } else if (!frame) {
                    EXPECT_TRUE(CellAsBefore(r, c)) << r << "," << c;
                }
            }
    });
    // In an open pull-down a letter chooses its item at once, with no Enter: G takes Grid although
    // Zoom is the current item.
    run.script().Type("g");
    const auto end = run.Run(UntilChoice);
    EXPECT_TRUE(checked);
    EXPECT_EQ(end.reason, "returned");
    EXPECT_EQ(FetchChoice(), Choice(3, 3));  // a marked item is chosen like an enabled one
    EXPECT_EQ(Take(), before);
}

TEST_F(MenuTest, EachMenuColourHasItsRole) {
    // Text 1, background 3, letter 14, disabled 9, highlight 15 on 4, its letter 12.
    SetMenuColors(1, 3, 14, 9, 15, 4, 12);
    DrawMenuBar();
    before = Take();
    std::vector<int> atBar, inEdit;
    run.script().AltTap().Then([&] {
        // File's blank and its letter, Edit's letter and a plain character of it, then the
        // disabled Help.
        for (auto [r, c] : {std::pair{1, 2}, {1, 3}, {1, 9}, {1, 10}, {1, 21}})
            atBar.push_back(run.Attr(r, c));
    });
    // Down moves from Undo to Cut, so row 5 is the current item and the U of Undo in row 3 shows
    // the colour of a letter that is not highlighted.
    run.script().Type("e").Press(Key::kDown).Then([&] {
        for (auto [r, c] : {std::pair{1, 8}, {2, 7}, {5, 8}, {5, 9}, {3, 9}, {6, 9}, {6, 8}})
            inEdit.push_back(run.Attr(r, c));
    });
    run.script().Press(Key::kEscape);
    const auto end = run.Run(UntilChoice);
    EXPECT_EQ(end.reason, kScriptExhausted);
    EXPECT_EQ(atBar, (std::vector<int>{0x4F, 0x4C, 0x3E, 0x31, 0x39}));
    // Title, frame, current item and its letter, another item's letter, a
    // disabled item's text and its mark.
    EXPECT_EQ(inEdit, (std::vector<int>{0x4F, 0x31, 0x4F, 0x4C, 0x3E, 0x39, 0x31}));
    EXPECT_EQ(Take(), before);
}

TEST_F(MenuTest, NarrowMenuSavesEighteenColumnsAndIgnoresDisabledLetters) {
    // File: pullLeft 1, items up to 10 characters: pullRight 14, raised to 16
    // at the first opening; the saved rectangle is rows 1-10, columns 1-18.
    EXPECT_EQ(MenuTitle(1).pullRight, 14);
    bool checked = false;
    // Writes a character and its colour straight into the screen while the pull-down is up.
    // Closing it puts the saved rectangle back, so a Q inside must vanish and a Q outside must
    // stay; this shows how far the saving reaches.
    const auto poke = [&](int r, int c) {
        run.machine.videoMemory[platform::CellOffset(r, c)] = 'Q';
        run.machine.videoMemory[platform::CellOffset(r, c) + 1] = 0x4E;
    };
    // Cells on both sides of the limits: column 18 is saved and 19 is not, row 10 is saved and 11
    // is not.
    const std::pair<int, int> inside[] = {{2, 18}, {10, 17}, {9, 18}},
                              outside[] = {{2, 19}, {11, 5}, {10, 19}};
    run.script().AltTap().Type("f").Type("p").Then([&] {
        checked = true;
        EXPECT_EQ(MenuTitle(1).pullRight, 16);
        EXPECT_EQ(HighlightedRow(1), 3);  // P is the letter of the disabled Print only
        EXPECT_EQ(run.Cells(8, 1, 14), "│ Exit       │"_cp.str());
        EXPECT_EQ(run.Attr(8, 4), kAccessAttr);  // x, the second letter
        EXPECT_EQ(run.Attr(7, 3), kDisabledAttr);
        for (int r = 3; r <= 9; ++r) EXPECT_EQ(run.Attr(r, 16), kShadowAttr);
        for (int c = 3; c <= 16; ++c) EXPECT_EQ(run.Attr(10, c), kShadowAttr);
        // The shadow is set off from the frame, which leaves the cells left of its lower part and
        // above its right part untouched.
        EXPECT_TRUE(CellAsBefore(10, 2));
        EXPECT_TRUE(CellAsBefore(2, 15));
        for (auto [r, c] : inside) poke(r, c);
        for (auto [r, c] : outside) poke(r, c);
    });
    run.script().Press(Key::kEscape);
    const auto end = run.Run(UntilChoice);
    EXPECT_EQ(end.reason, kScriptExhausted);
    EXPECT_TRUE(checked);
    EXPECT_EQ(CheckMenuChoice(2), 0);
    // A disabled item's letter is passed over in silence, unlike Enter on such an item, which
    // beeps.
    EXPECT_EQ(Beeps(run.machine), 0);
    for (auto [r, c] : inside) EXPECT_TRUE(CellAsBefore(r, c)) << r << "," << c;
    for (auto [r, c] : outside) EXPECT_EQ(run.Char(r, c), 'Q') << r << "," << c;
}

// A press on File's title, a drag onto Open... and a release somewhere.
struct ReleaseCase {
    const char* name;
    // Where the button is let go, counted from 1 as on the screen.
    int row, column;
    Choice choice;
    // Also tells the test what follows the release: a beep means a disabled item, with the
    // pull-down still open and keys needed to close it.
    int beeps;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class MouseReleaseTest : public MenuTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(MouseReleaseTest, ChoosesOnlyOverAnEnabledItem) {
    const ReleaseCase& c = GetParam();
    bool pressed = false, dragged = false, released = false;
    run.script().MoveTo(1, 3).ButtonDown(kLeftButton).Then([&] {
        pressed = true;
        EXPECT_EQ(HighlightedTitle(), 1);
        EXPECT_EQ(run.Cells(2, 1, 1), "┌"_cp.str());
        // While the button is held on the title no item is current, which is row 0; an opening by
        // the keyboard would start on row 3.
        EXPECT_EQ(HighlightedRow(1), 0);
        EXPECT_EQ(run.Attr(1, 3), kHighlightAttr);  // no access letter while the mouse leads
    });
    run.script().MoveTo(4, 5).Then([&] {
        dragged = true;
        EXPECT_EQ(HighlightedRow(1), 4);
    });
    run.script().MoveTo(c.row, c.column).ButtonUp(kLeftButton);
    // The extra steps go in only for the disabled item on row 7. Up passes the divider on row 6
    // and comes to row 5, which shows that the keyboard has taken over from the mouse, and Escape
    // closes the pull-down.
    if (c.beeps) {
        run.script().Then([&] {
            released = true;
            EXPECT_EQ(HighlightedRow(1), c.row);  // the disabled item stays current
        });
        run.script()
            .Press(Key::kUp)
            .Then([&] { EXPECT_EQ(HighlightedRow(1), 5); })
            .Press(Key::kEscape);
    }
    const auto end = run.Run(UntilChoice);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(dragged);
    // The step after the release must have run in the beeping case and in no other.
    EXPECT_EQ(released, c.beeps != 0);
    EXPECT_EQ(end.reason, c.choice == kNoChoice ? kScriptExhausted : "returned");
    EXPECT_EQ(FetchChoice(), c.choice);
    EXPECT_EQ(Beeps(run.machine), c.beeps);
    EXPECT_EQ(Take(), before);
}

INSTANTIATE_TEST_SUITE_P(Menu, MouseReleaseTest,
                         ::testing::Values(ReleaseCase{"OnEnabledItem", 5, 6, {1, 3}, 0},
                                           ReleaseCase{"OnDivider", 6, 6, kNoChoice, 0},
                                           ReleaseCase{"OnDisabledItem", 7, 6, kNoChoice, 1},
                                           ReleaseCase{"OutsideThePulldown", 12, 40, kNoChoice, 0},
                                           ReleaseCase{"OnTheFrame", 2, 6, kNoChoice, 0},
                                           ReleaseCase{"OnAnEmptyPartOfTheBar", 1, 60, kNoChoice,
                                                       0},
                                           ReleaseCase{"OnADisabledTitle", 1, 22, kNoChoice, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, DraggingAlongTheBarSwitchesPulldowns) {
    std::vector<int> titles;
    run.script().MoveTo(1, 3).ButtonDown(kLeftButton);
    // Edit, the disabled Help (columns 20-25), View, an empty part of the bar and File in turn.
    // Over Help and the empty part no title is highlighted, yet the drag goes on and the next
    // title opens again.
    for (const int column : {9, 22, 15, 40, 4})
        run.script().MoveTo(1, column).Then([&] { titles.push_back(HighlightedTitle()); });
    // Back on the title after an item: letting go there keeps File open.
    bool keptOpen = false;
    // Moving back to the title gives up item 4's row, and the release there makes the first item
    // current, so the Enter that follows chooses item 1.
    run.script().MoveTo(4, 4).MoveTo(1, 4).ButtonUp(kLeftButton).Then([&] {
        keptOpen = true;
        EXPECT_EQ(HighlightedRow(1), 3);
    });
    run.script().Press(Key::kEnter);
    const auto end = run.Run(UntilChoice);
    EXPECT_EQ(end.reason, "returned");
    EXPECT_TRUE(keptOpen);
    // Help is disabled: over it no menu is open.
    EXPECT_EQ(titles, (std::vector<int>{2, 0, 3, 0, 1}));
    EXPECT_EQ(FetchChoice(), Choice(1, 1));
    EXPECT_EQ(Take(), before);
}

TEST_F(MenuTest, PressDuringKeyboardInteractionHandsOverToTheMouse) {
    // Edit was opened by keys; the press on View's title must replace it, and the release on row 4
    // takes Grid, which is item 3 though it is the second line.
    run.script().AltTap().Type("e").Drag(1, 15, {{4, 16}});
    const auto end = run.Run(UntilChoice);
    EXPECT_EQ(end.reason, "returned");
    EXPECT_EQ(FetchChoice(), Choice(3, 3));
    EXPECT_EQ(Take(), before);
}

TEST_F(MenuTest, PressOnTheCurrentTitleOpensItWhileHeld) {
    // File is current at the bar level with its pull-down closed; a press on
    // it opens the pull-down at once, so an item can be dragged to.
    bool pressed = false;
    run.script().AltTap().MoveTo(1, 4).ButtonDown(kLeftButton).Then([&] {
        pressed = true;
        EXPECT_EQ(HighlightedTitle(), 1);
        EXPECT_EQ(run.Cells(2, 1, 14), "┌────────────┐"_cp.str());
        EXPECT_EQ(run.Attr(1, 3), kHighlightAttr);  // the mouse leads: no access letter
        EXPECT_EQ(run.Attr(1, 9), kBarAttr);        // nor on the other titles
    });
    // Row 5 is File's third item; the release there counts as it would after a press that started
    // the interaction.
    run.script().MoveTo(5, 6).ButtonUp(kLeftButton);
    const auto end = run.Run(UntilChoice);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(end.reason, "returned");
    EXPECT_EQ(FetchChoice(), Choice(1, 3));
    EXPECT_EQ(Take(), before);
}

TEST_F(MenuTest, DisabledBarIgnoresAltPressesAndShortcuts) {
    AddShortcutKey(1, 1, "n");
    DisableMenuBar();
    EXPECT_EQ(MenuBarEnabled(), 0);
    std::vector<std::string> keys;
    bool checked = false;
    run.script().AltDown().Then([&] {
        checked = true;
        EXPECT_EQ(Take(), before);
    });
    run.script()
        .AltUp()
        .Click(1, 3)
        .Then([&] { EXPECT_EQ(Take(), before); })
        .Type("n")
        .Press(Key::kF1);
    const auto end = run.Run([&] {
        // The loop has no way out of its own: Run ends it when the script is used up. Empty
        // answers mean that no key was there and are left out of the list.
        for (;;)
            if (std::string k = ReadKeyWithMenus(); !k.empty()) keys.push_back(k);
    });
    EXPECT_EQ(end.reason, kScriptExhausted);
    EXPECT_TRUE(checked);
    // F1 comes as two characters, a zero and its scan code 0x3B, which is a semicolon. The length
    // has to be given, since a string built from the literal alone would end at the zero. The n
    // arrives as a plain key although it is a shortcut.
    EXPECT_EQ(keys, (std::vector<std::string>{"n", std::string("\0;", 2)}));
    EXPECT_EQ(CheckMenuChoice(2), 0);
    EXPECT_EQ(Take(), before);

    EnableMenuBar();
    // Enabled reads as -1, not 1, so callers should test for nonzero.
    EXPECT_EQ(MenuBarEnabled(), -1);
}

TEST_F(MenuTest, ReadKeyWithMenusAnswersMenuForShortcutsAndChoices) {
    AddShortcutKey(1, 3, "\x18");  // Ctrl-X
    std::vector<std::string> keys;
    std::vector<Choice> choices;
    // The q is nobody's shortcut and comes through; Ctrl-X answers "menu" for item 3; F and then X
    // choose Exit, item 6, which answers "menu" again. The interaction is over by then, so Enter
    // arrives as an ordinary key.
    run.script().Type("q").Ctrl('x').AltTap().Type("f").Type("x").Press(Key::kEnter);
    const auto end = run.Run([&] {
        for (;;) {
            const std::string k = ReadKeyWithMenus();
            if (k.empty()) continue;
            keys.push_back(k);
            // The choice is fetched as soon as "menu" is answered, before another key is read, so
            // that each answer is matched with its own choice.
            if (k == "menu") choices.push_back(FetchChoice());
        }
    });
    EXPECT_EQ(end.reason, kScriptExhausted);
    EXPECT_EQ(keys, (std::vector<std::string>{"q", "menu", "menu", "\r"}));
    EXPECT_EQ(choices, (std::vector<Choice>{{1, 3}, {1, 6}}));
    EXPECT_EQ(Take(), before);
}

// Definitions that would let the keyboard steps run on for ever: a File menu
// with the state and items given, then Edit with one item.
struct HangCase {
    const char* name;
    int16_t fileState;
    // Numbered from 1 in this order; "-" makes a divider, and an empty list leaves a title with
    // nothing below it.
    std::vector<std::string> fileItems;
    int16_t editState;
    // Enables File's title once the layout is done, with no second layout, so the layout has seen
    // it only in its first state.
    bool enableFileAfterLayout;
};

void PrintTo(const HangCase& c, std::ostream* os) { *os << c.name; }

// Built on the plain harness and not on MenuTest, because each case defines its own menus.
class HangTest : public ::testing::TestWithParam<HangCase> {};

TEST_P(HangTest, InteractionStillEnds) {
    const HangCase& c = GetParam();
    testing_harness::HeadlessRun run;
    ResetMenus();
    DefineMenuEntry(1, 0, c.fileState, "File", 1);
    for (size_t j = 0; j < c.fileItems.size(); ++j)
        DefineMenuEntry(1, static_cast<int16_t>(j + 1), 1, c.fileItems[j], 1);
    DefineMenuEntry(2, 0, c.editState, "Edit", 1);
    DefineMenuEntry(2, 1, 1, "Undo", 1);
    LayoutMenuBar();
    if (c.enableFileAfterLayout) SetMenuEntryState(1, 0, 1);
    // Both levels are worked by keys, by Alt with a letter and by the mouse, since each of these
    // looks for the next title or item in its own place in the script.
    run.script().AltTap().Press(Key::kDown).Press(Key::kRight).Press(Key::kLeft).Press(Key::kUp);
    run.script()
        .Type("f")
        .Press(Key::kEnter)
        .Press(Key::kEscape)
        .Alt('F')
        .Press(Key::kEnter)
        .Press(Key::kEscape);
    run.script()
        .Click(1, 3)
        .Press(Key::kDown)
        .Press(Key::kEscape)
        .Click(1, 9)
        .Press(Key::kEscape)
        .AltTap();
    const auto end = run.Run([] {
        DrawMenuBar();
        for (;;) {
            CheckMenuTrigger();
            if (CheckMenuChoice(2)) CheckMenuChoice(0);
        }
    });
    EXPECT_EQ(end.reason, kScriptExhausted);
    // Run has ended and no step is left over, so the interactions gave control back often enough
    // to take them all. A search that went round and round over dividers or disabled titles would
    // never get to the rest.
    EXPECT_TRUE(run.script().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Menu, HangTest,
    ::testing::Values(HangCase{"FirstMenuDisabled", 0, {"New"}, 1, false},
                      HangCase{"FirstMenuWithoutItems", 1, {}, 1, false},
                      HangCase{"MenuOfDividersOnly", 1, {"-", "-"}, 1, false},
                      HangCase{"MenuOfDividersEnabledAfterLayout", 1, {"-"}, 1, true},
                      HangCase{"NoEnabledMenu", 1, {}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuClipping, PulldownAtTheRightEdgeStaysOnTheScreen) {
    testing_harness::HeadlessRun run;
    ResetMenus();
    for (int16_t m = 1; m <= 4; ++m) {
        // Titles of 15 equal letters, B to E, so that the first letters differ from each other and
        // from the S and Q of the last two.
        DefineMenuEntry(m, 0, 1, std::string(15, static_cast<char>('A' + m)), 1);
        DefineMenuEntry(m, 1, 1, "Item", 1);
    }
    DefineMenuEntry(5, 0, 1, "Sixsix", 1);
    DefineMenuEntry(5, 1, 1, "Item", 1);
    DefineMenuEntry(6, 0, 1, "Q", 1);
    DefineMenuEntry(6, 1, 1, "", 1);  // an empty text: the pull-down is drawn 6 wide
    LayoutMenuBar();
    // Four titles of 17 columns and one of 8, starting at column 2: 2 + 68 + 8 = 78. The pull-down
    // would normally start one column left of that, at 77, and is moved to 75 to make room.
    ASSERT_EQ(MenuTitle(6).barColumn, 78);
    ASSERT_EQ(MenuTitle(6).pullLeft, 75);
    FillPattern(run.machine);
    DrawMenuBar();
    // Taken after the bar is drawn over the pattern, so that it is the picture Escape has to bring
    // back.
    const auto before = run.machine.videoMemory;
    bool checked = false;
    run.script().AltTap().Type("q").Then([&] {
        checked = true;
        EXPECT_EQ(run.Char(2, 75), static_cast<uint8_t>("┌"_cp.view()[0]));
        // The last column holds a piece of the top line and not the corner: the frame's right side
        // is cut off at the edge of the screen.
        EXPECT_EQ(run.Char(2, 80), static_cast<uint8_t>("─"_cp.view()[0]));
        // Nothing ran over onto the start of the next row.
        for (int r = 2; r <= 6; ++r)
            for (int c = 1; c <= 10; ++c) {
                // Rows follow each other in video memory, so a cell written at column 81 would
                // turn up in column 1 of the next row; the first ten columns are compared for that
                // reason, character and colour.
                const size_t at = platform::CellOffset(r, c);
                EXPECT_EQ(run.machine.videoMemory[at], before[at]) << r << "," << c;
                EXPECT_EQ(run.machine.videoMemory[at + 1], before[at + 1]) << r << "," << c;
            }
    });
    run.script().Press(Key::kEscape);
    const auto end = run.Run(UntilChoice);
    EXPECT_EQ(end.reason, kScriptExhausted);
    EXPECT_TRUE(checked);
    EXPECT_EQ(run.machine.videoMemory, before);
}

}  // namespace
