// The box modes: a left-button drag draws a box outline (or a line, along one
// row or column) in single or double lines, and Shift with an arrow key draws
// a line from the text cursor; new lines join the lines they meet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "designer/box_lines.h"

namespace designer {

// Whether a box mode is on, and the style of its lines.
bool BoxModeOn();
LineStyle BoxLineStyle();
// What the indicator at row 1, column 78 shows: drawChar, the box mode's
// corner character, or the sign of the brush (▒ shading, ■ colours only, ▀
// or ▄ the half Half-Block Mode draws in where the display tells cells only).
uint8_t IndicatorChar();

// The drag that began with the left button pressed on (row, column): the
// outline follows the pointer, the cells under it coming back as they were
// as it moves, and stays where the button is let go. One undo step.
void DrawBoxByMouse(int16_t row, int16_t column);
// One cell of line from the text cursor towards a direction (CursorDirection
// of the canvas), joining what the line meets; the cursor moves along. Each
// call adds to the line the last one drew, so that a turn makes a corner.
// With newStep, the design is first recorded as an undo step. False, and
// nothing drawn or recorded, at the edge of the design or from the bar's row
// (the cursor moving off it as an arrow moves it).
bool DrawLineByKeyboard(int16_t direction, bool newStep);

// The lines the cells remember, as bytes an undo step keeps beside the
// design, and put back from them: undone, a cell's lines are the ones it
// held then.
std::string DrawnLinesBytes();
void RestoreDrawnLines(std::string_view bytes);
// A design put on screen by a command (Open, an import, a conversion)
// holds no lines drawn here.
void ForgetDrawnLines();

}  // namespace designer
