// Reads the text screen back from a screenshot of the window (a binary PPM):
// every 8x14 cell is matched against the power-on glyphs in its two colours.
// Prints 25 lines of text (UTF-8), then 25 lines of attributes, two hex
// digits per cell (background, foreground); a cell of one colour is a blank
// with both digits that colour, a cell that matches no glyph shows "?".
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/codepage437.h"
#include "machine/machine.h"
#include "machine/frame_renderer.h"

namespace {

using platform::kEgaPalette;

// Pixels are kept as the file stores them, three bytes each in red, green, blue order, row after
// row from the top with no padding, so pixel (x, y) starts at byte (y * width + x) * 3.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// The screenshot tool writes the plainest image format there is; reading it
// takes a header and one block read, no image library.
bool ReadPpm(const char* path, Image& image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    // A file that could not be opened or has a malformed header also ends here, because the failed
    // reads leave magic empty or a number at zero. A maximum of 255 is what makes each channel one
    // byte.
    if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) return false;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more would eat
    // pixels whose value happens to be that of a space or newline.
    in.get();
    image.rgb.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()),
            static_cast<std::streamsize>(image.rgb.size()));
    // A short pixel block sets the stream's fail bit, so a truncated file is refused.
    return static_cast<bool>(in);
}

int PaletteIndex(const Image& image, int x, int y) {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
    const uint32_t rgb = static_cast<uint32_t>(image.rgb[i]) << 16 |
                         static_cast<uint32_t>(image.rgb[i + 1]) << 8 | image.rgb[i + 2];
    // Only an exact colour match counts, so a blended or smoothed pixel gives -1.
    for (size_t c = 0; c < kEgaPalette.size(); ++c)
        if (kEgaPalette[c] == rgb) return static_cast<int>(c);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Image image;
    if (argc != 2 || !ReadPpm(argv[1], image)) {
        std::fprintf(stderr, "usage: window_screen SCREENSHOT.ppm (binary PPM of the window)\n");
        return 2;
    }
    using namespace platform;
    // The frame is taken to be drawn at the largest whole scale that fits and centred. A window
    // 2.5 frames wide and 3 high gives scale 2, with a quarter of a frame left over at each side
    // and half a frame above and below.
    const int scale = std::max(1, std::min(image.width / kFrameWidth, image.height / kFrameHeight));
    const int offsetX = std::max(0, (image.width - kFrameWidth * scale) / 2);
    const int offsetY = std::max(0, (image.height - kFrameHeight * scale) / 2);
    const GlyphTable& glyphs = PowerOnGlyphs();
    std::ostringstream text, attrs;
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            int pixels[kCellHeight][kCellWidth];
            int first = -1, second = -1;
            bool foreign = false;
            for (int y = 0; y < kCellHeight; ++y)
                for (int x = 0; x < kCellWidth; ++x) {
                    // Samples the middle of each scaled pixel: at scale 2, x = 3 in column 1 reads
                    // offsetX + (8 + 3) * 2 + 1.
                    const int p =
                        PaletteIndex(image, offsetX + (col * kCellWidth + x) * scale + scale / 2,
                                     offsetY + (row * kCellHeight + y) * scale + scale / 2);
                    pixels[y][x] = p;
                    if (p < 0)
                        foreign = true;
                    else if (first < 0)
                        first = p;
                    else if (p != first && second < 0)
                        second = p;
                    else if (p != first && p != second)
                        foreign = true;
                }
            uint8_t ch = '?';
            // The defaults hold for blank and foreign cells. Zero replaces a missing colour, since
            // -1 would index before kHex.
            int fg = first < 0 ? 0 : first, bg = fg;
            if (!foreign && second < 0) {
                ch = ' ';
            } else if (!foreign) {
                bool found = false;
                for (int code = 1; code < 256 && !found; ++code) {
                    // The top left pixel may be ink or paper, so both orders are tried. Where two
                    // glyphs are exact inverses, the lower code wins.
                    for (const auto& [ink, paper] :
                         {std::pair{first, second}, std::pair{second, first}}) {
                        bool same = true;
                        // Bit 7 is the leftmost pixel. Only two colours are left here, so whatever
                        // is not ink is paper.
                        for (int y = 0; y < kCellHeight && same; ++y)
                            for (int x = 0; x < kCellWidth && same; ++x)
                                same =
                                    ((glyphs[static_cast<size_t>(code)][static_cast<size_t>(y)] >>
                                      (7 - x)) &
                                     1) == (pixels[y][x] == ink);
                        if (same) {
                            ch = static_cast<uint8_t>(code);
                            fg = ink;
                            bg = paper;
                            found = true;
                            break;
                        }
                    }
                }
                if (!found) {
                    fg = first;
                    bg = second;
                }
            }
            text << cp437::ToUtf8(std::string(1, static_cast<char>(ch)));
            attrs << kHex[bg] << kHex[fg] << (col + 1 < kColumns ? " " : "");
        }
        text << '\n';
        attrs << '\n';
    }
    // Both blocks are filled in one pass over the cells, so they are buffered to come out one
    // after the other.
    std::cout << text.str() << attrs.str();
    return 0;
}
