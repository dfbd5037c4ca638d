// The shape modes: a left-button drag draws a line, a rectangle or an
// ellipse (outlined or filled) with the drawing character and colours, shown
// as it follows the pointer with the cells it passes put back as they were.
// The cells each shape covers are a pure part beneath, and the line's serve
// the brushes too, to paint the cells between two pointer reports.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace designer {

struct CellPosition {
    int16_t row = 0, column = 0;
    bool operator==(const CellPosition&) const = default;
    auto operator<=>(const CellPosition&) const = default;
};
using CellPositions = std::vector<CellPosition>;

// The cells of a straight line from one cell to another, both included, in
// order from `from`: each one a step (straight or diagonal) from the one
// before, so the line has no gaps (Bresenham's).
CellPositions LineCells(CellPosition from, CellPosition to);
// The cells of the rectangle with these two opposite corners: its border,
// or all of it.
CellPositions RectangleCells(CellPosition corner, CellPosition opposite, bool filled);
// The cells of the ellipse that fills the rectangle with these corners,
// touching each of its sides: the cells whose centres lie inside it, or
// only those of them at its edge (a neighbour above, below or beside lies
// outside). Exact in whole numbers, so the shape is symmetric across both
// its axes. Ordered by row, then column.
CellPositions EllipseCells(CellPosition corner, CellPosition opposite, bool filled);

enum class ShapeKind : uint8_t { kLine, kRectangle, kFilledRectangle, kEllipse, kFilledEllipse };
CellPositions ShapeCells(ShapeKind kind, CellPosition from, CellPosition to);
// The shape the drawing mode draws; none outside the shape modes.
std::optional<ShapeKind> ModeShape();

// Follows a drag that began with the left button pressed on `start`: each
// move of the pointer puts the screen back as it was before the drag and
// calls show(start, end) to draw over it; at release the screen is put back
// once more, and the drag's end is returned for the caller to draw for good.
CellPosition FollowDrag(CellPosition start, const std::function<void(CellPosition, CellPosition)>& show);

// The drag that began with the left button pressed on (row, column) in a
// shape mode: the shape follows the pointer and stays where the button is
// let go. One undo step.
void DrawShapeByMouse(ShapeKind kind, int16_t row, int16_t column);

}  // namespace designer
