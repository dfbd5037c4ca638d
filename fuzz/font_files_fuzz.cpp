// The font file readers on any bytes: what they recognise has the size its
// kind promises, what they refuse says what it found, and a PSF font is read
// or refused with FontError, never beyond its bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/font_files.h"
#include "formats/psf_font.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const formats::FontFileContents contents = formats::ReadFontFile(bytes);
    switch (contents.kind) {
        case formats::FontFileKind::kNone:
            FUZZ_CHECK(contents.fonts.empty());
            FUZZ_CHECK(!contents.found.empty());
            break;
        case formats::FontFileKind::kFontRecords:
            FUZZ_CHECK(size > 0 && size % formats::kFontRecordBytes == 0);
            FUZZ_CHECK(contents.fonts.size() == size / formats::kFontRecordBytes);
            break;
        case formats::FontFileKind::kRawGlyphs:
            FUZZ_CHECK(size == formats::kRawFontBytes);
            FUZZ_CHECK(contents.fonts.size() == 1);
            break;
        case formats::FontFileKind::kPsf: FUZZ_CHECK(!contents.fonts.empty()); break;
    }
    if (size == formats::kFontRecordBytes) {
        // A record's glyphs and back: the 14 lines kept, the two unused zero.
        const std::string record = formats::FontRecord(formats::GlyphsOfFontRecord(bytes));
        for (size_t c = 0; c < 256; ++c)
            for (size_t line = 0; line < formats::kFontGlyphStride; ++line)
                FUZZ_CHECK(record[c * 16 + line] ==
                           (line < formats::kFontGlyphLines ? bytes[c * 16 + line] : '\0'));
    }
    try {
        const formats::PsfFont font = formats::ParsePsf(std::span(data, size), "fuzz");
        for (const auto& glyph : font.glyphs)
            FUZZ_CHECK(glyph.size() == static_cast<size_t>(font.height * font.BytesPerRow()));
        for (const auto& [cp, index] : font.unicode) FUZZ_CHECK(index < font.glyphs.size());
        FUZZ_CHECK(font.primary.empty() || font.primary.size() == font.glyphs.size());
    } catch (const formats::FontError&) {}
    return 0;
}
