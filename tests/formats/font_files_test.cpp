// Recognising font files by their contents, and the 4096-byte font record.
#include "formats/font_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

using formats::FontFileKind;
using formats::ReadFontFile;

// A font record whose glyph c has line j = c + j, and 0xEE in the two
// unused lines, which no reader may take.
std::string NumberedRecord(int salt = 0) {
    // The salt gives each font of a file different glyphs, so a test can tell which one was read.
    // Sums past 255 wrap to the low byte.
    std::string record(formats::kFontRecordBytes, '\0');
    for (size_t code = 0; code < 256; ++code)
        for (size_t line = 0; line < 16; ++line)
            record[code * 16 + line] =
                static_cast<char>(line < 14 ? code + line + static_cast<size_t>(salt) : 0xEE);
    return record;
}

// Writes the value low byte first, the order of the fields in a PSF 2 header.
void Append32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
}

// A PSF 2 font of `count` glyphs of width x height, glyph g filled with g;
// with a Unicode table, glyph 1 shows U+2591 (light shade, code 176).
std::string Psf2(uint32_t width, uint32_t height, uint32_t count, bool table) {
    std::string b = "\x72\xB5\x4A\x86";
    // Rows are rounded up to whole bytes: a width of 8 takes one byte and a width of 9 takes two,
    // so a 9x14 glyph is 28 bytes.
    const uint32_t rowBytes = (width + 7) / 8;
    // After the four magic bytes come seven words: version, header size, flags, glyph count, bytes
    // per glyph, height and width. That makes 32 bytes, the header size stated in the second word.
    for (uint32_t v : {0u, 32u, table ? 1u : 0u, count, rowBytes * height, height, width})
        Append32(b, v);
    for (uint32_t g = 0; g < count; ++g) b.append(rowBytes * height, static_cast<char>(g));
    if (table) {
        // Each glyph's list of characters ends with 0xFF, so a glyph with no character still needs
        // that byte or the later lists would belong to the wrong glyphs.
        b += "\xFF";              // glyph 0: nothing
        b += "\xE2\x96\x91\xFF";  // glyph 1: U+2591
        for (uint32_t g = 2; g < count; ++g) b += "\xFF";
    }
    return b;
}

// The bytes gzip-compressed, as Debian installs its console fonts.
std::string Gzipped(const std::string& bytes) {
    // The zeroed stream makes zlib use its own allocator. EXPECT is used rather than ASSERT
    // because ASSERT returns from the function without a value, which one returning a string does
    // not allow.
    z_stream stream{};
    // Adding 16 to the window bits asks zlib for a gzip header and trailer instead of its own.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The buffer is large enough for the whole result, so a single call with Z_FINISH reaches the
    // end of the stream.
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The unused end of the buffer has to go, or the file would carry stray zeros after its gzip
    // trailer.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST(FontFiles, ARecordTakesFourteenOfSixteenLinesAndGivesThemBack) {
    const std::string record = NumberedRecord();
    const formats::FontGlyphs glyphs = formats::GlyphsOfFontRecord(record);
    EXPECT_EQ(glyphs[65][0], 65);
    EXPECT_EQ(glyphs[65][13], 78);
    std::string expected = record;
    for (size_t code = 0; code < 256; ++code)
        expected[code * 16 + 14] = expected[code * 16 + 15] = 0;
    EXPECT_EQ(formats::FontRecord(glyphs), expected) << "lines 14 and 15 written as zero";
}

TEST(FontFiles, KnowsEachKindByItsContents) {
    struct Case {
        const char* what;
        std::string bytes;
        FontFileKind kind;
        size_t fonts;
        const char* found;  // part of what a refused file is said to be
    };
    std::string raw(formats::kRawFontBytes, '\x11');
    const Case cases[] = {
        {"a font file of ten",
         [] {
             std::string ten;
             for (int k = 0; k < 10; ++k) ten += NumberedRecord(k);
             return ten;
         }(),
         FontFileKind::kFontRecords, 10, ""},
        {"one 4096-byte font", formats::FontRecord(formats::GlyphsOfFontRecord(NumberedRecord())),
         FontFileKind::kFontRecords, 1, ""},
        // A raw font of 16-line glyphs is 4096 bytes too; its lines 15 and 16
        // are drawn (the line characters reach down to the next row).
        {"raw 16-line glyphs", std::string(formats::kFontRecordBytes, '\x18'), FontFileKind::kNone,
         0, "4096 bytes, a raw font of 16-line glyphs"},
        {"raw 16-line glyphs drawn on their last line only",
         [] {
             std::string underlines(formats::kFontRecordBytes, '\0');
             for (size_t code = 0; code < 256; ++code) underlines[code * 16 + 15] = '\xFF';
             return underlines;
         }(),
         FontFileKind::kNone, 0, "4096 bytes, a raw font of 16-line glyphs"},
        {"a raw file of 14-line glyphs", raw, FontFileKind::kRawGlyphs, 1, ""},
        {"PSF 2, 8x14", Psf2(8, 14, 256, false), FontFileKind::kPsf, 1, ""},
        {"PSF 1, 8x14", std::string("\x36\x04\x00\x0E", 4) + std::string(256 * 14, '\x22'),
         FontFileKind::kPsf, 1, ""},
        {"PSF 2, 8x16", Psf2(8, 16, 256, false), FontFileKind::kNone, 0, "PSF 2 font of 8x16"},
        {"PSF 2, 9x14", Psf2(9, 14, 256, false), FontFileKind::kNone, 0, "PSF 2 font of 9x14"},
        {"a damaged PSF", Psf2(8, 14, 256, false).substr(0, 100), FontFileKind::kNone, 0,
         "damaged"},
        {"raw 8-line glyphs", std::string(2048, '\0'), FontFileKind::kNone, 0,
         "2048 bytes, a raw font of 8-line glyphs"},
        {"PSF 2, 8x14, gzip-compressed", Gzipped(Psf2(8, 14, 256, false)), FontFileKind::kPsf, 1,
         ""},
        {"PSF 2, 8x16, gzip-compressed", Gzipped(Psf2(8, 16, 256, false)), FontFileKind::kNone, 0,
         "PSF 2 font of 8x16"},
        {"gzip inside gzip", Gzipped(Gzipped(Psf2(8, 14, 256, false))), FontFileKind::kNone, 0,
         "a gzip-compressed file inside another"},
        {"damaged gzip", Gzipped(Psf2(8, 14, 256, false)).substr(0, 40), FontFileKind::kNone, 0,
         "damaged gzip"},
        {"text", "hello, world\n", FontFileKind::kNone, 0, "13 bytes, not a font"},
        {"empty", "", FontFileKind::kNone, 0, "0 bytes"},
    };
    for (const Case& c : cases) {
        const auto contents = ReadFontFile(c.bytes);
        EXPECT_EQ(contents.kind, c.kind) << c.what;
        EXPECT_EQ(contents.fonts.size(), c.fonts) << c.what;
        // For a refused file the text must name what was found. The compressed fonts are described
        // by what is inside them, so the 8x16 one gives the same text with and without gzip.
        EXPECT_NE(contents.found.find(c.found), std::string::npos)
            << c.what << ": " << contents.found;
    }
}

TEST(FontFiles, EachFontOfAFileIsItsOwnRecordAndWhole) {
    const auto contents = ReadFontFile(NumberedRecord(0) + NumberedRecord(7));
    ASSERT_EQ(contents.fonts.size(), 2u);
    EXPECT_EQ(contents.fonts[1].glyphs[10][0], 17);
    for (bool present : contents.fonts[1].present) EXPECT_TRUE(present);
    std::string raw;
    // Glyphs of 14 equal bytes would show a wrong stride: with 16 bytes a glyph, glyph 200 would
    // start at byte 3200, inside glyph 228.
    for (int code = 0; code < 256; ++code) raw.append(14, static_cast<char>(code));
    const auto rawFont = ReadFontFile(raw);
    ASSERT_EQ(rawFont.fonts.size(), 1u);
    formats::FontGlyph filled;
    filled.fill(200);
    EXPECT_EQ(rawFont.fonts[0].glyphs[200], filled);
}

TEST(FontFiles, AConsoleFontIsPlacedThroughItsUnicodeTable) {
    // Of the four glyphs only glyph 1 names a character, U+2591, so it is stored at code 176 and
    // not at code 1. Its lines are filled with 1, which shows where it came from.
    const auto contents = ReadFontFile(Psf2(8, 14, 4, true));
    ASSERT_EQ(contents.kind, FontFileKind::kPsf);
    const formats::FileFont& font = contents.fonts[0];
    EXPECT_TRUE(font.present[176]) << "light shade";
    EXPECT_EQ(font.glyphs[176][0], 1);
    EXPECT_FALSE(font.present['A']) << "a character the font lacks keeps the generator's glyph";
    // Without a table, glyph c is code c.
    const auto plain = ReadFontFile(Psf2(8, 14, 256, false));
    // With 256 glyphs and no table, 'A' is glyph 65, and each of its lines holds 65.
    EXPECT_TRUE(plain.fonts[0].present['A']);
    EXPECT_EQ(plain.fonts[0].glyphs['A'][5], 'A');
}

}  // namespace
