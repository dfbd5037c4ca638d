// What the adapter shows: every cell of a frame as glyph, colours and cursor
// lines, composed from the machine's video memory, cursor and pointer, and
// the blink and cursor phases of the adapter's clock; and the one cell
// rasteriser that turns cells, glyphs and the EGA palette into pixels. The
// window backend and the command-line renderer both draw with it, so a
// picture and the window cannot differ. No SDL here.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "machine/machine.h"

namespace platform {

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

// The cells of a text page (character, attribute pairs) as they look with
// no cursor and no pointer, blinking foregrounds shown steady.
void ComposeSteadyPage(std::span<const uint8_t, kVideoBytes> page, FrameCells& out);

// Every cell of the frame: attribute bit 7 blinks the foreground, the pointer
// cell (while the driver shows it) has its colours inverted, the cursor lines
// are drawn in the cell's foreground while the cursor is on.
void ComposeFrame(const Machine& machine, Phases phases, FrameCells& out);

// The next time after `nowMs` when a phase flip changes the picture, or
// nothing when no blinking cell and no cursor is on screen.
std::optional<uint64_t> NextVisibleFlip(const Machine& machine, uint64_t nowMs);

// A display may rest its cursor's blink after a quiet spell without input,
// the cursor shown steadily, as desktop toolkits rest a text caret: a page
// left alone then draws no frame at all while nothing on it blinks (a
// browser spends about as much on a frame of one cell as of the whole).
inline constexpr uint64_t kCursorRestMs = 10000;
// The phases at `nowMs` on such a display, its last input at `inputMs`:
// PhasesAt's, with the cursor on once the quiet spell is over.
Phases RestingPhasesAt(uint64_t nowMs, uint64_t inputMs);
// Its next change of the picture: NextVisibleFlip's, without the cursor's
// flips at rest, and with the rest's start while the cursor blinks.
std::optional<uint64_t> NextRestingFlip(const Machine& machine, uint64_t nowMs, uint64_t inputMs);

// Palette index of pixel (x, y) of a cell (x 0-7, y 0-13).
inline uint8_t CellPixel(const Glyph& glyph, const CellLook& look, int x, int y) {
    const bool cursor = y >= look.cursorTop && y <= look.cursorBottom;
    const bool ink = cursor || ((glyph[static_cast<size_t>(y)] >> (7 - x)) & 1);
    return ink ? look.fg : look.bg;
}

// Draws one cell at a whole `scale` into pixels of any integer type, from
// `colours` (the 16 palette entries as the target wants them): `topLeft` is
// the cell's first pixel, `pitch` the distance between pixel rows.
template <typename Pixel>
void RasteriseCell(const Glyph& glyph, const CellLook& look, int scale, Pixel* topLeft,
                   ptrdiff_t pitch, const std::array<Pixel, 16>& colours) {
    // The pixels of CellPixel, a scan line at a time: the line's ink as eight
    // bits (all of them on the cursor's lines), the two colours looked up once.
    const Pixel ink = colours[look.fg], paper = colours[look.bg];
    for (int y = 0; y < kCellHeight; ++y) {
        Pixel* line = topLeft + static_cast<ptrdiff_t>(y) * scale * pitch;
        const bool cursor = y >= look.cursorTop && y <= look.cursorBottom;
        const unsigned bits = cursor ? 0xFFu : glyph[static_cast<size_t>(y)];
        if (scale == 1) {
            for (int x = 0; x < kCellWidth; ++x) line[x] = bits & (0x80u >> x) ? ink : paper;
            continue;
        }
        for (int x = 0; x < kCellWidth; ++x) {
            const Pixel colour = bits & (0x80u >> x) ? ink : paper;
            for (int sx = 0; sx < scale; ++sx) line[x * scale + sx] = colour;
        }
        for (int sy = 1; sy < scale; ++sy)
            std::copy_n(line, kCellWidth * scale, line + static_cast<ptrdiff_t>(sy) * pitch);
    }
}

// The whole 640x350 frame at `scale` into `pixels` (rows of `pitch` pixels).
template <typename Pixel>
void RasteriseFrame(const FrameCells& cells, const GlyphTable& glyphs, int scale, Pixel* pixels,
                    ptrdiff_t pitch, const std::array<Pixel, 16>& colours) {
    for (int i = 0; i < kRows * kColumns; ++i) {
        const CellLook& look = cells[static_cast<size_t>(i)];
        Pixel* topLeft = pixels +
                         static_cast<ptrdiff_t>(i / kColumns) * kCellHeight * scale * pitch +
                         (i % kColumns) * kCellWidth * scale;
        RasteriseCell(glyphs[look.ch], look, scale, topLeft, pitch, colours);
    }
}

// A screen as a picture of palette indices, kFrameWidth x kFrameHeight
// times `scale`, row by row: blinking cells steady, no cursor, no pointer.
std::vector<uint8_t> RasteriseScreen(std::span<const uint8_t, kVideoBytes> page,
                                     const GlyphTable& glyphs, int scale);

}  // namespace platform
