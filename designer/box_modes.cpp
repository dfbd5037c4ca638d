// Drawing boxes and lines on the design.
#include "designer/box_modes.h"

#include <string_view>
#include <vector>

#include "designer/canvas.h"
#include "designer/designer_state.h"
#include "designer/shapes.h"
#include "designer/undo.h"
#include "support/screen_rects.h"
#include "support/mouse.h"
#include "support/screen.h"

namespace designer {

namespace {

constexpr uint8_t kSingleCorner = 218, kDoubleCorner = 201;  // ┌ ╔
constexpr uint8_t kMediumShade = 177, kSquare = 254, kUpperHalf = 223, kLowerHalf = 220;  // ▒ ■ ▀ ▄

void WriteCell(int16_t row, int16_t column, uint8_t c) {
    const char text = static_cast<char>(c);
    support::Locate(row, column, 0);
    support::PrintText(std::string_view(&text, 1));
}

size_t CellIndex(int16_t row, int16_t column) {
    return static_cast<size_t>((row - 1) * 80 + (column - 1));
}

// The lines a cell holds: as drawn there, while it shows what was drawn, so
// that a line ending there and one leaving meet in a corner, not a tee;
// otherwise as its character shows them.
CellLines LinesIn(int16_t row, int16_t column) {
    const DrawnLines& drawn = State().drawnLines;
    const size_t i = CellIndex(row, column);
    const auto shown = static_cast<uint8_t>(support::ScreenChar(row, column));
    return shown != 0 && drawn.character[i] == shown ? drawn.lines[i] : LinesOf(shown);
}

// Draws lines into a cell in the drawing colours, joining what it holds.
// Kept, they are remembered with the cell; a passing outline is not.
void DrawLines(int16_t row, int16_t column, const CellLines& added, bool kept) {
    const CellLines joined = JoinLines(LinesIn(row, column), added);
    const uint8_t character = CharacterOf(joined);
    WriteCell(row, column, character);
    if (!kept) return;
    DrawnLines& drawn = State().drawnLines;
    drawn.lines[CellIndex(row, column)] = joined;
    drawn.character[CellIndex(row, column)] = character;
}

// Draws an outline over the screen as it stands. Cells the bar covers are
// left alone.
void DrawOutline(const std::vector<OutlineCell>& outline, bool kept) {
    UseDrawingColors();
    for (const OutlineCell& cell : outline)
        if (MayPaintRow(cell.row)) DrawLines(cell.row, cell.column, cell.lines, kept);
}

}  // namespace

bool BoxModeOn() { return BoxLineStyle() != LineStyle::kNone; }

LineStyle BoxLineStyle() {
    switch (State().draw.mode) {
        case DrawMode::kSingleBox: return LineStyle::kSingle;
        case DrawMode::kDoubleBox: return LineStyle::kDouble;
        default: return LineStyle::kNone;
    }
}

uint8_t IndicatorChar() {
    switch (State().draw.mode) {
        case DrawMode::kSingleBox: return kSingleCorner;
        case DrawMode::kDoubleBox: return kDoubleCorner;
        case DrawMode::kShade: return kMediumShade;
        case DrawMode::kColourBrush: return kSquare;
        case DrawMode::kHalfBlock:
            return State().draw.half == Half::kUpper ? kUpperHalf : kLowerHalf;
        default: return static_cast<uint8_t>(State().draw.drawChar);
    }
}

void DrawBoxByMouse(int16_t row, int16_t column) {
    const LineStyle style = BoxLineStyle();
    const CellPosition end = FollowDrag({row, column}, [style](CellPosition from, CellPosition to) {
        DrawOutline(BoxOutline(from.row, from.column, to.row, to.column, style), false);
    });
    const std::vector<OutlineCell> outline = BoxOutline(row, column, end.row, end.column, style);
    if (outline.empty()) return;
    support::HideMouse();
    RecordUndoStep();
    DrawOutline(outline, true);
    support::ShowMouse();
}

bool DrawLineByKeyboard(int16_t direction, bool newStep) {
    const LineStyle style = BoxLineStyle();
    const int16_t row = support::CursorRow(), column = support::CursorColumn();
    MoveCursor(direction);
    // The cursor may stand on the bar's row, left there when the bar came
    // back over the design's: it moves off as an arrow moves it, drawing
    // nothing on the bar.
    if (!MayPaintRow(row)) return false;
    const int16_t nextRow = support::CursorRow(), nextColumn = support::CursorColumn();
    if (nextRow == row && nextColumn == column) return false;  // at the edge of the design

    CellLines from, to;
    switch (direction) {
        case kLeft: from.left = to.right = style; break;
        case kRight: from.right = to.left = style; break;
        case kUp: from.up = to.down = style; break;
        case kDown: from.down = to.up = style; break;
        default: return false;
    }
    if (newStep) RecordUndoStep();  // the design before the line
    support::HideMouse();
    UseDrawingColors();
    DrawLines(row, column, from, true);
    DrawLines(nextRow, nextColumn, to, true);
    support::Locate(nextRow, nextColumn, 1);
    support::ShowMouse();
    return true;
}

namespace {

constexpr size_t kCells = 25 * 80;

uint8_t PackLines(const CellLines& l) {
    const auto bits = [](LineStyle style, int shift) {
        return static_cast<uint8_t>(static_cast<uint8_t>(style) << shift);
    };
    return bits(l.up, 0) | bits(l.down, 2) | bits(l.left, 4) | bits(l.right, 6);
}

CellLines UnpackLines(uint8_t b) {
    const auto style = [b](int shift) { return static_cast<LineStyle>((b >> shift) & 3); };
    return {style(0), style(2), style(4), style(6)};
}

}  // namespace

std::string DrawnLinesBytes() {
    const DrawnLines& drawn = State().drawnLines;
    std::string bytes(2 * kCells, '\0');
    for (size_t i = 0; i < kCells; ++i) {
        bytes[2 * i] = static_cast<char>(PackLines(drawn.lines[i]));
        bytes[2 * i + 1] = static_cast<char>(drawn.character[i]);
    }
    return bytes;
}

void RestoreDrawnLines(std::string_view bytes) {
    if (bytes.size() != 2 * kCells) return ForgetDrawnLines();
    DrawnLines& drawn = State().drawnLines;
    for (size_t i = 0; i < kCells; ++i) {
        drawn.lines[i] = UnpackLines(static_cast<uint8_t>(bytes[2 * i]));
        drawn.character[i] = static_cast<uint8_t>(bytes[2 * i + 1]);
    }
}

void ForgetDrawnLines() { State().drawnLines = DrawnLines{}; }

}  // namespace designer
