// Screen rectangles, attribute painting, frames and scrolling.
#include <gtest/gtest.h>

#include <cstring>

#include "base/codepage437.h"
#include "support/hardware.h"
#include "support/screen.h"
#include "support/screen_rects.h"
#include "tests/harness/harness.h"

using namespace support;

namespace {

// Fills every cell with a character and attribute of its own, so any cell
// moved or lost shows.
void FillPattern() {
    auto& video = Hardware().videoMemory;
    // The character byte repeats after 256 cells and the attribute after 127. These share no
    // factor, so no pair of the two occurs twice within the 2000 cells. Attributes run from 1 to
    // 127 and are never 0.
    for (int i = 0; i < 2000; ++i) {
        video[static_cast<size_t>(i * 2)] = static_cast<uint8_t>(i * 7 + 1);
        video[static_cast<size_t>(i * 2 + 1)] = static_cast<uint8_t>(i % 127 + 1);
    }
}

class ScreenRectsTest : public ::testing::Test {
protected:
    testing_harness::HeadlessRun run;
};

TEST_F(ScreenRectsTest, WholeScreenImageIs4004BytesAndRestoresTheScreen) {
    FillPattern();
    const auto before = run.machine.videoMemory;
    ScreenImage image;
    SaveScreenRect(1, 1, 25, 80, image);
    // Two header bytes, 25 * 80 cells of two bytes each, and two closing spaces make 4004. The
    // header holds the width less one, then the height less one, so 80 columns fit in a byte as
    // 79.
    ASSERT_EQ(image.size(), 4004u);
    EXPECT_EQ(static_cast<uint8_t>(image[0]), 79);
    EXPECT_EQ(static_cast<uint8_t>(image[1]), 24);
    EXPECT_EQ(image.substr(4002), "  ");
    EXPECT_EQ(0, std::memcmp(image.data() + 2, before.data(), 4000));

    // The screen has to differ from the saved one first, otherwise the comparison after the
    // restore would prove nothing.
    SelectTextMode();  // clears the screen
    ASSERT_NE(run.machine.videoMemory, before);
    RestoreScreenRect(1, 1, image);
    EXPECT_EQ(run.machine.videoMemory, before);
}

TEST_F(ScreenRectsTest, OneCellImageHoldsSixBytes) {
    Locate(5, 7);
    SetColor(14, 4);
    PrintText("Q");
    ScreenImage image;
    SaveScreenRect(5, 7, 5, 7, image);
    // A single cell has a header of 0, 0. The attribute is background * 16 + foreground: 4 * 16 +
    // 14 = 0x4E.
    EXPECT_EQ(image, std::string({0, 0, 'Q', static_cast<char>(0x4E), ' ', ' '}));
}

TEST_F(ScreenRectsTest, RectanglesOffTheScreenAreIgnored) {
    ScreenImage image = "unchanged";
    // A rectangle with any edge off the screen is refused whole, not clipped, and the image passed
    // in keeps its contents.
    SaveScreenRect(0, 1, 5, 5, image);
    EXPECT_EQ(image, "unchanged");
    SaveScreenRect(1, 1, 5, 81, image);
    EXPECT_EQ(image, "unchanged");
    SaveScreenRect(1, 0, 5, 5, image);
    SaveScreenRect(1, 1, 26, 5, image);
    EXPECT_EQ(image, "unchanged");

    FillPattern();
    const auto before = run.machine.videoMemory;
    // Makes a valid image, so that the restores below are turned down for their position and not
    // for what the image holds.
    SaveScreenRect(2, 2, 3, 3, image);
    RestoreScreenRect(26, 1, image);
    RestoreScreenRect(1, 0, image);
    RestoreScreenRect(0, 5, image);
    RestoreScreenRect(5, 81, image);
    EXPECT_EQ(run.machine.videoMemory, before);
}

TEST_F(ScreenRectsTest, RestoreLeavesOutCellsPastTheScreenEdge) {
    FillPattern();
    ScreenImage image;
    SaveScreenRect(2, 1, 4, 10, image);  // 3 rows, 10 columns
    auto expected = run.machine.videoMemory;
    RestoreScreenRect(24, 75, image);  // only 2 rows and 6 columns fit
    // The image keeps its own row length of 10 cells even though 6 of them are drawn. The second
    // row therefore starts at image byte 2 + 10 * 2 = 22 and goes to screen byte (24 * 80 + 74) *
    // 2 = 3988.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            for (int b = 0; b < 2; ++b)
                expected[static_cast<size_t>(((23 + r) * 80 + 74 + c) * 2 + b)] =
                    static_cast<uint8_t>(image[static_cast<size_t>(2 + (r * 10 + c) * 2 + b)]);
    EXPECT_EQ(run.machine.videoMemory, expected);
}

TEST_F(ScreenRectsTest, PaintAttributesKeepsCharacters) {
    FillPattern();
    const auto before = run.machine.videoMemory;
    PaintAttributes(3, 4, 5, 6, 8);
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            // The offset is that of the character byte, and the attribute is the byte after it.
            // Outside the painted 3 by 3 cells both must be as before.
            const size_t at = platform::CellOffset(r, c);
            EXPECT_EQ(run.machine.videoMemory[at], before[at]);
            const bool inside = r >= 3 && r <= 5 && c >= 4 && c <= 6;
            EXPECT_EQ(run.machine.videoMemory[at + 1], inside ? 8 : before[at + 1])
                << r << "," << c;
        }
}

TEST_F(ScreenRectsTest, FrameDrawsBorderFillAndLeavesCursorInside) {
    SetColor(7, 0);
    ClearScreen();
    // The nine border characters are read row by row: top, middle, bottom. The fifth is the fill,
    // drawn here because the last argument is -1; a 0 leaves the inside alone.
    DrawFrame(3, 5, 6, 12, 14, 1, "╔═╗║.║╚═╝"_cp, -1);
    // Row gives UTF-8, where a border character takes three bytes. Converting back to one byte per
    // cell makes substr(4, 8) mean columns 5 to 12.
    EXPECT_EQ(cp437::FromUtf8(run.Row(3)).substr(4, 8), "╔══════╗"_cp.str());
    EXPECT_EQ(cp437::FromUtf8(run.Row(4)).substr(4, 8), "║......║"_cp.str());
    EXPECT_EQ(cp437::FromUtf8(run.Row(6)).substr(4, 8), "╚══════╝"_cp.str());
    EXPECT_EQ(run.Attr(4, 8), 0x1E);
    // The cursor ends on the first inside cell, one row below and one column right of the frame's
    // corner at (3, 5).
    EXPECT_EQ(run.machine.cursor.row, 4);
    EXPECT_EQ(run.machine.cursor.column, 6);

    // Without fill the interior keeps what it had.
    Locate(10, 10);
    PrintText("keep");
    DrawFrame(9, 8, 11, 15, 7, 0, "", 0);
    EXPECT_EQ(run.Row(10).substr(7, 12), "│ keep │");
}

TEST_F(ScreenRectsTest, FrameRefusesTooSmallOrRowOneAndDefaultsShortBorders) {
    ClearScreen();
    const auto before = run.machine.videoMemory;
    // A frame needs at least three rows and three columns and must stay off row 1. Otherwise
    // nothing is drawn at all.
    DrawFrame(5, 5, 6, 20, 7, 0, "", -1);  // only two rows
    DrawFrame(1, 5, 4, 20, 7, 0, "", -1);  // on row 1
    DrawFrame(5, 5, 8, 6, 7, 0, "", -1);   // only two columns
    EXPECT_EQ(run.machine.videoMemory, before);

    // Five characters are too few for a border of nine, so the single-line default is used instead
    // of a partly custom frame.
    DrawFrame(5, 5, 7, 9, 7, 0, "#####", -1);
    EXPECT_EQ(run.Row(5).substr(4, 5 * 3), "┌───┐");
    EXPECT_EQ(run.Row(7).substr(4, 5 * 3), "└───┘");
}

TEST_F(ScreenRectsTest, FrameInTheLastCornerNeverScrolls) {
    ClearScreen();
    Locate(2, 1);
    PrintText("top line");
    // Printing in the last cell of a text screen would normally scroll it up a line. The text on
    // row 2 has to stay where it is while the corner at (25, 80) is still drawn.
    DrawFrame(23, 78, 25, 80, 7, 0, "", -1);
    EXPECT_EQ(run.Row(2).substr(0, 8), "top line");
    EXPECT_EQ(run.Row(25).substr(77 * 1), "└─┘");
    EXPECT_EQ(run.Char(25, 80), 0xD9);
}

TEST_F(ScreenRectsTest, ScrollBlanksInBackgroundModEightAndOrdersCorners) {
    FillPattern();
    // Zero lines to scroll means blanking the whole rectangle. The corners are put in order first,
    // so this covers rows 5 to 10 and columns 10 to 20.
    ScrollRect(10, 20, 5, 10, 0, 12);  // corners given reversed
    for (int r = 5; r <= 10; ++r)
        for (int c = 10; c <= 20; ++c) {
            EXPECT_EQ(run.Char(r, c), ' ');
            EXPECT_EQ(run.Attr(r, c), 0x40);  // background 12 mod 8 = 4, foreground 0
        }
    // The row just below is untouched: cell (11, 10) has index 10 * 80 + 9 = 809, and the pattern
    // gives it 809 % 127 + 1 = 48, or 0x30.
    EXPECT_NE(run.Attr(11, 10), 0x40);

    const auto before = run.machine.videoMemory;
    ScrollRect(1, 1, 5, 5, 0, 1);  // row 1 belongs to the menu bar
    ScrollRect(2, 1, 26, 5, 0, 1);
    EXPECT_EQ(run.machine.videoMemory, before);
}

TEST_F(ScreenRectsTest, ScrollUpMovesLinesAndBlanksTheBottom) {
    FillPattern();
    // Taken before the scroll, because moving up by one line brings row 4 to row 3. The freed
    // bottom row 6 becomes spaces with attribute 2 * 16 = 0x20.
    const uint8_t below = run.Char(4, 3);
    ScrollRect(3, 2, 6, 8, 1, 2);
    EXPECT_EQ(run.Char(3, 3), below);
    EXPECT_EQ(run.Char(6, 3), ' ');
    EXPECT_EQ(run.Attr(6, 3), 0x20);
}

}  // namespace
