// The drawing tools end to end: the box modes by mouse and keyboard, undo and
// redo over every kind of step, Change Favorite, and the character chart.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "designer/app_menus.h"
#include "designer/char_chart.h"
#include "designer/favorites.h"
#include "menu/menu.h"
#include "base/codepage437.h"
#include "machine/keyboard.h"
#include "tests/designer/designer_fixture.h"
#include "window/window.h"

namespace {

using testing_harness::DesignerTest;
using Key = platform::Key;

// Code page 437 bytes of a UTF-8 text.
std::string Cp(const char* utf8) { return cp437::FromUtf8(utf8); }

class DrawingToolsTest : public DesignerTest {
protected:
    platform::Script& SingleBoxMode() { return Choose('M', 'S'); }
    platform::Script& DoubleBoxMode() { return Choose('M', 'D'); }
    platform::Script& Undo() { return script().Ctrl('Z'); }
    platform::Script& Redo() { return script().Ctrl('Y'); }
};

TEST_F(DrawingToolsTest, ABoxByMouseFollowsThePointerAndLeavesWhatItCrossed) {
    StartInColor();
    // Something to cross: a painted cell at (9, 20).
    script().Click(9, 20);
    SingleBoxMode().Then([&] { EXPECT_EQ(run.Char(1, 78), 218); });  // ┌ in the indicator
    script().MoveTo(5, 10).ButtonDown(platform::kLeftButton).MoveTo(9, 30).Then([&] {
        EXPECT_EQ(run.Cells(5, 10, 21), Cp("┌───────────────────┐"));
        EXPECT_EQ(run.Cells(9, 10, 21), Cp("└───────────────────┘"));
        EXPECT_EQ(run.Cells(7, 10, 1), Cp("│"));
        EXPECT_EQ(run.Attr(5, 10), 0x17);
    });
    // Down to the last row and back: that row, too, is as it was.
    script().MoveTo(25, 30).Then([&] { EXPECT_EQ(run.Cells(25, 10, 21), Cp("└───────────────────┘")); });
    script().MoveTo(7, 14).Then([&] {
        EXPECT_EQ(run.Cells(25, 10, 21), std::string(21, ' '));
        EXPECT_EQ(run.Cells(5, 10, 5), Cp("┌───┐"));
        EXPECT_EQ(run.Cells(7, 10, 5), Cp("└───┘"));
        // The cells the outline left are as they were.
        EXPECT_EQ(run.Cells(5, 15, 16), std::string(16, ' '));
        EXPECT_EQ(run.Char(9, 20), 219);
        EXPECT_EQ(run.Char(9, 30), ' ');
    });
    script().ButtonUp(platform::kLeftButton).Then([&] {
        EXPECT_EQ(run.Cells(6, 10, 5), Cp("│   │"));
        EXPECT_EQ(run.Char(9, 20), 219);
    });
    // A drag along a row is a line; one crossing the box joins it.
    script().Drag(6, 8, {{6, 12}, {6, 18}}).Then([&] {
        EXPECT_EQ(run.Cells(6, 8, 11), Cp("──┼───┼────"));
    });
    DoubleBoxMode().Then([&] { EXPECT_EQ(run.Char(1, 78), 201); });  // ╔
    script().Drag(4, 12, {{10, 12}}).Then([&] {
        EXPECT_EQ(run.Cells(5, 12, 1), Cp("╫"));
        EXPECT_EQ(run.Cells(6, 12, 1), Cp("╫"));
        EXPECT_EQ(run.Cells(7, 12, 1), Cp("╫"));
        EXPECT_EQ(run.Cells(4, 12, 1), Cp("║"));
    });
    // A box dragged up to the bar's row leaves the bar as it was.
    std::string bar;
    script().Then([&] { bar = run.Row(1); });
    script().Drag(3, 40, {{1, 50}}).Then([&] {
        EXPECT_EQ(run.Row(1), bar);
        EXPECT_EQ(run.Cells(2, 40, 1), Cp("║"));
        EXPECT_EQ(run.Cells(3, 40, 11), Cp("╚═════════╝"));
    });
    // A press on the bar opens the menu and draws nothing.
    script().Click(1, 3).Press(Key::kEscape).Then([&] { EXPECT_EQ(run.Char(2, 3), ' '); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DrawingToolsTest, ShiftWithTheArrowsDrawsLinesThatTurnAndJoin) {
    StartInColor();
    // A command leaves the text cursor where the pointer is.
    script().MoveTo(12, 10);
    DoubleBoxMode().ShiftDown(platform::kLeftShift);
    script().Press(Key::kRight).Press(Key::kRight).Press(Key::kRight);
    script().Press(Key::kDown).Press(Key::kDown).Then([&] {
        EXPECT_EQ(run.Cells(12, 10, 4), Cp("═══╗"));
        EXPECT_EQ(run.Cells(13, 13, 1), Cp("║"));
        EXPECT_EQ(run.Cells(14, 13, 1), Cp("║"));
        EXPECT_EQ(run.machine.cursor.row, 14);
        EXPECT_EQ(run.machine.cursor.column, 13);
    });
    script().ShiftUp(platform::kLeftShift).MoveTo(13, 11);
    // A single line from (13, 11) rightwards crosses the double one.
    SingleBoxMode()
        .ShiftDown(platform::kRightShift)
        .Press(Key::kRight)
        .Press(Key::kRight)
        .Press(Key::kRight);
    script().ShiftUp(platform::kRightShift).Then([&] {
        EXPECT_EQ(run.Cells(13, 11, 4), Cp("──╫─"));
    });
    // Without Shift the arrows only move; without a box mode Shift draws nothing.
    script().Press(Key::kDown);
    Choose('M', 'M')
        .ShiftDown(platform::kLeftShift)
        .Press(Key::kDown)
        .ShiftUp(platform::kLeftShift);
    script().Then([&] {
        EXPECT_EQ(run.Cells(14, 14, 1), " ");
        EXPECT_EQ(run.Cells(15, 14, 1), " ");
        EXPECT_EQ(run.Char(1, 78), 219);
        EXPECT_FALSE(ScreenShows("Mouse mode already on."));
    });
    // Right, then up: the turn is a corner up and to the left.
    script().MoveTo(20, 40);
    DoubleBoxMode().ShiftDown(platform::kLeftShift).Press(Key::kRight).Press(Key::kUp);
    script().ShiftUp(platform::kLeftShift).Then([&] {
        EXPECT_EQ(run.Cells(20, 40, 2), Cp("═╝"));
        EXPECT_EQ(run.Cells(19, 41, 1), Cp("║"));
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DrawingToolsTest, MouseModeAndEraseModeEndABoxMode) {
    StartInColor();
    Choose('M', 'M').Then([&] { EXPECT_TRUE(ScreenShows("   Mouse mode already on.")); });
    script().Press(Key::kEnter);
    SingleBoxMode();
    Choose('C', 'E').Then([&] { EXPECT_EQ(run.Char(1, 78), 255); });
    // An erase stroke, not a line: the cells between the two reports too.
    script().Drag(5, 5, {{5, 9}}).Then([&] { EXPECT_EQ(run.Cells(5, 5, 5), std::string(5, '\xFF')); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DrawingToolsTest, UndoAndRedoEveryKindOfStep) {
    StartInColor();
    script().Type("AB").Press(Key::kRight).Type("C");  // two typed runs
    script().Drag(10, 10, {{10, 11}, {10, 12}});       // a stroke
    ChooseRightOfFile(3, 'B');                         // a repaint in black
    SingleBoxMode();
    script().Drag(15, 5, {{17, 9}});  // a box
    // What each undo takes away, newest first; the last undo finds nothing.
    const auto state = [&] {
        return std::string(run.Cells(2, 1, 4)) + "|" + char(run.Char(10, 11)) + "|" +
               std::to_string(run.Attr(2, 1)) + "|" + char(run.Char(15, 5));
    };
    const std::string full = "AB C|\xDB|7|\xDA";
    const std::string steps[] = {
        "AB C|\xDB|7| ", "AB C|\xDB|23| ", "AB C| |23| ", "AB  | |23| ", "    | |31| ",
    };
    script().Then([&] { EXPECT_EQ(state(), full); });
    for (const std::string& after : steps) Undo().Then([&, after] { EXPECT_EQ(state(), after); });
    Undo().Then([&] { EXPECT_EQ(state(), steps[4]); });
    for (int i = 3; i >= 0; --i) Redo().Then([&, i] { EXPECT_EQ(state(), steps[i]); });
    Redo().Then([&] { EXPECT_EQ(state(), full); });
    Redo().Then([&] { EXPECT_EQ(state(), full); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DrawingToolsTest, NewAndOpenAreUndoStepsButTheTitleIsNot) {
    dir.Write("OLD.VTD", testing_harness::DesignFileBytes("OLD.VTD", 0x4E, {}, 0));
    StartInColor();
    Choose('F', 'O').Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Attr(2, 1), 0x4E);
    });
    Undo().Then([&] {
        EXPECT_EQ(run.Attr(2, 1), 0x1F);
        EXPECT_EQ(run.Cells(1, 62, 9), "(OLD.VTD)");
    });
    Redo().Then([&] { EXPECT_EQ(run.Attr(2, 1), 0x4E); });
    // New, and back: the opened design returns, but the title stays.
    Choose('F', 'N').Then([&] { EXPECT_EQ(run.Attr(2, 1), 0x17); });
    Undo().Then([&] {
        EXPECT_EQ(run.Attr(2, 1), 0x4E);
        EXPECT_EQ(run.Cells(1, 62, 10), "(UNTITLED)");
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DrawingToolsTest, UndoBackToTheSavedDesignAsksNothingAtExit) {
    StartInColor();
    script().Type("A");
    Choose('F', 'A').Type("PIC").Press(Key::kEnter).Press(Key::kEnter);
    script().Press(Key::kRight).Type("B");
    Undo();
    script().Ctrl('X');
    EXPECT_EQ(RunDesigner().reason, "Exit");
    EXPECT_TRUE(script().empty());
}

TEST_F(DrawingToolsTest, ChangeFavoriteByCodeRenamesItsEntry) {
    StartInColor();
    Choose('C', 'F').Then([&] {
        EXPECT_TRUE(ScreenShows("Change Favorite"));
        EXPECT_TRUE(ScreenShows("Character code (0-255):"));
        EXPECT_TRUE(ScreenShows("219"));
        EXPECT_TRUE(ScreenShows(cp437::ToUtf8(std::string(5, '\xDB'))));
    });
    // The code field has the focus: 219 becomes 65.
    script().Press(Key::kBackspace).Press(Key::kBackspace).Press(Key::kBackspace).Type("65");
    script().Press(Key::kEnter).Then([&] {
        EXPECT_FALSE(ScreenShows("Change Favorite"));
        EXPECT_EQ(std::string(menu::MenuItem(designer::kCharMenu,
                                             designer::ItemNumber(designer::FavoriteItem(1)))
                                  .text.view())
                      .substr(0, 26),
                  Cp("Favorite 1 ──-> AAAAA <──-"));
        EXPECT_EQ(run.Char(1, 78), 219);  // drawChar is chosen from the menu
    });
    script().Alt('C').Then([&] { EXPECT_TRUE(ScreenShows("Favorite 1 ──-> AAAAA <──-")); });
    script().Type("1").Then([&] { EXPECT_EQ(run.Char(1, 78), 'A'); });
    script().Click(12, 40).Then([&] { EXPECT_EQ(run.Char(12, 40), 'A'); });
    // A code out of range is refused and the dialog stays.
    Choose('C', 'F').Press(Key::kEnd).Type("9").Press(Key::kEnter).Then([&] {  // 659
        EXPECT_TRUE(ScreenShows("Type a character code from 0 to 255."));
    });
    script().Press(Key::kEnter).Press(Key::kEscape).Then([&] {
        EXPECT_FALSE(ScreenShows("Change Favorite"));
        EXPECT_EQ(designer::FavoriteItemText(1, 'A'),
                  std::string(menu::MenuItem(designer::kCharMenu,
                                             designer::ItemNumber(designer::FavoriteItem(1)))
                                  .text.view())
                      .substr(0, 26));
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DrawingToolsTest, ChangeFavoriteFromTheChart) {
    StartInColor();
    // Tab to the favourites, Left round to favourite 6 (216), Right through
    // 1 and 2 to favourite 3 (177), on to Chart.
    Choose('C', 'F').Press(Key::kTab).Press(Key::kLeft).Then([&] {
        EXPECT_TRUE(ScreenShows("216"));
    });
    script().Press(Key::kRight).Press(Key::kRight).Press(Key::kRight).Then([&] {
        EXPECT_TRUE(ScreenShows("177"));
    });
    script().Press(Key::kTab).Press(Key::kTab).Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("ASCII Chart"));
        EXPECT_TRUE(ScreenShows("Decimal 177"));
    });
    script().Press(Key::kHome).Press(Key::kUp).Press(Key::kEnter).Then([&] {
        EXPECT_FALSE(ScreenShows("ASCII Chart"));
        EXPECT_TRUE(ScreenShows("160"));
        EXPECT_TRUE(ScreenShows(cp437::ToUtf8(std::string(5, '\xA0'))));
    });
    script().Click(15, 23).Then([&] {  // OK
        EXPECT_FALSE(ScreenShows("Change Favorite"));
    });
    script().Alt('C').Type("3").Then([&] { EXPECT_EQ(run.Char(1, 78), 160); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DrawingToolsTest, ChangeFavoriteFocusTurnsBothWays) {
    StartInColor();
    // Shift+Tab from the field: Cancel, then Chart; Tab from there: Cancel.
    Choose('C', 'F')
        .Type("65")
        .Press(Key::kShiftTab)
        .Press(Key::kShiftTab)
        .Press(Key::kEnter)
        .Then([&] { EXPECT_TRUE(ScreenShows("ASCII Chart")); });
    script().Press(Key::kEscape).Press(Key::kTab).Press(Key::kEnter).Then([&] {
        EXPECT_FALSE(ScreenShows("Change Favorite"));
        EXPECT_EQ(designer::FavoriteChar(1), 219);  // cancelled: the favourite as it was
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

// The code field takes a code of 0 to 255, blanks round it allowed.
TEST(ChangeFavorite, TheCodeFieldTakesTheCodesOfTheCharacters) {
    const struct {
        const char* typed;
        std::optional<uint8_t> code;
    } cases[] = {
        {"0", 0},          {"255", 255},          {" 65 ", 65},          {"256", std::nullopt},
        {"", std::nullopt}, {"   ", std::nullopt}, {"6a", std::nullopt}, {"-1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(designer::ParseCharCode(c.typed), c.code) << '"' << c.typed << '"';
}

TEST(CharacterChart, KeysMoveTheSelectionWithinTheGrid) {
    const struct {
        uint8_t from;
        int16_t kind;
        uint8_t to;
    } cases[] = {
        {219, window::kRightEvent, 220}, {219, window::kLeftEvent, 218},
        {219, window::kDownEvent, 235},  {219, window::kUpEvent, 203},
        {219, window::kHomeEvent, 208},  {219, window::kEndEvent, 223},
        {219, window::kPageUpEvent, 11}, {219, window::kPageDownEvent, 251},
        {0, window::kLeftEvent, 0},      {0, window::kUpEvent, 0},
        {255, window::kRightEvent, 255}, {250, window::kDownEvent, 250},
        {15, window::kRightEvent, 16},   {16, window::kLeftEvent, 15},
        {20, window::kUpEvent, 4},       {236, window::kDownEvent, 252},
        {5, window::kEnterEvent, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designer::MoveInChart(c.from, c.kind), c.to) << int(c.from) << " " << c.kind;
}

TEST_F(DrawingToolsTest, TheChartOpensOnDrawCharAndTakesKeysAndClicks) {
    StartInColor();
    Choose('C', 'C').Then([&] {
        EXPECT_TRUE(ScreenShows("ASCII Chart"));
        EXPECT_TRUE(ScreenShows("Decimal 219"));
        EXPECT_TRUE(ScreenShows("Hex      DB"));
    });
    script().Press(Key::kDown).Press(Key::kEnd).Then([&] {
        EXPECT_TRUE(ScreenShows("Decimal 239"));
    });
    // Escape changes nothing.
    script().Press(Key::kEscape).Then([&] {
        EXPECT_FALSE(ScreenShows("ASCII Chart"));
        EXPECT_EQ(run.Char(1, 78), 219);
    });
    // 'A' (65) stands in row 4, column 1 of the grid: screen row 9, column 22.
    // One click selects it, a second one on it (a double click) chooses it.
    Choose('C', 'C').Click(9, 22).Then([&] {
        EXPECT_TRUE(ScreenShows("Decimal  65"));
        EXPECT_TRUE(ScreenShows("ASCII Chart"));
    });
    script().Click(9, 22).Then([&] {
        EXPECT_FALSE(ScreenShows("ASCII Chart"));
        EXPECT_EQ(run.Char(1, 78), 'A');
    });
    // Cancel by its button; OK by Enter after a selection by mouse.
    Choose('C', 'C').Click(9, 24).Press(Key::kTab).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Char(1, 78), 'A');
    });
    Choose('C', 'C').Click(9, 24).Press(Key::kEnter).Then([&] { EXPECT_EQ(run.Char(1, 78), 'B'); });
    // The grid's last row (240 to 255) takes clicks too: 241 at row 20, column 22.
    Choose('C', 'C').Click(20, 22).Then([&] { EXPECT_TRUE(ScreenShows("Decimal 241")); });
    script().Click(20, 22).Then([&] { EXPECT_EQ(run.Char(1, 78), 241); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

}  // namespace

namespace {

TEST_F(DrawingToolsTest, SpaceTypesABlankWhenTheUserChoosesIt) {
    StartInColor();
    script().MoveTo(6, 4);
    // By default the space bar swaps row 1.
    Choose('C', '1').Type("Hello").Press(Key::kSpace).Then([&] {
        EXPECT_EQ(run.Screen().find("File"), std::string::npos);
    });
    script().Press(Key::kSpace).Type("World").Then([&] {
        EXPECT_EQ(run.Cells(6, 4, 10), "HelloWorld");
    });
    Choose('C', 'T').Then([&] {
        EXPECT_EQ(menu::MenuItem(designer::kCharMenu,
                                 designer::ItemNumber(designer::CharItem::SpaceTypesBlank))
                      .state,
                  2);
    });
    script().MoveTo(8, 4);
    Choose('C', '1').Type("Hello").Press(Key::kSpace).Type("World").Then([&] {
        EXPECT_EQ(run.Cells(8, 4, 11), "Hello World");
        EXPECT_NE(run.Screen().find("File"), std::string::npos);  // the bar stays
    });
    // The right button still swaps; the typed run is one undo step, blank and all.
    script().Click(12, 12, platform::kRightButton).Then([&] {
        EXPECT_EQ(run.Screen().find("File"), std::string::npos);
    });
    script().Click(12, 12, platform::kRightButton).Ctrl('Z').Then([&] {
        EXPECT_EQ(run.Cells(8, 4, 11), std::string(11, ' '));
        EXPECT_EQ(run.Cells(6, 4, 10), "HelloWorld");
    });
    Choose('C', 'T').Then([&] {
        EXPECT_EQ(menu::MenuItem(designer::kCharMenu,
                                 designer::ItemNumber(designer::CharItem::SpaceTypesBlank))
                      .state,
                  1);
    });
    script().Press(Key::kSpace).Then([&] { EXPECT_EQ(run.Screen().find("File"), std::string::npos); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DrawingToolsTest, HowToUseTellsOfTheKeysAndEveryMode) {
    StartInColor();
    Choose('H', 'H').Then([&] {
        const std::string screen = run.Screen();
        for (const char* told :
             {"Ctrl-Z undoes the last change to the design, Ctrl-Y redoes it",
              "In a terminal, F10 stands for Alt; F1 lists every key.", "Shift with the arrow keys draws a line",
              "Line, Rectangle and Ellipse Mode, filled or not,", "Shade Mode steps each cell",
              "Colour Brush", "Half-Block Mode draws pixels", "Tab switches",
              "Mirror Left-Right and"})
            EXPECT_NE(screen.find(told), std::string::npos) << told;
        // One click of the right button swaps row 1: a second swaps it back.
        EXPECT_NE(screen.find(" Clicking the right mouse button once or pressing the"),
                  std::string::npos);
        EXPECT_EQ(screen.find("twice"), std::string::npos);
        EXPECT_EQ(screen.find("editing capabilities"), std::string::npos);
        EXPECT_NE(screen.find("< OK >"), std::string::npos);
        // The last line ends it whole, inside the box above its button.
        int last = 0;
        for (int row = 1; row <= 25; ++row)
            if (run.Row(row).find(" Top-Bottom draw every stroke, shape and fill mirrored too.") !=
                std::string::npos)
                last = row;
        ASSERT_GT(last, 0);
        EXPECT_EQ(run.Row(last).substr(0, 4), cp437::ToUtf8(Cp(" │")));
        EXPECT_EQ(run.Row(last + 1).substr(0, 4), cp437::ToUtf8(Cp(" ├")));
    });
    // The last page, after the block tools' and the file names': the
    // function keys' character sets.
    script().Press(Key::kEnter).Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        const std::string screen = run.Screen();
        EXPECT_EQ(screen.find("Mirror Left-Right and"), std::string::npos);
        EXPECT_NE(screen.find(" F2 to F9 type the eight characters of the current character set"),
                  std::string::npos);
        EXPECT_NE(screen.find("Ctrl-Right and Ctrl-Left switch"), std::string::npos);
        EXPECT_NE(screen.find("Sets dialog picks a set"), std::string::npos);
        EXPECT_NE(screen.find("With Char, Space Types A Blank marked, the space bar types a blank"),
                  std::string::npos);
        EXPECT_NE(screen.find("in the settings file of your configuration folder."),
                  std::string::npos);
    });
    script().Press(Key::kEnter).Then([&] { EXPECT_EQ(run.Screen().find("F2 to F9"), std::string::npos); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

// The row image a save puts the bar back from shows the indicator of the
// mode in force, so the bar is right while "Saved:" is up.
TEST_F(DrawingToolsTest, TheBarUnderTheSavedAlertShowsTheBoxModesIndicator) {
    StartInColor();
    DoubleBoxMode();
    Choose('F', 'A').Type("PIC").Press(Key::kEnter).Then([&] {
        ASSERT_TRUE(ScreenShows("Saved: PIC.VTD"));
        EXPECT_EQ(run.Char(1, 78), 201);  // ╔
    });
    script().Press(Key::kEnter).Then([&] { EXPECT_EQ(run.Char(1, 78), 201); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

}  // namespace

namespace {

TEST_F(DrawingToolsTest, LinesThatMeetAtTheirEndsMakeCornersAndTees) {
    StartInColor();
    SingleBoxMode();
    script().Drag(5, 10, {{5, 20}});  // a line ending at (5, 20)
    script().Drag(5, 20, {{9, 20}});  // a line down from its end: a corner
    script().Drag(9, 20, {{9, 10}});  // and back: another
    script().Drag(7, 20, {{7, 30}});  // from the middle of one: a tee
    script().Then([&] {
        EXPECT_EQ(run.Cells(5, 18, 3), Cp("──┐"));
        EXPECT_EQ(run.Cells(7, 20, 2), Cp("├─"));
        EXPECT_EQ(run.Cells(9, 18, 3), Cp("──┘"));
    });
    // A box passing over an end while it is dragged leaves it an end.
    script().MoveTo(3, 25).ButtonDown(platform::kLeftButton).MoveTo(6, 10).MoveTo(4, 24);
    script().ButtonUp(platform::kLeftButton).Drag(5, 10, {{7, 10}}).Then([&] {
        EXPECT_EQ(run.Cells(5, 10, 1), Cp("┌"));
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

// Undo takes back the lines a cell holds with its character: the end of a
// line that a longer one passed through is an end again.
TEST_F(DrawingToolsTest, AfterAnUndoLinesMeetAsTheyStoodBefore) {
    StartInColor();
    SingleBoxMode();
    script().Drag(5, 10, {{5, 20}});  // a line ending at (5, 20)
    script().Drag(5, 15, {{5, 25}});  // one through that end
    Undo();
    Redo();
    // Redone, the line through is there again: down from (5, 20), a tee.
    script().Drag(5, 20, {{9, 20}}).Then([&] { EXPECT_EQ(run.Cells(5, 19, 3), Cp("─┬─")); });
    Undo();
    Undo().Then([&] { EXPECT_EQ(run.Cells(5, 18, 4), Cp("─── ")); });
    // Undone, (5, 20) is an end again: a corner.
    script().Drag(5, 20, {{9, 20}}).Then([&] { EXPECT_EQ(run.Cells(5, 18, 4), Cp("──┐ ")); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
}

// An opened design's lines are the ones its characters show, whatever was
// drawn in those cells before.
TEST_F(DrawingToolsTest, AnOpenedDesignsLinesAreTheOnesItShows) {
    const uint8_t line = 196;  // ─
    dir.Write("LINE.VTD", testing_harness::DesignFileBytes(
                              "LINE.VTD", 0x17,
                              {{5, 19, line, 0x17}, {5, 20, line, 0x17}, {5, 21, line, 0x17}}, 0));
    StartInColor();
    SingleBoxMode();
    script().Drag(5, 10, {{5, 20}});                       // a line ending at (5, 20)
    Choose('F', 'O').Press(Key::kTab).Press(Key::kEnter);  // No to saving it
    script().Press(Key::kEnter).Press(Key::kEnter);
    script().Drag(5, 20, {{9, 20}}).Then([&] { EXPECT_EQ(run.Cells(5, 18, 4), Cp(" ─┬─")); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
}

TEST_F(DrawingToolsTest, AKeyboardLineIsOneStepAndTheEdgeAddsNone) {
    StartInColor();
    script().Type("A");
    script().MoveTo(10, 78);
    SingleBoxMode().ShiftDown(platform::kLeftShift);
    for (int i = 0; i < 4; ++i) script().Press(Key::kRight);  // the last two meet the edge
    script().ShiftUp(platform::kLeftShift).Then([&] {
        EXPECT_EQ(run.Cells(10, 78, 3), Cp("───"));
    });
    Undo().Then([&] {
        EXPECT_EQ(run.Cells(10, 78, 3), "   ");
        EXPECT_EQ(run.Char(2, 1), 'A');
    });
    Undo().Then([&] { EXPECT_EQ(run.Char(2, 1), ' '); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

// The cursor left on row 1 when the bar came back over it: Shift with an
// arrow draws no line there, on the bar, in any direction.
TEST_F(DrawingToolsTest, NoKeyboardLineStartsOnTheBar) {
    StartInColor();
    std::string bar;
    script().MoveTo(2, 5);  // where the command leaves the cursor
    SingleBoxMode().Then([&] { bar = run.Row(1); });
    script().Press(Key::kSpace).Press(Key::kUp).Press(Key::kSpace).Then([&] {
        ASSERT_EQ(run.Row(1), bar);
        ASSERT_EQ(run.machine.cursor.row, 1) << "the cursor is to be on the bar's row";
    });
    script().ShiftDown(platform::kLeftShift);
    for (const Key key : {Key::kRight, Key::kLeft, Key::kDown, Key::kUp}) script().Press(key);
    script().ShiftUp(platform::kLeftShift).Then([&] {
        EXPECT_EQ(run.Row(1), bar);
        EXPECT_EQ(run.Cells(2, 4, 3), "   ");
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DrawingToolsTest, CtrlXWithTheDesignsTopRowShownSavesItWhole) {
    StartInColor();
    // Row 1 swapped to the design's own, written on, then Ctrl-X and Yes.
    script().Type(" ").Press(Key::kUp).Type("TOP").Ctrl('X').Then(
        [&] { EXPECT_NE(run.Screen().find("Save changes to UNTITLED?"), std::string::npos); });
    script().Press(Key::kEnter).Type("PIC").Press(Key::kEnter).Press(Key::kEnter);
    EXPECT_EQ(RunDesigner().reason, "Exit");
    EXPECT_TRUE(script().empty());
    const std::string bytes = dir.Read("PIC.VTD");
    ASSERT_EQ(bytes.size(), 4061u);
    EXPECT_EQ(bytes.substr(57, 6), std::string("T\x17O\x17P\x17"));
}

// A save that fails under Ctrl-X puts the bar back from its image: the
// indicator still shows the box mode's corner, not what was there before.
TEST_F(DrawingToolsTest, AFailedSaveUnderCtrlXKeepsTheIndicator) {
    StartInColor();
    SingleBoxMode().Type("A").Ctrl('X').Press(Key::kEnter).Type("NODIR\\PIC");
    script().Press(Key::kEnter).Then([&] { EXPECT_TRUE(ScreenShows("Path not found")); });
    script().Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Char(1, 78), 218);  // ┌
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
}

TEST_F(DrawingToolsTest, CancelledCtrlXLeavesTheDesignsTopRowShown) {
    StartInColor();
    script().Type(" ").Press(Key::kUp).Type("TOP").Ctrl('X').Press(Key::kEscape).Then([&] {
        EXPECT_EQ(run.Cells(1, 1, 3), "TOP");
        EXPECT_EQ(run.machine.cursor.row, 1);
        EXPECT_EQ(run.machine.cursor.column, 4);
    });
    script().Type(" ").Then([&] { EXPECT_EQ(run.Cells(1, 3, 4), "File"); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

}  // namespace
