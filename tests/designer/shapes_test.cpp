// The cells of the shapes: lines, rectangles and ellipses as pictures, and
// what every line and ellipse must be whatever its size.
#include "designer/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using designer::CellPosition;
using designer::CellPositions;
using designer::ShapeKind;

using Picture = std::vector<std::string>;

// The cells as a picture of rows 1.. and columns 1.. ('#' a cell taken).
Picture PictureOf(const CellPositions& cells, size_t rows, size_t columns) {
    // Rows and columns count from 1 in the cells and from 0 in the strings, hence the - 1. The
    // at() calls throw for a cell outside the expected picture, so a stray cell fails the test
    // instead of writing elsewhere.
    Picture picture(rows, std::string(columns, '.'));
    for (const CellPosition& c : cells)
        picture.at(static_cast<size_t>(c.row - 1)).at(static_cast<size_t>(c.column - 1)) = '#';
    return picture;
}

// One shape and the picture it must give. The two ends may come in either order, and the picture's
// own size sets the grid that the cells are drawn on.
struct ShapeCase {
    ShapeKind kind;
    CellPosition from, to;
    Picture picture;
};

TEST(Shapes, EachShapeCoversItsCells) {
    // A slanted line spreads its cells evenly over the rows: from 1,1 to 4,8 there are 8 columns
    // for 4 rows, so two cells fall on each. Several shapes are given from the far corner back,
    // which must not change the picture. The smallest sizes are here too: a rectangle or ellipse
    // one row high is a plain run, and an ellipse of one cell is that cell.
    const ShapeCase cases[] = {
        {ShapeKind::kLine, {1, 1}, {1, 5}, {"#####"}},
        {ShapeKind::kLine, {3, 2}, {1, 2}, {".#", ".#", ".#"}},
        {ShapeKind::kLine, {1, 1}, {3, 3}, {"#..", ".#.", "..#"}},
        {ShapeKind::kLine, {1, 1}, {4, 8}, {"##......", "..##....", "....##..", "......##"}},
        {ShapeKind::kLine, {3, 1}, {1, 6}, {"....##", "..##..", "##...."}},
        {ShapeKind::kLine, {2, 2}, {2, 2}, {"..", ".#"}},
        {ShapeKind::kRectangle, {3, 4}, {1, 1}, {"####", "#..#", "####"}},
        {ShapeKind::kRectangle, {1, 1}, {1, 3}, {"###"}},
        {ShapeKind::kFilledRectangle, {1, 2}, {2, 3}, {".##", ".##"}},
        {ShapeKind::kEllipse,
         {1, 1},
         {5, 9},
         {"..#####..", "##.....##", "#.......#", "##.....##", "..#####.."}},
        {ShapeKind::kEllipse,
         {7, 12},
         {1, 1},
         {"...######...", ".##......##.", "#..........#", "#..........#", "#..........#",
          ".##......##.", "...######..."}},
        {ShapeKind::kEllipse, {1, 1}, {3, 3}, {"###", "#.#", "###"}},
        {ShapeKind::kEllipse, {1, 1}, {1, 5}, {"#####"}},
        {ShapeKind::kEllipse, {1, 1}, {1, 1}, {"#"}},
        {ShapeKind::kFilledEllipse, {1, 1}, {4, 4}, {"####", "####", "####", "####"}},
        {ShapeKind::kFilledEllipse, {1, 1}, {5, 5}, {".###.", "#####", "#####", "#####", ".###."}},
        {ShapeKind::kFilledEllipse,
         {1, 1},
         {6, 11},
         {"..#######..", "###########", "###########", "###########", "###########",
          "..#######.."}},
    };
    for (const ShapeCase& c : cases) {
        const CellPositions cells = designer::ShapeCells(c.kind, c.from, c.to);
        EXPECT_EQ(PictureOf(cells, c.picture.size(), c.picture[0].size()), c.picture)
            << "shape " << static_cast<int>(c.kind) << " from " << c.from.row << ","
            << c.from.column << " to " << c.to.row << "," << c.to.column;
        // The picture cannot show a cell listed twice, as the second '#' covers the first; a set
        // drops repeats, so its size tells.
        EXPECT_EQ(std::set<CellPosition>(cells.begin(), cells.end()).size(), cells.size())
            << "a cell twice";
    }
}

TEST(Shapes, ALineStepsFromEndToEndWithoutGaps) {
    for (int row = 1; row <= 9; ++row) {
        for (int column = 1; column <= 13; ++column) {
            // The start is the middle of the 9 by 13 field, so the ends lie in every direction
            // from it, up to 4 rows and 6 columns away, and once on the start itself.
            const CellPosition from{5, 7}, to{static_cast<int16_t>(row), static_cast<int16_t>(column)};
            const CellPositions line = designer::LineCells(from, to);
            // Stops the test here, since front() and back() below need at least one cell.
            ASSERT_FALSE(line.empty());
            EXPECT_EQ(line.front(), from);
            EXPECT_EQ(line.back(), to);
            // A step may go sideways, up or down, or both at once, so the longer of the two
            // distances decides. To row 1, column 13 that is max(4, 6) = 6 steps and 7 cells; to
            // the start itself it is 0 steps and 1 cell.
            const int steps = std::max(std::abs(row - 5), std::abs(column - 7));
            EXPECT_EQ(static_cast<int>(line.size()), steps + 1) << row << "," << column;
            for (size_t i = 1; i < line.size(); ++i) {
                const int dr = std::abs(line[i].row - line[i - 1].row),
                          dc = std::abs(line[i].column - line[i - 1].column);
                // Exactly 1 rules out both faults: 2 or more would be a gap, 0 the same cell
                // again.
                EXPECT_TRUE(std::max(dr, dc) == 1) << "gap at step " << i << " to " << row << ","
                                                   << column;
            }
        }
    }
}

// Every ellipse: symmetric across both its axes, touching each side of its
// rectangle, its outline the edge of the filled one and in one piece, and
// the filled one a run on every row.
TEST(Shapes, EveryEllipseIsSymmetricClosedAndFillsItsBox) {
    for (int16_t height = 1; height <= 12; ++height) {
        for (int16_t width = 1; width <= 20; ++width) {
            // Away from 1,1, so that a shape reckoned from the screen's corner instead of its own
            // would show.
            const CellPosition corner{3, 4};
            const CellPosition opposite{static_cast<int16_t>(3 + height - 1),
                                        static_cast<int16_t>(4 + width - 1)};
            const std::string size = std::to_string(height) + "x" + std::to_string(width);
            for (const bool filled : {false, true}) {
                const CellPositions cells = designer::EllipseCells(corner, opposite, filled);
                const std::set<CellPosition> taken(cells.begin(), cells.end());
                std::set<int> rows, columns;
                for (const CellPosition& c : cells) {
                    // The mirror image of a cell lies at first plus last minus its own place. For
                    // a width of 5 the columns run from 4 to 8, and column 5 maps to 4 + 8 - 5 =
                    // 7.
                    const CellPosition acrossColumns{c.row,
                                                     static_cast<int16_t>(4 + opposite.column - c.column)};
                    const CellPosition acrossRows{static_cast<int16_t>(3 + opposite.row - c.row),
                                                  c.column};
                    EXPECT_TRUE(taken.count(acrossColumns) && taken.count(acrossRows)) << size;
                    rows.insert(c.row);
                    columns.insert(c.column);
                }
                // As many different rows as the box is high, and below as many columns as it is
                // wide, so no row or column is left without a cell.
                EXPECT_EQ(static_cast<int>(rows.size()), height) << size;
                EXPECT_EQ(static_cast<int>(columns.size()), width) << size;
                if (filled) {
                    for (const int row : rows) {
                        const auto n = std::count_if(cells.begin(), cells.end(),
                                                     [&](const CellPosition& c) { return c.row == row; });
                        const auto first = std::find_if(cells.begin(), cells.end(),
                                                        [&](const CellPosition& c) { return c.row == row; });
                        // Reads the row's last cell n - 1 places after its first, which holds only
                        // if the cells of a row stand together in the list, from left to right.
                        // With columns 4 to 8, n is 5 and 8 - 4 + 1 = 5; a hole in the row would
                        // make the span longer than the count.
                        EXPECT_EQ(first[n - 1].column - first->column + 1, n) << size << " row " << row;
                    }
                    // What follows concerns the outline alone.
                    continue;
                }
                const CellPositions disc = designer::EllipseCells(corner, opposite, true);
                // std::includes needs both lists sorted, so this also relies on EllipseCells
                // giving its cells in the order of CellPosition's own comparison.
                EXPECT_TRUE(std::includes(disc.begin(), disc.end(), cells.begin(), cells.end()));
                // One piece: every outline cell reached from the first
                // through outline cells that touch, sides or corners.
                std::set<CellPosition> reached{cells.front()};
                // Cells reached whose neighbours are still to be looked at. The order they are
                // taken in does not matter, as only the final set counts.
                std::vector<CellPosition> todo{cells.front()};
                while (!todo.empty()) {
                    const CellPosition c = todo.back();
                    todo.pop_back();
                    for (int dr = -1; dr <= 1; ++dr)
                        for (int dc = -1; dc <= 1; ++dc) {
                            const CellPosition n{static_cast<int16_t>(c.row + dr),
                                                 static_cast<int16_t>(c.column + dc)};
                            // Only cells of the outline are followed, and insert reports whether
                            // the cell is new. Each is therefore queued once at most, which is
                            // what ends the loop; c itself, met at dr = dc = 0, is already in the
                            // set.
                            if (taken.count(n) && reached.insert(n).second) todo.push_back(n);
                        }
                }
                // A part of the outline that touches the first cell's part nowhere is never
                // reached, which leaves the set smaller than the outline.
                EXPECT_EQ(reached.size(), taken.size()) << size << " in pieces";
            }
        }
    }
}

}  // namespace
