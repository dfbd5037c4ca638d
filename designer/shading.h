// Shade Mode: each pass of the brush over a cell steps it up through blank
// ░ ▒ ▓ █ (with Shift held, down), in the drawing colours.
#pragma once

#include <cstdint>

namespace designer {

// The character a cell shows after one step up or down the shades. A cell
// that shows no shade counts as blank; the steps stop at either end.
uint8_t ShadeStep(uint8_t character, bool down);

}  // namespace designer
