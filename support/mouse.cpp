/*
 * Drives the mouse through software interrupt 0x33 and turns the driver's pixels into 1-based text
 * cells. The first CallMouseDriver settles whether a driver exists, and if none does, later calls
 * return at once with their arguments unchanged. That verdict and the last button word are shared
 * by the routines here until ResetMouseModule clears them.
 */
#include "support/mouse.h"

#include "support/hardware.h"

namespace support {
namespace {

struct MouseState {
    bool decided = false;  // whether a driver exists has been settled
    bool present = false;  // a driver answered the first call
    int16_t buttons = 0;   // written only by the driver
};
MouseState mouse;

// Driver pixels to a 1-based cell: divide by 8, halves to the even neighbour.
int16_t PixelsToCell(int16_t pixels) {
    // Pixel 4 is 0 rest 4 and stays in cell 1; pixel 12 is 1 rest 4, an odd whole, and goes up to
    // cell 3.
    const int whole = pixels / 8, rest = pixels % 8;
    int cell = whole;
    if (rest > 4 || (rest == 4 && (whole % 2) != 0)) ++cell;
    return static_cast<int16_t>(cell + 1);
}

}  // namespace

void ResetMouseModule() { mouse = {}; }

void CallMouseDriver(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
    const bool firstCall = !mouse.decided;
    if (firstCall && !Hardware().HasPointerDevice()) {
        // No pointer device on this machine: settled without a call.
        mouse.decided = true;
        mouse.present = false;
        return;
    }
    if (mouse.decided && !mouse.present) return;
    int16_t number = 0x33;
    RegisterRecord r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    CallInterrupt(number, r, r);
    ax = r.ax;
    bx = r.bx;
    cx = r.cx;
    dx = r.dx;
    // Presence rests on the first call's AX alone; a later function may return 0 there without
    // switching the mouse off.
    if (firstCall) {
        mouse.present = ax != 0;
        mouse.decided = true;
    }
}

void ResetMouse() {
    int16_t ax = 0, bx = 0, cx = 0, dx = 0;
    CallMouseDriver(ax, bx, cx, dx);
}

void ShowMouse() {
    int16_t ax = 1, bx = 0, cx = 0, dx = 0;
    CallMouseDriver(ax, bx, cx, dx);
}

void HideMouse() {
    int16_t ax = 2, bx = 0, cx = 0, dx = 0;
    CallMouseDriver(ax, bx, cx, dx);
}

void PollMouse(int16_t& row, int16_t& column, int16_t& leftDown, int16_t& rightDown) {
    int16_t ax = 3, cx = column, dx = row;
    CallMouseDriver(ax, mouse.buttons, cx, dx);
    if (mouse.present) {
        row = PixelsToCell(dx);
        column = PixelsToCell(cx);
    }
    leftDown = (mouse.buttons & 1) ? -1 : 0;
    rightDown = (mouse.buttons & 2) ? -1 : 0;
}

int16_t PointerHalf() {
    if (!mouse.present) return -1;
    return static_cast<int16_t>(Hardware().mouse.state.half);
}

void SetMouseLimits(int16_t top, int16_t left, int16_t bottom, int16_t right) {
    // Functions 7 and 8 take the column and row limits in pixels: column 80 becomes 79 * 8 = 632.
    int16_t ax = 7, bx = 0, cx = static_cast<int16_t>((left - 1) * 8),
            dx = static_cast<int16_t>((right - 1) * 8);
    CallMouseDriver(ax, bx, cx, dx);
    ax = 8;
    bx = 0;
    cx = static_cast<int16_t>((top - 1) * 8);
    dx = static_cast<int16_t>((bottom - 1) * 8);
    CallMouseDriver(ax, bx, cx, dx);
}

}  // namespace support
