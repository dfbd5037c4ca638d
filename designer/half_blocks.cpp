// Half-block pixels: the colours a cell shows, and the cell that shows new ones.
#include "designer/half_blocks.h"

#include <string_view>

#include "support/screen.h"

namespace designer {

namespace {

constexpr uint8_t kUpperHalf = 223, kLowerHalf = 220, kFullBlock = 219, kBlank = ' ';  // ▀ ▄ █
constexpr uint8_t kBlinkBit = 0x80;

constexpr uint8_t Fore(uint8_t attribute) { return attribute & 0x0F; }
constexpr uint8_t Back(uint8_t attribute) { return (attribute >> 4) & 0x07; }
constexpr uint8_t Attribute(uint8_t blink, uint8_t fore, uint8_t back) {
    return static_cast<uint8_t>(blink | (back << 4) | fore);
}
constexpr bool CanBeBackground(uint8_t colour) { return colour < 8; }

}  // namespace

CellPixels PixelsOf(CellLook cell) {
    const uint8_t fore = Fore(cell.attribute), back = Back(cell.attribute);
    switch (cell.character) {
        case kUpperHalf: return {fore, back};
        case kLowerHalf: return {back, fore};
        case kFullBlock: return {fore, fore};
        default: return {back, back};
    }
}

CellLook SetPixel(CellLook cell, Half half, uint8_t colour) {
    colour &= 0x0F;
    CellPixels pixels = PixelsOf(cell);
    uint8_t& set = half == Half::kUpper ? pixels.upper : pixels.lower;
    uint8_t& other = half == Half::kUpper ? pixels.lower : pixels.upper;
    set = colour;
    const uint8_t blink = cell.attribute & kBlinkBit;
    const uint8_t fore = Fore(cell.attribute), back = Back(cell.attribute);
    if (pixels.upper == pixels.lower) {
        // One colour in both: a blank where it can be the background, so
        // the cell keeps its foreground; else a full block.
        if (CanBeBackground(colour)) return {kBlank, Attribute(blink, fore, colour)};
        return {kFullBlock, Attribute(blink, colour, back)};
    }
    if (!CanBeBackground(pixels.upper) && !CanBeBackground(pixels.lower))
        other = static_cast<uint8_t>(other - 8);
    // The pixel that cannot be a background is the foreground; where either
    // can, the cell's own half block stays, so that a stroke over a drawing
    // changes no more than it must, and a new one shows the pixel drawn.
    bool upperFore = half == Half::kUpper;
    if (!CanBeBackground(pixels.upper))
        upperFore = true;
    else if (!CanBeBackground(pixels.lower))
        upperFore = false;
    else if (cell.character == kUpperHalf || cell.character == kLowerHalf)
        upperFore = cell.character == kUpperHalf;
    if (upperFore) return {kUpperHalf, Attribute(blink, pixels.upper, pixels.lower)};
    return {kLowerHalf, Attribute(blink, pixels.lower, pixels.upper)};
}

void PaintPixel(int16_t pixelRow, int16_t column, uint8_t colour) {
    const int16_t row = RowOfPixel(pixelRow);
    const CellLook before{static_cast<uint8_t>(support::ScreenChar(row, column)),
                          static_cast<uint8_t>(support::ScreenAttr(row, column))};
    const CellLook after = SetPixel(before, HalfOfPixel(pixelRow), colour);
    if (after == before) return;
    const int blinks = (after.attribute & kBlinkBit) != 0 ? 16 : 0;  // a foreground of 16..31
    support::SetColor(static_cast<int16_t>(Fore(after.attribute) + blinks), Back(after.attribute));
    support::Locate(row, column, 0);
    const char c = static_cast<char>(after.character);
    support::PrintText(std::string_view(&c, 1));
}

}  // namespace designer
