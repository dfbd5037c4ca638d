// Half-Block Mode: the design as 80 x 50 pixels, two to a cell, drawn with
// ▀ ▄ █ and blank in colours chosen so that the other half of the cell keeps
// its colour. The colour choice is a pure part beneath.
#pragma once

#include <cstdint>

namespace designer {

// A cell as character and attribute.
struct CellLook {
    uint8_t character = ' ', attribute = 0x07;
    bool operator==(const CellLook&) const = default;
};

enum class Half : uint8_t { kUpper, kLower };

// The colours a cell's two pixels show: a half block shows its foreground in
// its half and its background in the other, a full block its foreground in
// both, and anything else (a blank, a letter) its background in both.
struct CellPixels {
    uint8_t upper = 0, lower = 0;  // 0..15
    bool operator==(const CellPixels&) const = default;
};
CellPixels PixelsOf(CellLook cell);

// The cell after one of its pixels is set to a colour (0..15), the other
// keeping its own. A pixel colour 8..15 can only be a foreground: when the
// two pixels would both need one, the other pixel takes its colour's dark
// counterpart (colour - 8), the nearest the cell can show. The blink bit
// is kept.
CellLook SetPixel(CellLook cell, Half half, uint8_t colour);

// The pixel rows: two to a screen row, 1..50 from the top.
constexpr int16_t PixelRow(int16_t row, Half half) {
    return static_cast<int16_t>(2 * row - (half == Half::kUpper ? 1 : 0));
}
constexpr int16_t RowOfPixel(int16_t pixelRow) { return static_cast<int16_t>((pixelRow + 1) / 2); }
constexpr Half HalfOfPixel(int16_t pixelRow) {
    return pixelRow % 2 != 0 ? Half::kUpper : Half::kLower;
}

// Sets the pixel at (pixel row, column) on screen to a colour.
void PaintPixel(int16_t pixelRow, int16_t column, uint8_t colour);

}  // namespace designer
