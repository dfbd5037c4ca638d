// Moving a window by its title bar and resizing it by its corner, the user
// dragging an outline of the frame with the left button. Internal to the
// module.
#pragma once

#include <cstdint>
#include <string>

#include "window/window_state.h"

namespace window::detail {

// From a press on the title bar until the button is let go.
void MoveWindow(WindowRecord& win, const std::string& border, int16_t pressRow, int16_t pressCol);
// From a press on the resize corner until the button is let go.
void ResizeWindow(WindowRecord& win, const std::string& border, int16_t pressRow, int16_t pressCol);

}  // namespace window::detail
