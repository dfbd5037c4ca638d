// Picking the drawing character and colours from the design.
#include "designer/pick.h"

#include <string>

#include "designer/canvas.h"
#include "designer/designer_state.h"
#include "machine/machine.h"

namespace designer {

PickedDrawing DrawingOfCell(uint8_t character, uint8_t attribute) {
    return {character, static_cast<int16_t>(attribute & 0x0F),
            static_cast<int16_t>((attribute >> 4) & 0x07)};
}

void PickAt(int16_t row, int16_t column) {
    if (MayPaintRow(row) && platform::OnScreen(row, column)) {
        // From the design, not the screen: a selected cell shows inverted.
        const std::string cells = DesignCells();
        const size_t at = platform::CellOffset(row, column);
        const PickedDrawing picked = DrawingOfCell(static_cast<uint8_t>(cells[at]),
                                                   static_cast<uint8_t>(cells[at + 1]));
        DrawState& draw = State().draw;
        draw.drawChar = picked.drawChar;
        draw.foreColor = picked.foreColor;
        draw.backColor = picked.backColor;
    }
    WaitForLeftRelease();
}

}  // namespace designer
