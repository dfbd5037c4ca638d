// The freehand brushes and the mirrored painting of cells.
#include "designer/brushes.h"

#include <optional>
#include <string_view>

#include "designer/canvas.h"
#include "designer/designer_state.h"
#include "designer/half_blocks.h"
#include "designer/mirror_table.h"
#include "designer/shading.h"
#include "designer/undo.h"
#include "support/mouse.h"
#include "support/screen.h"

namespace designer {

namespace {

constexpr int16_t kRows = 25, kColumns = 80, kPixelRows = 2 * kRows;

void WriteCell(CellPosition p, uint8_t c) {
    const char text = static_cast<char>(c);
    support::Locate(p.row, p.column, 0);
    support::PrintText(std::string_view(&text, 1));
}

// The character as it shows mirrored by the flips given.
uint8_t Mirrored(uint8_t c, bool leftRight, bool topBottom) {
    if (leftRight) c = MirroredChar(c, MirrorAxis::kLeftRight);
    if (topBottom) c = MirroredChar(c, MirrorAxis::kTopBottom);
    return c;
}

// Calls work(position, leftRight, topBottom) for p and each mirror image of
// it the toggles ask for, each place once.
template <typename Work>
void ForEachMirrored(CellPosition p, int16_t rows, Work work) {
    const DrawState& draw = State().draw;
    CellPosition done[4];
    int count = 0;
    for (const bool leftRight : {false, true}) {
        for (const bool topBottom : {false, true}) {
            if ((leftRight && !draw.mirrorLeftRight) || (topBottom && !draw.mirrorTopBottom))
                continue;
            const CellPosition at = MirroredPosition(p, leftRight, topBottom, rows);
            bool seen = false;
            for (int i = 0; i < count; ++i) seen = seen || done[i] == at;
            if (seen) continue;
            done[count++] = at;
            work(at, leftRight, topBottom);
        }
    }
}

// What the brush of the drawing mode does to one cell; `down`: shading
// steps down.
void BrushCell(CellPosition p, bool leftRight, bool topBottom, bool down) {
    if (!MayPaintRow(p.row)) return;
    const DrawState& draw = State().draw;
    UseDrawingColors();
    const auto shown = static_cast<uint8_t>(support::ScreenChar(p.row, p.column));
    switch (draw.mode) {
        case DrawMode::kShade: WriteCell(p, ShadeStep(shown, down)); break;
        case DrawMode::kColourBrush: WriteCell(p, shown); break;
        default:
            WriteCell(p, Mirrored(static_cast<uint8_t>(draw.drawChar), leftRight, topBottom));
            break;
    }
}

void BrushPixel(CellPosition pixel, bool, bool) {
    if (MayPaintRow(RowOfPixel(pixel.row)))
        PaintPixel(pixel.row, pixel.column, static_cast<uint8_t>(State().draw.foreColor));
}

// Where the stroke stands: the pointer's cell, or in Half-Block Mode its
// pixel, its half as the pointer reports it or as the half key chose.
CellPosition StrokePosition(int16_t row, int16_t column) {
    if (State().draw.mode != DrawMode::kHalfBlock) return {row, column};
    const int half = support::PointerHalf();
    const Half h = half < 0 ? State().draw.half : half == 0 ? Half::kUpper : Half::kLower;
    return {PixelRow(row, h), column};
}

}  // namespace

CellPosition MirroredPosition(CellPosition p, bool leftRight, bool topBottom, int16_t rows) {
    if (leftRight) p.column = static_cast<int16_t>(kColumns + 1 - p.column);
    if (topBottom) p.row = static_cast<int16_t>(rows + 1 - p.row);
    return p;
}

bool BrushModeOn() {
    switch (State().draw.mode) {
        case DrawMode::kPaint:
        case DrawMode::kShade:
        case DrawMode::kColourBrush:
        case DrawMode::kHalfBlock: return true;
        default: return false;
    }
}

void BrushStroke() {
    const bool pixels = State().draw.mode == DrawMode::kHalfBlock;
    const int16_t rows = pixels ? kPixelRows : kRows;
    std::optional<CellPosition> last;
    bool recorded = false;
    for (;;) {
        int16_t row = 0, column = 0, left = 0, right = 0;
        support::PollMouse(row, column, left, right);
        if (!left) return;
        const CellPosition at = StrokePosition(row, column);
        if (last && *last == at) continue;
        // The cells between the last report and this one, along a line: a
        // fast pointer leaves no gaps.
        CellPositions passed = last ? LineCells(*last, at) : CellPositions{at};
        if (last) passed.erase(passed.begin());
        last = at;
        if (!recorded) {
            bool changes = false;
            for (const CellPosition& p : passed)
                changes = changes || MayPaintRow(pixels ? RowOfPixel(p.row) : p.row);
            if (!changes) continue;
            RecordUndoStep();
            recorded = true;
        }
        // Shift is read once for the cells of a report: a read of the
        // keyboard for each would poll the machine as often, and the
        // pointer's next report would wait behind them.
        const bool down = support::IsShiftKeyDown(support::kLeftShiftBit) ||
                          support::IsShiftKeyDown(support::kRightShiftBit);
        support::HideMouse();
        for (const CellPosition& p : passed) {
            if (pixels)
                ForEachMirrored(p, rows, BrushPixel);
            else
                ForEachMirrored(p, rows, [down](CellPosition at, bool leftRight, bool topBottom) {
                    BrushCell(at, leftRight, topBottom, down);
                });
        }
        support::ShowMouse();
    }
}

void PaintCells(const CellPositions& cells) {
    UseDrawingColors();
    const auto c = static_cast<uint8_t>(State().draw.drawChar);
    for (const CellPosition& cell : cells)
        ForEachMirrored(cell, kRows, [c](CellPosition p, bool leftRight, bool topBottom) {
            if (MayPaintRow(p.row)) WriteCell(p, Mirrored(c, leftRight, topBottom));
        });
}

}  // namespace designer
