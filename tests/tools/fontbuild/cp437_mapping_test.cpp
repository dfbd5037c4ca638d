// Gathering the code page 437 font: first font first, later fonts only for
// gaps, stand-ins and known-bad glyphs skipped, nothing missing unnoticed.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/fontbuild/cp437_mapping.h"

namespace {

using fontbuild::MapToCp437;
using fontbuild::PsfFont;

// An 8x14 font whose glyph for each listed character is filled with `fill`
// on one line chosen by the character, so every character looks different.
PsfFont FontWith(std::u32string characters, uint8_t fill) {
    PsfFont font;
    font.name = "test";
    font.height = 14;
    for (char32_t cp : characters) {
        std::vector<uint8_t> glyph(14, 0);
        glyph[cp % 14] = fill;
        glyph[(cp / 14) % 14] |= 0x01;
        font.unicode[cp] = font.glyphs.size();
        font.glyphs.push_back(glyph);
    }
    return font;
}

TEST(Cp437Mapping, LaterFontsOnlyFillGaps) {
    const auto mapped = MapToCp437({FontWith(U"A", 0xF0), FontWith(U"AB►", 0x0F)});
    EXPECT_EQ(mapped.source['A'], 0);
    EXPECT_EQ(mapped.glyphs['A'][U'A' % 14], 0xF0);
    EXPECT_EQ(mapped.source['B'], 1);
    EXPECT_EQ(mapped.source[0x10], 1);  // ► through its Unicode code point
    EXPECT_EQ(mapped.source['C'], -1);
    EXPECT_TRUE(std::ranges::binary_search(mapped.missing, 'C'));
    EXPECT_FALSE(std::ranges::binary_search(mapped.missing, 'A'));
}

TEST(Cp437Mapping, BlanksAreNeverMissingAndStayEmpty) {
    const auto mapped = MapToCp437({FontWith(U" \u00A0", 0xFF)});
    for (int code : {0x00, 0x20, 0xFF}) {
        EXPECT_FALSE(std::ranges::binary_search(mapped.missing, code)) << code;
        EXPECT_EQ(mapped.glyphs[static_cast<size_t>(code)], fontbuild::Cp437Glyph{}) << code;
    }
    EXPECT_EQ(mapped.missing.size(), 253u);
}

TEST(Cp437Mapping, AGlyphSharedByTwoCharactersIsAStandIn) {
    // The first font draws ═ with the glyph of ─, the second has both.
    PsfFont first = FontWith(U"─", 0xFF);
    first.unicode[U'═'] = first.unicode[U'─'];
    const auto mapped = MapToCp437({first, FontWith(U"─═", 0x3C)});
    EXPECT_EQ(mapped.source[0xC4], 1);
    EXPECT_EQ(mapped.source[0xCD], 1);
    EXPECT_NE(mapped.glyphs[0xC4], mapped.glyphs[0xCD]);
}

TEST(Cp437Mapping, RejectedCharactersComeFromTheNextFontOrAreMissing) {
    const auto fonts = std::vector<PsfFont>{FontWith(U"ⁿA", 0xFF), FontWith(U"ⁿ", 0x0F)};
    const auto mapped = MapToCp437(fonts, {{U'ⁿ'}});
    EXPECT_EQ(mapped.source[0xFC], 1);
    EXPECT_EQ(mapped.source['A'], 0);
    const auto alone = MapToCp437({fonts[0]}, {{U'ⁿ'}});
    EXPECT_TRUE(std::ranges::binary_search(alone.missing, 0xFC));
}

TEST(Cp437Mapping, RefusesFontsOfAnotherCellSize) {
    PsfFont tall = FontWith(U"A", 0xFF);
    tall.height = 16;
    EXPECT_THROW(MapToCp437({tall}), fontbuild::FontError);
}

}  // namespace
