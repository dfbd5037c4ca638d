// The shape modes and the cells of lines, rectangles and ellipses.
#include "designer/shapes.h"

#include <algorithm>
#include <cstdlib>

#include "designer/brushes.h"
#include "designer/canvas.h"
#include "designer/designer_state.h"
#include "designer/undo.h"
#include "support/mouse.h"
#include "support/screen_rects.h"

namespace designer {

CellPositions LineCells(CellPosition from, CellPosition to) {
    const int dx = std::abs(to.column - from.column), dy = -std::abs(to.row - from.row);
    const int stepX = from.column < to.column ? 1 : -1, stepY = from.row < to.row ? 1 : -1;
    CellPositions cells;
    cells.reserve(static_cast<size_t>(std::max(dx, -dy) + 1));
    int error = dx + dy, column = from.column, row = from.row;
    for (;;) {
        cells.push_back({static_cast<int16_t>(row), static_cast<int16_t>(column)});
        if (column == to.column && row == to.row) return cells;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            column += stepX;
        }
        if (twice <= dx) {
            error += dx;
            row += stepY;
        }
    }
}

namespace {

struct Box {
    int16_t top, left, bottom, right;
    explicit Box(CellPosition a, CellPosition b)
        : top(std::min(a.row, b.row)),
          left(std::min(a.column, b.column)),
          bottom(std::max(a.row, b.row)),
          right(std::max(a.column, b.column)) {}
};

// The cells of a box for which `take` holds, row by row.
template <typename Take>
CellPositions CellsOf(const Box& box, Take take) {
    CellPositions cells;
    for (int16_t row = box.top; row <= box.bottom; ++row)
        for (int16_t column = box.left; column <= box.right; ++column)
            if (take(row, column)) cells.push_back({row, column});
    return cells;
}

}  // namespace

CellPositions RectangleCells(CellPosition corner, CellPosition opposite, bool filled) {
    const Box box(corner, opposite);
    return CellsOf(box, [&](int16_t row, int16_t column) {
        return filled || row == box.top || row == box.bottom || column == box.left ||
               column == box.right;
    });
}

CellPositions EllipseCells(CellPosition corner, CellPosition opposite, bool filled) {
    const Box box(corner, opposite);
    // A box of odd sides holds an ellipse with a middle row and column: a
    // cell (r, c) lies inside when x^2 / width^2 + y^2 / height^2 <= 1, x and
    // y its centre's distance from the box's in half cells (2c - left -
    // right), taken times width^2 height^2 so that it stays in whole numbers.
    // An even side has two middle rows (or columns): it is the ellipse of
    // the odd side one shorter with its middle doubled, so that every shape
    // spans its box and stays symmetric.
    const auto odd = [](int64_t side) { return side % 2 != 0 ? side : side - 1; };
    const int64_t width = odd(box.right - box.left + 1), height = odd(box.bottom - box.top + 1);
    const auto distance = [](int64_t halfCells, int64_t side, int64_t oddSide) {
        const int64_t d = halfCells < 0 ? -halfCells : halfCells;
        return side == oddSide ? d : d - 1;
    };
    const auto inside = [&](int row, int column) {
        if (row < box.top || row > box.bottom || column < box.left || column > box.right)
            return false;
        const int64_t x = distance(2 * column - box.left - box.right, box.right - box.left + 1, width);
        const int64_t y = distance(2 * row - box.top - box.bottom, box.bottom - box.top + 1, height);
        return x * x * height * height + y * y * width * width <= width * width * height * height;
    };
    return CellsOf(box, [&](int16_t row, int16_t column) {
        if (!inside(row, column)) return false;
        return filled || !inside(row - 1, column) || !inside(row + 1, column) ||
               !inside(row, column - 1) || !inside(row, column + 1);
    });
}

CellPositions ShapeCells(ShapeKind kind, CellPosition from, CellPosition to) {
    switch (kind) {
        case ShapeKind::kLine: return LineCells(from, to);
        case ShapeKind::kRectangle: return RectangleCells(from, to, false);
        case ShapeKind::kFilledRectangle: return RectangleCells(from, to, true);
        case ShapeKind::kEllipse: return EllipseCells(from, to, false);
        case ShapeKind::kFilledEllipse: return EllipseCells(from, to, true);
    }
    return {};
}

std::optional<ShapeKind> ModeShape() {
    switch (State().draw.mode) {
        case DrawMode::kLine: return ShapeKind::kLine;
        case DrawMode::kRectangle: return ShapeKind::kRectangle;
        case DrawMode::kFilledRectangle: return ShapeKind::kFilledRectangle;
        case DrawMode::kEllipse: return ShapeKind::kEllipse;
        case DrawMode::kFilledEllipse: return ShapeKind::kFilledEllipse;
        default: return std::nullopt;
    }
}

CellPosition FollowDrag(CellPosition start,
                        const std::function<void(CellPosition, CellPosition)>& show) {
    // The screen as it was before the drag: each move starts from it again,
    // so the cells the shape leaves come back.
    support::ScreenImage before;
    support::SaveScreenRect(1, 1, 25, 80, before);
    CellPosition end = start;
    bool shown = false;
    for (;;) {
        int16_t pointerRow = end.row, pointerColumn = end.column, left = 0, right = 0;
        support::PollMouse(pointerRow, pointerColumn, left, right);
        if (!left) break;
        if (shown && pointerRow == end.row && pointerColumn == end.column) continue;
        end = {pointerRow, pointerColumn};
        support::HideMouse();
        support::RestoreScreenRect(1, 1, before);
        show(start, end);
        support::ShowMouse();
        shown = true;
    }
    support::HideMouse();
    support::RestoreScreenRect(1, 1, before);
    support::ShowMouse();
    return end;
}

void DrawShapeByMouse(ShapeKind kind, int16_t row, int16_t column) {
    const CellPosition start{row, column};
    const CellPosition end = FollowDrag(
        start, [kind](CellPosition from, CellPosition to) { PaintCells(ShapeCells(kind, from, to)); });
    support::HideMouse();
    RecordUndoStep();
    PaintCells(ShapeCells(kind, start, end));
    support::ShowMouse();
}

}  // namespace designer
