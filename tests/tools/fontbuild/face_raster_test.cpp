// Rasterising a scalable face into the 8x14 cell: letters upright, on the
// baseline, within the width a character may fill, and the characters past
// ASCII found through code page 437's mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "tools/fontbuild/face_raster.h"

namespace {

using fontbuild::Cp437Glyph;

// The plain sans the font file's Helvetica is made of, in one bit a pixel.
const fontbuild::FaceStyle kStyle{.pixelSize = 13, .baseline = 10};

const fontbuild::FaceGlyphs& Sans() {
    static const fontbuild::FaceGlyphs glyphs = fontbuild::RasteriseFace(VITRANO_SANS_FACE, kStyle);
    return glyphs;
}

// The glyph's inked lines and columns, as [first, last]; the cell's columns
// run from 0 at the left (bit 7) to 7.
struct Extent {
    int top = fontbuild::kCellLines, bottom = -1, left = 8, right = -1;
};
Extent InkOf(const Cp437Glyph& glyph) {
    Extent e;
    for (int y = 0; y < fontbuild::kCellLines; ++y) {
        const uint8_t line = glyph[static_cast<size_t>(y)];
        if (!line) continue;
        e.top = std::min(e.top, y);
        e.bottom = y;
        e.left = std::min(e.left, std::countl_zero(line));
        e.right = std::max(e.right, 7 - std::countr_zero(line));
    }
    return e;
}

bool Inked(const Cp437Glyph& glyph, int x, int y) {
    return glyph[static_cast<size_t>(y)] & (0x80 >> x);
}

TEST(FaceRaster, LettersStandOnTheBaselineAndDescendersGoBelowIt) {
    for (unsigned char c : {'x', 'a', 'H', 'k'}) {
        ASSERT_TRUE(Sans().present[c]) << c;
        EXPECT_EQ(InkOf(Sans().glyphs[c]).bottom, kStyle.baseline) << c;
    }
    for (unsigned char c : {'g', 'p', 'y'})
        EXPECT_GT(InkOf(Sans().glyphs[c]).bottom, kStyle.baseline) << c;
    EXPECT_LT(InkOf(Sans().glyphs['H']).top, InkOf(Sans().glyphs['x']).top);
}

// An L's stem stands at its left and runs down to the foot, which reaches
// out to the right: the glyph is neither mirrored nor upside down.
TEST(FaceRaster, GlyphsAreUpright) {
    const Cp437Glyph& l = Sans().glyphs['L'];
    const Extent e = InkOf(l);
    ASSERT_LT(e.top, e.bottom);
    for (int y = e.top; y <= e.bottom; ++y) EXPECT_TRUE(Inked(l, e.left, y)) << "line " << y;
    for (int x = e.left; x <= e.right; ++x) EXPECT_TRUE(Inked(l, x, e.bottom)) << "column " << x;
    EXPECT_FALSE(Inked(l, e.right, e.top));
}

// Wide letters are narrowed to the limit, keeping a column free between
// characters.
TEST(FaceRaster, NoGlyphIsWiderThanTheLimit) {
    int drawn = 0;
    for (size_t code = 0; code < 256; ++code) {
        if (!Sans().present[code]) continue;
        ++drawn;
        const Extent e = InkOf(Sans().glyphs[code]);
        EXPECT_LE(e.right - e.left + 1, kStyle.widthLimit) << "code " << code;
    }
    EXPECT_GT(drawn, 150);
}

// Codes past 127 are code page 437's characters: e acute, the pound sign
// and sharp s, not the Latin-1 characters or controls of those codes.
TEST(FaceRaster, CodesPastAsciiAreCodePage437s) {
    for (size_t code : {130, 156, 225}) EXPECT_TRUE(Sans().present[code]) << "code " << code;
    EXPECT_NE(Sans().glyphs[130], Sans().glyphs['e']);
    // Above the e, the acute accent.
    EXPECT_LT(InkOf(Sans().glyphs[130]).top, InkOf(Sans().glyphs['e']).top);
}

}  // namespace
