// Pick Mode, and Alt with a left click in any mode: the character and
// colours of a cell of the design become the drawing character and colours.
#pragma once

#include <cstdint>

namespace designer {

// The drawing character and colours a cell of this character and attribute
// gives: its foreground (0..15) and its background (0..7; the blink bit is
// no colour).
struct PickedDrawing {
    int16_t drawChar, foreColor, backColor;
    bool operator==(const PickedDrawing&) const = default;
};
PickedDrawing DrawingOfCell(uint8_t character, uint8_t attribute);

// Picks the cell at (row, column) of the design, then waits for the button
// to be let go so the click picks once. Nothing on the bar's row.
void PickAt(int16_t row, int16_t column);

}  // namespace designer
