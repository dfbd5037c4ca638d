/*
 * Turns the bytes of a PSF1 or PSF2 font into a PsfFont, or throws FontError at the first
 * inconsistency. ParsePsf picks the parser by magic number, and that parser checks its header
 * before any size from it is used. ReadGlyphs then cuts the bitmaps and sizes the per-glyph
 * arrays, so it must run before a table reader, which loops over those glyphs. Both table readers
 * record what they find through Assign, which fills the map that GlyphFor searches.
 */
#include "formats/psf_font.h"

#include <cstring>

namespace formats {
namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTab = 0x02;
constexpr uint8_t kPsf1ModeSeq = 0x04;
constexpr uint16_t kPsf1Separator = 0xFFFF;
constexpr uint16_t kPsf1StartSeq = 0xFFFE;

constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2HasUnicodeTable = 0x01;
// Bytes FFh and FEh occur nowhere in UTF-8, so the table reader can test for these marks before
// decoding.
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2StartSeq = 0xFE;
constexpr size_t kPsf2HeaderSize = 32;

// Bounds that no console font comes near; they keep a corrupt header from
// asking for gigabytes.
constexpr uint32_t kMaxGlyphs = 65536;
constexpr uint32_t kMaxDimension = 256;

// Little-endian, low byte first: 20 00 00 00 gives 32. The caller makes sure that four bytes stand
// at `at`. Each byte is widened before its shift, so a high byte of 80h or more cannot run into a
// sign bit.
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
           uint32_t{b[at + 3]} << 24;
}

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
    throw FontError(name + ": " + what);
}

void ReadGlyphs(PsfFont& font, std::span<const uint8_t> bytes, size_t offset, uint32_t count,
                size_t glyphBytes) {
    // The offset is tested first, or the unsigned subtraction could wrap. Dividing the room left,
    // rather than multiplying count by size, cannot overflow; glyphBytes is never zero here
    // because both parsers refuse a zero height first. 256 glyphs of 16 bytes need 4096 bytes
    // after the offset.
    if (offset > bytes.size() || (bytes.size() - offset) / glyphBytes < count)
        Fail(font.name, "file is truncated: " + std::to_string(count) + " glyphs of " +
                            std::to_string(glyphBytes) + " bytes do not fit");
    font.glyphs.reserve(count);
    font.primary.assign(count, 0);
    for (uint32_t g = 0; g < count; ++g) {
        const auto* start = bytes.data() + offset + g * glyphBytes;
        font.glyphs.emplace_back(start, start + glyphBytes);
    }
}

void Assign(PsfFont& font, char32_t cp, size_t glyph) {
    // When several glyphs list the same code point, the first one keeps it: try_emplace leaves an
    // existing entry alone.
    font.unicode.try_emplace(cp, glyph);
    if (font.primary[glyph] == 0) font.primary[glyph] = cp;
}

// The table lists, glyph by glyph, its code points, then optional sequences
// (each opened by a start mark), then a separator.
void ReadPsf1Table(PsfFont& font, std::span<const uint8_t> bytes, size_t at) {
    for (size_t g = 0; g < font.glyphs.size(); ++g) {
        bool inSequence = false;
        for (;;) {
            // Checked before every pair, so a table that ends without the last glyph's separator
            // is an error, not a read past the end.
            if (at + 2 > bytes.size()) Fail(font.name, "Unicode table is truncated");
            const uint16_t u = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
            at += 2;
            if (u == kPsf1Separator) break;
            if (u == kPsf1StartSeq) {
                // Stays set until the separator, so everything after the first start mark is
                // skipped. The entry 0041 FFFE 0065 0301 FFFF maps only 0041.
                inSequence = true;
                continue;
            }
            if (!inSequence) Assign(font, u, g);
        }
    }
}

// Code points are UTF-8 here; a malformed sequence ends the font's usefulness,
// so it is reported rather than guessed at.
void ReadPsf2Table(PsfFont& font, std::span<const uint8_t> bytes, size_t at) {
    for (size_t g = 0; g < font.glyphs.size(); ++g) {
        bool inSequence = false;
        for (;;) {
            if (at >= bytes.size()) Fail(font.name, "Unicode table is truncated");
            const uint8_t b0 = bytes[at];
            if (b0 == kPsf2Separator) {
                ++at;
                break;
            }
            if (b0 == kPsf2StartSeq) {
                ++at;
                inSequence = true;
                continue;
            }
            // The lead byte's top bits give the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3 and
            // 11110xxx 4. A stray continuation byte (80h to BFh) or F8h and above gives 0 and is
            // refused below.
            const int len = b0 < 0x80         ? 1
                            : (b0 >> 5) == 6  ? 2
                            : (b0 >> 4) == 14 ? 3
                            : (b0 >> 3) == 30 ? 4
                                              : 0;
            if (len == 0 || at + static_cast<size_t>(len) > bytes.size())
                Fail(font.name, "Unicode table has a malformed UTF-8 sequence");
            // The lead byte's payload bits come first, then six from each continuation byte. E2 94
            // 80 starts as 2, becomes 2 * 64 + 20 = 148, then 148 * 64 + 0 = 9472, which is
            // U+2500.
            char32_t cp = len == 1   ? b0
                          : len == 2 ? (b0 & 0x1F)
                          : len == 3 ? (b0 & 0x0F)
                                     : (b0 & 0x07);
            for (int k = 1; k < len; ++k) {
                const uint8_t b = bytes[at + static_cast<size_t>(k)];
                if ((b & 0xC0) != 0x80)
                    Fail(font.name, "Unicode table has a malformed UTF-8 sequence");
                cp = cp << 6 | (b & 0x3F);
            }
            at += static_cast<size_t>(len);
            if (!inSequence) Assign(font, cp, g);
        }
    }
}

PsfFont ParsePsf1(std::span<const uint8_t> bytes, const std::string& name) {
    PsfFont font;
    font.name = name;
    if (bytes.size() < 4) Fail(name, "file is truncated in its header");
    const uint8_t mode = bytes[2];
    font.width = 8;
    font.height = bytes[3];
    // A zero height would make ReadGlyphs divide by zero.
    if (font.height == 0) Fail(name, "glyph height is zero");
    const uint32_t count = (mode & kPsf1Mode512) ? 512 : 256;
    // Rows are one byte wide in this version, so a glyph takes as many bytes as it has rows.
    ReadGlyphs(font, bytes, 4, count, static_cast<size_t>(font.height));
    // Either flag means that a table follows the glyphs; its reader handles sequences whichever
    // one is set.
    if (mode & (kPsf1ModeHasTab | kPsf1ModeSeq))
        ReadPsf1Table(font, bytes, 4 + count * static_cast<size_t>(font.height));
    return font;
}

PsfFont ParsePsf2(std::span<const uint8_t> bytes, const std::string& name) {
    PsfFont font;
    font.name = name;
    if (bytes.size() < kPsf2HeaderSize) Fail(name, "file is truncated in its header");
    const uint32_t headerSize = Le32(bytes, 8);
    const uint32_t flags = Le32(bytes, 12);
    const uint32_t count = Le32(bytes, 16);
    const uint32_t glyphBytes = Le32(bytes, 20);
    const uint32_t height = Le32(bytes, 24);
    const uint32_t width = Le32(bytes, 28);
    if (headerSize < kPsf2HeaderSize) Fail(name, "header size is too small");
    if (count == 0 || count > kMaxGlyphs)
        Fail(name, "glyph count " + std::to_string(count) + " is out of range");
    // These limits come before the casts to int and the product below, which therefore stays at or
    // under 32 * 256 = 8192.
    if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension)
        Fail(name, "glyph size " + std::to_string(width) + "x" + std::to_string(height) +
                       " is out of range");
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    // Rows are padded to whole bytes: a 12x24 glyph has 2 bytes a row and must declare 48.
    if (glyphBytes != static_cast<uint32_t>(font.BytesPerRow() * font.height))
        Fail(name, "glyph byte size does not match its width and height");
    // Glyphs start where the header says it ends, so a header longer than 32 bytes is stepped
    // over.
    ReadGlyphs(font, bytes, headerSize, count, glyphBytes);
    if (flags & kPsf2HasUnicodeTable)
        ReadPsf2Table(font, bytes, headerSize + size_t{count} * glyphBytes);
    return font;
}

}  // namespace

// The pointer leads into this font's own glyphs and lasts only as long as they stay unchanged.
const std::vector<uint8_t>* PsfFont::GlyphFor(char32_t cp) const {
    const auto it = unicode.find(cp);
    return it == unicode.end() ? nullptr : &glyphs[it->second];
}

PsfFont ParsePsf(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kPsf2Magic, 4) == 0)
        return ParsePsf2(bytes, name);
    // Two bytes are enough to choose this parser; a file of two or three bytes is then refused
    // there as truncated.
    if (bytes.size() >= 2 && std::memcmp(bytes.data(), kPsf1Magic, 2) == 0)
        return ParsePsf1(bytes, name);
    Fail(name, "not a PSF font (bad magic number)");
}

}  // namespace formats
