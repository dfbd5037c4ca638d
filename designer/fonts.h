// The font file "VITRANO.FNT" (ten fonts of 4096 bytes) and the loading of a
// screen font into the display's character generator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace designer {

inline constexpr std::string_view kFontFileName = "VITRANO.FNT";
inline constexpr int kFontBytes = 4096;

// Loads glyphs of 14 scan lines each, for the codes from `first` on, into
// the character generator (video BIOS 11h/00h, block 0).
void LoadCharacterSet(const std::string& glyphs, int16_t first = 0);
// The character generator's glyphs as LoadCharacterSet takes them: the font
// in force, 14 lines a glyph.
std::string GlyphsInForce();
// The name of font 1..10 ("Computer Font", ...).
std::string_view FontName(int16_t font);
// Loads font 1..10 from the font file; other numbers select nothing. With
// `confirm` a successful load is confirmed in an alert (the Font menu's way).
void SelectFont(int16_t font, bool confirm = false);

}  // namespace designer
