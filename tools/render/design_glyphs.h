// The glyphs a design is shown in: the adapter's own for font 0, else a font
// of the font file, found beside the design's user or beside the tool.
#pragma once

#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace render {

inline constexpr const char* kFontFile = "VITRANO.FNT";

// Font `font` (0, or 1 to 10 of the font file named, else of VITRANO.FNT in
// the current directory or in data/ beside the program); false with the
// reason in `error`.
bool DesignGlyphs(int16_t font, const std::string& namedFontFile, platform::GlyphTable& glyphs,
                  std::string& error);

}  // namespace render
