// The character generator's power-on contents: a complete code page 437 font
// whose line-drawing characters meet their neighbours.
#include <gtest/gtest.h>

#include "machine/machine.h"
#include "tests/harness/harness.h"

namespace {

using platform::Glyph;
using platform::kGlyphLines;

const Glyph& GlyphOf(int code) { return platform::PowerOnGlyphs()[static_cast<size_t>(code)]; }

bool IsBlank(const Glyph& g) {
    for (uint8_t line : g)
        if (line) return false;
    return true;
}

// The pixels of one pixel column, top line in the highest bit.
int ColumnMask(const Glyph& g, int bit) {
    int mask = 0;
    for (uint8_t line : g) mask = mask << 1 | (line >> bit & 1);
    return mask;
}

TEST(PowerOnFont, TheMachineStartsWithIt) {
    testing_harness::HeadlessRun run;
    EXPECT_EQ(run.machine.glyphs, platform::PowerOnGlyphs());
}

TEST(PowerOnFont, BlanksAreBlankAndEveryOtherCodeIsDrawn) {
    for (int code = 0; code < 256; ++code) {
        const bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
        EXPECT_EQ(IsBlank(GlyphOf(code)), blank) << "code " << code;
    }
}

TEST(PowerOnFont, BlockElementsFillTheirPartOfTheCell) {
    for (int line = 0; line < kGlyphLines; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(GlyphOf(0xDB)[line], 0xFF);  // full block
        EXPECT_EQ(GlyphOf(0xDD)[line], 0xF0);  // left half
        EXPECT_EQ(GlyphOf(0xDE)[line], 0x0F);  // right half
        // Upper and lower halves together make the full block, without overlap.
        EXPECT_EQ(GlyphOf(0xDF)[line] | GlyphOf(0xDC)[line], 0xFF);
        EXPECT_EQ(GlyphOf(0xDF)[line] & GlyphOf(0xDC)[line], 0);
    }
    EXPECT_EQ(GlyphOf(0xDF)[0], 0xFF);
    EXPECT_EQ(GlyphOf(0xDC)[kGlyphLines - 1], 0xFF);
}

TEST(PowerOnFont, DistinctCharactersLookDistinct) {
    const std::pair<char, char> pairs[] = {{'A', 'B'}, {'O', '0'}, {'l', '1'}, {'-', '_'}};
    for (const auto& [a, b] : pairs)
        EXPECT_NE(GlyphOf(static_cast<uint8_t>(a)), GlyphOf(static_cast<uint8_t>(b)))
            << a << " vs " << b;
    // Single and double lines differ.
    EXPECT_NE(GlyphOf(0xC4), GlyphOf(0xCD));
    EXPECT_NE(GlyphOf(0xB3), GlyphOf(0xBA));
}

TEST(PowerOnFont, LinesCrossTheWholeCell) {
    const Glyph& horizontal = GlyphOf(0xC4);  // ─
    int fullLines = 0;
    for (uint8_t line : horizontal) fullLines += line == 0xFF;
    EXPECT_EQ(fullLines, 1);
    const Glyph& vertical = GlyphOf(0xB3);  // │
    int fullColumns = 0;
    for (int bit = 0; bit < 8; ++bit)
        fullColumns += ColumnMask(vertical, bit) == (1 << kGlyphLines) - 1;
    EXPECT_GE(fullColumns, 1);
    for (uint8_t line : vertical) EXPECT_EQ(line, vertical[0]);
}

// Every line-drawing character, by the stroke it has towards each side:
// 0 none, 1 single, 2 double.
struct BoxCharacter {
    int code, up, down, left, right;
};
constexpr BoxCharacter kBoxCharacters[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0},
    {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0},
    {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0}, {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0},
    {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1}, {0xC2, 0, 1, 1, 1},
    {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2},
    {0xCB, 0, 2, 2, 2}, {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2},
    {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1},
    {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1},
    {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

// A stroke leaving a cell must meet the matching stroke of the next cell:
// the top and bottom lines show exactly the columns of │ or ║, the left and
// right pixel columns exactly the lines of ─ or ═.
TEST(PowerOnFont, LineDrawingCharactersJoinTheirNeighbours) {
    const int vertical[3] = {0, GlyphOf(0xB3)[0], GlyphOf(0xBA)[0]};
    const int horizontal[3] = {0, ColumnMask(GlyphOf(0xC4), 7), ColumnMask(GlyphOf(0xCD), 7)};
    ASSERT_NE(vertical[1], 0);
    ASSERT_NE(horizontal[1], 0);
    for (const auto& box : kBoxCharacters) {
        SCOPED_TRACE(::testing::Message() << "code " << std::hex << box.code);
        const Glyph& g = GlyphOf(box.code);
        EXPECT_EQ(g[0], vertical[box.up]);
        EXPECT_EQ(g[kGlyphLines - 1], vertical[box.down]);
        EXPECT_EQ(ColumnMask(g, 7), horizontal[box.left]);
        EXPECT_EQ(ColumnMask(g, 0), horizontal[box.right]);
    }
}

}  // namespace
