// Reading PSF fonts: both versions, their Unicode tables, and clean
// rejection of damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/psf_font.h"

namespace {

using Bytes = std::vector<uint8_t>;
using formats::FontError;
using formats::ParsePsf;

void Append32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Three 8x4 glyphs after a header of `headerSize` bytes. Glyph 0 shows 'A'
// and 'a', glyph 1 shows U+2500 and the sequence e + combining acute (which
// is not a single character and must not map 'e'), glyph 2 'a' again (the
// first glyph listed keeps it). Without the table the file ends with the
// glyphs.
Bytes Psf2Fixture(uint32_t headerSize = 32, bool table = true) {
    Bytes b = {0x72, 0xB5, 0x4A, 0x86};
    Append32(b, 0);              // version
    Append32(b, headerSize);     // header size
    Append32(b, table ? 1 : 0);  // flags: has a Unicode table
    Append32(b, 3);              // glyphs
    Append32(b, 4);              // bytes per glyph
    Append32(b, 4);              // height
    Append32(b, 8);              // width
    b.resize(headerSize);
    for (uint8_t g = 0; g < 3; ++g)
        for (uint8_t line = 0; line < 4; ++line)
            b.push_back(static_cast<uint8_t>(0x10 * g + line + 1));
    const Bytes unicode = {'A',  'a',  0xFF,                               //
                           0xE2, 0x94, 0x80, 0xFE, 'e', 0xCC, 0x81, 0xFF,  //
                           'a',  0xFF};
    if (table) b.insert(b.end(), unicode.begin(), unicode.end());
    return b;
}

TEST(PsfFont, ReadsVersion2GlyphsAndUnicodeTable) {
    for (const uint32_t headerSize : {32u, 40u}) {
        SCOPED_TRACE(headerSize);
        const auto font = ParsePsf(Psf2Fixture(headerSize), "fixture");
        ASSERT_EQ(font.glyphs.size(), 3u);
        EXPECT_EQ(font.glyphs[0], (Bytes{0x01, 0x02, 0x03, 0x04})) << "the glyphs follow the header";
        EXPECT_EQ(font.GlyphFor(U'A'), &font.glyphs[0]);
    }
    const auto bare = ParsePsf(Psf2Fixture(32, false), "no table");
    ASSERT_EQ(bare.glyphs.size(), 3u) << "a file that ends with its last glyph is whole";
    EXPECT_EQ(bare.glyphs[2], (Bytes{0x21, 0x22, 0x23, 0x24}));
    const auto font = ParsePsf(Psf2Fixture(), "fixture");
    EXPECT_EQ(font.width, 8);
    EXPECT_EQ(font.height, 4);
    ASSERT_EQ(font.glyphs.size(), 3u);
    EXPECT_EQ(font.glyphs[2], (Bytes{0x21, 0x22, 0x23, 0x24}));
    ASSERT_NE(font.GlyphFor(U'A'), nullptr);
    EXPECT_EQ(*font.GlyphFor(U'A'), font.glyphs[0]);
    EXPECT_EQ(font.GlyphFor(U'a'), font.GlyphFor(U'A'));
    ASSERT_NE(font.GlyphFor(U'─'), nullptr);
    EXPECT_EQ(*font.GlyphFor(U'─'), font.glyphs[1]);
    EXPECT_EQ(font.GlyphFor(U'e'), nullptr);
    EXPECT_EQ(font.GlyphFor(U'\u0301'), nullptr);
    EXPECT_EQ(font.GlyphFor(U'B'), nullptr);
}

TEST(PsfFont, ReadsVersion1WithItsUnicodeTable) {
    // Either mode bit says a table follows: "has a table" or "has sequences".
    for (const uint8_t mode : {0x02, 0x04}) {
        SCOPED_TRACE(mode);
        Bytes b = {0x36, 0x04, mode, 2};  // 256 glyphs of 2 lines
        for (int g = 0; g < 256; ++g) b.insert(b.end(), {static_cast<uint8_t>(g), 0x81});
        for (int g = 0; g < 256; ++g) b.insert(b.end(), {static_cast<uint8_t>(g), 0x00, 0xFF, 0xFF});
        ASSERT_NE(ParsePsf(b, "v1").GlyphFor(U'A'), nullptr);
    }
    Bytes b = {0x36, 0x04, 0x02, 2};  // table, 256 glyphs of 2 lines
    for (int g = 0; g < 256; ++g) b.insert(b.end(), {static_cast<uint8_t>(g), 0x81});
    for (int g = 0; g < 256; ++g) {
        if (g == 0xC4) b.insert(b.end(), {0x00, 0x25});  // U+2500
        if (g == 0x41)
            b.insert(b.end(), {0x41, 0x00, 0xFE, 0xFF, 0x42, 0x00});  // 'A', then a sequence "B"
        b.insert(b.end(), {0xFF, 0xFF});
    }
    const auto font = ParsePsf(b, "v1");
    EXPECT_EQ(font.height, 2);
    ASSERT_EQ(font.glyphs.size(), 256u);
    ASSERT_NE(font.GlyphFor(U'─'), nullptr);
    EXPECT_EQ(*font.GlyphFor(U'─'), (Bytes{0xC4, 0x81}));
    ASSERT_NE(font.GlyphFor(U'A'), nullptr);
    EXPECT_EQ((*font.GlyphFor(U'A'))[0], 0x41);
    EXPECT_EQ(font.GlyphFor(U'B'), nullptr);
}

TEST(PsfFont, RejectsDamagedFilesWithAReason) {
    const Bytes good = Psf2Fixture();
    const auto cut = [&](size_t n) {
        return Bytes(good.begin(), good.begin() + static_cast<long>(n));
    };
    const auto patched = [&](size_t at, uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    // Cutting at 39 leaves 7 of the 12 glyph bytes, and dropping the last byte removes just the
    // table's final 0xFF. A glyph size of 5 disagrees with 4 lines of 1 byte. The last case puts
    // 0x54, a plain T, over the 0xE2 at byte 47, so 0x94 follows as a continuation byte without a
    // lead byte.
    const struct {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a PSF font"},
        {"bad magic", patched(0, 0x00), "not a PSF font"},
        {"header cut", cut(20), "truncated"},
        {"glyphs cut", cut(32 + 7), "truncated"},
        {"table cut", cut(good.size() - 1), "truncated"},
        {"zero height", patched(24, 0), "out of range"},
        {"glyph size mismatch", patched(20, 5), "does not match"},
        {"malformed UTF-8", patched(32 + 12 + 3, 0x94 ^ 0xC0), "malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only FontError counts as a rejection; another exception would escape and fail the test.
        // The message must name the file passed to ParsePsf as well as the reason.
        try {
            ParsePsf(c.bytes, "damaged.psf");
            ADD_FAILURE() << "accepted";
        } catch (const FontError& e) {
            EXPECT_NE(std::string(e.what()).find("damaged.psf"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
