// The freehand brushes: paint (the drawing character; Erase Mode paints a
// blank one), Shade, Colour Brush and Half-Block. A stroke works every cell
// (or half-block pixel) the pointer passes from press to release, the ones
// between two pointer reports too, along a line; and, as the Mirror toggles
// say, their mirror images across the screen's middle, with mirrored
// characters. The shapes paint through here as well.
#pragma once

#include "designer/shapes.h"

namespace designer {

// Whether the drawing mode is one of the brushes.
bool BrushModeOn();
// The stroke of the left button pressed now: until it is let go. One undo
// step, taken when it first changes a cell.
void BrushStroke();
// Paints the drawing character in the drawing colours on these cells and
// their mirror images; cells the bar covers are left alone.
void PaintCells(const CellPositions& cells);

// Where a cell (or a pixel, with rows counted in pixels) stands mirrored
// left-right, top-bottom, or both, on a screen of `rows` rows.
CellPosition MirroredPosition(CellPosition p, bool leftRight, bool topBottom, int16_t rows);

}  // namespace designer
