/*
 * Saves, restores, recolours, frames and scrolls rectangles of the text screen, given as 1-based
 * inclusive cells. Saving, restoring and painting touch video memory directly, two bytes a cell;
 * frames go through the cursor and text services, and scrolling through video interrupt 0x10. A
 * saved image carries its own size, so restoring it needs just a new top left corner.
 */
#include "support/screen_rects.h"

#include <cstring>

#include "base/codepage437.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "support/screen.h"

namespace support {
namespace {

constexpr auto kDefaultBorder = "┌─┐│ │└─┘"_cp;

using platform::CellOffset;
using platform::kColumns;
using platform::kRows;

}  // namespace

std::string_view DefaultBorder() { return kDefaultBorder.view(); }

void SaveScreenRect(int16_t top, int16_t left, int16_t bottom, int16_t right, ScreenImage& image) {
    // A refused rectangle leaves the image as it was.
    if (!platform::OnScreen(top, left) || !platform::OnScreen(bottom, right)) return;
    const int w = right - left + 1, h = bottom - top + 1;
    if (w < 1 || h < 1) return;
    image.assign(static_cast<size_t>(2 * w * h + 4), ' ');
    image[0] = static_cast<char>(w - 1);
    image[1] = static_cast<char>(h - 1);
    const uint8_t* video = TextVideoMemory();
    for (int r = 0; r < h; ++r)  // one block copy per row
        std::memcpy(&image[static_cast<size_t>(2 + r * w * 2)], video + CellOffset(top + r, left),
                    static_cast<size_t>(w) * 2);
}

void RestoreScreenRect(int16_t row, int16_t column, const ScreenImage& image) {
    if (!platform::OnScreen(row, column) || image.size() < 2) return;
    const int w = static_cast<uint8_t>(image[0]) + 1, h = static_cast<uint8_t>(image[1]) + 1;
    uint8_t* video = TextVideoMemory();
    // Cells that would fall off the screen, or past the end of a short
    // image, are left out.
    const int visibleW = std::min(w, kColumns + 1 - column);
    for (int r = 0; r < h && row + r <= kRows; ++r) {
        // The source steps by the image's full width even when fewer cells are shown: 20 columns
        // restored at column 71 copy 10 cells a row but advance 40 bytes.
        const size_t from = static_cast<size_t>(2 + r * w * 2);
        if (from >= image.size()) break;
        const size_t n = std::min(static_cast<size_t>(visibleW) * 2, image.size() - from);
        std::memcpy(video + CellOffset(row + r, column), image.data() + from, n);
    }
}

void PaintAttributes(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t attribute) {
    uint8_t* video = TextVideoMemory();
    // The rectangle is clipped, not refused, and the characters stay because just the second byte
    // of each cell is written.
    for (int r = std::max<int>(top, 1); r <= std::min<int>(bottom, kRows); ++r)
        for (int c = std::max<int>(left, 1); c <= std::min<int>(right, kColumns); ++c)
            video[CellOffset(r, c) + 1] = static_cast<uint8_t>(attribute);
}

void DrawFrame(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t foreground,
               int16_t background, std::string_view border, int16_t fill) {
    // The border is indexed up to 8: 0 to 2 top, 3 left, 4 fill, 5 right, 6 to 8 bottom.
    if (border.size() < 9) border = DefaultBorder();
    // A frame needs at least 3 by 3 cells and may not touch row 1.
    if (!(right - 2 >= left && bottom - 2 >= top && left >= 1 && top >= 2 && right <= kColumns &&
          bottom <= kRows))
        return;
    // Hiding comes after the check, so a refused frame leaves hide and show calls balanced.
    HideMouse();
    const size_t w = static_cast<size_t>(right - left + 1);
    SetColor(foreground, background);
    Locate(top, left);
    PrintText(std::string(1, border[0]) + std::string(w - 2, border[1]) + border[2]);
    Locate(bottom, left);
    PrintText(std::string(1, border[6]) + std::string(w - 2, border[7]) + border[8]);
    for (int16_t r = static_cast<int16_t>(top + 1); r < bottom; ++r) {
        Locate(r, left);
        PrintText(std::string_view(&border[3], 1));
        if (fill != 0) PrintText(std::string(w - 2, border[4]));
        Locate(r, right);
        PrintText(std::string_view(&border[5], 1));
    }
    Locate(static_cast<int16_t>(top + 1), static_cast<int16_t>(left + 1));
    ShowMouse();
}

void ScrollRect(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t lines,
                int16_t colour) {
    if (top > bottom) std::swap(top, bottom);
    if (left > right) std::swap(left, right);
    if (!(top >= 2 && bottom <= kRows && left >= 1 && right <= kColumns)) return;
    int16_t number = 0x10;
    RegisterRecord r;
    const int function = lines >= 0 ? 0x06 : 0x07;
    const int count = lines >= 0 ? lines : -lines;
    // The function goes in AH and the count in AL: lines = -3 gives 0x0703, three rows down. A
    // count of 0 makes the BIOS blank the whole window.
    r.ax = static_cast<int16_t>(function << 8 | (count & 0xFF));
    // BH is the attribute of the blanked rows, with the colour as background: colour 1 gives 0x10.
    r.bx = static_cast<int16_t>(((colour & 7) * 16) << 8);
    r.cx = static_cast<int16_t>((top - 1) << 8 | (left - 1));
    r.dx = static_cast<int16_t>((bottom - 1) << 8 | (right - 1));
    CallInterrupt(number, r, r);
}

}  // namespace support
