#include "formats/font_files.h"

#ifndef VITRANO_WITHOUT_ZLIB
#include <zlib.h>
#endif

#include <algorithm>
#include <optional>

#include "formats/psf_font.h"
#include "base/codepage437.h"

namespace formats {

namespace {

FileFont WholeFont(const FontGlyphs& glyphs) {
    FileFont font;
    font.glyphs = glyphs;
    font.present.fill(true);
    return font;
}

FontGlyphs GlyphsOfRaw(std::string_view bytes) {
    FontGlyphs glyphs{};
    for (size_t code = 0; code < glyphs.size(); ++code)
        std::copy_n(bytes.data() + code * kFontGlyphLines, kFontGlyphLines, glyphs[code].begin());
    return glyphs;
}

// A console font's glyphs in code page 437 order: through its Unicode table
// where it has one (such fonts are laid out in their own order), else glyph
// c for code c.
FileFont Cp437FontOf(const PsfFont& psf) {
    FileFont font;
    for (size_t code = 0; code < 256; ++code) {
        const std::vector<uint8_t>* glyph = nullptr;
        if (psf.unicode.empty()) {
            if (code < psf.glyphs.size()) glyph = &psf.glyphs[code];
        } else {
            glyph = psf.GlyphFor(cp437::kToUnicode[code]);
        }
        if (!glyph) continue;
        std::copy_n(glyph->begin(), kFontGlyphLines, font.glyphs[code].begin());
        font.present[code] = true;
    }
    return font;
}

// A lone 4096-byte file is a font record or a raw font of 256 16-line
// glyphs, the size of the other. A record leaves lines 15 and 16 of every
// glyph empty; a 16-line font draws there (its line characters reach down
// to the next row), and cut to 14 lines they would no longer join.
bool DrawsBelowLine14(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size(); at += kFontGlyphStride)
        if (bytes[at + 14] != 0 || bytes[at + 15] != 0) return true;
    return false;
}

std::string Size(size_t bytes) { return std::to_string(bytes) + " bytes"; }

bool IsGzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0x1F &&
           static_cast<uint8_t>(bytes[1]) == 0x8B;
}

#ifndef VITRANO_WITHOUT_ZLIB
// Console fonts are installed gzip-compressed. Far more than any font file
// inflates to is taken for damage, not read on.
constexpr size_t kLargestInflated = 1 << 22;

// The inflated bytes, or nothing when they are damaged or too many.
std::optional<std::string> Inflate(std::string_view bytes) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK && out.size() <= kLargestInflated) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || out.size() > kLargestInflated) return std::nullopt;
    return out;
}
#endif

}  // namespace

FontGlyphs GlyphsOfFontRecord(std::string_view record) {
    FontGlyphs glyphs{};
    for (size_t code = 0; code < glyphs.size(); ++code) {
        const size_t at = code * kFontGlyphStride;
        for (size_t line = 0; line < kFontGlyphLines && at + line < record.size(); ++line)
            glyphs[code][line] = static_cast<uint8_t>(record[at + line]);
    }
    return glyphs;
}

std::string FontRecord(const FontGlyphs& glyphs) {
    std::string record(kFontRecordBytes, '\0');
    for (size_t code = 0; code < glyphs.size(); ++code)
        std::copy(glyphs[code].begin(), glyphs[code].end(),
                  record.begin() + static_cast<ptrdiff_t>(code * kFontGlyphStride));
    return record;
}

FontFileContents ReadFontFile(std::string_view bytes) {
    FontFileContents out;
    if (IsGzip(bytes)) {
#ifdef VITRANO_WITHOUT_ZLIB
        out.found = "a gzip-compressed file (unpack it with gunzip first)";
        return out;
#else
        const auto inflated = Inflate(bytes);
        if (!inflated) {
            out.found = "a damaged gzip-compressed file";
            return out;
        }
        if (IsGzip(*inflated)) {
            out.found = "a gzip-compressed file inside another";
            return out;
        }
        return ReadFontFile(*inflated);
#endif
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const bool psf1 = bytes.size() >= 2 && data[0] == 0x36 && data[1] == 0x04;
    const bool psf2 = bytes.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A &&
                      data[3] == 0x86;
    if (psf1 || psf2) {
        PsfFont psf;
        try {
            psf = ParsePsf({data, bytes.size()}, psf1 ? "a PSF 1 font" : "a PSF 2 font");
        } catch (const FontError& e) {
            out.found = std::string("a damaged font: ") + e.what();
            return out;
        }
        if (psf.width != 8 || psf.height != kFontGlyphLines) {
            out.found = (psf1 ? "a PSF 1 font of " : "a PSF 2 font of ") +
                        std::to_string(psf.width) + "x" + std::to_string(psf.height) + " glyphs";
            return out;
        }
        out.kind = FontFileKind::kPsf;
        out.fonts.push_back(Cp437FontOf(psf));
        return out;
    }
    if (bytes.size() == kRawFontBytes) {
        out.kind = FontFileKind::kRawGlyphs;
        out.fonts.push_back(WholeFont(GlyphsOfRaw(bytes)));
        return out;
    }
    if (bytes.size() == kFontRecordBytes && DrawsBelowLine14(bytes)) {
        out.found = Size(bytes.size()) + ", a raw font of 16-line glyphs";
        return out;
    }
    if (!bytes.empty() && bytes.size() % kFontRecordBytes == 0) {
        out.kind = FontFileKind::kFontRecords;
        for (size_t at = 0; at < bytes.size(); at += kFontRecordBytes)
            out.fonts.push_back(WholeFont(GlyphsOfFontRecord(bytes.substr(at, kFontRecordBytes))));
        return out;
    }
    if (!bytes.empty() && bytes.size() % 256 == 0)
        out.found = Size(bytes.size()) + ", a raw font of " + std::to_string(bytes.size() / 256) +
                    "-line glyphs";
    else
        out.found = Size(bytes.size()) + ", not a font of 8x14 glyphs";
    return out;
}

}  // namespace formats
