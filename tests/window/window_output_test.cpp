// Output into a window: the four print modes, the cursor they leave, the
// scroll at the last row, dividers, boxes and clearing.
#include <functional>

#include "tests/window/window_fixture.h"

using namespace window;

namespace window_tests {
namespace {

// Checks printing, dividers and boxes in a window by reading the emulated screen back cell by
// cell. Each test opens a window, prints or draws in it and compares runs of cells, so padding
// blanks count as much as the text. Two coordinate systems meet here: the window calls count rows
// and columns from 1 inside the window, while run.Cells and run.Attr take screen positions. The
// tests that loop over cases call ResetWindows before each one, since every window here is opened
// as handle 1.
class WindowOutput : public WindowTest {
protected:
    // A window with its interior at rows 5.., columns 11..; cols wide.
    void OpenInterior(int16_t rows, int16_t cols, int16_t border = 1) {
        // The corners are inclusive and bound the interior; the frame lies one cell outside. With
        // 6 rows and 10 columns the interior ends at row 10, column 20, and the frame starts at
        // row 4, column 10.
        ASSERT_TRUE(Open(1, 5, 11, static_cast<int16_t>(5 + rows - 1),
                         static_cast<int16_t>(11 + cols - 1),
                         {.textFore = 1, .textBack = 7, .border = border}));
    }
    std::string Line(int row, int n) const { return run.Cells(4 + row, 11, n); }
};

TEST_F(WindowOutput, PrintModesWrapCutAndLeaveTheCursor) {
    struct Case {
        const char* name;
        int16_t cols;
        std::function<void()> print;
        std::vector<std::string> lines;  // interior rows 1.. after a final mode -1 print of "*"
    };
    // A positive mode ends by feeding the line; its negative counterpart leaves the cursor behind
    // the text. Mode 3 drops the blank it breaks at: in 4 columns "abcd efg" gives "abcd" and
    // "efg", and blanks left over at the end make no row of their own.
    const Case cases[] = {
        {"-1 twice",
         10,
         [] {
             PrintInWindow(-1, "ab");
             PrintInWindow(-1, "cd");
         },
         {"abcd*     "}},
        {"-1 fills the line",
         10,
         [] {
             PrintInWindow(-1, "0123456789");
             // The row is already full and mode -1 does not wrap, so the Z is lost.
             PrintInWindow(-1, "Z");
             // The Y is lost too, but mode 1 still feeds the line, which brings the marker to row
             // 2.
             PrintInWindow(1, "Y");
         },
         {"0123456789", "*         "}},
        {"1 cuts", 6, [] { PrintInWindow(1, "abcdefgh"); }, {"abcdef", "*     "}},
        {"2 by character",
         10,
         [] { PrintInWindow(2, "ABCDEFGHIJKLMNOPQRSTUVWXY"); },
         {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXY     ", "*         "}},
        {"-2 by character",
         10,
         [] { PrintInWindow(-2, "ABCDEFGHIJKLMNOPQRSTUVWXY"); },
         {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXY*    "}},
        {"3 at blanks",
         6,
         [] { PrintInWindow(3, "abc def ghi"); },
         {"abc   ", "def   ", "ghi   ", "*     "}},
        {"3 hard cut", 4, [] { PrintInWindow(3, "abcd efg"); }, {"abcd", "efg ", "*   "}},
        {"3 blank remainder", 4, [] { PrintInWindow(3, "abc    "); }, {"abc ", "*   "}},
        {"3 word ends the line",
         6,
         [] { PrintInWindow(3, "abcdef gh"); },
         {"abcdef", "gh    ", "*     "}},
        {"-3 at blanks",
         6,
         [] { PrintInWindow(-3, "abc defg hi"); },
         {"abc   ", "defg  ", "hi*   "}},
        {"2 empty line", 6, [] { PrintInWindow(2, ""); }, {"      ", "*     "}},
        {"bad modes",
         6,
         [] {
             PrintInWindow(0, "x");
             PrintInWindow(5, "y");
             PrintInWindow(-4, "z");
         },
         {"*     "}},
        {"a cursor placed outside is brought in",
         6,
         [] {
             // The column ends up past the last cell, so neither "ab" nor the marker shows in row
             // 1.
             LocateInWindow(-3, 40);
             PrintInWindow(-1, "ab");
         },
         {"      "}},
        {"a cursor placed before the first cell", 6, [] { LocateInWindow(-3, -3); }, {"*     "}},
        {"clear keeps the cursor",
         6,
         [] {
             PrintInWindow(-1, "abc");
             ClearWindow();
         },
         {"   *  "}},
    };
    for (const Case& c : cases) {
        ResetWindows();
        OpenInterior(6, c.cols);
        c.print();
        // The marker makes the cursor's final position visible.
        PrintInWindow(-1, "*");
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(Line(static_cast<int>(i + 1), c.cols), c.lines[i])
                << c.name << ", row " << i + 1;
            // Text running past the interior would overwrite this cell.
            EXPECT_EQ(run.Cells(5 + static_cast<int>(i), 11 + c.cols, 1), "│"_cp.str())
                << c.name << ": the right frame, row " << i + 1;
        }
    }
}

TEST_F(WindowOutput, PrintingOnTheLastRowScrollsTheInterior) {
    OpenInterior(3, 8);
    // The feed after "three" scrolls, not the printing of it, so "one" is gone and row 3 is
    // already blank.
    for (const char* line : {"one", "two", "three"}) PrintInWindow(1, line);
    EXPECT_EQ(Line(1, 8), "two     ");
    EXPECT_EQ(Line(2, 8), "three   ");
    EXPECT_EQ(Line(3, 8), "        ");
    // Text cells would have 0x71 here, from textFore 1 on textBack 7.
    EXPECT_EQ(run.Attr(7, 11), 0x70);  // blanked in the frame's background
    PrintInWindow(-1, "four");
    EXPECT_EQ(Line(3, 8), "four    ");
    EXPECT_EQ(run.Cells(8, 10, 10), "└────────┘"_cp.str());  // the frame is not scrolled
}

TEST_F(WindowOutput, CentringRoundsHalvesToEven) {
    // The expected columns follow left - 1 + (cols - length) / 2, with halves going to the even
    // column: 19 + 7.5 = 26.5 gives 26, but 20 + 7.5 = 27.5 gives 28.
    const struct {
        int16_t left, cols;
        std::string text;
        int column;
    } cases[] = {
        {20, 20, "abcde", 26},
        {21, 20, "abcde", 28},
        {20, 20, "abcd", 27},
        {20, 21, "abcd", 28},
        {20, 6, "abcdefgh", 20},  // as wide as the interior or wider: from its first column
        // One cell short of an even width: the rounding would start the text
        // on the frame's left edge; it starts in the first interior column.
        {21, 20, "abcdefghijklmnopqrs", 21},
        {21, 2, "a", 21},
    };
    for (const auto& c : cases) {
        ResetWindows();
        run.machine.videoMemory = pattern;
        ASSERT_TRUE(Open(1, 5, c.left, 9, static_cast<int16_t>(c.left + c.cols - 1)));
        PrintInWindow(4, c.text);
        const auto shown =
            static_cast<int>(std::min<size_t>(c.text.size(), static_cast<size_t>(c.cols)));
        EXPECT_EQ(run.Cells(5, c.column, shown), c.text.substr(0, static_cast<size_t>(shown)))
            << c.left << " " << c.text;
        // The cell before the text is blank, or the frame when the text starts in the first
        // column; this catches a start one column too early.
        EXPECT_EQ(run.Cells(5, c.column - 1, 1), c.column > c.left ? " " : "│"_cp.str())
            << c.left << " " << c.text;
        PrintInWindow(-1, "*");  // the line was fed
        EXPECT_EQ(run.Cells(6, c.left, 1), "*");
    }
}

TEST_F(WindowOutput, DividersJoinTheBorderOrCrossTheFrame) {
    const struct {
        int16_t border;
        std::string line;
    } cases[] = {
        {0, "──────"_cp.str()},
        {1, "├────┤"_cp.str()},
        {2, "╠════╣"_cp.str()},
    };
    for (const auto& c : cases) {
        ResetWindows();
        OpenInterior(4, 4, c.border);
        const Video before = run.machine.videoMemory;
        // Rows 0 and 5 are the nearest ones outside a four-row interior.
        DrawWindowLine(0);
        DrawWindowLine(5);
        EXPECT_EQ(run.machine.videoMemory, before) << "rows outside the interior draw nothing";
        DrawWindowLine(2);
        // Six cells from column 10 take in both frame columns around the four interior ones.
        EXPECT_EQ(run.Cells(6, 10, 6), c.line) << c.border;
    }
}

TEST_F(WindowOutput, BoxCornersStandOnTheGivenCells) {
    OpenInterior(6, 10);
    LocateInWindow(3, 3);
    PrintInWindow(-1, "in");
    // Interior rows 2 to 5 and columns 2 to 6 are screen rows 6 to 9 and columns 12 to 16, so "in"
    // at row 3, column 3 falls just inside the left edge.
    DrawBoxInWindow(2, 2, 5, 6);
    EXPECT_EQ(run.Cells(6, 12, 5), "┌───┐"_cp.str());
    EXPECT_EQ(run.Cells(7, 12, 5), "│in │"_cp.str());  // the inside is not touched
    EXPECT_EQ(run.Cells(9, 12, 5), "└───┘"_cp.str());
}

}  // namespace
}  // namespace window_tests
