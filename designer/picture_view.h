// The view of a picture bigger than the screen (a tall or wide file that
// Convert reads): an 80 x 25 window moved over the whole picture by the
// arrows, PgUp, PgDn, Home, End and a drag of the pointer, the bar saying
// which rows and columns show of how many. Enter takes the window, Escape
// takes nothing.
#pragma once

#include <optional>

#include "formats/picture.h"

namespace designer {

// The top left cell (0-based) of a window over a picture.
struct WindowPlace {
    int row = 0, column = 0;
    bool operator==(const WindowPlace&) const = default;
};

// How the window moves.
enum class WindowMove { kUp, kDown, kLeft, kRight, kPageUp, kPageDown, kTop, kBottom };

// Where a move takes the window: by a cell, a screen (25 rows), or to the
// first or last rows; always within the picture (at 0 where it is smaller
// than the screen).
WindowPlace MovedWindow(const formats::Picture& picture, WindowPlace place, WindowMove move);
// A place held within the picture.
WindowPlace HeldWindow(const formats::Picture& picture, WindowPlace place);
// The bar's text: "Rows 1-25 of 200  Columns 1-80 of 160  ...".
std::string PictureViewBar(const formats::Picture& picture, WindowPlace place);

// Shows the picture from its top left and lets the user move over it; the
// window's place when Enter takes it, nothing for Escape. The screen is put
// back as it was either way. Called with the pointer hidden.
std::optional<WindowPlace> ChooseWindowOfPicture(const formats::Picture& picture);

}  // namespace designer
