// Pictures into screens: the stb image loader and libchafa.
#include "formats/picture_import.h"

#include <chafa.h>
#include <stb_image.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/codepage437.h"
#include "base/ega_palette.h"
#include "formats/screen_size.h"

namespace formats {

namespace {

// The adapter's cells are 8 x 14 pixels.
constexpr int kCellWidth = 8, kCellHeight = 14;

// What a design can draw a picture with: blocks, half blocks, shades, and
// the single and double lines with their corners and junctions.
constexpr std::u32string_view kSymbols =
    U" █▀▄▌▐░▒▓─│┌┐└┘├┤┬┴┼═║╔╗╚╝╠╣╦╩╬╒╓╕╖╘╙╛╜╞╟╡╢╤╥╧╨╪╫";

// A colour as its three 8-bit parts, with room for a dithering error.
struct Rgb {
    int r = 0, g = 0, b = 0;
};
Rgb Parts(uint32_t c) {
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
            static_cast<int>(c & 0xFF)};
}
long Distance(Rgb a, Rgb b) {
    const long r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return r * r + g * g + bl * bl;
}
// The nearest of the first `count` EGA colours.
int Nearest(Rgb c, int count) {
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (Distance(c, Parts(ega::kPalette[static_cast<size_t>(i)])) <
            Distance(c, Parts(ega::kPalette[static_cast<size_t>(best)])))
            best = i;
    return best;
}

// The symbols that show a cell's two colours the other way round: drawn so,
// the colour that needs one of the bright 16 can be the foreground's.
char32_t Inverse(char32_t c) {
    switch (c) {
        case U' ': return U'█';
        case U'█': return U' ';
        case U'▀': return U'▄';
        case U'▄': return U'▀';
        case U'▌': return U'▐';
        case U'▐': return U'▌';
        case U'░': return U'▓';
        case U'▓': return U'░';
        case U'▒': return U'▒';
        default: return 0;
    }
}

// How much of a cell a symbol's foreground covers, in sixteenths: a colour
// that shows in less of the cell weighs less when it is matched, and what
// it misses by spreads less.
int Coverage(char32_t c) {
    switch (c) {
        case U' ': return 0;
        case U'█': return 16;
        case U'░': return 4;
        case U'▓': return 12;
        case U'▀':
        case U'▄':
        case U'▌':
        case U'▐':
        case U'▒': return 8;
        default: return 3;  // a line
    }
}

// A 4 x 4 ordered-dither matrix, 0..15.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// Half the step between two of the EGA's levels (00, 55, AA, FF).
constexpr int kDitherSpread = 85;

struct StbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

PictureImport Refused(std::string why) { return PictureImport{{}, std::move(why)}; }

}  // namespace

bool IsPictureFile(std::string_view file) {
    int w = 0, h = 0, channels = 0;
    return file.size() <= static_cast<size_t>(INT32_MAX) &&
           stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                                 static_cast<int>(file.size()), &w, &h, &channels) == 1;
}

PictureImport ImportPicture(std::string_view file, const PictureImportOptions& options) {
    int width = 0, height = 0, channels = 0;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(file.data());
    const int size = static_cast<int>(std::min<size_t>(file.size(), INT32_MAX));
    // The header first: a size claimed past the limits is refused before
    // anything is decoded.
    if (file.size() > static_cast<size_t>(INT32_MAX) ||
        stbi_info_from_memory(bytes, size, &width, &height, &channels) != 1)
        return Refused("The file is not a picture Vitrano can read (PNG, JPEG, GIF or BMP).");
    if (width <= 0 || height <= 0 || width > kWidestPicturePixels ||
        height > kWidestPicturePixels ||
        static_cast<long long>(width) * height > kLargestPicturePixels)
        return Refused("The picture is too large: " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels.");
    const std::unique_ptr<unsigned char, StbFree> pixels(
        stbi_load_from_memory(bytes, size, &width, &height, &channels, 4));
    if (!pixels)
        return Refused(std::string("The picture is damaged: ") + stbi_failure_reason() + ".");

    // The cells the picture fills with its proportions kept.
    const double scale = std::min(static_cast<double>(kColumns * kCellWidth) / width,
                                  static_cast<double>(kRows * kCellHeight) / height);
    const int columns = std::clamp(static_cast<int>(width * scale / kCellWidth + 0.5), 1, kColumns);
    const int rows = std::clamp(static_cast<int>(height * scale / kCellHeight + 0.5), 1, kRows);

    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    for (const char32_t c : kSymbols) chafa_symbol_map_add_by_range(symbols, c, c);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, columns, rows);
    chafa_canvas_config_set_cell_geometry(config, kCellWidth, kCellHeight);
    // chafa chooses each cell's symbol and two colours in true colour: its
    // own 16 colours are an xterm's, not the adapter's, and this version
    // takes no other palette. The colours are then matched to the EGA's
    // here, dithered across the cells as the user chose.
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_fill_symbol_map(config, symbols);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, pixels.get(), width,
                                 height, width * 4);

    std::string screen = BlankScreen(0x00);
    const int top = (kRows - rows) / 2, left = (kColumns - columns) / 2;
    const int backgrounds = options.iceColours ? 16 : 8;
    // The errors the diffusion carries to the cells not yet matched, for
    // the colour chafa gave each cell's foreground and its background.
    std::vector<Rgb> foreError(static_cast<size_t>(columns + 2) * (rows + 1)),
        backError(foreError.size());
    auto errorAt = [columns](std::vector<Rgb>& e, int x, int y) -> Rgb& {
        return e[static_cast<size_t>(y) * (columns + 2) + x + 1];
    };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            gint foreRgb = 0, backRgb = 0;
            chafa_canvas_get_raw_colors_at(canvas, x, y, &foreRgb, &backRgb);
            Rgb fore = Parts(static_cast<uint32_t>(foreRgb)),
                back = Parts(static_cast<uint32_t>(backRgb));
            if (options.dithering == Dithering::kDiffusion) {
                const Rgb ef = errorAt(foreError, x, y), eb = errorAt(backError, x, y);
                fore = {fore.r + ef.r, fore.g + ef.g, fore.b + ef.b};
                back = {back.r + eb.r, back.g + eb.g, back.b + eb.b};
            } else if (options.dithering == Dithering::kOrdered) {
                const int o = (kBayer[y % 4][x % 4] * 2 - 15) * kDitherSpread / 32;
                fore = {fore.r + o, fore.g + o, fore.b + o};
                back = {back.r + o, back.g + o, back.b + o};
            }
            // The symbol as chafa drew it, or its inverse with the colours
            // swapped, whichever shows them nearer.
            char32_t symbol = chafa_canvas_get_char_at(canvas, x, y);
            int f = Nearest(fore, 16), b = Nearest(back, backgrounds);
            bool swapped = false;
            const int cover = Coverage(symbol);
            if (const char32_t inverse = Inverse(symbol)) {
                const int f2 = Nearest(back, 16), b2 = Nearest(fore, backgrounds);
                const long as = cover * Distance(fore, Parts(ega::kPalette[f])) +
                                (16 - cover) * Distance(back, Parts(ega::kPalette[b]));
                const long other = cover * Distance(fore, Parts(ega::kPalette[b2])) +
                                   (16 - cover) * Distance(back, Parts(ega::kPalette[f2]));
                if (other < as) {
                    symbol = inverse;
                    f = f2;
                    b = b2;
                    swapped = true;
                }
            }
            if (options.dithering == Dithering::kDiffusion) {
                // What the cell's two colours missed by, to its neighbours:
                // 7/16 right, 3/16 below left, 5/16 below, 1/16 below right.
                const Rgb shownFore = Parts(ega::kPalette[swapped ? b : f]),
                          shownBack = Parts(ega::kPalette[swapped ? f : b]);
                const int fw = cover, bw = 16 - cover;
                const Rgb missF{(fore.r - shownFore.r) * fw / 16, (fore.g - shownFore.g) * fw / 16,
                                (fore.b - shownFore.b) * fw / 16};
                const Rgb missB{(back.r - shownBack.r) * bw / 16, (back.g - shownBack.g) * bw / 16,
                                (back.b - shownBack.b) * bw / 16};
                const struct {
                    int dx, dy, weight;
                } spread[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
                for (const auto& d : spread) {
                    if (x + d.dx >= columns) continue;
                    Rgb& ef = errorAt(foreError, x + d.dx, y + d.dy);
                    Rgb& eb = errorAt(backError, x + d.dx, y + d.dy);
                    ef = {ef.r + missF.r * d.weight / 16, ef.g + missF.g * d.weight / 16,
                          ef.b + missF.b * d.weight / 16};
                    eb = {eb.r + missB.r * d.weight / 16, eb.g + missB.g * d.weight / 16,
                          eb.b + missB.b * d.weight / 16};
                }
            }
            const auto c = cp437::FromUnicode(symbol);
            const size_t at = (static_cast<size_t>(top + y) * kColumns + left + x) * 2;
            screen[at] = static_cast<char>(c.value_or(' '));
            screen[at + 1] = static_cast<char>((b & 8 ? 0x80 : 0) | (b & 7) << 4 | f);
        }
    chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(symbols);
    return PictureImport{std::move(screen), {}};
}

}  // namespace formats
