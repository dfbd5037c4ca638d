// Start-up, the colour question and the main loop.
#include <string>

#include "designer/app_menus.h"
#include "designer/canvas.h"
#include "designer/designer.h"
#include "designer/designer_state.h"
#include "menu/menu.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "window/window.h"

namespace designer {

namespace {

DesignerState state;

constexpr std::string_view kStartUpText =
    "|"
    "                         Vitrano 2.0||"
    "       Text Mode Screen Designer For The EGA or Higher|||"
    "   Choose Help on the menu bar to learn what Vitrano can do.";

void WriteDrawCharIndicator() {
    UseDrawingColors();
    support::Locate(1, 78, 0);
    const char c = static_cast<char>(state.draw.drawChar);
    support::PrintText(std::string_view(&c, 1));
}

void HandleMenuChoice() {
    const int16_t row = state.pointerRow, column = state.pointerColumn;
    support::Locate(row, column, 0);
    support::HideMouse();
    DoMenuCommand();
    WriteDrawCharIndicator();
    support::Locate(row, column, 1);
    support::ShowMouse();
}

// Paints the cell under the pointer on every poll while the left button is
// held; cells crossed between two polls stay as they were.
void PaintStroke() {
    const char c = static_cast<char>(state.draw.drawChar);
    for (;;) {
        int16_t row = 0, column = 0, left = 0, right = 0;
        support::PollMouse(row, column, left, right);
        if (!left) return;
        if (!MayPaintRow(row)) continue;
        UseDrawingColors();
        support::HideMouse();
        support::Locate(row, column, 0);
        support::PrintText(std::string_view(&c, 1));
        support::ShowMouse();
    }
}

[[noreturn]] void DesignerMainLoop() {
    for (;;) {
        const std::string key = support::ReadKey();
        // Without a mouse driver the poll leaves these alone: a command then
        // puts the cursor back where it stood.
        state.pointerRow = support::CursorRow();
        state.pointerColumn = support::CursorColumn();
        const platform::Cursor cursor = support::Hardware().cursor;
        int16_t leftDown = 0, rightDown = 0;
        support::PollMouse(state.pointerRow, state.pointerColumn, leftDown, rightDown);
        menu::CheckMenuTrigger();
        if (menu::CheckMenuChoice(2)) {
            HandleMenuChoice();
        } else if (!(support::Hardware().cursor == cursor)) {
            // The bar was left without a choice and its drawing took the
            // cursor along: typing goes on where it was in the design.
            support::Locate(static_cast<int16_t>(cursor.row), static_cast<int16_t>(cursor.column),
                            cursor.visible ? 1 : 0, cursor.startLine, cursor.endLine);
        }
        // A press of the right button swaps once, however long it is held:
        // swapping on every pass while held would leave the outcome of a
        // click to chance.
        if (rightDown && !state.rightWasDown && state.pointerRow > 1) SwapTopRow();
        state.rightWasDown = rightDown != 0;
        if (leftDown) PaintStroke();
        if (key.size() == 1) {
            const auto code = static_cast<unsigned char>(key[0]);
            // Typed text goes to the design only: never onto the menu bar.
            if (code > 33 && code < 137 && MayPaintRow(support::CursorRow())) {
                UseDrawingColors();
                support::PrintText(key);
            }
            if (key == " ") SwapTopRow();
        } else {
            switch (support::ExtendedKeyScan(key)) {
                case platform::kScanLeft: MoveCursor(kLeft); break;
                case platform::kScanRight: MoveCursor(kRight); break;
                case platform::kScanUp: MoveCursor(kUp); break;
                case platform::kScanDown: MoveCursor(kDown); break;
                default: break;
            }
        }
    }
}

}  // namespace

DesignerState& State() { return state; }

void StartDesigner() {
    state = DesignerState{};
    DrawState& draw = state.draw;
    support::SelectTextMode();
    menu::ResetMenus();
    window::ResetWindows();
    support::ShowMouse();
    SetMonochromeDisplay();
    draw.fontNumber = 0;
    draw.drawChar = 219;

    // Behind the question: the bar's colours, as it was drawn.
    support::Locate(1, 62);
    support::PrintLine("(UNTITLED)");
    support::Locate(1, 77, 1);
    support::PrintText("( )");
    const int16_t answer =
        window::ShowAlert(1, kStartUpText, 9, 10, 17, 70, "Color", "Monochrome", "");
    if (answer == 1) {
        SetColorDisplay();
        draw.foreColor = 7;
        draw.backColor = 1;
    } else {
        SetMonochromeDisplay();
        draw.foreColor = 7;
        draw.backColor = 0;
    }
    state.DisplayedName = "UNTITLED";
    state.CurrentFileName.clear();

    support::SetColor(draw.titleForeColor, draw.titleBackColor);
    support::Locate(1, 62);
    support::PrintLine("(" + state.DisplayedName + ")");
    support::Locate(1, 77, 1);
    support::PrintText("( )");
    WriteDrawCharIndicator();
    support::Locate(2, 1, 1);
    draw.menuBarShown = true;
    support::SetMouseLimits(1, 1, 25, 80);
    support::SaveScreenRect(1, 1, 1, 80, state.MenuRowImage);
    support::SaveScreenRect(2, 1, 2, 80, state.TopRowImage);
    support::SetKeyboardRate(0, 0);
    DesignerMainLoop();
}

}  // namespace designer
