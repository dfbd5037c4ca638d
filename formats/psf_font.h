// Reading PC screen fonts (PSF version 1 and 2) from their bytes, together
// with the Unicode table that says which characters each glyph shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace formats {

// A bitmap font: every glyph is `height` rows of `BytesPerRow()` bytes, the
// most significant bit of each byte leftmost.
struct PsfFont {
    std::string name;
    int width = 8;
    int height = 0;
    std::vector<std::vector<uint8_t>> glyphs;
    // Code point -> glyph index, for the single code points of the Unicode
    // table (combining sequences are not needed and are skipped).
    std::map<char32_t, size_t> unicode;
    // Per glyph, the first code point its table entry lists (0 if none): the
    // character the glyph was drawn for, the others being look-alikes.
    std::vector<char32_t> primary;

    int BytesPerRow() const { return (width + 7) / 8; }
    // The glyph showing `cp`, or nullptr when the font has none.
    const std::vector<uint8_t>* GlyphFor(char32_t cp) const;
};

// Raised for bytes that are not a well-formed font.
struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses the bytes of an uncompressed PSF1 or PSF2 file. `name` appears in
// error messages.
PsfFont ParsePsf(std::span<const uint8_t> bytes, const std::string& name);

}  // namespace formats
