// Rasterising a scalable face (TrueType, OpenType, Type 1) into code page
// 437 glyphs of 8x14 pixels with FreeType, hinted to whole pixels so strokes
// stay one or two pixels wide.
#pragma once

#include <array>
#include <string>

#include "tools/fontbuild/cp437_mapping.h"

namespace fontbuild {

// How a face is set into the cell.
struct FaceStyle {
    int pixelSize = 13;   // the em, in pixels
    int baseline = 11;    // the lowest scan line of a letter without descender
    int widthLimit = 7;   // columns a glyph may fill; wider ones are narrowed
    int embolden = 0;     // sixty-fourths of a pixel added to every stroke
    bool grey = false;    // render in grey and take pixels at least `threshold`
    int threshold = 128;  // of 255
};

struct FaceGlyphs {
    Cp437Glyphs glyphs{};
    std::array<bool, 256> present{};  // false where the face lacks the character
};

// Every code page 437 character the face at `path` has, placed on the
// baseline and centred in the cell; a glyph too tall for the cell is made
// shorter. Throws FontError when the face cannot be read.
FaceGlyphs RasteriseFace(const std::string& path, const FaceStyle& style);

}  // namespace fontbuild
