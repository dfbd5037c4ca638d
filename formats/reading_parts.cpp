// Cells laid out in rows, and the fonts and colours of art files.
#include "formats/reading_parts.h"

#include "base/ega_palette.h"

namespace formats::reading {

ScreenReading CellRows(std::string_view cells, int width, std::string_view format) {
    PictureCanvas canvas(width);
    const size_t count = cells.size() / 2;
    const auto w = static_cast<size_t>(std::max(width, 1));  // columns past the widest are cut
    // Cells past the last row the picture keeps are cut: one row of them is
    // put, so that the cut is noted.
    for (size_t cell = 0; cell < count && static_cast<int64_t>(cell / w) <= canvas.tallest();
         ++cell)
        canvas.Put(static_cast<int64_t>(cell / w), static_cast<int64_t>(cell % w),
                   static_cast<uint8_t>(cells[cell * 2]), static_cast<uint8_t>(cells[cell * 2 + 1]));
    return Finish(std::move(canvas), format);
}

void TakeFont(ScreenReading& r, std::string_view font, int lines, int count) {
    if (lines != 14) {
        r.notes.push_back("The file's font is " + std::to_string(lines) +
                          " lines high, not 14: it was not used.");
        return;
    }
    r.glyphs = std::string(font.substr(0, 256 * 14));
    if (count > 256) r.notes.push_back("Only the first 256 characters of the file's font were used.");
}

void NotePalette(ScreenReading& r, std::string_view rgb) {
    for (size_t colour = 0; colour < 16; ++colour) {
        const uint32_t want = ega::kPalette[colour];
        for (int part = 0; part < 3; ++part) {
            // 6-bit levels: the EGA's 00h, 15h, 2Ah and 3Fh are its 8-bit ones / 4.
            const auto level = static_cast<uint8_t>(rgb[colour * 3 + static_cast<size_t>(part)]);
            if (level != ((want >> (16 - 8 * part)) & 0xFF) >> 2) {
                r.notes.push_back("The file's own palette was not used.");
                return;
            }
        }
    }
}

int NearestColour(uint32_t rgb, bool& exact) {
    int best = 0;
    long bestDistance = -1;
    for (int colour = 0; colour < 16; ++colour) {
        const uint32_t c = ega::kPalette[static_cast<size_t>(colour)];
        long distance = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const long d = static_cast<long>((rgb >> shift) & 0xFF) - ((c >> shift) & 0xFF);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            best = colour;
            bestDistance = distance;
        }
    }
    exact = bestDistance == 0;
    return best;
}

}  // namespace formats::reading
