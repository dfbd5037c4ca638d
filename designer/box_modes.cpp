// Drawing boxes and lines on the design.
#include "designer/box_modes.h"

#include <string_view>
#include <vector>

#include "designer/canvas.h"
#include "designer/designer_state.h"
#include "designer/undo.h"
#include "support/screen_rects.h"
#include "support/mouse.h"
#include "support/screen.h"

namespace designer {

namespace {

constexpr uint8_t kSingleCorner = 218, kDoubleCorner = 201;  // ┌ ╔

void WriteCell(int16_t row, int16_t column, uint8_t c) {
    const char text = static_cast<char>(c);
    support::Locate(row, column, 0);
    support::PrintText(std::string_view(&text, 1));
}

// Draws an outline over the screen as it stands, in the drawing colours.
// Cells the bar covers are left alone.
void DrawOutline(const std::vector<OutlineCell>& outline) {
    UseDrawingColors();
    for (const OutlineCell& cell : outline) {
        if (!MayPaintRow(cell.row)) continue;
        const auto existing = static_cast<uint8_t>(support::ScreenChar(cell.row, cell.column));
        WriteCell(cell.row, cell.column, JoinedCharacter(existing, cell.lines));
    }
}

}  // namespace

bool BoxModeOn() { return State().draw.mode != DrawMode::kPaint; }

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
        default: return static_cast<uint8_t>(State().draw.drawChar);
    }
}

void DrawBoxByMouse(int16_t row, int16_t column) {
    const LineStyle style = BoxLineStyle();
    // The screen as it was before the drag: each move of the outline starts
    // from it again, so the cells it leaves come back.
    support::ScreenImage before;
    support::SaveScreenRect(1, 1, 25, 80, before);
    int16_t endRow = row, endColumn = column;
    bool drawn = false;
    for (;;) {
        int16_t pointerRow = endRow, pointerColumn = endColumn, left = 0, right = 0;
        support::PollMouse(pointerRow, pointerColumn, left, right);
        if (!left) break;
        if (drawn && pointerRow == endRow && pointerColumn == endColumn) continue;
        endRow = pointerRow;
        endColumn = pointerColumn;
        support::HideMouse();
        support::RestoreScreenRect(1, 1, before);
        DrawOutline(BoxOutline(row, column, endRow, endColumn, style));
        support::ShowMouse();
        drawn = true;
    }
    const std::vector<OutlineCell> outline = BoxOutline(row, column, endRow, endColumn, style);
    support::HideMouse();
    support::RestoreScreenRect(1, 1, before);
    if (!outline.empty()) {
        RecordUndoStep();
        DrawOutline(outline);
    }
    support::ShowMouse();
}

bool DrawLineByKeyboard(int16_t direction, bool newStep) {
    DesignerState& s = State();
    const LineStyle style = BoxLineStyle();
    const int16_t row = support::CursorRow(), column = support::CursorColumn();
    MoveCursor(direction);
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
    // The cell the last line ended in holds exactly the lines drawn into it,
    // which its character cannot always tell (a lone arm shows as a whole
    // line): a turn there makes a corner, not a tee.
    KeyboardLineEnd& end = s.lineEnd;
    const auto here = static_cast<uint8_t>(support::ScreenChar(row, column));
    const CellLines fromLines =
        end.row == row && end.column == column && end.character == here ? end.lines : LinesOf(here);
    const CellLines joinedFrom = JoinLines(fromLines, from);
    const CellLines joinedTo =
        JoinLines(LinesOf(static_cast<uint8_t>(support::ScreenChar(nextRow, nextColumn))), to);
    if (newStep) RecordUndoStep();  // the design before the line
    support::HideMouse();
    UseDrawingColors();
    WriteCell(row, column, CharacterOf(joinedFrom));
    const uint8_t toCharacter = CharacterOf(joinedTo);
    WriteCell(nextRow, nextColumn, toCharacter);
    support::Locate(nextRow, nextColumn, 1);
    support::ShowMouse();
    end = {nextRow, nextColumn, toCharacter, joinedTo};
    return true;
}

}  // namespace designer
