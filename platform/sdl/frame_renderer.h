// What the adapter shows: every cell of a frame as glyph, colours and cursor
// lines, composed from the machine's video memory, cursor and pointer, and
// the blink and cursor phases of the adapter's clock. No SDL here, so the
// look can be tested without a window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/machine.h"

namespace platform::sdl {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = kGlyphLines;
inline constexpr int kFrameWidth = kColumns * kCellWidth;  // 640
inline constexpr int kFrameHeight = kRows * kCellHeight;   // 350

// Half periods of the adapter's two blinks: blinking characters flip every
// 16 vertical retraces (about 1.9 full cycles a second), the cursor twice as
// often.
inline constexpr uint64_t kBlinkHalfMs = 267;
inline constexpr uint64_t kCursorHalfMs = 133;

struct Phases {
    bool blinkOn = true;   // blinking foregrounds are shown
    bool cursorOn = true;  // the cursor lines are shown
    bool operator==(const Phases&) const = default;
};
Phases PhasesAt(uint64_t ms);

// One cell as shown. cursorTop > cursorBottom means no cursor lines.
struct CellLook {
    uint8_t ch = ' ', fg = 7, bg = 0;
    uint8_t cursorTop = 1, cursorBottom = 0;
    bool operator==(const CellLook&) const = default;
};
using FrameCells = std::array<CellLook, kRows * kColumns>;

// The cursor's lines in the 14-line cell, from its 8-line start and end.
struct CursorLines {
    uint8_t top, bottom;
};
CursorLines MapCursorLines(uint8_t startLine, uint8_t endLine);

// Every cell of the frame: attribute bit 7 blinks the foreground, the pointer
// cell (while the driver shows it) has its colours inverted, the cursor lines
// are drawn in the cell's foreground while the cursor is on.
void ComposeFrame(const Machine& machine, Phases phases, FrameCells& out);

// The next time after `nowMs` when a phase flip changes the picture, or
// nothing when no blinking cell and no cursor is on screen.
std::optional<uint64_t> NextVisibleFlip(const Machine& machine, uint64_t nowMs);

// Palette index of pixel (x, y) of a cell (x 0-7, y 0-13).
inline uint8_t CellPixel(const Glyph& glyph, const CellLook& look, int x, int y) {
    const bool cursor = y >= look.cursorTop && y <= look.cursorBottom;
    const bool ink = cursor || ((glyph[static_cast<size_t>(y)] >> (7 - x)) & 1);
    return ink ? look.fg : look.bg;
}

}  // namespace platform::sdl
