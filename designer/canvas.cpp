// The canvas: row 1's two states, cursor moves, New and the background repaint.
#include "designer/canvas.h"

#include <string>

#include "designer/block_mode.h"
#include "designer/changes.h"
#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "designer/undo.h"
#include "formats/design_record.h"
#include "menu/menu.h"
#include "support/mouse.h"
#include "support/screen.h"

namespace designer {

void UseDrawingColors() { support::SetColor(State().draw.foreColor, State().draw.backColor); }

// Polls in a tight loop and returns at the first report with the left button up, so it returns at
// once when the button is not held.
void WaitForLeftRelease() {
    for (;;) {
        int16_t row = 0, column = 0, left = 0, right = 0;
        support::PollMouse(row, column, left, right);
        if (!left) return;
    }
}

uint8_t DrawingAttribute() {
    UseDrawingColors();
    return support::CurrentAttribute();
}

bool MayPaintRow(int16_t row) { return !State().draw.menuBarShown || row > 1; }

// Works on a copy of the screen, which stays as it is. The selection's marking is taken out of the
// copy first, then the bar's row is replaced.
support::ScreenImage DesignImage() {
    const DesignerState& s = State();
    support::ScreenImage design;
    support::SaveScreenRect(1, 1, 25, 80, design);
    UnshowSelection(design);
    if (s.draw.menuBarShown) {
        constexpr size_t kRowBytes = 80 * 2, kHeader = 2;
        // Both images begin with the same two header bytes, and row 1's 160 bytes of cells come
        // straight after them. Bytes 2 to 161 therefore change places one for one, and rows 2 to
        // 25 are untouched.
        design.replace(kHeader, kRowBytes, s.topRowImage, kHeader, kRowBytes);
    }
    return design;
}

namespace {
constexpr size_t kImageHeaderBytes = 2;  // columns - 1, rows - 1
constexpr size_t kCellBytes = formats::kScreenCellBytes;
}  // namespace

std::string DesignCells() { return DesignImage().substr(kImageHeaderBytes, kCellBytes); }

// The header holds columns and rows less one, 79 and 24. Cells beyond 4000 bytes are cut off but
// fewer are not padded, so callers must pass a whole design.
support::ScreenImage ScreenImageOfCells(std::string_view cells) {
    support::ScreenImage image;
    image += static_cast<char>(79);
    image += static_cast<char>(24);
    image += cells.substr(0, kCellBytes);
    image += "  ";  // the two fillers of every whole-screen image
    return image;
}

void ShowDesignCells(std::string_view cells) {
    support::HideMouse();
    ShowDesign(ScreenImageOfCells(cells));
    support::ShowMouse();
}

void ShowDesign(const support::ScreenImage& design) {
    DesignerState& s = State();
    support::RestoreScreenRect(1, 1, design);
    if (s.draw.menuBarShown) {
        // The design's row 1 is on the screen only until the bar is drawn over it, so it must be
        // stored first. The other way round, the bar would become the design's top row.
        support::SaveScreenRect(1, 1, 1, 80, s.topRowImage);
        support::RestoreScreenRect(1, 1, s.menuRowImage);
    }
    RedrawSelection();
    // A command that shows a new design may go on with a dialog: a rescue
    // from there keeps this design.
    s.restingDesign = design;
}

// Each branch saves the row that is leaving before it draws the other one, so edits made on either
// since the last swap are kept.
void SwapTopRow() {
    EndSelection();  // its inverted cells must not go into a row image
    DesignerState& s = State();
    if (s.draw.menuBarShown) {
        support::SaveScreenRect(1, 1, 1, 80, s.menuRowImage);
        menu::DisableMenuBar();
        support::RestoreScreenRect(1, 1, s.topRowImage);
        s.draw.menuBarShown = false;
    } else {
        support::SaveScreenRect(1, 1, 1, 80, s.topRowImage);
        menu::EnableMenuBar();
        support::RestoreScreenRect(1, 1, s.menuRowImage);
        s.draw.menuBarShown = true;
    }
}

// A move past an edge, or an unknown direction, returns before Locate and so leaves the cursor
// alone. Under the bar the top edge is row 2.
void MoveCursor(int16_t direction) {
    const int16_t topRow = State().draw.menuBarShown ? 2 : 1;
    int16_t row = support::CursorRow(), column = support::CursorColumn();
    switch (direction) {
        case kLeft:
            if (column > 1)
                --column;
            else
                return;
            break;
        case kRight:
            if (column < 80)
                ++column;
            else
                return;
            break;
        case kUp:
            if (row > topRow)
                --row;
            else
                return;
            break;
        case kDown:
            if (row < 25)
                ++row;
            else
                return;
            break;
        default: return;
    }
    support::Locate(row, column, 1);
}

void WriteBarCell(int16_t column, char c, uint8_t attribute) {
    DesignerState& s = State();
    support::ScreenImage cell;
    // Read only to get a one-cell image with a valid header; its character and attribute are then
    // overwritten.
    support::SaveScreenRect(1, column, 1, column, cell);
    constexpr size_t kHeaderBytes = 2, kCellBytes = 2;
    cell[kHeaderBytes] = c;
    cell[kHeaderBytes + 1] = static_cast<char>(attribute);
    if (s.draw.menuBarShown) support::RestoreScreenRect(1, column, cell);
    const size_t at = kHeaderBytes + static_cast<size_t>(column - 1) * kCellBytes;
    // The cell of column 80 lies at bytes 160 and 161. A row image too short to hold the cell,
    // such as an empty one, is left as it is.
    if (s.menuRowImage.size() >= at + kCellBytes)
        s.menuRowImage.replace(at, kCellBytes, cell, kHeaderBytes, kCellBytes);
}

void NewDesign() {
    DesignerState& s = State();
    support::HideMouse();
    // The step must be taken before the loop blanks the screen.
    RecordUndoStep();
    UseDrawingColors();
    for (int16_t row = 1; row <= 25; ++row) {
        support::Locate(row, 1, 0);
        support::PrintText(std::string(80, ' '));
    }
    support::SaveScreenRect(1, 1, 1, 80, s.topRowImage);
    support::RestoreScreenRect(1, 1, s.menuRowImage);
    // WriteTitle writes to screen row 1, so the bar has to be back there first. The row is saved
    // again afterwards, or the next swap would bring back the old title.
    WriteTitle("UNTITLED");
    support::SaveScreenRect(1, 1, 1, 80, s.menuRowImage);
    s.currentFileName.clear();
    s.draw.fontNumber = 0;
    // Must follow the font reset, because it records the font number too. Before it, a design that
    // had font 3 would leave the new one counted as changed.
    NoteDesignSaved();
    support::ShowMouse();
}

void RepaintBackground() {
    DesignerState& s = State();
    const int16_t back = s.draw.backColor;
    support::HideMouse();
    RecordUndoStep();
    // Puts the design's own row 1 on the screen so that the loop repaints it with the rest, and
    // not the bar.
    support::RestoreScreenRect(1, 1, s.topRowImage);
    for (int16_t row = 1; row <= 25; ++row) {
        for (int16_t column = 1; column <= 80; ++column) {
            const auto c = static_cast<char>(support::ScreenChar(row, column));
            // The remainder by 16 keeps the foreground and drops the old background: attribute 30
            // is foreground 14 on background 1, and only the 14 goes on.
            support::SetColor(static_cast<int16_t>(support::ScreenAttr(row, column) % 16), back);
            support::Locate(row, column, 0);
            support::PrintText(std::string_view(&c, 1));
        }
    }
    support::SaveScreenRect(1, 1, 1, 80, s.topRowImage);
    support::RestoreScreenRect(1, 1, s.menuRowImage);
    support::ShowMouse();
}

}  // namespace designer
