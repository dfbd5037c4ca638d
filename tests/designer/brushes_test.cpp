// The shape modes, the brushes and mirror drawing end to end: each drawn as a
// user draws it, shown live, one undo step, redone again.
#include <gtest/gtest.h>

#include <string>

#include "base/codepage437.h"
#include "designer/app_menus.h"
#include "machine/keyboard.h"
#include "tests/designer/designer_fixture.h"

namespace {

using designer::ItemNumber;
using designer::ModeItem;
using testing_harness::DesignerTest;
using Key = platform::Key;

// The screen is read back as code page 437 bytes, so expected drawings are converted before
// comparing; plain ASCII is the same in both and needs no call.
std::string Cp(const char* utf8) { return cp437::FromUtf8(utf8); }

// Drives the designer through a script. The helpers queue input and return the script, so a check
// can be chained with Then and run at that point of the session. Nothing is played until the test
// calls RunDesigner, which is why that call comes last.
class BrushesTest : public DesignerTest {
protected:
    // A Mode menu item by its access letter.
    platform::Script& Mode(ModeItem item) {
        struct Letter {
            ModeItem item;
            char letter;
        };
        static constexpr Letter kLetters[] = {
            {ModeItem::LineMode, 'L'},        {ModeItem::RectangleMode, 'R'},
            {ModeItem::FilledRectangleMode, 'I'}, {ModeItem::EllipseMode, 'E'},
            {ModeItem::FilledEllipseMode, 'P'}, {ModeItem::ShadeMode, 'A'},
            {ModeItem::ColourBrushMode, 'C'}, {ModeItem::HalfBlockMode, 'H'},
            {ModeItem::MirrorLeftRight, 'G'}, {ModeItem::MirrorTopBottom, 'T'},
        };
        for (const Letter& l : kLetters)
            if (l.item == item) return Choose('M', l.letter);
        // Records the failure without stopping, and still hands back a script so that the caller's
        // chain holds together.
        ADD_FAILURE() << "no letter for mode item " << ItemNumber(item);
        return script();
    }
    platform::Script& Undo() { return script().Ctrl('Z'); }
    platform::Script& Redo() { return script().Ctrl('Y'); }
    platform::Script& Yellow() { return ChooseRightOfFile(2, 'Y'); }
    // Favourite 1 made character `code` and chosen to draw with.
    platform::Script& DrawWith(int code) {
        Choose('C', 'F');
        // Three backspaces clear the code already in the field, as a character code has at most
        // three digits. The new one is typed in decimal: '<' goes in as 60.
        script().Press(Key::kBackspace).Press(Key::kBackspace).Press(Key::kBackspace);
        script().Type(std::to_string(code)).Press(Key::kEnter);
        return Choose('C', '1');
    }
    std::string Column(int top, int column, int count) {
        std::string cells;
        // Goes down one column, a cell per row, and keeps the raw bytes, so the result compares
        // with Cp().
        for (int row = top; row < top + count; ++row) cells += static_cast<char>(run.Char(row, column));
        return cells;
    }
};

TEST_F(BrushesTest, AnEllipseFollowsThePointerAndPutsBackWhatItPassed) {
    StartInColor();
    script().Click(9, 18);  // a painted cell for the ellipse to pass
    Mode(ModeItem::EllipseMode).Then([&] { EXPECT_EQ(run.Char(1, 78), 219); });
    // The button stays down, so these checks see the ellipse while it is still being dragged: rows
    // 5 to 9, columns 10 to 22. Its bottom edge covers the cell painted at (9, 18).
    script().MoveTo(5, 10).ButtonDown(platform::kLeftButton).MoveTo(9, 22).Then([&] {
        EXPECT_EQ(run.Cells(5, 10, 13), Cp("   ███████   "));
        EXPECT_EQ(run.Cells(7, 10, 13), Cp("█           █"));
        EXPECT_EQ(run.Cells(9, 10, 13), Cp("   ███████   "));
        EXPECT_EQ(run.Attr(7, 10), 0x17);
    });
    // Pulled back to three rows by five columns. The cells the larger ellipse held must be
    // restored from the design, not blanked: column 18 of row 9 is a full block again.
    script().MoveTo(7, 14).Then([&] {
        EXPECT_EQ(run.Cells(5, 10, 5), Cp(" ███ "));
        EXPECT_EQ(run.Cells(6, 10, 5), Cp("█   █"));
        // What the larger one covered is back as it was.
        EXPECT_EQ(run.Cells(9, 10, 13), Cp("        █    "));
        EXPECT_EQ(run.Char(7, 22), ' ');
    });
    script().ButtonUp(platform::kLeftButton);
    // One undo takes away the whole drag, passing sizes included, and leaves the earlier click,
    // which is a step of its own.
    Undo().Then([&] {
        EXPECT_EQ(run.Cells(5, 10, 5), "     ");
        EXPECT_EQ(run.Char(9, 18), 219);
    });
    Redo().Then([&] { EXPECT_EQ(run.Cells(6, 10, 5), Cp("█   █")); });
    // The run must end because the script ran out; any other reason could mean that it stopped
    // before the later checks were reached.
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BrushesTest, LinesAndRectanglesDrawWithTheDrawingCharacter) {
    StartInColor();
    DrawWith(176);  // ░
    Mode(ModeItem::LineMode);
    // The line first reaches to (4, 20), then swings to (6, 5). The final one goes down faster
    // than across, so it has one cell in each row: columns 3, 4, 4 and 5. (4, 20) must be blank
    // again.
    script().Drag(3, 3, {{4, 20}, {6, 5}}).Then([&] {
        EXPECT_EQ(run.Cells(3, 3, 2), Cp("░ "));
        EXPECT_EQ(Column(3, 3, 4), Cp("░   "));
        EXPECT_EQ(Column(3, 4, 4), Cp(" ░░ "));  // three rows in four columns: steep
        EXPECT_EQ(run.Char(6, 5), 176);
        EXPECT_EQ(run.Char(4, 20), ' ');
    });
    Mode(ModeItem::RectangleMode);
    script().Drag(10, 30, {{13, 34}}).Then([&] {
        EXPECT_EQ(run.Cells(10, 30, 5), Cp("░░░░░"));
        // The outline leaves its inside alone, unlike the filled shapes below.
        EXPECT_EQ(run.Cells(11, 30, 5), Cp("░   ░"));
        EXPECT_EQ(run.Cells(13, 30, 5), Cp("░░░░░"));
    });
    Mode(ModeItem::FilledRectangleMode);
    script().Drag(16, 30, {{17, 32}}).Then([&] {
        EXPECT_EQ(run.Cells(16, 30, 4), Cp("░░░ "));
        EXPECT_EQ(run.Cells(17, 30, 4), Cp("░░░ "));
    });
    Mode(ModeItem::FilledEllipseMode);
    script().Drag(19, 30, {{23, 34}}).Then([&] {
        EXPECT_EQ(run.Cells(19, 30, 5), Cp(" ░░░ "));
        EXPECT_EQ(run.Cells(21, 30, 5), Cp("░░░░░"));
    });
    // Each shape one step.
    Undo().Then([&] { EXPECT_EQ(run.Cells(21, 30, 5), "     "); });
    // Undo goes back through the shapes in reverse: filled ellipse, filled rectangle, rectangle,
    // line. The redo after them brings back the line, the last one undone.
    Undo().Then([&] { EXPECT_EQ(run.Cells(16, 30, 3), "   "); });
    Undo().Then([&] { EXPECT_EQ(run.Cells(10, 30, 5), "     "); });
    Undo().Then([&] { EXPECT_EQ(run.Char(6, 5), ' '); });
    Redo().Then([&] { EXPECT_EQ(run.Char(6, 5), 176); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BrushesTest, StrokesPaintTheCellsBetweenTwoReports) {
    StartInColor();
    // The pointer is reported only at the corners of this path; the cells between must be filled
    // in. (11, 14) stays blank, so the turn at (10, 15) is not cut short.
    script().Drag(10, 5, {{10, 15}, {14, 15}}).Then([&] {
        EXPECT_EQ(run.Cells(10, 5, 11), std::string(11, '\xDB'));
        EXPECT_EQ(Column(10, 15, 5), std::string(5, '\xDB'));
        EXPECT_EQ(run.Char(11, 14), ' ');
    });
    Choose('C', 'E');
    script().Drag(10, 7, {{10, 12}}).Then([&] {
        // After this choice a stroke lays down code 255. Columns 7 to 12 are six such cells, with
        // two blocks left before them and three after.
        EXPECT_EQ(run.Cells(10, 5, 11), Cp("██") + std::string(6, '\xFF') + Cp("███"));
    });
    Undo().Then([&] { EXPECT_EQ(run.Cells(10, 5, 11), std::string(11, '\xDB')); });
    Undo().Then([&] { EXPECT_EQ(run.Cells(10, 5, 11), std::string(11, ' ')); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BrushesTest, ShadeStepsEachCellOncePerPassAndShiftStepsDown) {
    StartInColor();
    Mode(ModeItem::ShadeMode).Then([&] { EXPECT_EQ(run.Char(1, 78), 177); });
    script().Drag(12, 1, {{12, 4}}).Then([&] { EXPECT_EQ(run.Cells(12, 1, 5), Cp("░░░░ ")); });
    // Column 2 is reported twice while the button is down and still steps once. Columns 2 to 4 go
    // from ░ to ▒, and the blank column 5 to ░.
    script().Drag(12, 2, {{12, 2}, {12, 5}}).Then([&] {
        EXPECT_EQ(run.Cells(12, 1, 5), Cp("░▒▒▒░"));
    });
    // Each drag is a new pass. Column 3 goes from ▒ to ▓ to █ in two, and the other two leave it
    // at █.
    for (int i = 0; i < 4; ++i) script().Drag(12, 3, {{12, 3}});
    script().Then([&] { EXPECT_EQ(run.Cells(12, 1, 5), Cp("░▒█▒░")); });
    // Shift is held for the whole drag and released in the script afterwards. Each cell drops one
    // shade: ░ to blank, ▒ to ░, █ to ▓.
    script().ShiftDown(platform::kLeftShift).Drag(12, 1, {{12, 3}}).ShiftUp(platform::kLeftShift);
    script().Then([&] { EXPECT_EQ(run.Cells(12, 1, 5), Cp(" ░▓▒░")); });
    Undo().Then([&] { EXPECT_EQ(run.Cells(12, 1, 5), Cp("░▒█▒░")); });
    Redo().Then([&] { EXPECT_EQ(run.Cells(12, 1, 5), Cp(" ░▓▒░")); });
    // Either Shift key steps down.
    script().ShiftDown(platform::kRightShift).Drag(12, 4, {{12, 5}}).ShiftUp(platform::kRightShift);
    // Column 4 drops from ▒ to ░ and column 5 from ░ to blank.
    script().Then([&] { EXPECT_EQ(run.Cells(12, 1, 5), Cp(" ░▓░ ")); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BrushesTest, TheColourBrushKeepsTheCharacters) {
    StartInColor();
    script().MoveTo(8, 8);
    Mode(ModeItem::ColourBrushMode).Then([&] { EXPECT_EQ(run.Char(1, 78), 254); });
    // Typed before yellow is chosen, so the word starts out in attribute 17 in columns 8 to 12.
    // The brush then crosses columns 9 to 11, and the letters at both ends show that it stopped
    // there.
    script().Type("HELLO");
    Yellow();
    script().Drag(8, 9, {{8, 11}}).Then([&] {
        EXPECT_EQ(run.Cells(8, 8, 5), "HELLO");
        EXPECT_EQ(run.Attr(8, 8), 0x17);
        EXPECT_EQ(run.Attr(8, 9), 0x1E);
        EXPECT_EQ(run.Attr(8, 11), 0x1E);
        EXPECT_EQ(run.Attr(8, 12), 0x17);
    });
    Undo().Then([&] { EXPECT_EQ(run.Attr(8, 9), 0x17); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BrushesTest, HalfBlocksFollowThePointersPixel) {
    StartInColor();
    Yellow();
    Mode(ModeItem::HalfBlockMode).Then([&] { EXPECT_EQ(run.Char(1, 78), 223); });
    // Down one pixel column from pixel row 5 (row 3, upper) to 8 (row 4, lower).
    script().MoveToPixel(5, 20).ButtonDown(platform::kLeftButton).MoveToPixel(6, 20);
    // A cell holds two pixel rows, the odd one on top. Pixel rows 5 and 6 fill both halves of row
    // 3, giving █; the stroke ends at 7, the upper half of row 4, giving ▀.
    script().MoveToPixel(7, 20).ButtonUp(platform::kLeftButton).Then([&] {
        EXPECT_EQ(run.Cells(3, 20, 1), Cp("█"));
        EXPECT_EQ(run.Attr(3, 20), 0x1E);
        EXPECT_EQ(run.Cells(4, 20, 1), Cp("▀"));
        EXPECT_EQ(run.Attr(4, 20), 0x1E);
    });
    // A drag across pixel rows fills the pixels between along a line.
    script().MoveToPixel(11, 30).ButtonDown(platform::kLeftButton).MoveToPixel(14, 33);
    script().ButtonUp(platform::kLeftButton).Then([&] {
        // The line runs through pixels (11, 30), (12, 31), (13, 32) and (14, 33), so each column
        // gets one half block, by turns upper and lower.
        EXPECT_EQ(run.Cells(6, 30, 2), Cp("▀▄"));  // pixel rows 11 and 12
        EXPECT_EQ(run.Cells(7, 32, 2), Cp("▀▄"));  // 13 and 14
    });
    Undo().Then([&] { EXPECT_EQ(run.Cells(6, 30, 2), "  "); });
    Undo().Then([&] { EXPECT_EQ(run.Cells(3, 20, 1), " "); });
    Redo().Then([&] { EXPECT_EQ(run.Cells(4, 20, 1), Cp("▀")); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BrushesTest, WhereThePointerIsKnownByCellTabChoosesTheHalf) {
    StartInColor();
    Yellow();
    Mode(ModeItem::HalfBlockMode);
    // A click by cell carries no pixel row, so the half comes from the tool's setting: upper at
    // first, lower after Tab.
    script().Click(5, 5).Then([&] { EXPECT_EQ(run.Cells(5, 5, 1), Cp("▀")); });
    script().Press(Key::kTab).Then([&] { EXPECT_EQ(run.Char(1, 78), 220); });
    script().Drag(5, 5, {{5, 6}}).Then([&] {
        // Column 5 already had its upper half, so the lower one completes it to █; column 6 was
        // blank and gets ▄ alone.
        EXPECT_EQ(run.Cells(5, 5, 2), Cp("█▄"));
        EXPECT_EQ(run.Attr(5, 6), 0x1E);
    });
    // With the design's row 1 shown, the indicator still changes on the bar.
    script().Click(10, 10, platform::kRightButton).Press(Key::kTab).Then([&] {
        EXPECT_EQ(run.Char(1, 78), ' ');
    });
    // The second right click brings the bar back. The indicator has gone from 220 to 223, so Tab
    // took effect while the bar was hidden.
    script().Click(10, 10, platform::kRightButton).Then([&] { EXPECT_EQ(run.Char(1, 78), 223); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(BrushesTest, MirrorDrawsEveryToolAcrossTheMiddleWithMirroredCharacters) {
    StartInColor();
    DrawWith('<');
    Mode(ModeItem::MirrorLeftRight);
    script().Drag(5, 3, {{5, 5}}).Then([&] {
        EXPECT_EQ(run.Cells(5, 3, 3), "<<<");
        // Column c is mirrored at 81 - c, so 3 to 5 come out at 76 to 78, with < turned to >. Row
        // 21, the mirror of row 5 from top to bottom, stays blank as that mirror is still off.
        EXPECT_EQ(run.Cells(5, 76, 3), ">>>");
        EXPECT_EQ(run.Char(21, 3), ' ');
    });
    Mode(ModeItem::MirrorTopBottom);
    DrawWith(223);  // ▀
    Mode(ModeItem::RectangleMode);
    // With both mirrors on, one drag draws four rectangles. Rows 3 and 4 are mirrored at 26 - row,
    // as 23 and 22, where ▀ turns to ▄; from left to right ▀ is its own mirror image.
    script().Drag(3, 10, {{4, 12}}).Then([&] {
        EXPECT_EQ(run.Cells(3, 10, 3), Cp("▀▀▀"));
        EXPECT_EQ(run.Cells(3, 69, 3), Cp("▀▀▀"));
        EXPECT_EQ(run.Cells(23, 10, 3), Cp("▄▄▄"));
        EXPECT_EQ(run.Cells(22, 69, 3), Cp("▄▄▄"));
    });
    // The four copies are one step, and the stroke drawn before them is untouched.
    Undo().Then([&] {
        EXPECT_EQ(run.Cells(22, 69, 3), "   ");
        EXPECT_EQ(run.Cells(5, 76, 3), ">>>");
    });
    Mode(ModeItem::MirrorLeftRight);  // off: top-bottom alone
    Yellow();
    Mode(ModeItem::HalfBlockMode);
    // The mirror works in pixels here: pixel row 9 goes to 51 - 9 = 42, the lower half of row 21.
    // Column 41 would be the left-right image of 40 and must be blank with that mirror off.
    script().MoveToPixel(9, 40).ButtonDown(platform::kLeftButton).ButtonUp(platform::kLeftButton);
    script().Then([&] {
        EXPECT_EQ(run.Cells(5, 40, 1), Cp("▀"));   // pixel row 9
        EXPECT_EQ(run.Cells(21, 40, 1), Cp("▄"));  // and 42, its mirror
        EXPECT_EQ(run.Char(21, 41), ' ');
        EXPECT_EQ(run.Char(5, 41), ' ');
    });
    // Row 13 is its own mirror image: shaded there, a cell steps once.
    Mode(ModeItem::ShadeMode);
    // Its mirror row is 26 - 13 = 13, the same cell; stepping it for both images would give ▒.
    script().Click(13, 60).Then([&] { EXPECT_EQ(run.Cells(13, 60, 1), Cp("░")); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

}  // namespace
