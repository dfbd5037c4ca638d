// The character chart.
#include "designer/char_chart.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "support/screen_rects.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "window/window.h"

namespace designer {

namespace {

// The window's interior on the screen, and where things stand in it.
constexpr int16_t kTop = 4, kLeft = 15, kBottom = 22, kRight = 65;
// Grid, code and button positions count from 1 inside the window; adding kTop - 1 or kLeft - 1
// gives the screen position.
constexpr int16_t kGridRow = 2;     // row of characters 0..15
constexpr int16_t kGridColumn = 6;  // column of characters 0, 16, 32, ...
constexpr int16_t kCodeColumn = 39, kCodeRow = 4;
constexpr int16_t kButtonRow = 19, kOkColumn = 10, kCancelColumn = 30;
// Black on light grey, and bright white on black for the selection.
constexpr int16_t kTextAttribute = 0x70, kSelectedAttribute = 0x0F;

enum Handle : int16_t { kOk = 1, kCancel = 2, kGrid = 3 };

constexpr const char* kHexDigits = "0123456789ABCDEF";

// Code 65 is in grid row 4 and column 1, so it stands on screen row 4 + 2 - 1 + 4 = 9 and column
// 15 + 6 - 1 + 2 = 22.
int16_t ScreenRow(uint8_t code) { return static_cast<int16_t>(kTop + kGridRow - 1 + code / 16); }
int16_t ScreenColumn(uint8_t code) {
    return static_cast<int16_t>(kLeft + kGridColumn - 1 + 2 * (code % 16));
}

void DrawGrid() {
    // Starts one column early because each digit follows a blank; digit 0 then lands on
    // kGridColumn.
    window::LocateInWindow(1, kGridColumn - 1);
    std::string header;
    for (int x = 0; x < 16; ++x) header += std::string(" ") + kHexDigits[x];
    window::PrintInWindow(-1, header);
    for (int y = 0; y < 16; ++y) {
        window::LocateInWindow(static_cast<int16_t>(kGridRow + y), 2);
        // The label fills columns 2..5, which puts the row's first character on column 6,
        // kGridColumn.
        std::string line = std::string(1, kHexDigits[y]) + "0  ";
        for (int x = 0; x < 16; ++x) line += std::string(1, static_cast<char>(y * 16 + x)) + " ";
        window::PrintInWindow(-1, line);
    }
}

// The selection shown: the character and a cell either side in the
// highlight, and its code in decimal and hex.
void ShowSelection(uint8_t code, int16_t attribute) {
    support::HideMouse();
    const int16_t row = ScreenRow(code), column = ScreenColumn(code);
    // Neighbours in a row share the blank between them, so the old highlight has to be removed
    // before the new one is painted.
    support::PaintAttributes(row, static_cast<int16_t>(column - 1), row,
                             static_cast<int16_t>(column + 1), attribute);
    support::ShowMouse();
    // Removing a highlight ends here; the code is printed only for the character being selected.
    if (attribute != kSelectedAttribute) return;
    char text[32];
    // The fixed width overwrites the previous number in full: going from 255 to 7 leaves no digits
    // behind.
    std::snprintf(text, sizeof text, "Decimal %3d", code);
    window::LocateInWindow(kCodeRow, kCodeColumn);
    window::PrintInWindow(-1, text);
    std::snprintf(text, sizeof text, "Hex      %02X", code);
    window::LocateInWindow(kCodeRow + 2, kCodeColumn);
    window::PrintInWindow(-1, text);
}

void OpenCommandButton(int16_t handle, int16_t state, std::string_view caption, int16_t column) {
    window::OpenButton(handle, state, caption, kButtonRow, column, kButtonRow, column,
                       window::kCommandButton);
}

// The code under a cell of the grid's press area, or -1 between rows.
int CodeAt(int16_t row, int16_t column) {
    // Each character owns its own cell and the blank to its left. Screen columns 21 and 22 both
    // give x = 1, and row 9 gives y = 4, so either cell yields 65.
    const int y = row - (kTop + kGridRow - 1), x = (column - (kLeft + kGridColumn - 2)) / 2;
    if (y < 0 || y > 15 || x < 0 || x > 15) return -1;
    return y * 16 + x;
}

}  // namespace

uint8_t MoveInChart(uint8_t code, int16_t eventKind) {
    const int x = code % 16, y = code / 16;
    int next = code;
    switch (eventKind) {
        // Left and right run on across row ends, so 16 goes to 15; up and down stop at the edge of
        // the grid instead.
        case window::kLeftEvent: next = code - 1; break;
        case window::kRightEvent: next = code + 1; break;
        case window::kUpEvent: next = y > 0 ? code - 16 : code; break;
        case window::kDownEvent: next = y < 15 ? code + 16 : code; break;
        // From 65, Home gives 64, End 79, PgUp 1 and PgDn 241.
        case window::kHomeEvent: next = y * 16; break;
        case window::kEndEvent: next = y * 16 + 15; break;
        case window::kPageUpEvent: next = x; break;
        case window::kPageDownEvent: next = 15 * 16 + x; break;
        default: break;
    }
    // Clamped while still an int: a step left from 0 is -1, which the cast alone would turn into
    // 255.
    return static_cast<uint8_t>(std::clamp(next, 0, 255));
}

std::optional<uint8_t> ChooseFromChart(uint8_t start) {
    int16_t top = kTop, left = kLeft, bottom = kBottom, right = kRight;
    const int16_t handle = window::NextFreeWindow();
    // With no window free the caller gets the same empty result as for a cancel, and nothing has
    // been drawn.
    if (handle == 0) return std::nullopt;
    window::OpenWindow(handle, top, left, bottom, right, 0, 7, 0, 7, 15, 0, 0, 0, 1, 1,
                       "ASCII Chart");
    DrawGrid();
    window::DrawWindowLine(kButtonRow - 1);
    // State 2 goes to the button that has the focus and 1 to the other, so this must agree with
    // the initial focus below.
    OpenCommandButton(kOk, 2, "OK", kOkColumn);
    OpenCommandButton(kCancel, 1, "CANCEL", kCancelColumn);
    int16_t state = 0;
    window::OpenButton(kGrid, state, "", kGridRow, kGridColumn - 1, kGridRow + 15, kGridColumn + 30,
                       window::kPressArea);

    uint8_t code = start;
    int lastClick = -1;  // the character a click last ended on
    // Takes the highlight off the current code before moving it; the first call, with the same
    // code, just shows the starting selection.
    const auto select = [&](uint8_t next) {
        ShowSelection(code, kTextAttribute);
        code = next;
        ShowSelection(code, kSelectedAttribute);
    };
    select(code);
    std::optional<uint8_t> chosen;
    int16_t focus = kOk;
    for (bool done = false; !done;) {
        window::RunWindowEvents(focus, 0);
        const int16_t kind = window::QueryDialogEvent(0);
        switch (kind) {
            case window::kButtonEvent: {
                const int16_t button = window::QueryDialogEvent(window::kEventButton);
                // Either command button closes the chart, but only OK hands back the code.
                if (button != kGrid) {
                    if (button == kOk) chosen = code;
                    done = true;
                    break;
                }
                // The area's cells counted from 1 at its top left corner.
                const int at = CodeAt(
                    static_cast<int16_t>(top + kGridRow - 2 +
                                         window::QueryDialogEvent(window::kEventAreaRow)),
                    static_cast<int16_t>(left + kGridColumn - 3 +
                                         window::QueryDialogEvent(window::kEventAreaColumn)));
                if (at < 0) break;
                // No time limit applies to the second click. A key that moves the selection resets
                // lastClick, so code is still the clicked character here.
                if (at == lastClick) {
                    chosen = code;
                    done = true;
                    break;
                }
                select(static_cast<uint8_t>(at));
                // The selection follows the pointer until the button is let
                // go; the click ends where it was let go.
                for (;;) {
                    // Zeroed on every pass: without a mouse driver the poll leaves these alone,
                    // and the loop then ends at once.
                    int16_t row = 0, column = 0, leftDown = 0, rightDown = 0;
                    support::PollMouse(row, column, leftDown, rightDown);
                    if (!leftDown) break;
                    const int under = CodeAt(row, column);
                    // Off the grid the last selection stays, and a pointer at rest on the same
                    // character causes no repainting.
                    if (under >= 0 && under != code) select(static_cast<uint8_t>(under));
                }
                // The character where the button was let go is remembered, not the one first
                // pressed, so after a drag a click there chooses it.
                lastClick = code;
                break;
            }
            case window::kEnterEvent:
            case window::kSpaceEvent:
                // Both keys act on the focused button: with CANCEL focused the chart closes and
                // chosen stays empty.
                if (focus == kOk) chosen = code;
                done = true;
                break;
            case window::kEscapeEvent: done = true; break;
            case window::kTabEvent:
            case window::kShiftTabEvent:
                window::SetButtonState(focus, 1);
                focus = focus == kOk ? kCancel : kOk;
                window::SetButtonState(focus, 2);
                break;
            default:
                // Keys that leave the code as it is, such as an arrow at the edge or an event the
                // chart does not use, neither repaint nor break a pending double click.
                if (const uint8_t next = MoveInChart(code, kind); next != code) {
                    select(next);
                    lastClick = -1;
                }
                break;
        }
    }
    window::CloseWindow(handle);
    return chosen;
}

}  // namespace designer
