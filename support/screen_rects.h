// Module GENERAL: screen rectangles copied to and from ScreenImages,
// attribute painting, framed boxes and scrolling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace support {

// A copy of a screen rectangle: columns - 1, rows - 1, the cells row by row
// (character, attribute), two filler spaces. A whole screen is 4004 bytes.
using ScreenImage = std::string;

// The single-line border: corners, edges and a blank fill.
std::string_view DefaultBorder();

void SaveScreenRect(int16_t top, int16_t left, int16_t bottom, int16_t right, ScreenImage& image);
void RestoreScreenRect(int16_t row, int16_t column, const ScreenImage& image);
void PaintAttributes(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t attribute);
void DrawFrame(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t foreground,
               int16_t background, std::string_view border, int16_t fill);
void ScrollRect(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t lines,
                int16_t colour);

}  // namespace support
