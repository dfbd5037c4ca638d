/*
 * Turns the machine's text page into coloured cells or pixels, and works out when blinking will
 * next change the picture. ComposeFrame lays the pointer, the cursor and the blink over the cells
 * from ComposeSteadyPage, while RasteriseScreen draws those steady cells alone. The phases come
 * from PhasesAt or RestingPhasesAt, and NextVisibleFlip or NextRestingFlip gives the matching time
 * of the next change. Nothing is kept between calls: times and machine state are passed in.
 */
#include "machine/frame_renderer.h"

#include <algorithm>

namespace platform {
namespace {

// A start line below the end line hides the cursor. The 1-based range checks also keep the cell
// index that ComposeFrame derives inside the page.
bool CursorOnScreen(const Machine& m) {
    const Cursor& c = m.cursor;
    return c.visible && c.startLine <= c.endLine && c.row >= 1 && c.row <= kRows && c.column >= 1 &&
           c.column <= kColumns;
}

// Strictly later than now: with halves of 250 ms, 499 gives 500 and 500 gives 750.
uint64_t NextFlip(uint64_t nowMs, uint64_t halfMs) { return (nowMs / halfMs + 1) * halfMs; }

}  // namespace

Phases PhasesAt(uint64_t ms) {
    return {(ms / kBlinkHalfMs) % 2 == 0, (ms / kCursorHalfMs) % 2 == 0};
}

CursorLines MapCursorLines(uint8_t startLine, uint8_t endLine) {
    // Scale the 8-line description onto 14 lines, rounding to the nearest
    // line, so 6-7 stays a thin underline and 0-7 fills the cell.
    const int top = (std::min<int>(startLine, 7) * kCellHeight + 4) / 8;
    // Both ends are inclusive, so the bottom is the rounded edge under the end line, less one: 6-7
    // gives 88 / 8 = 11 to 112 / 8 - 1 = 13.
    const int bottom =
        std::min((std::min<int>(endLine, 7) + 1) * kCellHeight + 4, kCellHeight * 8) / 8 - 1;
    return {static_cast<uint8_t>(top), static_cast<uint8_t>(bottom)};
}

void ComposeSteadyPage(std::span<const uint8_t, kVideoBytes> page, FrameCells& out) {
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t attr = page[i * 2 + 1];
        // Attribute 0x9E gives foreground 14 and background 1; its top bit, the blink, is left to
        // ComposeFrame.
        out[i] = {page[i * 2], static_cast<uint8_t>(attr & 0x0F),
                  static_cast<uint8_t>((attr >> 4) & 0x07), 1, 0};
    }
}

std::vector<uint8_t> RasteriseScreen(std::span<const uint8_t, kVideoBytes> page,
                                     const GlyphTable& glyphs, int scale) {
    FrameCells frame;
    ComposeSteadyPage(page, frame);
    std::vector<uint8_t> pixels(static_cast<size_t>(kFrameWidth) * kFrameHeight * scale * scale);
    std::array<uint8_t, 16> indices;
    // An identity palette, so each pixel byte is the colour number itself, 0 to 15.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i);
    RasteriseFrame(frame, glyphs, scale, pixels.data(), kFrameWidth * scale, indices);
    return pixels;
}

void ComposeFrame(const Machine& m, Phases phases, FrameCells& out) {
    const auto video = MarkedVideo(m.videoMemory, m.pointerMarks);
    ComposeSteadyPage(video, out);
    // Row 2, column 1 becomes cell kColumns; -1 matches no cell.
    const int pointer =
        m.PointerShown() ? (m.PointerRow() - 1) * kColumns + m.PointerColumn() - 1 : -1;
    const int cursor = CursorOnScreen(m) && phases.cursorOn
                           ? (m.cursor.row - 1) * kColumns + m.cursor.column - 1
                           : -1;
    const auto lines = MapCursorLines(m.cursor.startLine, m.cursor.endLine);
    for (int i = 0; i < kRows * kColumns; ++i) {
        uint8_t attr = video[static_cast<size_t>(i) * 2 + 1];
        CellLook& look = out[static_cast<size_t>(i)];
        if (i == pointer) {
            // Replaces attr itself, so the blink test below goes by the pointer's colours.
            attr = PointerCellAttribute(attr);
            look.fg = attr & 0x0F;
            look.bg = (attr >> 4) & 0x07;
        }
        if (i == cursor) {
            // The cursor keeps the cell's foreground even in a blink's off phase.
            look.cursorTop = lines.top;
            look.cursorBottom = lines.bottom;
        } else if ((attr & 0x80) && !phases.blinkOn) {
            // Hides the character by drawing it in its background colour.
            look.fg = look.bg;
        }
    }
}

namespace {

// The next flip of the blinking foregrounds, where a cell shows one.
std::optional<uint64_t> NextBlinkFlip(const Machine& m, uint64_t nowMs) {
    for (int i = 0; i < kRows * kColumns; ++i) {
        const uint8_t attr = m.videoMemory[static_cast<size_t>(i) * 2 + 1];
        // A cell with equal colours, such as 0x91, looks the same in both phases and needs no
        // redraw.
        if ((attr & 0x80) && (attr & 0x0F) != ((attr >> 4) & 0x07))
            return NextFlip(nowMs, kBlinkHalfMs);
    }
    return std::nullopt;
}

std::optional<uint64_t> Earlier(std::optional<uint64_t> a, std::optional<uint64_t> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

bool CursorRests(uint64_t nowMs, uint64_t inputMs) { return nowMs >= inputMs + kCursorRestMs; }

}  // namespace

std::optional<uint64_t> NextVisibleFlip(const Machine& m, uint64_t nowMs) {
    std::optional<uint64_t> cursor;
    if (CursorOnScreen(m)) cursor = NextFlip(nowMs, kCursorHalfMs);
    return Earlier(cursor, NextBlinkFlip(m, nowMs));
}

Phases RestingPhasesAt(uint64_t nowMs, uint64_t inputMs) {
    Phases phases = PhasesAt(nowMs);
    // Only the cursor is held on at rest; blinking text goes on.
    if (CursorRests(nowMs, inputMs)) phases.cursorOn = true;
    return phases;
}

std::optional<uint64_t> NextRestingFlip(const Machine& m, uint64_t nowMs, uint64_t inputMs) {
    std::optional<uint64_t> cursor;
    // Coming to rest may itself turn the cursor on, so that moment counts too: a flip due at 1200
    // and rest at 1100 give 1100.
    if (CursorOnScreen(m) && !CursorRests(nowMs, inputMs))
        cursor = std::min(NextFlip(nowMs, kCursorHalfMs), inputMs + kCursorRestMs);
    return Earlier(cursor, NextBlinkFlip(m, nowMs));
}

}  // namespace platform
