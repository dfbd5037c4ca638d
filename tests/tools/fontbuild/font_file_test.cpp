// The font file the build made: its layout, the standard face's line and
// block characters in every font, and ten faces that differ and stay legible.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "formats/font_files.h"
#include "machine/machine.h"
#include "tools/fontbuild/font_set.h"

namespace {

class FontFileTest : public ::testing::Test {
protected:
    FontFileTest() {
        std::ifstream in(VITRANO_BUILT_FONT_FILE, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        for (size_t k = 0; k < 10 && file.size() == kFileBytes; ++k)
            fonts.push_back(formats::GlyphsOfFontRecord(std::string_view(file).substr(
                k * formats::kFontRecordBytes, formats::kFontRecordBytes)));
    }
    static constexpr size_t kFileBytes = 10 * formats::kFontRecordBytes;
    std::string file;
    std::vector<formats::FontGlyphs> fonts;  // font k at k - 1
};

bool IsBlank(const formats::FontGlyph& glyph) {
    for (uint8_t line : glyph)
        if (line) return false;
    return true;
}

TEST_F(FontFileTest, TenFontsOf256GlyphsOfFourteenUsedLinesInSixteen) {
    ASSERT_EQ(file.size(), kFileBytes);
    for (size_t glyph = 0; glyph < 10 * 256; ++glyph)
        for (size_t line : {14, 15})
            ASSERT_EQ(file[glyph * 16 + line], 0)
                << "font " << glyph / 256 + 1 << ", code " << glyph % 256 << ", line " << line;
}

TEST_F(FontFileTest, EveryFontDrawsTheStandardFacesLinesShadesAndBlocks) {
    ASSERT_EQ(fonts.size(), 10u);
    const platform::GlyphTable& standard = platform::PowerOnGlyphs();
    int shared = 0;
    for (int code = 0; code < 256; ++code) {
        if (!fontbuild::IsSharedDrawingCode(code)) continue;
        ++shared;
        for (size_t k = 0; k < 10; ++k)
            EXPECT_EQ(fonts[k][static_cast<size_t>(code)], standard[static_cast<size_t>(code)])
                << "font " << k + 1 << ", code " << code;
    }
    EXPECT_EQ(shared, 49) << "176 to 223 and 254";
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(fonts[9][static_cast<size_t>(code)], standard[static_cast<size_t>(code)])
            << "the Standerd Font is the standard face, code " << code;
}

// Legible: every character but the blanks is drawn, and no two letters or
// digits of a font look the same.
TEST_F(FontFileTest, EveryCharacterIsDrawnAndLettersAndDigitsAreDistinct) {
    ASSERT_EQ(fonts.size(), 10u);
    for (size_t k = 0; k < 10; ++k) {
        for (int code = 0; code < 256; ++code) {
            const bool blank = code == 0 || code == ' ' || code == 255;
            EXPECT_EQ(IsBlank(fonts[k][static_cast<size_t>(code)]), blank)
                << "font " << k + 1 << ", code " << code;
        }
        std::set<formats::FontGlyph> seen;
        for (const char* range : {"AZ", "az", "09"})
            for (char c = range[0]; c <= range[1]; ++c)
                EXPECT_TRUE(seen.insert(fonts[k][static_cast<unsigned char>(c)]).second)
                    << "font " << k + 1 << ": '" << c << "' looks like another character";
    }
}

// No font draws two characters alike (an i-grave as its i, a division sign
// as its colon); a line character may share a face's own vertical bar.
TEST_F(FontFileTest, NoTwoCharactersOfAFontLookAlike) {
    ASSERT_EQ(fonts.size(), 10u);
    for (size_t k = 0; k < 10; ++k) {
        std::map<formats::FontGlyph, int> first;
        for (int code = 0; code < 256; ++code) {
            const formats::FontGlyph& glyph = fonts[k][static_cast<size_t>(code)];
            if (IsBlank(glyph)) continue;
            const auto [it, isNew] = first.emplace(glyph, code);
            EXPECT_TRUE(isNew || fontbuild::IsSharedDrawingCode(code))
                << "font " << k + 1 << " draws " << code << " as " << it->second;
        }
    }
}

// A t without its bar reads as an l: in every font some line of the t above
// its last is at least two pixels wider than its narrowest, the stem.
TEST_F(FontFileTest, EveryFontCrossesItsT) {
    ASSERT_EQ(fonts.size(), 10u);
    for (size_t k = 0; k < 10; ++k) {
        std::vector<int> widths;
        for (uint8_t line : fonts[k]['t'])
            if (line) widths.push_back(std::popcount(line));
        ASSERT_GE(widths.size(), 2u) << "font " << k + 1;
        const int stem = *std::min_element(widths.begin(), widths.end());
        const int widest = *std::max_element(widths.begin(), widths.end() - 1);
        EXPECT_GE(widest, stem + 2) << "font " << k + 1 << ": the t has no bar";
    }
}

// The Super Small face draws the Greek letters and mathematical signs as
// they are: one console font of 8x8 glyphs draws several of them as other
// characters (pi as three bars, the "greater than or equal" sign as a pound
// sign). Each shape here is the 8x8 glyph one line down in the cell.
TEST_F(FontFileTest, SuperSmallDrawsEachGreekLetterAndSignAsItself) {
    ASSERT_EQ(fonts.size(), 10u);
    struct Shape {
        uint8_t code;
        formats::FontGlyph glyph;
    };
    const Shape shapes[] = {
        {227, {0, 0, 0, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0, 0, 0, 0, 0, 0}},        // pi
        {228, {0, 0xFE, 0xC6, 0x60, 0x30, 0x60, 0xC6, 0xFE, 0, 0, 0, 0, 0, 0}},  // Sigma
        {242, {0, 0x30, 0x18, 0x0C, 0x18, 0x30, 0, 0x7E, 0, 0, 0, 0, 0, 0}},     // greater or equal
        {243, {0, 0x0C, 0x18, 0x30, 0x18, 0x0C, 0, 0x7E, 0, 0, 0, 0, 0, 0}},     // less or equal
    };
    for (const Shape& s : shapes)
        EXPECT_EQ(fonts[8][s.code], s.glyph) << "Super Small, code " << int{s.code};
}

// The OutLine face traces each stroke round and leaves it hollow: a
// character of one stroke has a line that runs ink, a gap, ink.
TEST_F(FontFileTest, OutLineLeavesItsStrokesHollow) {
    ASSERT_EQ(fonts.size(), 10u);
    for (unsigned char c : {'I', 'l', '-', '.', '|'}) {
        bool hollow = false;
        for (uint8_t line : fonts[5][c]) {
            const int first = std::countl_zero(line), last = 7 - std::countr_zero(line);
            // Ink at both ends with a gap between: fewer pixels than columns spanned.
            hollow |= line && std::popcount(line) < last - first + 1;
        }
        EXPECT_TRUE(hollow) << "OutLine, '" << c << "'";
    }
}

// Each face has its own style: any two fonts draw most letters differently.
TEST_F(FontFileTest, TheTenFacesDifferFromEachOther) {
    ASSERT_EQ(fonts.size(), 10u);
    for (size_t a = 0; a < 10; ++a)
        for (size_t b = a + 1; b < 10; ++b) {
            int differing = 0;
            for (const char* range : {"AZ", "az"})
                for (char c = range[0]; c <= range[1]; ++c)
                    differing += fonts[a][static_cast<unsigned char>(c)] !=
                                 fonts[b][static_cast<unsigned char>(c)];
            EXPECT_GE(differing, 40)
                << "fonts " << a + 1 << " and " << b + 1 << " share most letters";
        }
}

}  // namespace
