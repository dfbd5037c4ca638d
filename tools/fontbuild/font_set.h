// The ten screen fonts of the font file, each made from free fonts of the
// system: console fonts, scalable faces rasterised to the cell, and styles
// derived from another font.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/fontbuild/cp437_mapping.h"

namespace fontbuild {

// The source fonts by the names the recipes use, e.g. "terminus_bold" ->
// the path of its file.
using FontSources = std::map<std::string, std::string>;

// The source names the recipes of the ten fonts use, in order of first use.
std::vector<std::string_view> FontSetSources();

// The ten fonts in the font file's order, each 256 glyphs of 14 lines. Every
// font keeps the box-drawing, shade and block characters (176-223, 254) of
// `standard`, so drawings stay connected in all of them, and takes from it
// any character its own source lacks. Throws FontError for a source that is
// missing from `sources` or cannot be read.
std::vector<Cp437Glyphs> BuildFontSet(const FontSources& sources, const Cp437Glyphs& standard);

// Whether a code is one of the line, shade and block characters every font
// shares with the standard face.
bool IsSharedDrawingCode(int code);

}  // namespace fontbuild
