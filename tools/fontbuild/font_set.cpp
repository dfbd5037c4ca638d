#include "tools/fontbuild/font_set.h"

#include <algorithm>
#include <span>

#include "base/codepage437.h"
#include "tools/fontbuild/face_raster.h"
#include "tools/fontbuild/psf_file.h"

namespace fontbuild {

namespace {

enum class Making {
    kConsole,   // a console font of 8x14 glyphs, through its Unicode table
    kFace,      // a scalable face rasterised to the cell
    kOutline,   // the outline around the strokes of a narrow console font
    kSmall,     // a console font of 8x8 glyphs in the upper part of the cell
    kStandard,  // the standard face itself
};

// A glyph drawn here, for a character its face draws too much like
// another at this size.
struct DrawnGlyph {
    uint8_t code;
    Cp437Glyph glyph;
};

// Codes a console font of another DOS code page draws in its own glyph
// order, which is code page 437's over these codes.
struct BorrowedCodes {
    std::string_view source;
    uint8_t first, last;
};

struct FontRecipe {
    Making making;
    std::string_view source;              // for all but kStandard
    FaceStyle style{};                    // for kFace
    std::span<const DrawnGlyph> drawn{};  // taking the place of the face's own
    BorrowedCodes borrowed{};             // for kSmall: taking the place of the source's
};

// The blackletter V is a closed box at 8x14, the face's D again: this one
// opens at the foot, with the face's heavy right stem.
constexpr DrawnGlyph kOldEnglishDrawn[] = {
    {'V', {0x66, 0x66, 0x26, 0x26, 0x26, 0x26, 0x26, 0x2C, 0x3C, 0x18, 0x10, 0, 0, 0}},
};

// The serif t's thin bar falls into its stem at 8x14, leaving an l: this
// one has its bar on the x-height line and its foot turned right.
constexpr DrawnGlyph kTimesRomanDrawn[] = {
    {'t', {0, 0, 0x10, 0x30, 0x7C, 0x30, 0x30, 0x30, 0x30, 0x30, 0x1C, 0, 0, 0}},
};

// In the font file's order, font 1 first (the designer names them).
const FontRecipe kRecipes[] = {
    // Computer: a mainframe terminal's face.
    {Making::kFace,
     "ibm3270",
     {.pixelSize = 14, .baseline = 10, .embolden = 16, .grey = true, .threshold = 110}},
    // Courier: a typewriter's slab serifs, bold so they survive the size.
    {Making::kFace,
     "nimbus_mono_bold",
     {.pixelSize = 13, .baseline = 10, .grey = true, .threshold = 110}},
    // Helvetica: a plain sans, hinted to whole pixels.
    {Making::kFace, "nimbus_sans", {.pixelSize = 13, .baseline = 10}},
    // Letter: a clean letter-quality face.
    {Making::kConsole, "fixed"},
    // Old English: blackletter, thresholded for even two-pixel stems.
    {Making::kFace,
     "blackletter",
     {.pixelSize = 15, .baseline = 10, .grey = true, .threshold = 100},
     kOldEnglishDrawn},
    // OutLine: the strokes of a narrow face traced round.
    {Making::kOutline, "terminus_narrow"},
    // Times Roman: a serif face, its stems thickened to keep the serifs.
    {Making::kFace,
     "nimbus_roman",
     {.pixelSize = 14, .baseline = 10, .embolden = 24},
     kTimesRomanDrawn},
    // Script: a chancery hand.
    {Making::kFace, "chancery", {.pixelSize = 15, .baseline = 10}},
    // Super Small: an 8x8 face in the upper part of the cell. Its Greek
    // letters and mathematical signs are other characters' shapes (pi as
    // three bars); those of the Nordic DOS 8x8 font are right.
    {Making::kSmall, "vga8", {}, {}, {"dos865_8x8", 224, 253}},
    // Standard: the display's own.
    {Making::kStandard, ""},
};

const std::string& SourcePath(const FontSources& sources, std::string_view name) {
    const auto it = sources.find(std::string(name));
    if (it == sources.end()) throw FontError("no source font named " + std::string(name));
    return it->second;
}

// Console fonts as code page 437 glyphs, each taking what the ones before it
// lack; `present` marks what they have.
FaceGlyphs ConsoleGlyphs(const std::vector<PsfFont>& fonts) {
    const MappedFont mapped = MapToCp437(fonts);
    FaceGlyphs out;
    out.glyphs = mapped.glyphs;
    for (size_t code = 0; code < 256; ++code) out.present[code] = mapped.source[code] >= 0;
    return out;
}

// A font without a Unicode table, its glyphs `first` to `last` taken as the
// code page 437 characters of those codes.
PsfFont InCp437Order(PsfFont font, const BorrowedCodes& codes) {
    if (!font.unicode.empty() || font.glyphs.size() <= codes.last)
        throw FontError(font.name + ": not a font of 256 glyphs in its code page's order");
    for (size_t code = codes.first; code <= codes.last; ++code) {
        font.unicode[cp437::kToUnicode[code]] = code;
        font.primary[code] = cp437::kToUnicode[code];
    }
    return font;
}

// A font of smaller glyphs moved `right` columns and `down` lines into the
// 8x14 cell.
PsfFont Placed(PsfFont font, int right, int down) {
    if (font.width + right > 8 || font.height + down > kCellLines)
        throw FontError(font.name + ": glyphs of " + std::to_string(font.width) + "x" +
                        std::to_string(font.height) + " do not fit the cell there");
    for (auto& glyph : font.glyphs) {
        for (auto& line : glyph) line = static_cast<uint8_t>(line >> right);
        glyph.insert(glyph.begin(), static_cast<size_t>(down), 0);
        glyph.resize(kCellLines, 0);
    }
    font.width = 8;
    font.height = kCellLines;
    return font;
}

// The outline of a glyph: the pixels around its strokes, the strokes
// themselves left hollow.
Cp437Glyph Outline(const Cp437Glyph& glyph) {
    Cp437Glyph out{};
    for (int y = 0; y < kCellLines; ++y) {
        uint8_t grown = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            if (y + dy < 0 || y + dy >= kCellLines) continue;
            const uint8_t line = glyph[static_cast<size_t>(y + dy)];
            grown |= static_cast<uint8_t>(line | line << 1 | line >> 1);
        }
        out[static_cast<size_t>(y)] = static_cast<uint8_t>(grown & ~glyph[static_cast<size_t>(y)]);
    }
    return out;
}

FaceGlyphs Make(const FontRecipe& recipe, const FontSources& sources, const Cp437Glyphs& standard) {
    switch (recipe.making) {
        case Making::kConsole:
            return ConsoleGlyphs({ReadPsfFile(SourcePath(sources, recipe.source))});
        case Making::kSmall: {
            const BorrowedCodes& borrowed = recipe.borrowed;
            return ConsoleGlyphs(
                {Placed(InCp437Order(ReadPsfFile(SourcePath(sources, borrowed.source)), borrowed),
                        0, 1),
                 Placed(ReadPsfFile(SourcePath(sources, recipe.source)), 0, 1)});
        }
        case Making::kFace: return RasteriseFace(SourcePath(sources, recipe.source), recipe.style);
        case Making::kOutline: {
            // A glyph of 6x12 one column and one line in: its outline takes
            // 7x14, leaving the column between characters free.
            FaceGlyphs font =
                ConsoleGlyphs({Placed(ReadPsfFile(SourcePath(sources, recipe.source)), 1, 1)});
            for (size_t code = 0; code < 256; ++code)
                if (font.present[code]) font.glyphs[code] = Outline(font.glyphs[code]);
            return font;
        }
        case Making::kStandard: break;
    }
    FaceGlyphs font;
    font.glyphs = standard;
    font.present.fill(true);
    return font;
}

}  // namespace

bool IsSharedDrawingCode(int code) { return (code >= 176 && code <= 223) || code == 254; }

std::vector<std::string_view> FontSetSources() {
    std::vector<std::string_view> names;
    for (const FontRecipe& recipe : kRecipes)
        for (std::string_view source : {recipe.source, recipe.borrowed.source})
            if (!source.empty() && std::ranges::find(names, source) == names.end())
                names.push_back(source);
    return names;
}

std::vector<Cp437Glyphs> BuildFontSet(const FontSources& sources, const Cp437Glyphs& standard) {
    std::vector<Cp437Glyphs> fonts;
    for (const FontRecipe& recipe : kRecipes) {
        const FaceGlyphs made = Make(recipe, sources, standard);
        Cp437Glyphs& font = fonts.emplace_back();
        for (size_t code = 0; code < 256; ++code) {
            // A scalable face's symbols for the control codes come out too
            // small to read at this size; the standard face's are kept.
            const bool symbol = code < 32 || code == 127;
            const bool own = made.present[code] && !IsSharedDrawingCode(static_cast<int>(code)) &&
                             !(recipe.making == Making::kFace && symbol);
            font[code] = own ? made.glyphs[code] : standard[code];
        }
        for (const DrawnGlyph& drawn : recipe.drawn) font[drawn.code] = drawn.glyph;
        // A face may draw a digit as a letter (a blackletter 0 as its O): the
        // standard face's digit keeps the two apart.
        for (size_t digit = '0'; digit <= '9'; ++digit)
            for (const char* range : {"AZ", "az"})
                for (size_t letter = static_cast<size_t>(range[0]);
                     letter <= static_cast<size_t>(range[1]); ++letter)
                    if (font[digit] == font[letter]) font[digit] = standard[digit];
        // Nor may it draw a character as an earlier one (an i-grave as its
        // i, a division sign as its colon): the later takes the standard face's.
        for (size_t code = 1; code < 256; ++code) {
            if (IsSharedDrawingCode(static_cast<int>(code))) continue;
            for (size_t earlier = 0; earlier < code; ++earlier)
                if (font[code] == font[earlier]) {
                    font[code] = standard[code];
                    break;
                }
        }
    }
    return fonts;
}

}  // namespace fontbuild
