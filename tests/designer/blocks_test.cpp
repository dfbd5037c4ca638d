// Blocks of cells: copied, pasted over the screen or transparently, cut at
// the edges, flipped with their characters mirrored, and as host text.
#include "designer/blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/codepage437.h"

namespace {

using designer::Block;
using designer::CellRect;

// A screen of blanks in attribute 07; rows of UTF-8 text written from (1, 1),
// each cell's attribute the row's number.
std::string Screen(const std::vector<const char*>& rows) {
    std::string screen;
    // A cell is two bytes, character then attribute, so 80 by 25 cells make 2000 pairs and a
    // 4000-byte screen.
    for (int i = 0; i < 2000; ++i) screen += {' ', '\x07'};
    for (size_t r = 0; r < rows.size(); ++r) {
        // Converted before it is measured, so that one byte is one column; in UTF-8 a box
        // character would count as three.
        const std::string text = cp437::FromUtf8(rows[r]);
        for (size_t c = 0; c < text.size(); ++c) {
            screen[(r * 80 + c) * 2] = text[c];
            screen[(r * 80 + c) * 2 + 1] = static_cast<char>(r + 1);
        }
    }
    return screen;
}

// A row of the screen from a column, as UTF-8.
std::string Row(const std::string& screen, int row, int column, int length) {
    std::string text;
    // Rows and columns count from 1 here and offsets from 0: row 10, column 39 is byte (9 * 80 +
    // 38) * 2 = 1516. Attributes are stepped over.
    for (int c = column; c < column + length; ++c) text += screen[((row - 1) * 80 + c - 1) * 2];
    return cp437::ToUtf8(text);
}

TEST(Blocks, CopyKeepsCharactersAndColoursAndPasteWritesThemElsewhere) {
    std::string screen = Screen({"abcd", "efgh", "ijkl"});
    // The rectangle is top, left, bottom, right with both corners included, so 2 to 3 each way
    // gives two rows of two.
    const Block block = designer::CopyBlock(screen, {2, 2, 3, 3});
    EXPECT_EQ(block.rows, 2);
    EXPECT_EQ(block.columns, 2);
    EXPECT_EQ(block.cells, std::string("f\x02g\x02j\x03k\x03", 8));
    designer::PasteBlock(screen, block, 10, 40, false);
    // Read one column wider on each side, so a paste that spilled over or landed a column off
    // would show.
    EXPECT_EQ(Row(screen, 10, 39, 4), " fg ");
    EXPECT_EQ(Row(screen, 11, 39, 4), " jk ");
    EXPECT_EQ(screen[((11 - 1) * 80 + 40) * 2 + 1], '\x03');
}

TEST(Blocks, PastingNearTheEdgesLeavesOutWhatFallsBeyond) {
    std::string screen = Screen({"abc", "def"});
    const Block block = designer::CopyBlock(screen, {1, 1, 2, 3});
    // Only a and b fit, in columns 79 and 80; c would need column 81 and the second row would need
    // row 26.
    designer::PasteBlock(screen, block, 25, 79, false);
    EXPECT_EQ(Row(screen, 25, 78, 3), " ab");
    EXPECT_EQ(Row(screen, 1, 1, 3), "abc");  // nothing wrapped round
    // From (0, 0) the block's first row and column fall off: e and f land in columns 1 and 2, and
    // the c already on the screen stays in column 3.
    designer::PasteBlock(screen, block, 0, 0, false);
    EXPECT_EQ(Row(screen, 1, 1, 3), "efc");
}

TEST(Blocks, TransparentPasteLeavesWhatIsUnderTheBlanks) {
    std::string screen = Screen({"a c\xC2\xA0", "", "wxyz"});  // a, blank, c, code 255
    const Block block = designer::CopyBlock(screen, {1, 1, 1, 4});
    designer::PasteBlock(screen, block, 3, 1, true);
    // The space and code 255 both count as blanks, so x and z show through.
    EXPECT_EQ(Row(screen, 3, 1, 4), "axcz");
    designer::PasteBlock(screen, block, 3, 1, false);
    EXPECT_EQ(Row(screen, 3, 1, 3), "a c");
}

TEST(Blocks, FlipsMirrorTheCellsAndTheirCharacters) {
    const std::string screen = Screen({"┌─╖(", "╞═╝▀"});
    const Block block = designer::CopyBlock(screen, {1, 1, 2, 4});
    std::string out = Screen({});
    designer::PasteBlock(out, designer::FlipLeftRight(block), 1, 1, false);
    // The order of the cells is reversed and each character turned as well: ( comes first as ),
    // and ╖ becomes ╓.
    EXPECT_EQ(Row(out, 1, 1, 4), ")╓─┐");
    EXPECT_EQ(Row(out, 2, 1, 4), "▀╚═╡");
    EXPECT_EQ(out[1], '\x01');  // the colours go with their cells
    out = Screen({});
    designer::PasteBlock(out, designer::FlipTopBottom(block), 1, 1, false);
    EXPECT_EQ(Row(out, 1, 1, 4), "╞═╗▄");
    EXPECT_EQ(Row(out, 2, 1, 4), "└─╜(");
    // Row 2's colour is now on top, since the rows changed places.
    EXPECT_EQ(out[1], '\x02');
}

TEST(Blocks, FillAndColourARectangle) {
    std::string screen = Screen({"abc", "def"});
    designer::ColorRect(screen, {1, 2, 2, 3}, 0x4E);
    // The literal is split because b and c are hex digits and would otherwise be read as part of
    // the escape before them.
    EXPECT_EQ(screen.substr(0, 6), std::string("a\x01"
                                               "b\x4E"
                                               "c\x4E",
                                               6));
    designer::FillRect(screen, {2, 1, 2, 2}, 176, 0x1F);
    EXPECT_EQ(Row(screen, 2, 1, 3), "░░f");
    // The f in column 3 lies outside the fill and keeps the colour ColorRect gave it.
    EXPECT_EQ(screen[(80 + 2) * 2 + 1], '\x4E');
}

TEST(Blocks, HostTextGoesOutAsUtf8AndComesInAsCodePage437) {
    const Block block = designer::CopyBlock(Screen({"╔═╗  ", "║é║ ", "     "}), {1, 1, 3, 5});
    // Blanks at the end of a row are dropped, and the last row, all blanks, adds no line.
    EXPECT_EQ(designer::BlockText(block), "╔═╗\n║é║\n");

    const Block text = designer::TextBlock("ab\r\n╚═╝€x\nc", 0x1E);
    // The \r adds no column; the longest line, ╚═╝€x, sets the width of five.
    EXPECT_EQ(text.rows, 3);
    EXPECT_EQ(text.columns, 5);  // € has no form and becomes ?
    std::string screen = Screen({"-----", "-----", "-----"});
    designer::PasteBlock(screen, text, 1, 1, false);
    // Past a line's end the screen keeps its cells, as Import Text leaves them.
    EXPECT_EQ(Row(screen, 1, 1, 5), "ab---");
    EXPECT_EQ(Row(screen, 2, 1, 5), "╚═╝?x");
    EXPECT_EQ(Row(screen, 3, 1, 5), "c----");
    EXPECT_EQ(screen[1], '\x1E');
    EXPECT_TRUE(designer::TextBlock("\n\n", 7).empty());
}

TEST(Blocks, RectBetweenTakesCornersInEitherOrder) {
    // Arguments come as row, column, row, column; each axis is sorted by itself, so rows 9 and 2
    // swap while columns 3 and 7 stay.
    EXPECT_EQ(designer::RectBetween(9, 3, 2, 7), (CellRect{2, 3, 9, 7}));
    EXPECT_EQ(designer::RectBetween(2, 7, 9, 3), (CellRect{2, 3, 9, 7}));
}

}  // namespace
