// Font files of 8x14 glyphs, the character generator's size: the font file
// of ten 4096-byte fonts (16 bytes a glyph, scan lines 0-13 used, 14-15
// zero), files of any number of such fonts, raw files of 14-line glyphs
// (3584 bytes), and PSF 1 and 2 console fonts, plain or gzip-compressed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

inline constexpr int kFontGlyphLines = 14;
inline constexpr size_t kFontGlyphStride = 16;
inline constexpr size_t kFontRecordBytes = 256 * kFontGlyphStride;  // 4096
inline constexpr size_t kRawFontBytes = 256 * kFontGlyphLines;      // 3584
inline constexpr int kFontFileFonts = 10;                           // in VITRANO.FNT

using FontGlyph = std::array<uint8_t, kFontGlyphLines>;
using FontGlyphs = std::array<FontGlyph, 256>;

// One 4096-byte font record as glyphs, and glyphs as a record (the two
// unused lines zero).
FontGlyphs GlyphsOfFontRecord(std::string_view record);
std::string FontRecord(const FontGlyphs& glyphs);

// One font a file offers. `present[c]` is false for a code the font has no
// glyph for (a console font without that character): loading it leaves the
// character generator's glyph for that code as it is.
struct FileFont {
    FontGlyphs glyphs{};
    std::array<bool, 256> present{};
};

enum class FontFileKind { kNone, kFontRecords, kRawGlyphs, kPsf };

struct FontFileContents {
    FontFileKind kind = FontFileKind::kNone;
    std::vector<FileFont> fonts;  // one or more unless kind is kNone
    std::string found;            // for kNone: what the bytes are instead
};

// Recognises a font file by its contents, inflating it first when it is
// gzip-compressed: a PSF 1 or 2 font of 8x14 glyphs
// (characters placed through its Unicode table when it has one), a raw file
// of 256 14-line glyphs, or a file of whole 4096-byte fonts (a lone one
// with lines 15 and 16 empty, else it is a raw font of 16-line glyphs).
// Anything else, fonts of another glyph size included, comes back as kNone
// saying what was found.
FontFileContents ReadFontFile(std::string_view bytes);

}  // namespace formats
