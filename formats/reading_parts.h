// What the readers of foreign files share: little-endian words, a cursor that
// writes text into a picture as a terminal would, the fonts and palettes that
// art files carry, and the last step of every reading.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/picture.h"
#include "formats/screen_size.h"
#include "formats/text_screen.h"

namespace formats::reading {

inline constexpr uint8_t kDefaultAttr = 0x07;

inline uint16_t Word(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

// The cursor of a text stream (ANSI, PCBoard, Avatar, plain text) over a
// picture `width` cells wide: text wraps at the width, and rows past the
// picture's limit are counted as cut, however far a file moves the cursor.
class TextCursor {
public:
    explicit TextCursor(int width) : canvas(width) {}

    PictureCanvas canvas;
    int64_t row = 0;
    int column = 0;
    uint8_t attribute = kDefaultAttr;

    int width() const { return canvas.width(); }
    void Put(uint8_t c) {
        canvas.Put(row, column, c, attribute);
        if (++column == width()) {
            column = 0;
            Down(1);
        }
    }
    void Down(int64_t n) { row = std::min(row + n, canvas.tallest()); }
    void Up(int64_t n) { row = std::max<int64_t>(0, row - n); }
    void Right(int64_t n) { column = static_cast<int>(std::min<int64_t>(width() - 1, column + n)); }
    void Left(int64_t n) { column = static_cast<int>(std::max<int64_t>(0, column - n)); }
    // 1-based, as the files count; held to the picture.
    void MoveTo(int64_t oneBasedRow, int64_t oneBasedColumn) {
        row = std::clamp<int64_t>(oneBasedRow - 1, 0, canvas.tallest());
        column = static_cast<int>(std::clamp<int64_t>(oneBasedColumn - 1, 0, width() - 1));
    }
    void LineEnd() {
        Down(1);
        column = 0;
    }
    // The next multiple of 8, as the DOS console puts a tab.
    void Tab() {
        for (int n = 8 - column % 8; n > 0; --n) Put(' ');
    }
    void EraseToLineEnd() {
        for (int c = column; c < width(); ++c) canvas.Put(row, c, ' ', attribute);
    }
    void ClearScreen() {
        canvas.Clear();
        row = column = 0;
    }
};

// A reading of the picture drawn: its top left screen, what the limits cut.
inline ScreenReading Finish(PictureCanvas&& canvas, std::string_view format) {
    ScreenReading r;
    r.picture = std::move(canvas).Take(r.notes);
    r.screen = PictureWindow(r.picture, 0, 0);
    r.format = format;
    return r;
}

// Cell pairs laid out `width` cells a row (cut at kWidestPicture).
ScreenReading CellRows(std::string_view cells, int width, std::string_view format);

// The font an art file carries, of `lines` scan lines a glyph and `count`
// glyphs: taken when the design's 14 lines, noted as unused otherwise.
void TakeFont(ScreenReading& r, std::string_view font, int lines, int count);
// The 16 colours an art file carries as 6-bit red, green, blue triples
// (`rgb` three bytes a colour): noted as unused unless they are the EGA's.
void NotePalette(ScreenReading& r, std::string_view rgb);
// The EGA colour nearest to 0xRRGGBB, and whether it is that colour exactly.
int NearestColour(uint32_t rgb, bool& exact);

}  // namespace formats::reading
