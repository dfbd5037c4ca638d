#include "tools/fontbuild/face_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <memory>
#include <vector>

#include "base/codepage437.h"

namespace fontbuild {

namespace {

constexpr int kCellWidth = 8;

struct Library {
    FT_Library library = nullptr;
    Library() {
        if (FT_Init_FreeType(&library)) throw FontError("FreeType cannot start");
    }
    ~Library() { FT_Done_FreeType(library); }
};

// A rendered glyph as rows of 0/1, with its top above the baseline.
struct Ink {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<uint8_t> pixels;
    bool At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)] != 0; }
};

// Renders glyph `index` at the style's size, scaled by xScale and yScale
// (sixteenths) and emboldened.
bool Render(FT_Face face, FT_UInt index, const FaceStyle& style, int xScale, int yScale, Ink& ink) {
    FT_Matrix matrix;
    matrix.xx = xScale * 0x10000 / 16;
    matrix.xy = 0;
    matrix.yx = 0;
    matrix.yy = yScale * 0x10000 / 16;
    FT_Set_Transform(face, &matrix, nullptr);
    const FT_Int32 target = style.grey ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | target)) return false;
    FT_GlyphSlot slot = face->glyph;
    if (style.embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&slot->outline, style.embolden);
    if (FT_Render_Glyph(slot, style.grey ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO))
        return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    ink.width = static_cast<int>(bitmap.width);
    ink.height = static_cast<int>(bitmap.rows);
    ink.left = slot->bitmap_left;
    ink.top = slot->bitmap_top;
    ink.pixels.assign(static_cast<size_t>(ink.width * ink.height), 0);
    for (int y = 0; y < ink.height; ++y) {
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < ink.width; ++x) {
            const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                ? (row[x / 8] >> (7 - x % 8)) & 1
                                : row[x] >= style.threshold;
            ink.pixels[static_cast<size_t>(y * ink.width + x)] = on;
        }
    }
    return true;
}

// The ink's columns and rows that hold a pixel, as [first, last].
struct Box {
    int x0, x1, y0, y1;
    bool empty;
};
Box InkBox(const Ink& ink) {
    Box box{ink.width, -1, ink.height, -1, true};
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            if (ink.At(x, y)) {
                box = {std::min(box.x0, x), std::max(box.x1, x), std::min(box.y0, y),
                       std::max(box.y1, y), false};
            }
    return box;
}

}  // namespace

FaceGlyphs RasteriseFace(const std::string& path, const FaceStyle& style) {
    Library lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib.library, path.c_str(), 0, &face))
        throw FontError(path + ": not a face FreeType can read");
    const std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> owner(face, FT_Done_Face);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixelSize)))
        throw FontError(path + ": cannot be set at " + std::to_string(style.pixelSize) + " pixels");
    FaceGlyphs out;
    for (size_t code = 0; code < 256; ++code) {
        if (IsBlankCode(static_cast<int>(code))) continue;
        const FT_UInt index = FT_Get_Char_Index(face, cp437::kToUnicode[code]);
        if (index == 0) continue;
        // Narrow a glyph wider than the limit, and shorten one taller than
        // the cell, by rendering it again scaled down: a hinted rendering at
        // the smaller size keeps its strokes whole where cutting would not.
        int xScale = 16, yScale = 16;
        Ink ink;
        Box box{};
        for (int attempt = 0; attempt < 12; ++attempt) {
            if (!Render(face, index, style, xScale, yScale, ink)) break;
            box = InkBox(ink);
            if (box.empty) break;
            const int width = box.x1 - box.x0 + 1;
            const int above = ink.top - box.y0;      // rows above the baseline
            const int below = box.y1 - ink.top + 1;  // rows below it
            const bool tooWide = width > style.widthLimit;
            const bool tooTall =
                above > style.baseline + 1 || below > kCellLines - 1 - style.baseline;
            if (!tooWide && !tooTall) break;
            // Hinting can round a narrowed glyph back up: each further
            // attempt takes a sixteenth more off.
            if (tooWide) xScale = std::max(4, xScale * style.widthLimit / width - (attempt > 0));
            if (tooTall) --yScale;
        }
        if (box.empty) continue;
        const int width = box.x1 - box.x0 + 1;
        const int offsetX = (kCellWidth - std::min(width, kCellWidth)) / 2 - box.x0;
        // Row y of the ink sits `top - y` rows above the baseline's row + 1.
        const int offsetY = style.baseline + 1 - ink.top;
        Cp437Glyph glyph{};
        bool any = false;
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x) {
                const int cx = x + offsetX, cy = y + offsetY;
                if (!ink.At(x, y) || cx < 0 || cx >= kCellWidth || cy < 0 || cy >= kCellLines)
                    continue;
                glyph[static_cast<size_t>(cy)] |= static_cast<uint8_t>(0x80 >> cx);
                any = true;
            }
        if (!any) continue;
        out.glyphs[code] = glyph;
        out.present[code] = true;
    }
    return out;
}

}  // namespace fontbuild
