// The block tools end to end: Select Block Mode and the Edit menu by mouse,
// menu and keys, the floating paste, the host's clipboard, Fill Mode and
// picking, each change with undo and redo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/codepage437.h"
#include "designer/app_menus.h"
#include "designer/designer_state.h"
#include "designer/pick.h"
#include "formats/design_record.h"
#include "machine/keyboard.h"
#include "menu/menu.h"
#include "tests/designer/designer_fixture.h"

namespace {

using designer::EditItem;
using designer::ItemNumber;
using designer::ModeItem;
using testing_harness::DesignerTest;
using Key = platform::Key;

std::string Cp(const char* utf8) { return cp437::FromUtf8(utf8); }

// The colour start: the design blank in 1F, drawing in 17; a selected cell
// of 17 shows as 71.
constexpr uint8_t kBlankAttr = 0x1F, kDrawAttr = 0x17, kSelectedAttr = 0x71;
constexpr uint16_t kCtrlInsert = 0x9200;

class BlockToolsTest : public DesignerTest {
protected:
    // Items by their access letters: the script is written before the
    // designer builds its menus.
    platform::Script& Mode(ModeItem item) {
        switch (item) {
            case ModeItem::MouseMode: return Choose('M', 'M');
            case ModeItem::SingleBoxMode: return Choose('M', 'S');
            case ModeItem::SelectBlockMode: return Choose('M', 'B');
            case ModeItem::FillMode: return Choose('M', 'F');
            case ModeItem::FillIgnoresColors: return Choose('M', 'O');
            default: return Choose('M', 'K');  // Pick Mode
        }
    }
    platform::Script& Edit(EditItem item) {
        constexpr char kLetters[] = " UCPTD-LBFO-S";
        return Choose('E', kLetters[ItemNumber(item)]);
    }
    platform::Script& Shifted(Key key) {
        return script().ShiftDown(platform::kLeftShift).Press(key).ShiftUp(platform::kLeftShift);
    }
    // ABC over DEF typed at rows 2 and 3 from column 1, in the drawing colours.
    platform::Script& TypeSixLetters() {
        script().Type("ABC").Press(Key::kDown);
        for (int i = 0; i < 3; ++i) script().Press(Key::kLeft);
        return script().Type("DEF");
    }
    size_t UndoSteps() const { return designer::State().history.undoSteps(); }
};

TEST_F(BlockToolsTest, ADraggedBlockIsCopiedAndFloatsAtThePointerUntilAClickDropsIt) {
    size_t steps = 0;
    StartInColor();
    TypeSixLetters();
    Mode(ModeItem::SelectBlockMode);
    script().Drag(2, 1, {{3, 2}}).Then([&] {
        EXPECT_EQ(run.Attr(2, 1), kSelectedAttr);
        EXPECT_EQ(run.Attr(3, 2), kSelectedAttr);
        EXPECT_EQ(run.Attr(2, 3), kDrawAttr);
    });
    // Saved while it stands, the design holds its cells as they are.
    Choose('F', 'A').Type("SEL").Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        const auto cells = formats::DecodeDesign(dir.Read("SEL.VTD")).record.Cells();
        EXPECT_EQ(cells[platform::CellOffset(2, 1) + 1], kDrawAttr);
    });
    script().Ctrl('C').Then([&] {
        ASSERT_FALSE(run.backend.clipboardWrites.empty());
        EXPECT_EQ(run.backend.clipboardWrites.back(), "AB\nDE");
        steps = UndoSteps();
    });
    script().MoveTo(10, 40).Ctrl('V').MoveTo(12, 30).Then([&] {
        EXPECT_EQ(run.Cells(12, 30, 3), "AB ");
        EXPECT_EQ(run.Cells(13, 30, 3), "DE ");
        EXPECT_EQ(run.Attr(12, 30), kDrawAttr);
        EXPECT_EQ(run.Attr(2, 1), kDrawAttr);  // the selection ended
        EXPECT_EQ(UndoSteps(), steps);         // nothing dropped yet
    });
    script().MoveTo(15, 70).Then([&] {
        EXPECT_EQ(run.Cells(12, 30, 2), "  ");  // the cells it left are back
        EXPECT_EQ(run.Cells(15, 70, 2), "AB");
    });
    script().Click(15, 70).MoveTo(20, 20).Then([&] {
        EXPECT_EQ(run.Cells(15, 70, 2), "AB");
        EXPECT_EQ(run.Cells(20, 20, 2), "  ");  // it floats no more
        EXPECT_EQ(run.Char(20, 20), ' ');       // and the click painted nothing
        EXPECT_EQ(UndoSteps(), steps + 1);
    });
    script().Ctrl('Z').Then([&] {
        EXPECT_EQ(run.Cells(15, 70, 2), "  ");
        EXPECT_EQ(run.Cells(2, 1, 3), "ABC");
    });
    script().Ctrl('Y').Then([&] { EXPECT_EQ(run.Cells(16, 70, 2), "DE"); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BlockToolsTest, FlipsMirrorTheLineCharactersAndUndoOneStepEach) {
    StartInColor();
    Mode(ModeItem::SingleBoxMode);
    script().Drag(5, 10, {{7, 14}});
    Mode(ModeItem::SelectBlockMode);
    script().Drag(5, 10, {{6, 12}});
    Edit(EditItem::FlipLeftRight).Then([&] {
        EXPECT_EQ(run.Cells(5, 10, 5), Cp("──┐─┐"));
        EXPECT_EQ(run.Cells(6, 10, 5), Cp("  │ │"));
        EXPECT_EQ(run.Cells(7, 10, 5), Cp("└───┘"));
        EXPECT_EQ(run.Attr(5, 10), kSelectedAttr);  // the selection stands
    });
    Edit(EditItem::FlipTopBottom).Then([&] {
        EXPECT_EQ(run.Cells(5, 10, 3), Cp("  │"));
        EXPECT_EQ(run.Cells(6, 10, 3), Cp("──┘"));
    });
    script().Ctrl('Z').Then([&] { EXPECT_EQ(run.Cells(5, 10, 3), Cp("──┐")); });
    script().Ctrl('Z').Then([&] {
        EXPECT_EQ(run.Cells(5, 10, 5), Cp("┌───┐"));
        EXPECT_EQ(run.Cells(6, 10, 5), Cp("│   │"));
    });
    script().Ctrl('Y').Then([&] { EXPECT_EQ(run.Cells(6, 10, 3), Cp("  │")); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BlockToolsTest, CutAndDeleteLeaveBlanksInTheDrawingColours) {
    size_t steps = 0;
    StartInColor();
    TypeSixLetters();
    Mode(ModeItem::SelectBlockMode);
    script().Drag(2, 2, {{3, 3}}).Then([&] { steps = UndoSteps(); });
    Shifted(Key::kDelete).Then([&] {
        EXPECT_EQ(run.backend.clipboardWrites.back(), "BC\nEF");
        EXPECT_EQ(run.Cells(2, 1, 3), "A  ");
        EXPECT_EQ(run.Cells(3, 1, 3), "D  ");
        EXPECT_EQ(run.Attr(2, 2), kSelectedAttr);  // 17 blanks, shown selected
        EXPECT_EQ(UndoSteps(), steps + 1);
    });
    script().Ctrl('Z').Then([&] { EXPECT_EQ(run.Cells(2, 1, 3), "ABC"); });
    script().Drag(2, 1, {{2, 1}}).Press(Key::kDelete).Then([&] {
        EXPECT_EQ(run.Cells(2, 1, 3), " BC");
    });
    // Ctrl+Insert copies too; Shift+Insert pastes at the text cursor (where
    // the drag ended), moved with the arrows, and Enter drops it.
    script().Ctrl('Z').Drag(3, 1, {{3, 3}}).KeyWord(kCtrlInsert).Then([&] {
        EXPECT_EQ(run.backend.clipboardWrites.back(), "DEF");
    });
    Shifted(Key::kInsert).Press(Key::kDown).Press(Key::kDown).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Cells(5, 3, 3), "DEF");
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BlockToolsTest, EscapePutsAFloatingBlockAwayAndTransparentPasteKeepsWhatIsUnder) {
    StartInColor();
    script().Type("A").Press(Key::kRight).Type("C");  // a blank between A and C
    Mode(ModeItem::SelectBlockMode);
    script().Drag(2, 1, {{2, 3}}).Ctrl('C');
    script().MoveTo(6, 1);
    Edit(EditItem::Paste).Then([&] { EXPECT_EQ(run.Cells(6, 1, 3), "A C"); });
    // Down takes it to the last row and no further.
    script().MoveTo(24, 5).Press(Key::kDown).Press(Key::kDown).Then([&] {
        EXPECT_EQ(run.Cells(24, 5, 3), "   ");
        EXPECT_EQ(run.Cells(25, 5, 3), "A C");
    });
    script().Press(Key::kEscape).Then([&] {
        EXPECT_EQ(run.Cells(6, 1, 3), "   ");
        EXPECT_EQ(run.Cells(25, 5, 3), "   ");
    });
    // Something under the paste: xyz on row 8.
    script().MoveTo(8, 1);
    Mode(ModeItem::MouseMode);
    script().Type("xyz").MoveTo(8, 1);
    Edit(EditItem::PasteTransparent).Click(8, 1).Then([&] {
        EXPECT_EQ(run.Cells(8, 1, 3), "AyC");
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BlockToolsTest, ABlockCopiedFromOneDesignIsPastedIntoTheOneOpenedAfter) {
    dir.Write("OTHER.VTD", testing_harness::DesignFileBytes("OTHER.VTD", 0x4E, {}, 0));
    StartInColor();
    TypeSixLetters();
    Mode(ModeItem::SelectBlockMode);
    script().Drag(2, 1, {{3, 3}}).Ctrl('C');
    // Open, No to saving the changed design, and the only design listed.
    Choose('F', 'O').Then([&] { EXPECT_TRUE(ScreenShows("Save changes to")); });
    script().Press(Key::kTab).Press(Key::kEnter).Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("(OTHER.VTD)"));
        EXPECT_EQ(run.Cells(2, 1, 3), "   ");
        EXPECT_EQ(run.Attr(2, 1), 0x4E);
    });
    script().MoveTo(10, 10);
    Edit(EditItem::Paste).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Cells(10, 10, 3), "ABC");
        EXPECT_EQ(run.Cells(11, 10, 3), "DEF");
        EXPECT_EQ(run.Attr(10, 10), kDrawAttr);  // the block's own colours
        EXPECT_EQ(run.Attr(10, 13), 0x4E);
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BlockToolsTest, NewerTextOnTheHostsClipboardIsPastedAsImportTextPlacesIt) {
    StartInColor().Then([&] { run.backend.clipboard = "Hi\n╚═╝ and €"; });
    // By key the text floats from the text cursor, here where the dashes end,
    // and follows the pointer.
    script().Type("-----").MoveTo(3, 3);
    // Insert alone is no paste.
    script().Press(Key::kInsert).Then([&] { EXPECT_EQ(run.Cells(2, 6, 2), "  "); });
    Shifted(Key::kInsert).Then([&] { EXPECT_EQ(run.Cells(2, 6, 2), "Hi"); });
    script().MoveTo(2, 1).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Cells(2, 1, 11), Cp("Hi---      "));
        EXPECT_EQ(run.Cells(3, 1, 11), Cp("╚═╝ and ?  "));
        EXPECT_EQ(run.Attr(2, 1), kDrawAttr);
    });
    // A block copied here goes out and stays the one pasted while the host's
    // clipboard holds what it took; text put there later wins.
    Mode(ModeItem::SelectBlockMode);
    // Pasted after a change of the drawing colours, it keeps its own.
    script().Drag(3, 1, {{3, 3}}).Ctrl('C');
    ChooseRightOfFile(2, 'Y');
    script().Ctrl('V').MoveTo(10, 1).Press(Key::kEnter);
    script().Then([&] {
        EXPECT_EQ(run.backend.clipboardWrites.back(), "╚═╝");
        EXPECT_EQ(run.Cells(10, 1, 3), Cp("╚═╝"));
        EXPECT_EQ(run.Attr(10, 1), kDrawAttr);
        run.backend.clipboard = "new";
    });
    script().Ctrl('V').MoveTo(12, 1).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Cells(12, 1, 3), "new");
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BlockToolsTest, SelectAllShiftArrowsFillAndColourOnly) {
    StartInColor();
    TypeSixLetters().MoveTo(3, 4);
    // After the command the text cursor stands at the pointer; Shift with the
    // arrows grows a selection from there.
    Mode(ModeItem::SelectBlockMode);
    script().Press(Key::kLeft);
    Shifted(Key::kLeft);
    Shifted(Key::kUp).Then([&] {
        EXPECT_EQ(run.Attr(2, 2), kSelectedAttr);
        EXPECT_EQ(run.Attr(3, 3), kSelectedAttr);
        EXPECT_EQ(run.Attr(2, 1), kDrawAttr);
    });
    // A colour chosen keeps the selection, for Colour Only: red on blue.
    ChooseRightOfFile(2, 'R');
    Edit(EditItem::ColorOnly).Then([&] {
        EXPECT_EQ(run.Cells(2, 1, 3), "ABC");
        EXPECT_EQ(run.Attr(2, 2), 0x41);  // 14, shown selected
    });
    Choose('C', '2');  // ░
    Edit(EditItem::FillWithCharacter).Then([&] {
        EXPECT_EQ(run.Cells(2, 1, 3), Cp("A░░"));
        EXPECT_EQ(run.Cells(3, 1, 3), Cp("D░░"));
    });
    std::vector<uint8_t> barColours;
    script().Then([&] {
        for (int column = 1; column <= 80; ++column) barColours.push_back(run.Attr(1, column));
    });
    Edit(EditItem::SelectAll).Then([&] {
        EXPECT_EQ(run.Attr(25, 80), 0x79);      // 1F shown selected
        EXPECT_EQ(run.Cells(1, 3, 4), "File");  // the bar stays as it is
        for (int column = 1; column <= 80; ++column)
            EXPECT_EQ(run.Attr(1, column), barColours.at(column - 1)) << column;
    });
    script().Press(Key::kDelete).Then([&] {
        EXPECT_EQ(run.Cells(2, 1, 3), "   ");
        EXPECT_EQ(run.Attr(25, 80), 0x41);  // red on blue, shown selected
    });
    // The design's row 1 under the bar went blank too.
    script().Press(Key::kSpace).Then([&] {
        EXPECT_EQ(run.Cells(1, 3, 4), "    ");
        EXPECT_EQ(run.Attr(2, 1), 0x14);  // the selection ended
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

// Selected, a blinking cell blinks on in the swapped colours, and it
// blinks still when the selection ends.
TEST_F(BlockToolsTest, ASelectedCellKeepsItsBlinkAndBrightBits) {
    dir.Write("BLINK.VTD",
              testing_harness::DesignFileBytes("BLINK.VTD", 0x1F, {{5, 5, 'b', 0x9E}}, 0));
    StartInColor();
    Choose('F', 'O').Press(Key::kEnter).Press(Key::kEnter);
    Edit(EditItem::SelectAll).Then([&] { EXPECT_EQ(run.Attr(5, 5), 0xE9); });
    script().Press(Key::kRight).Then([&] { EXPECT_EQ(run.Attr(5, 5), 0x9E); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BlockToolsTest, WithoutASelectionTheCommandsSaySoAndChangeNothing) {
    StartInColor().Then([&] { run.backend.clipboard.reset(); });
    Edit(EditItem::Copy).Then([&] { EXPECT_TRUE(ScreenShows("No block is selected")); });
    script().Press(Key::kEnter);
    Edit(EditItem::Paste).Then([&] { EXPECT_TRUE(ScreenShows("Nothing to paste")); });
    script().Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(run.backend.clipboardWrites.empty());
        EXPECT_EQ(UndoSteps(), 0u);
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BlockToolsTest, FillModeFloodsTheRegionClickedAsOneStep) {
    size_t steps = 0;
    StartInColor();
    Mode(ModeItem::SingleBoxMode);
    script().Drag(5, 10, {{9, 20}});
    Mode(ModeItem::FillMode).Then([&] { steps = UndoSteps(); });
    script().Click(7, 15).Then([&] {
        EXPECT_EQ(run.Cells(6, 11, 9), std::string(9, '\xDB'));
        EXPECT_EQ(run.Cells(8, 11, 9), std::string(9, '\xDB'));
        EXPECT_EQ(run.Attr(8, 19), kDrawAttr);
        EXPECT_EQ(run.Cells(5, 10, 2), Cp("┌─"));
        EXPECT_EQ(run.Char(4, 15), ' ');
        EXPECT_EQ(UndoSteps(), steps + 1);
    });
    // Outside the box: the rest of the design, to the edges, row 1 too.
    script().Click(20, 1).Then([&] {
        EXPECT_EQ(run.Char(2, 1), 0xDB);
        EXPECT_EQ(run.Char(25, 80), 0xDB);
        EXPECT_EQ(run.Char(4, 15), 0xDB);
        EXPECT_EQ(run.Cells(5, 10, 2), Cp("┌─"));
    });
    script().Ctrl('Z').Then([&] {
        EXPECT_EQ(run.Char(25, 80), ' ');
        EXPECT_EQ(run.Char(7, 15), 0xDB);
    });
    script().Ctrl('Z').Then([&] { EXPECT_EQ(run.Char(7, 15), ' '); });
    script().Ctrl('Y').Then([&] { EXPECT_EQ(run.Char(7, 15), 0xDB); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BlockToolsTest, FillIgnoringColoursFloodsTheSameCharacterInAnyColours) {
    const auto marked = [] {
        return menu::MenuItem(designer::kModeMenu, ItemNumber(ModeItem::FillIgnoresColors)).state;
    };
    StartInColor();
    // Grey a's, then red ones: after a command the text cursor is at the pointer.
    script().Type("aa").MoveTo(2, 3);
    ChooseRightOfFile(2, 'R');
    script().Type("aa");
    Choose('C', '3');  // ▒
    Mode(ModeItem::FillMode).Click(2, 1).Then([&] {
        EXPECT_EQ(run.Cells(2, 1, 4), Cp("▒▒aa"));
        EXPECT_EQ(marked(), 1);
    });
    script().Ctrl('Z');
    Mode(ModeItem::FillIgnoresColors).Then([&] { EXPECT_EQ(marked(), 2); });
    script().Click(2, 1).Then([&] { EXPECT_EQ(run.Cells(2, 1, 5), Cp("▒▒▒▒ ")); });
    Mode(ModeItem::FillIgnoresColors).Then([&] { EXPECT_EQ(marked(), 1); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BlockToolsTest, AMirroredFillFloodsTheMirrorImageWithTheMirroredCharacter) {
    size_t steps = 0;
    StartInColor();
    script().Type("/");
    // A wall down column 10 parts the screen into a left and a right region.
    Mode(ModeItem::SingleBoxMode);
    script().Drag(2, 10, {{25, 10}});
    script().AltDown().MoveTo(2, 1).ButtonDown(platform::kLeftButton);
    script().ButtonUp(platform::kLeftButton).AltUp();
    Choose('M', 'G');  // Mirror Left-Right
    Mode(ModeItem::FillMode).Then([&] { steps = UndoSteps(); });
    script().Click(5, 5).Then([&] {
        EXPECT_EQ(run.Char(5, 5), '/');
        EXPECT_EQ(run.Char(25, 9), '/');
        EXPECT_EQ(run.Cells(5, 10, 1), Cp("│"));
        EXPECT_EQ(run.Char(5, 11), '\\');  // the right region holds the mirror image
        EXPECT_EQ(run.Char(5, 76), '\\');
        EXPECT_EQ(UndoSteps(), steps + 1);
    });
    script().Ctrl('Z').Then([&] {
        EXPECT_EQ(run.Char(5, 5), ' ');
        EXPECT_EQ(run.Char(5, 76), ' ');
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BlockToolsTest, PickModeAndAltWithAClickTakeACellsCharacterAndColours) {
    StartInColor().MoveTo(2, 1);
    ChooseRightOfFile(2, 'R');
    script().Type("Q");  // red on blue at (2, 1)
    ChooseRightOfFile(2, 'Y');
    script().AltDown().MoveTo(2, 1).ButtonDown(platform::kLeftButton);
    script().ButtonUp(platform::kLeftButton).AltUp().Then([&] {
        const auto& draw = designer::State().draw;
        EXPECT_EQ(draw.drawChar, 'Q');
        EXPECT_EQ(draw.foreColor, 4);
        EXPECT_EQ(draw.backColor, 1);
        EXPECT_EQ(run.Char(1, 78), 'Q');  // the indicator, in the colours picked
        EXPECT_EQ(run.Attr(1, 78), 0x14);
        EXPECT_EQ(run.Char(2, 1), 'Q');  // nothing painted, no menu left open
        EXPECT_EQ(run.Cells(1, 3, 4), "File");
    });
    // Alt with a click keeps the mode: a click after it paints the pick.
    script().Click(4, 4).Then([&] {
        EXPECT_EQ(run.Char(4, 4), 'Q');
        EXPECT_EQ(run.Attr(4, 4), 0x14);
    });
    // Pick Mode picks once, then paints with what it took.
    Mode(ModeItem::SingleBoxMode);
    script().Drag(6, 1, {{6, 5}});
    Mode(ModeItem::PickMode).Click(6, 3).Then([&] {
        EXPECT_EQ(designer::State().draw.drawChar, 196);
        EXPECT_EQ(designer::State().draw.mode, designer::DrawMode::kPaint);
        EXPECT_EQ(run.Char(1, 78), 196);
    });
    script().Click(8, 8).Then([&] { EXPECT_EQ(run.Char(8, 8), 196); });
    // On the bar's row there is nothing to pick: the design's row 1 is
    // hidden there.
    Mode(ModeItem::PickMode).Click(1, 60).Then([&] {
        EXPECT_EQ(designer::State().draw.drawChar, 196);
        EXPECT_EQ(run.Char(1, 78), 196);
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

// A cell's attribute as drawing colours: the foreground with its bright
// bit, the background without the blink bit.
TEST(PickedDrawing, TakesTheWholeForegroundAndTheBackgroundWithoutBlink) {
    const struct {
        uint8_t attribute;
        int16_t fore, back;
    } cases[] = {{0x14, 4, 1}, {0x9E, 14, 1}, {0xF0, 0, 7}, {0x0F, 15, 0}, {0x8C, 12, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(designer::DrawingOfCell('Q', c.attribute),
                  (designer::PickedDrawing{'Q', c.fore, c.back}))
            << int(c.attribute);
}

TEST_F(BlockToolsTest, AltWithAClickOnASelectedCellPicksItsOwnColours) {
    StartInColor();
    script().Type("Q");
    Mode(ModeItem::SelectBlockMode);
    script().Drag(2, 1, {{2, 3}}).Then([&] { EXPECT_EQ(run.Attr(2, 1), kSelectedAttr); });
    script().AltDown().MoveTo(2, 1).ButtonDown(platform::kLeftButton);
    script().ButtonUp(platform::kLeftButton).AltUp().Then([&] {
        const auto& draw = designer::State().draw;
        EXPECT_EQ(draw.drawChar, 'Q');
        EXPECT_EQ(draw.foreColor, 7);  // 17 as the design holds it, not 71 as shown
        EXPECT_EQ(draw.backColor, 1);
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BlockToolsTest, HowToUseTellsOfTheBlockToolsOnItsSecondPage) {
    StartInColor();
    Choose('H', 'H').Press(Key::kEnter).Then([&] {
        for (const char* told :
             {"Select Block Mode: drag to select a block", "Shift+Del", "Ctrl-C or Ctrl+Ins",
              "Paste (Ctrl-V or Shift+Ins) floats the block", "Paste Transparent",
              "system's clipboard", "Fill Mode: a click fills", "Fill Ignores", "Pick Mode, or Alt",
              "with a click in any mode, takes a cell's character and colours."})
            EXPECT_TRUE(ScreenShows(told)) << told;
    });
    script().Press(Key::kEnter).Then([&] { EXPECT_FALSE(ScreenShows("Select Block Mode")); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

}  // namespace
