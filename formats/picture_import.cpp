// Pictures into screens: the stb image loader and libchafa.
#include "formats/picture_import.h"

#include <chafa.h>
#include <stb_image.h>

#include <algorithm>
#include <memory>

#include "base/codepage437.h"
#include "formats/screen_size.h"

namespace formats {

namespace {

// The adapter's cells are 8 x 14 pixels.
constexpr int kCellWidth = 8, kCellHeight = 14;

// What a design can draw a picture with: blocks, half blocks, shades, and
// the single and double lines with their corners and junctions.
constexpr std::u32string_view kSymbols =
    U" █▀▄▌▐░▒▓─│┌┐└┘├┤┬┴┼═║╔╗╚╝╠╣╦╩╬╒╓╕╖╘╙╛╜╞╟╡╢╤╥╧╨╪╫";

// chafa's 16 colours in ANSI order, as the adapter numbers them.
constexpr uint8_t kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
uint8_t PcColour(int ansi) {
    return static_cast<uint8_t>(kPcOfAnsi[ansi & 7] | (ansi & 8));
}

struct StbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

ChafaDitherMode ChafaDither(Dithering d) {
    switch (d) {
        case Dithering::kNone: return CHAFA_DITHER_MODE_NONE;
        case Dithering::kOrdered: return CHAFA_DITHER_MODE_ORDERED;
        default: return CHAFA_DITHER_MODE_DIFFUSION;
    }
}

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
    chafa_canvas_config_set_canvas_mode(
        config, options.iceColours ? CHAFA_CANVAS_MODE_INDEXED_16 : CHAFA_CANVAS_MODE_INDEXED_16_8);
    chafa_canvas_config_set_dither_mode(config, ChafaDither(options.dithering));
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_fill_symbol_map(config, symbols);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, pixels.get(), width,
                                 height, width * 4);

    std::string screen = BlankScreen(0x00);
    const int top = (kRows - rows) / 2, left = (kColumns - columns) / 2;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const auto c = cp437::FromUnicode(chafa_canvas_get_char_at(canvas, x, y));
            gint fore = 0, back = 0;
            chafa_canvas_get_raw_colors_at(canvas, x, y, &fore, &back);
            const uint8_t f = PcColour(std::max(fore, 0)), b = PcColour(std::max(back, 0));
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
