#include "tools/fontbuild/cp437_mapping.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/codepage437.h"

namespace fontbuild {

bool IsBlankCode(int code) { return code == 0x00 || code == 0x20 || code == 0xFF; }

namespace {

// A font whose Unicode table gives two code page 437 characters one bitmap
// shows at least one of them by a stand-in (double lines drawn as single
// ones, say); such glyphs are left to the next font. The Latin-1 characters
// outside code page 437 count too: some fonts give superscript n the glyph
// of the copyright sign. The soft hyphen is meant to look like '-'.
constexpr char32_t kSoftHyphen = 0xAD;

std::set<std::vector<uint8_t>> SharedGlyphs(const PsfFont& font) {
    std::map<std::vector<uint8_t>, int> uses;
    const auto count = [&](char32_t cp) {
        if (const auto* glyph = font.GlyphFor(cp)) ++uses[*glyph];
    };
    for (int code = 0; code < 256; ++code)
        if (!IsBlankCode(code)) count(cp437::kToUnicode[static_cast<size_t>(code)]);
    for (char32_t cp = 0xA1; cp <= 0xFF; ++cp)
        if (cp != kSoftHyphen && !cp437::FromUnicode(cp)) count(cp);
    std::set<std::vector<uint8_t>> shared;
    for (const auto& [glyph, count] : uses)
        if (count > 1) shared.insert(glyph);
    return shared;
}

}  // namespace

MappedFont MapToCp437(const std::vector<PsfFont>& fonts,
                      const std::vector<std::set<char32_t>>& rejected) {
    for (const auto& font : fonts)
        if (font.width != 8 || font.height != kCellLines)
            throw FontError(font.name + ": glyphs are " + std::to_string(font.width) + "x" +
                            std::to_string(font.height) + ", not 8x14");
    std::vector<std::set<std::vector<uint8_t>>> shared;
    for (const auto& font : fonts) shared.push_back(SharedGlyphs(font));
    MappedFont out;
    out.source.fill(-1);
    for (int code = 0; code < 256; ++code) {
        if (IsBlankCode(code)) continue;
        const char32_t cp = cp437::kToUnicode[static_cast<size_t>(code)];
        for (size_t f = 0; f < fonts.size(); ++f) {
            const auto* glyph = fonts[f].GlyphFor(cp);
            const bool isRejected = f < rejected.size() && rejected[f].contains(cp);
            const bool isEmpty =
                glyph && std::ranges::all_of(*glyph, [](uint8_t line) { return line == 0; });
            if (glyph && !isRejected && !isEmpty && !shared[f].contains(*glyph)) {
                std::copy_n(glyph->begin(), kCellLines,
                            out.glyphs[static_cast<size_t>(code)].begin());
                out.source[static_cast<size_t>(code)] = static_cast<int>(f);
                break;
            }
        }
        if (out.source[static_cast<size_t>(code)] < 0) out.missing.push_back(code);
    }
    return out;
}

}  // namespace fontbuild
