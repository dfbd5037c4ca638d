// Gathering a code page 437 font of 8x14 glyphs from fonts indexed by Unicode.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "tools/fontbuild/psf_file.h"

namespace fontbuild {

inline constexpr int kCellLines = 14;

using Cp437Glyph = std::array<uint8_t, kCellLines>;
using Cp437Glyphs = std::array<Cp437Glyph, 256>;

struct MappedFont {
    Cp437Glyphs glyphs{};
    // Index into the font list each code was taken from; -1 for the blanks
    // and for codes that no font has.
    std::array<int, 256> source{};
    std::vector<int> missing;  // codes that no font has, ascending
};

// Codes whose glyph is blank by definition: NUL, space and no-break space.
bool IsBlankCode(int code);

// Takes each code's glyph from the first font that has its character, so the
// first font sets the look and the others only fill its gaps. A glyph a font
// gives to more than one character, or leaves empty, counts as missing there. Every font must
// be 8 pixels wide and 14 lines high (throws FontError otherwise).
// `rejected[f]`, where given, lists characters whose glyph in font f is known
// to be wrong although its table claims it (the superscript n of the VGA
// fonts is a copyright sign); they are taken from a later font instead.
MappedFont MapToCp437(const std::vector<PsfFont>& fonts,
                      const std::vector<std::set<char32_t>>& rejected = {});

}  // namespace fontbuild
