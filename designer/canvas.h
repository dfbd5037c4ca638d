// The drawing canvas: the swap of row 1 between the menu bar and the design's
// own top row, cursor moves, a new design and the background repaint.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/screen_rects.h"

namespace designer {

enum CursorDirection : int16_t { kLeft = 1, kRight = 2, kUp = 3, kDown = 4 };

// Exchanges the bar and the design's row 1 on screen row 1.
void SwapTopRow();
// One cell within the design area (row 1 only while the design row is shown).
void MoveCursor(int16_t direction);
// A blank design in the drawing colours, untitled, font 0.
void NewDesign();
// Gives every cell of the design the background colour, keeping characters
// and foregrounds; the design's row 1 is stored anew in its image.
void RepaintBackground();
// The whole design as a screen image: rows 2..25 from the screen and row 1
// from wherever it is kept (the screen, or topRowImage under the bar).
support::ScreenImage DesignImage();
// Puts a design image back, row 1 where the design's row 1 is kept.
void ShowDesign(const support::ScreenImage& design);
// The same design as its 4000 bytes of cells (character, attribute), the
// form the exports and imports take, and a whole-screen image made of them.
std::string DesignCells();
support::ScreenImage ScreenImageOfCells(std::string_view cells);
// Whether a stroke or a typed character may write a cell of this row.
bool MayPaintRow(int16_t row);
// The drawing colours, for the writes that follow.
void UseDrawingColors();
// Waits until the left button is let go: a click that did its work on the
// press must not go on as a stroke.
void WaitForLeftRelease();
// The attribute byte of the drawing colours (and they are set, as above).
uint8_t DrawingAttribute();
// Shows design cells (as DesignCells gives them) in place of the design on
// screen: the change of a tool that works on the whole design.
void ShowDesignCells(std::string_view cells);
// One cell of the menu bar, written on row 1 while the bar shows there and
// into the bar's row image, from which a swap or a save puts the bar back.
// The cursor stays where it is.
void WriteBarCell(int16_t column, char c, uint8_t attribute);

}  // namespace designer
