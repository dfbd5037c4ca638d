// Moving and resizing a window: the window is lifted off the screen, an
// outline of its frame follows the pointer while the left button is held,
// and the window is put down where the outline ends.
#include "window/move_resize.h"

#include <algorithm>
#include <array>

#include "support/mouse.h"
#include "support/screen_rects.h"
#include "window/window.h"

namespace window::detail {

namespace {

// The rectangle the user drags while moving or resizing, with what lies
// under its four edges.
struct DragOutline {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    std::array<support::ScreenImage, 4> under;

    void Draw(const WindowRecord& w, const std::string& border) {
        support::SaveScreenRect(top, left, top, right, under[0]);
        support::SaveScreenRect(bottom, left, bottom, right, under[1]);
        support::SaveScreenRect(top, left, bottom, left, under[2]);
        support::SaveScreenRect(top, right, bottom, right, under[3]);
        support::DrawFrame(top, left, bottom, right, w.highlightColor, w.frameBackColor, border, 0);
    }
    void Erase() const {
        support::RestoreScreenRect(top, right, under[3]);
        support::RestoreScreenRect(top, left, under[2]);
        support::RestoreScreenRect(bottom, left, under[1]);
        support::RestoreScreenRect(top, left, under[0]);
    }
};

// Lifts the window off the screen (keeping its image) and puts the drag
// outline on its frame rectangle.
DragOutline LiftWindow(const WindowRecord& win, const std::string& border) {
    support::HideMouse();
    SaveWindowImage(win.handle);
    RestoreWindowBackground(win.handle);
    EraseShadow();
    DragOutline outline{static_cast<int16_t>(win.topRow - 1),
                        static_cast<int16_t>(win.leftCol - 1),
                        static_cast<int16_t>(win.bottomRow + 1),
                        static_cast<int16_t>(win.rightCol + 1),
                        {}};
    outline.Draw(win, border);
    return outline;
}

// Until the left button is let go: each time the pointer reaches another
// cell, change(outline, rows, columns) moves the outline by the movement,
// clamped as it sees fit, and the outline is drawn again.
template <class Change>
void TrackOutline(const WindowRecord& win, const std::string& border, DragOutline& outline,
                  int16_t row, int16_t col, Change change) {
    for (int16_t left = -1, right = 0; left;) {
        int16_t r = row, c = col;
        support::PollMouse(r, c, left, right);
        if (r == row && c == col) continue;
        const int16_t dr = static_cast<int16_t>(r - row), dc = static_cast<int16_t>(c - col);
        row = r, col = c;
        support::HideMouse();
        outline.Erase();
        change(outline, dr, dc);
        outline.Draw(win, border);
        support::ShowMouse();
    }
}

int16_t Clamped(int16_t value, int low, int high) {
    return static_cast<int16_t>(std::clamp<int>(value, low, std::max(low, high)));
}

}  // namespace

void MoveWindow(WindowRecord& win, const std::string& border, int16_t pressRow, int16_t pressCol) {
    const int16_t rows = static_cast<int16_t>(win.bottomRow - win.topRow + 1);
    DragOutline outline = LiftWindow(win, border);
    DrawWindowTitle();
    support::ShowMouse();
    support::SetMouseLimits(2, static_cast<int16_t>(pressCol - win.leftCol + 2),
                            static_cast<int16_t>(24 - rows),
                            static_cast<int16_t>(pressCol - win.rightCol + 79));
    // The driver keeps the pointer within those limits; the outline is
    // kept on the screen here as well, whatever the driver reports.
    TrackOutline(win, border, outline, pressRow, pressCol,
                 [](DragOutline& o, int16_t dr, int16_t dc) {
                     dr = Clamped(dr, 2 - o.top, 25 - o.bottom);
                     dc = Clamped(dc, 1 - o.left, 80 - o.right);
                     o.top = static_cast<int16_t>(o.top + dr),
                     o.bottom = static_cast<int16_t>(o.bottom + dr);
                     o.left = static_cast<int16_t>(o.left + dc),
                     o.right = static_cast<int16_t>(o.right + dc);
                 });
    support::HideMouse();
    outline.Erase();
    win.topRow = static_cast<int16_t>(outline.top + 1),
    win.bottomRow = static_cast<int16_t>(outline.bottom - 1);
    win.leftCol = static_cast<int16_t>(outline.left + 1),
    win.rightCol = static_cast<int16_t>(outline.right - 1);
    SaveWindowBackground(win.handle);
    RestoreWindowImage(win.handle);
    DrawShadow();
    State().images[static_cast<size_t>(win.handle)][2].clear();
    support::ShowMouse();
    support::SetMouseLimits(1, 1, 25, 80);
}

void ResizeWindow(WindowRecord& win, const std::string& border, int16_t pressRow,
                  int16_t pressCol) {
    CloseButton(0);
    DragOutline outline = LiftWindow(win, border);
    support::ShowMouse();
    support::SetMouseLimits(static_cast<int16_t>(win.topRow + 3),
                            static_cast<int16_t>(win.leftCol + 6), 25, 80);
    // The interior keeps at least 3 rows and 6 columns.
    TrackOutline(win, border, outline, pressRow, pressCol,
                 [&win](DragOutline& o, int16_t dr, int16_t dc) {
                     o.bottom = Clamped(static_cast<int16_t>(o.bottom + dr), win.topRow + 3, 25);
                     o.right = Clamped(static_cast<int16_t>(o.right + dc), win.leftCol + 6, 80);
                 });
    support::HideMouse();
    outline.Erase();
    EraseShadow();
    RestoreWindowBackground(win.handle);
    win.bottomRow = static_cast<int16_t>(outline.bottom - 1);
    win.rightCol = static_cast<int16_t>(outline.right - 1);
    SaveWindowBackground(win.handle);
    support::DrawFrame(outline.top, outline.left, outline.bottom, outline.right, win.frameForeColor,
                       win.frameBackColor, border, 0);
    State().images[static_cast<size_t>(win.handle)][2].clear();
    DrawWindowTitle();
    DrawShadow();
    support::ShowMouse();
    support::SetMouseLimits(1, 1, 25, 80);
}

}  // namespace window::detail
