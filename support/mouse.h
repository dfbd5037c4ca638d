// Module MOUSE: the program's only contact with the mouse driver. It works in
// text cells, keeps the driver's hide level, and does nothing at all when no
// driver is there.
#pragma once

#include <cstdint>

namespace support {

// Calls driver function ax with bx, cx, dx; afterwards the four hold the
// driver's AX, BX, CX, DX. Without a driver they keep their values.
void CallMouseDriver(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);
void ResetMouse();
void ShowMouse();
void HideMouse();
// The pointer cell and the button states (-1 held, 0 up).
void PollMouse(int16_t& row, int16_t& column, int16_t& leftDown, int16_t& rightDown);
// The half of its cell the pointer stood on at the last poll: 0 upper, 1
// lower, or -1 where the display tells the pointer's cell only.
int16_t PointerHalf();
// Confines the pointer to a rectangle of cells.
void SetMouseLimits(int16_t top, int16_t left, int16_t bottom, int16_t right);

}  // namespace support
