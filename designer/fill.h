// Fill Mode: a click floods the region of cells that look the same as the
// one clicked (the same character and colours, or the same character only),
// joined side by side, with the drawing character and colours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace designer {

// What makes a cell part of the region.
enum class FillMatch : uint8_t { kCharacterAndColors, kCharacterOnly };

// The region around (row, column) of the screen's cells (4000 bytes,
// character and attribute): every cell reached from it by steps up, down,
// left and right through cells that match it, rows above topRow left out.
// A flag per cell, row by row.
std::vector<bool> FillRegion(std::string_view screen, int16_t row, int16_t column, FillMatch match,
                             int16_t topRow);
// The region's cells made the character in the attribute.
void FillCells(std::string& screen, const std::vector<bool>& region, uint8_t character,
               uint8_t attribute);

// The click of Fill Mode at a cell of the design: one undo step, none when
// the region already shows the drawing character and colours.
void FillAt(int16_t row, int16_t column);

}  // namespace designer
