// The window table and stack: limits, reversed corners, shadows at the
// screen's edge, re-stacking and closing with the screen put back, border
// strings, titles.
#include <set>

#include "tests/window/window_fixture.h"

using namespace window;

namespace window_tests {
namespace {

using WindowTable = WindowTest;

TEST_F(WindowTable, RectanglesOutsideTheLimitsOpenNothing) {
    // Each rectangle breaks one limit by one cell: top below 3, left below 2, bottom above 24,
    // right above 79. The frame needs the cell beyond each side, and row 1 stays free.
    const struct {
        int16_t top, left, bottom, right;
    } refused[] = {{2, 5, 10, 20}, {3, 1, 10, 20}, {3, 5, 25, 20}, {3, 5, 10, 80}};
    for (const auto& c : refused) {
        EXPECT_FALSE(Open(1, c.top, c.left, c.bottom, c.right)) << c.top << "," << c.left;
        EXPECT_EQ(run.machine.videoMemory, pattern);
        EXPECT_EQ(CurrentWindow(), -1);
    }
}

TEST_F(WindowTable, LargestWindowFillsTheScreenBelowTheBarWithoutShadow) {
    ASSERT_TRUE(Open(1, 3, 2, 24, 79));
    EXPECT_EQ(run.Cells(2, 1, 1), "┌"_cp.str());
    EXPECT_EQ(run.Cells(25, 80, 1), "┘"_cp.str());
    // One attribute over rows 2 to 25 shows that no shadow was drawn on top of the frame or the
    // interior.
    for (int r = 2; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(run.Attr(r, c), 0x70) << r << "," << c;
    for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(run.Char(1, c), PatternChar(1, c));
        EXPECT_EQ(run.Attr(1, c), PatternAttr(1, c));
    }
}

// OpenWindow is called directly because the swap is visible only in variables passed to it by
// name. The counts include both ends: 10 - 5 + 1 = 6 rows and 40 - 20 + 1 = 21 columns.
TEST_F(WindowTable, ReversedCornersAreSwappedInTheCallersVariables) {
    int16_t top = 10, left = 40, bottom = 5, right = 20;
    OpenWindow(1, top, left, bottom, right, 0, 7, 0, 7, 15, 0, 0, 0, 1, 1, "");
    EXPECT_EQ(top, 5);
    EXPECT_EQ(left, 20);
    EXPECT_EQ(bottom, 10);
    EXPECT_EQ(right, 40);
    EXPECT_EQ(WindowRowCount(1), 6);
    EXPECT_EQ(WindowColumnCount(1), 21);
    EXPECT_EQ(run.Cells(4, 19, 1), "┌"_cp.str());
    EXPECT_EQ(run.Cells(11, 41, 1), "┘"_cp.str());
}

TEST_F(WindowTable, HandlesOutsideTheTableOpenNothing) {
    // Valid handles run from 1 to 10, so 0 and 11 are the nearest misses on either side.
    for (int16_t h : {0, 11, -1}) {
        Open(h, 5, 5, 10, 20);
        EXPECT_EQ(CurrentWindow(), -1) << h;
        EXPECT_EQ(run.machine.videoMemory, pattern) << h;
    }
    EXPECT_EQ(NextFreeWindow(), 1);
}

TEST_F(WindowTable, ShadowStripsStopAtTheScreensEdge) {
    // The right strip covers columns right + 2 and right + 3, the bottom strip row bottom + 2,
    // both cut at the screen's edge. With right = 78 only column 80 is left, with 79 nothing; with
    // bottom = 24 the strip would be on row 26 and is absent.
    struct Case {
        int16_t top, left, bottom, right;
        int rightFrom, rightTo;  // right strip columns (0: none)
        int bottomTo;            // last column of the bottom strip (0: none)
    };
    const Case cases[] = {
        {5, 10, 10, 77, 79, 80, 80}, {5, 10, 10, 78, 80, 80, 80}, {5, 10, 10, 79, 0, 0, 80},
        {20, 10, 24, 30, 32, 33, 0}, {5, 10, 10, 30, 32, 33, 33},
    };
    for (const Case& c : cases) {
        run.machine.videoMemory = pattern;
        ResetWindows();
        ASSERT_TRUE(Open(1, c.top, c.left, c.bottom, c.right));
        // The strips are offset from the frame: the right one starts at row top, one below the
        // frame's upper edge, and the bottom one at column left + 1, two to the right of the
        // frame's left edge.
        std::set<std::pair<int, int>> shadow;
        if (c.rightFrom)
            for (int r = c.top; r <= c.bottom + 1; ++r)
                for (int col = c.rightFrom; col <= c.rightTo; ++col) shadow.insert({r, col});
        if (c.bottomTo)
            for (int col = c.left + 1; col <= c.bottomTo; ++col) shadow.insert({c.bottom + 2, col});
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) {
                const bool inFrame =
                    r >= c.top - 1 && r <= c.bottom + 1 && col >= c.left - 1 && col <= c.right + 1;
                if (inFrame) continue;
                // A shadow changes only the attribute, to 8; the characters under it stay as they
                // were.
                ASSERT_EQ(run.Char(r, col), PatternChar(r, col))
                    << "right " << c.right << " at " << r << "," << col;
                ASSERT_EQ(run.Attr(r, col), shadow.count({r, col}) ? 8 : PatternAttr(r, col))
                    << "right " << c.right << " bottom " << c.bottom << " at " << r << "," << col;
            }
    }
}

TEST_F(WindowTable, BringingTheLowerWindowForwardAndClosingItPutsEverythingBack) {
    ASSERT_TRUE(Open(1, 5, 10, 12, 40));
    PrintInWindow(1, "window A");
    // Taken before B opens, this holds A uncovered, which is what the screen must show inside A's
    // frame once A is in front again.
    Video aAlone = run.machine.videoMemory;
    ASSERT_TRUE(
        Open(2, 8, 30, 15, 60, {.textFore = 1, .textBack = 3, .frameFore = 1, .frameBack = 3}));
    PrintInWindow(1, "window B on top");
    const Video bOnTop = run.machine.videoMemory;

    BringWindowToFront(1);
    EXPECT_EQ(CurrentWindow(), 1);
    // Row 9, column 35 lies in both windows, so the answer depends on the stacking order.
    EXPECT_EQ(FindWindowAt(9, 35), 1);
    for (int r = 4; r <= 13; ++r)
        for (int c = 9; c <= 41; ++c) {
            ASSERT_EQ(run.machine.videoMemory[Offset(r, c)], aAlone[Offset(r, c)]) << r << "," << c;
            ASSERT_EQ(run.machine.videoMemory[Offset(r, c) + 1], aAlone[Offset(r, c) + 1])
                << r << "," << c;
        }
    // B's part outside A keeps its characters; only A's shadow darkens some.
    for (int r = 7; r <= 16; ++r)
        for (int c = 29; c <= 61; ++c) {
            // The overlap shows A now and was compared above.
            if (r <= 13 && c <= 41) continue;
            ASSERT_EQ(run.machine.videoMemory[Offset(r, c)], bOnTop[Offset(r, c)]) << r << "," << c;
            // A's frame ends at row 13 and column 41, so its shadow takes columns 42 and 43 and,
            // on row 14, columns 11 to 43. Characters there must survive, but attributes may
            // differ.
            const bool shadowOfA =
                (c >= 42 && c <= 43 && r <= 13) || (r == 14 && c >= 11 && c <= 43);
            if (!shadowOfA) {
                ASSERT_EQ(run.Attr(r, c), bOnTop[Offset(r, c) + 1]) << r << "," << c;
            }
        }

    // Closing A brings back B's part that A covered, B's shadow, and the
    // pattern where A alone stood.
    CloseWindow(1);
    EXPECT_EQ(CurrentWindow(), 2);
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            // The three parts are B's frame, its right shadow strip and its bottom strip.
            // Everything else must be the pattern again, including the cells where A's shadow fell
            // outside B.
            const bool b = (r >= 7 && r <= 16 && c >= 29 && c <= 61) ||
                           (r >= 8 && r <= 16 && c >= 62 && c <= 63) ||
                           (r == 17 && c >= 31 && c <= 63);
            const Video& expected = b ? bOnTop : pattern;
            ASSERT_EQ(run.machine.videoMemory[Offset(r, c)], expected[Offset(r, c)])
                << r << "," << c;
            ASSERT_EQ(run.machine.videoMemory[Offset(r, c) + 1], expected[Offset(r, c) + 1])
                << r << "," << c;
        }
}

TEST_F(WindowTable, ClosingAllWindowsRestoresTheScreenExactly) {
    ASSERT_TRUE(Open(1, 4, 5, 12, 30));
    ASSERT_TRUE(Open(2, 8, 20, 18, 60, {.border = 2, .title = "Second"}));
    ASSERT_TRUE(Open(3, 3, 50, 22, 79, {.border = 0}));
    // Restacking first means the windows are closed in an order other than the one they were
    // opened in, and the screen must still come back exactly.
    BringWindowToFront(1);
    // Handle 0 closes every window. CurrentWindow then gives 0, not the -1 it gives before any
    // window has opened.
    CloseWindow(0);
    EXPECT_EQ(CurrentWindow(), 0);
    EXPECT_EQ(NextFreeWindow(), 1);
    EXPECT_EQ(run.machine.videoMemory, pattern);
}

TEST_F(WindowTable, ReopeningAHandleClosesTheOldWindowFirst) {
    ASSERT_TRUE(Open(1, 5, 5, 10, 20));
    ASSERT_TRUE(Open(1, 14, 30, 18, 50));
    // Rows 4 to 12 and columns 4 to 23 are the old frame together with its shadow; the new window
    // lies clear of them.
    for (int r = 4; r <= 12; ++r)
        for (int c = 4; c <= 23; ++c) ASSERT_EQ(run.Attr(r, c), PatternAttr(r, c)) << r << "," << c;
    EXPECT_EQ(NextFreeWindow(), 2);
    CloseWindow(1);
    EXPECT_EQ(run.machine.videoMemory, pattern);
}

TEST_F(WindowTable, NextFreeWindowAndFindWindowAt) {
    // Each window sits one row lower than the one before and covers most of it, leaving only its
    // top frame row in view: row 5 for window 3.
    for (int16_t h = 1; h <= 10; ++h)
        ASSERT_TRUE(Open(h, static_cast<int16_t>(3 + h), 5, static_cast<int16_t>(8 + h), 30));
    EXPECT_EQ(NextFreeWindow(), 0);
    // With all ten handles taken the answer is 0; closing one makes just that handle free again.
    CloseWindow(4);
    EXPECT_EQ(NextFreeWindow(), 4);
    EXPECT_EQ(FindWindowAt(5, 5), 3);     // window 3's frame, under nothing open above it there
    EXPECT_EQ(FindWindowAt(19, 31), 10);  // the frame's corner belongs to the window
    EXPECT_EQ(FindWindowAt(20, 32), 0);   // the shadow does not
    EXPECT_EQ(WindowRowCount(4), 0);
    EXPECT_EQ(WindowColumnCount(4), 0);
}

TEST_F(WindowTable, BorderStrings) {
    const std::string blanks(12, ' ');
    // Each string has twelve border characters and then ST. The twelve read in threes: top edge,
    // sides with the blank between them, bottom edge, and divider with its joints. Styles 24, 0,
    // 99 and -99 give blanks for all twelve.
    const struct {
        int16_t style;
        std::string expected;
    } cases[] = {
        {-11, "=░┐│ │└─┘├─┤ST"_cp.str()},
        {24, blanks + "ST"},
        {0, blanks + "ST"},
        {99, blanks + "ST"},
        {-99, blanks + "ST"},
        {4, "        +   ST"},
        {8, "┌─┐│ │└─┘├─┤ST"_cp.str()},
        {23, "=░╗║ ║╚═+╠═╣ST"_cp.str()},
    };
    for (const auto& c : cases) EXPECT_EQ(BorderStyleString(c.style), c.expected) << c.style;
}

// A title gets a blank on each side and is centred over the interior: Abcd takes 6 of 20 columns,
// so it starts (20 - 6) / 2 = 7 columns after column 10.
TEST_F(WindowTable, TitlesAreCentredOrCut) {
    const struct {
        int16_t right;
        std::string title;
        int column;
        std::string shown;
    } cases[] = {
        {29, "Abcd", 17, " Abcd "},  // 20 columns from 10: blank at leftCol + 7
        {39, "ABCDEFGHIJKLMNOPQ", 16, " ABCDEFGHIJKLMNO "},  // cut to 15, 30 columns
        {19, "Abcdefgh", 10, " Abcdefgh "},                  // 8 + 2 is not less than 10
        {19, "Abcdefghi", 10, " Abcdefgh"},                  // cut to the 10 columns
    };
    for (const auto& c : cases) {
        ResetWindows();
        run.machine.videoMemory = pattern;
        ASSERT_TRUE(Open(1, 5, 10, 10, c.right,
                         {.frameFore = 0, .frameBack = 3, .highlight = 14, .title = c.title}));
        EXPECT_EQ(run.Cells(4, c.column, static_cast<int>(c.shown.size())), c.shown) << c.title;
        // The first letter is in the highlight colour, 14, on the frame's background, 3.
        EXPECT_EQ(run.Attr(4, c.column + 1), 0x3E) << c.title;
        // A frame character just before the leading blank shows that the title does not begin
        // further left.
        EXPECT_NE(run.Cells(4, c.column - 1, 1), " ") << c.title;
    }
}

}  // namespace
}  // namespace window_tests
