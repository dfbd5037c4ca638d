// The view of a picture bigger than the screen.
#include "designer/picture_view.h"

#include <algorithm>
#include <string>

#include "designer/canvas.h"
#include "machine/keyboard.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "support/screen_rects.h"

namespace designer {

namespace {

// The bar in the menu bar's colours of the monochrome scheme: black on grey.
constexpr int16_t kBarForeground = 0, kBarBackground = 7;

// The furthest row the window may start at: a picture of 200 rows gives 200 - 25 = 175. One
// shorter than the screen gives 0 and not a negative row.
int LastRow(const formats::Picture& p) { return std::max(0, p.height - formats::kRows); }
int LastColumn(const formats::Picture& p) { return std::max(0, p.width - formats::kColumns); }

// Turns a 0-based start into a 1-based range: 175, 25, 200 gives "176-200 of 200". The inner min
// stops at the picture's end, and the outer max keeps the range from running backwards when the
// picture has no cells.
std::string Span(int first, int size, int whole) {
    const int last = std::max(first + 1, std::min(first + size, whole));
    return std::to_string(first + 1) + "-" + std::to_string(last) + " of " + std::to_string(whole);
}

// The window drawn on the whole screen, the bar over its first row (the
// design's row 1 stands under the bar, as it always does).
void Show(const formats::Picture& picture, WindowPlace place) {
    support::RestoreScreenRect(
        1, 1, ScreenImageOfCells(formats::PictureWindow(picture, place.row, place.column)));
    std::string bar = PictureViewBar(picture, place);
    // Padded or cut to the full width, so that the bar covers the whole first row and no picture
    // cells show beside it.
    bar.resize(formats::kColumns, ' ');
    support::SetColor(kBarForeground, kBarBackground);
    support::Locate(1, 1);
    support::PrintText(bar);
}

// Any other key, or none, gives nothing, and the window stays where it is.
std::optional<WindowMove> MoveOfKey(const std::string& key) {
    switch (support::ExtendedKeyScan(key)) {
        case platform::kScanUp: return WindowMove::kUp;
        case platform::kScanDown: return WindowMove::kDown;
        case platform::kScanLeft: return WindowMove::kLeft;
        case platform::kScanRight: return WindowMove::kRight;
        case platform::kScanPageUp: return WindowMove::kPageUp;
        case platform::kScanPageDown: return WindowMove::kPageDown;
        case platform::kScanHome: return WindowMove::kTop;
        case platform::kScanEnd: return WindowMove::kBottom;
        default: return std::nullopt;
    }
}

}  // namespace

// LastRow and LastColumn are never below 0, which std::clamp relies on: its low bound must not
// exceed its high one.
WindowPlace HeldWindow(const formats::Picture& picture, WindowPlace place) {
    return {std::clamp(place.row, 0, LastRow(picture)),
            std::clamp(place.column, 0, LastColumn(picture))};
}

// The steps may run past the picture, since the place is held at the end. From row 160 of 200, a
// page down gives 185, which is held at 175.
WindowPlace MovedWindow(const formats::Picture& picture, WindowPlace place, WindowMove move) {
    switch (move) {
        case WindowMove::kUp: --place.row; break;
        case WindowMove::kDown: ++place.row; break;
        case WindowMove::kLeft: --place.column; break;
        case WindowMove::kRight: ++place.column; break;
        case WindowMove::kPageUp: place.row -= formats::kRows; break;
        case WindowMove::kPageDown: place.row += formats::kRows; break;
        case WindowMove::kTop: place.row = 0; break;
        case WindowMove::kBottom: place.row = LastRow(picture); break;
    }
    return HeldWindow(picture, place);
}

std::string PictureViewBar(const formats::Picture& picture, WindowPlace place) {
    return " Rows " + Span(place.row, formats::kRows, picture.height) + "  Columns " +
           Span(place.column, formats::kColumns, picture.width) + "  Enter: take  Esc: none";
}

std::optional<WindowPlace> ChooseWindowOfPicture(const formats::Picture& picture) {
    support::ScreenImage before;
    // Saved before the first Show draws over it; both ways out of the loop pass the restore at the
    // end.
    support::SaveScreenRect(1, 1, formats::kRows, formats::kColumns, before);
    WindowPlace place;
    Show(picture, place);
    support::ShowMouse();
    // A drag moves the picture with the pointer, from where it was pressed.
    std::optional<WindowPlace> grabbedAt;
    // Where the pointer was when the button went down; these count only while grabbedAt holds a
    // place.
    int16_t grabRow = 0, grabColumn = 0;
    std::optional<WindowPlace> chosen;
    for (;;) {
        const std::string key = support::ReadKey();
        int16_t row = 0, column = 0, left = 0, right = 0;
        support::PollMouse(row, column, left, right);
        WindowPlace next = place;
        if (key == support::kEnterKey) {
            chosen = place;
            break;
        }
        if (key == support::kEscapeKey) break;
        if (const auto move = MoveOfKey(key)) next = MovedWindow(picture, place, *move);
        // Only the first pass with the button down sets the grab; later passes measure from it
        // until the button is let go.
        if (left && !grabbedAt) {
            grabbedAt = place;
            grabRow = row;
            grabColumn = column;
        } else if (!left) {
            grabbedAt.reset();
        }
        // Moves against the pointer, so the picture follows it: grabbed at window row 40 and
        // pointer row 10, a pointer now on row 7 gives 40 - (7 - 10) = 43. While a drag lasts, its
        // place replaces the one a key gave.
        if (grabbedAt)
            next = HeldWindow(picture, {grabbedAt->row - (row - grabRow),
                                        grabbedAt->column - (column - grabColumn)});
        // The screen is redrawn only when the place changes, not on every pass of the loop.
        if (next == place) continue;
        place = next;
        // The pointer is off while the cells under it are rewritten.
        support::HideMouse();
        Show(picture, place);
        support::ShowMouse();
    }
    support::HideMouse();
    support::RestoreScreenRect(1, 1, before);
    return chosen;
}

}  // namespace designer
