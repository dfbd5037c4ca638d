// The text screen every layer works on: 25 rows of 80 cells, each cell its
// code page 437 character then its attribute, row by row, as the colour
// adapter's video memory holds them at segment B800h (B000h on a monochrome
// adapter).
#pragma once

#include <cstddef>
#include <cstdint>

namespace screen {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr size_t kBytes = static_cast<size_t>(kRows) * kColumns * 2;  // 4000

// Where a cell (row and column from 1) stands in the screen's bytes: its
// character, then its attribute.
constexpr size_t CellOffset(int row, int column) {
    return static_cast<size_t>(((row - 1) * kColumns + column - 1) * 2);
}
// Whether a cell (row and column from 1) is on the screen.
constexpr bool OnScreen(int row, int column) {
    return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
}

inline constexpr uint16_t kColourTextSegment = 0xB800;
inline constexpr uint16_t kMonoTextSegment = 0xB000;

}  // namespace screen
