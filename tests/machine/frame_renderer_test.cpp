// How the window shows a cell: glyph pixels, blink, the pointer cell, the
// cursor lines and the times the picture changes by itself.
#include "machine/frame_renderer.h"

#include <gtest/gtest.h>

#include "support/mouse.h"
#include "support/screen.h"
#include "tests/harness/harness.h"

namespace platform {
namespace {

// Rows and columns count from 1, and a cell is two bytes, the character and then its attribute.
// Row 3, column 4 is thus at (2 * kColumns + 3) * 2. The position is not checked, so it must lie
// on the screen.
void Put(Machine& m, int row, int column, uint8_t ch, uint8_t attr) {
    const size_t i = static_cast<size_t>((row - 1) * kColumns + column - 1) * 2;
    m.videoMemory[i] = ch;
    m.videoMemory[i + 1] = attr;
}

// The same counting from 1, but with one entry per cell. The reference points into `cells`, so
// composing another frame into them changes what it shows.
const CellLook& At(const FrameCells& cells, int row, int column) {
    return cells[static_cast<size_t>((row - 1) * kColumns + column - 1)];
}

TEST(FrameRendererTest, CellPixelsComeFromTheCharacterGenerator) {
    testing_harness::HeadlessRun run;
    // Hidden, so that no cursor line can colour pixels that the test puts down to the glyph.
    run.machine.cursor.visible = false;
    Put(run.machine, 3, 4, 'A', 0x1E);
    // A font load changes the glyph, and with it the pixels.
    run.machine.glyphs['A'] = Glyph{0xFF, 0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
    FrameCells cells;
    ComposeFrame(run.machine, {}, cells);
    const CellLook& a = At(cells, 3, 4);
    // The attribute 1E hex splits into its low digit, 14, for the foreground and its high digit,
    // 1, for the background.
    EXPECT_EQ(a.fg, 14);
    EXPECT_EQ(a.bg, 1);
    const Glyph& g = run.machine.glyphs['A'];
    for (int x : {0, 3, 7}) EXPECT_EQ(CellPixel(g, a, x, 0), 14);
    EXPECT_EQ(CellPixel(g, a, 0, 1), 14);
    EXPECT_EQ(CellPixel(g, a, 3, 1), 1);
    EXPECT_EQ(CellPixel(g, a, 7, 13), 14);
    EXPECT_EQ(CellPixel(g, a, 6, 13), 1);
}

TEST(FrameRendererTest, BitSevenBlinksTheForegroundOnly) {
    testing_harness::HeadlessRun run;
    run.machine.cursor.visible = false;
    Put(run.machine, 5, 5, 'X', 0x9E);  // blinking yellow on blue
    Put(run.machine, 5, 6, 'Y', 0x1E);
    FrameCells on, off;
    // The first phase is that of blinking cells and the second that of the cursor; only the first
    // differs between the two frames.
    ComposeFrame(run.machine, {true, true}, on);
    ComposeFrame(run.machine, {false, true}, off);
    EXPECT_EQ(At(on, 5, 5).fg, 14);
    // Bit 7 is not part of the background: 9E hex gives 1 here and not 9.
    EXPECT_EQ(At(on, 5, 5).bg, 1);
    EXPECT_EQ(At(off, 5, 5).fg, 1) << "the foreground takes the background's colour";
    EXPECT_EQ(At(off, 5, 6).fg, 14);
    // Time 0 begins an on phase, and the phases then alternate every kBlinkHalfMs.
    EXPECT_EQ(PhasesAt(0).blinkOn, true);
    EXPECT_EQ(PhasesAt(kBlinkHalfMs).blinkOn, false);
    EXPECT_EQ(PhasesAt(2 * kBlinkHalfMs).blinkOn, true);
}

TEST(FrameRendererTest, ThePointerInvertsItsCellWhileTheDriverShowsIt) {
    testing_harness::HeadlessRun run;
    run.machine.cursor.visible = false;
    run.Run([&] {
        support::ResetMouse();
        Put(run.machine, 7, 9, 'P', 0x9E);
        run.machine.ReportMouse(7, 9, 0);
        FrameCells cells;
        ComposeFrame(run.machine, {}, cells);
        EXPECT_EQ(At(cells, 7, 9).fg, 14) << "hidden after reset";
        support::ShowMouse();
        // Composed in the off phase on purpose: masking with 77 hex drops the blink bit, leaving
        // 16, so the inverted cell must keep its own foreground even now.
        ComposeFrame(run.machine, {false, true}, cells);
        // (9E & 77) ^ 77 = 61: blue on brown, not blinking.
        EXPECT_EQ(At(cells, 7, 9).fg, 1);
        EXPECT_EQ(At(cells, 7, 9).bg, 6);
        EXPECT_EQ(run.machine.videoMemory[static_cast<size_t>((6 * kColumns + 8) * 2 + 1)], 0x9E)
            << "video memory keeps the attribute";
    });
}

TEST(FrameRendererTest, PointerMarksColourTheirCellsOnTheFrameOnly) {
    testing_harness::HeadlessRun run;
    run.machine.cursor.visible = false;
    Put(run.machine, 4, 4, 'M', 0x07);
    // A mark holds a row, a column and the attribute to show there.
    run.machine.pointerMarks = {{4, 4, 0x4F}, {26, 1, 0x1F}};  // one off the screen: left out
    FrameCells cells;
    ComposeFrame(run.machine, {}, cells);
    EXPECT_EQ(At(cells, 4, 4).ch, 'M');
    EXPECT_EQ(At(cells, 4, 4).fg, 15);
    EXPECT_EQ(At(cells, 4, 4).bg, 4);
    // The marks go into the returned bytes and the machine's own memory is only read, as the last
    // check confirms.
    const auto marked = MarkedVideo(run.machine.videoMemory, run.machine.pointerMarks);
    EXPECT_EQ(marked[CellOffset(4, 4) + 1], 0x4F) << "what the terminal writes";
    EXPECT_EQ(run.machine.videoMemory[CellOffset(4, 4) + 1], 0x07) << "video memory keeps the attribute";
}

TEST(FrameRendererTest, CursorLinesMapOntoTheFourteenLineCell) {
    struct Case {
        uint8_t start, end, top, bottom;
    };
    for (const Case c :
         {Case{6, 7, 11, 13}, Case{0, 7, 0, 13}, Case{7, 7, 12, 13}, Case{0, 3, 0, 6}}) {
        const auto lines = MapCursorLines(c.start, c.end);
        EXPECT_EQ(lines.top, c.top) << int(c.start) << "-" << int(c.end);
        EXPECT_EQ(lines.bottom, c.bottom) << int(c.start) << "-" << int(c.end);
    }
    testing_harness::HeadlessRun run;
    run.machine.cursor = Cursor{10, 20, true, 6, 7};
    // A space has no foreground pixels of its own, so colour 15 in this cell can only come from
    // the cursor.
    Put(run.machine, 10, 20, ' ', 0x4F);
    FrameCells cells;
    ComposeFrame(run.machine, {true, true}, cells);
    const CellLook& on = At(cells, 10, 20);
    const Glyph& blank = run.machine.glyphs[' '];
    EXPECT_EQ(CellPixel(blank, on, 3, 12), 15) << "cursor line in the cell's foreground";
    EXPECT_EQ(CellPixel(blank, on, 3, 10), 4);
    ComposeFrame(run.machine, {true, false}, cells);
    EXPECT_EQ(CellPixel(blank, At(cells, 10, 20), 3, 12), 4) << "off phase";
}

TEST(FrameRendererTest, OnlyACursorOrABlinkingCellMakesTheFrameChangeByItself) {
    testing_harness::HeadlessRun run;
    Machine& m = run.machine;
    m.cursor.visible = false;
    EXPECT_EQ(NextVisibleFlip(m, 1000), std::nullopt);
    Put(m, 2, 2, 'B', 0x88);  // blinking, but dark grey on black... 8 vs 0 differs
    // The answer is the first multiple of the half period after the given time: 1000 lies between
    // the third and the fourth.
    EXPECT_EQ(NextVisibleFlip(m, 1000), 4 * kBlinkHalfMs);
    // 91 hex has 1 for both colours, so its two phases look alike and no redraw is due, although
    // the blink bit is set.
    Put(m, 2, 2, 'B', 0x91);  // blue blinking on blue shows nothing
    EXPECT_EQ(NextVisibleFlip(m, 1000), std::nullopt);
    m.cursor.visible = true;
    EXPECT_EQ(NextVisibleFlip(m, 1000), 8 * kCursorHalfMs);
    m.cursor.startLine = 7;
    m.cursor.endLine = 6;  // start below end: no cursor shown
    EXPECT_EQ(NextVisibleFlip(m, 1000), std::nullopt);
}

TEST(FrameRendererTest, AfterAQuietSpellTheCursorRestsOnAndOnlyBlinkingCellsChange) {
    testing_harness::HeadlessRun run;
    Machine& m = run.machine;
    m.cursor.visible = true;
    // The cursor blinks until kCursorRestMs after the last input and then stays on.
    const uint64_t input = 50000, rest = input + kCursorRestMs;
    const uint64_t offPhase = 51 * kCursorHalfMs;  // odd: the cursor is off in it
    ASSERT_FALSE(PhasesAt(offPhase).cursorOn);
    const struct {
        const char* what;
        uint64_t now;
        bool blinkingCell;
        bool cursorOn;                 // in the phases shown
        std::optional<uint64_t> next;  // the next change of the picture
    } cases[] = {
        {"blinking", offPhase, false, false, 52 * kCursorHalfMs},
        {"the flip before the rest", rest - 1, false, PhasesAt(rest - 1).cursorOn, rest},
        {"at rest", rest, false, true, std::nullopt},
        {"long at rest", rest + 7 * kCursorHalfMs, false, true, std::nullopt},
        {"at rest, a blinking cell", rest + 1, true, true,
         (rest / kBlinkHalfMs + 1) * kBlinkHalfMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The two attributes differ in the blink bit alone, so the colours play no part in the
        // outcome.
        Put(m, 2, 2, 'B', c.blinkingCell ? 0x9E : 0x1E);
        EXPECT_EQ(RestingPhasesAt(c.now, input).cursorOn, c.cursorOn);
        // The rest concerns the cursor only; blinking cells keep the phase they would have without
        // it.
        EXPECT_EQ(RestingPhasesAt(c.now, input).blinkOn, PhasesAt(c.now).blinkOn);
        EXPECT_EQ(NextRestingFlip(m, c.now, input), c.next);
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The whole frame, drawn a scan line at a time, holds at every pixel what
// CellPixel says of it: on a busy screen (every cell its own character and
// colours, some with the cursor's lines), at the window's scales.
TEST(FrameRendererTest, TheFrameHoldsEachCellsPixelsAtEveryScale) {
    GlyphTable glyphs{};
    // A fixed seed gives the same busy screen on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat after few steps.
        return static_cast<uint8_t>(seed >> 16);
    };
    for (auto& glyph : glyphs)
        for (auto& line : glyph) line = next();
    FrameCells cells{};
    for (CellLook& look : cells) {
        look.ch = next();
        look.fg = next() & 15;
        look.bg = next() & 15;
        // About one cell in eight gets cursor lines; the others keep the defaults of CellLook.
        if ((next() & 7) == 0) look.cursorTop = 11, look.cursorBottom = 13;
    }
    // Each colour maps to its own number, so the pixels drawn can be compared directly with what
    // CellPixel returns.
    const std::array<uint8_t, 16> identity = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (const int scale : {1, 2, 3}) {
        const int width = kFrameWidth * scale;
        // Filled with FF, which is no colour from 0 to 15, so a pixel that was never drawn counts
        // as wrong.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * kFrameHeight * scale, 0xFF);
        RasteriseFrame(cells, glyphs, scale, pixels.data(), width, identity);
        // Counted and checked once per scale, so that a fault in the drawing gives one message and
        // not one for each pixel.
        int wrong = 0;
        for (int y = 0; y < kFrameHeight * scale; ++y)
            for (int x = 0; x < width; ++x) {
                // Back from window pixels to frame pixels: at scale 3, x = 3, 4 and 5 all belong
                // to frame column 1 and must look the same.
                const int cx = x / scale, cy = y / scale;
                const CellLook& look =
                    cells[static_cast<size_t>(cy / kCellHeight * kColumns + cx / kCellWidth)];
                wrong += pixels[static_cast<size_t>(y) * width + x] !=
                         CellPixel(glyphs[look.ch], look, cx % kCellWidth, cy % kCellHeight);
            }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
}

}  // namespace
}  // namespace platform
