// Picking the drawing character and colours from the design.
#include "designer/pick.h"

#include "designer/canvas.h"
#include "designer/designer_state.h"
#include "support/mouse.h"
#include "support/screen.h"

namespace designer {

PickedDrawing DrawingOfCell(uint8_t character, uint8_t attribute) {
    return {character, static_cast<int16_t>(attribute & 0x0F),
            static_cast<int16_t>((attribute >> 4) & 0x07)};
}

void PickAt(int16_t row, int16_t column) {
    if (MayPaintRow(row)) {
        const PickedDrawing picked =
            DrawingOfCell(static_cast<uint8_t>(support::ScreenChar(row, column)),
                          static_cast<uint8_t>(support::ScreenAttr(row, column)));
        DrawState& draw = State().draw;
        draw.drawChar = picked.drawChar;
        draw.foreColor = picked.foreColor;
        draw.backColor = picked.backColor;
    }
    WaitForLeftRelease();
}

}  // namespace designer
