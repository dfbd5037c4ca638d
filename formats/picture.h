// A picture of any size that a foreign file holds: rows of cells, each its
// code page 437 character then its attribute, `width` cells a row. A design
// is an 80 x 25 window of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/screen_size.h"


namespace formats {

// The most cells a picture keeps: thousands of rows of the widest art. Rows
// past it are cut, with a note; it bounds what a hostile file can claim.
inline constexpr size_t kLargestPictureCells = size_t{1} << 22;
// The widest picture kept; columns past it are cut, with a note.
inline constexpr int kWidestPicture = 2048;

struct Picture {
    int width = kColumns, height = 0;
    std::string cells;  // width * height * 2 bytes, row by row
};

// The screen of 80 x 25 cells whose top left is the picture's cell at `row`,
// `column` (0-based); cells past the picture's edges are blanks.
std::string PictureWindow(const Picture& picture, int row, int column);
// What the window at `row`, `column` leaves out of the picture, one note for
// the rows and one for the columns; none when it shows the whole picture.
std::vector<std::string> WindowNotes(const Picture& picture, int row, int column);

// A picture drawn into cell by cell, as a reader goes through a file: it
// grows down to the last row written, and keeps what fits the limits above.
class PictureCanvas {
public:
    explicit PictureCanvas(int width);

    void Put(int64_t row, int64_t column, uint8_t character, uint8_t attribute);
    void Clear();  // every cell gone: an erased screen
    int width() const { return width_; }
    // The rows the canvas may grow to at its width.
    int64_t tallest() const { return tallest_; }

    // The picture, and notes of what the limits cut, if anything.
    Picture Take(std::vector<std::string>& notes) &&;

private:
    int width_;
    int64_t tallest_;
    bool rowsCut_ = false, columnsCut_ = false;
    Picture picture_;
};

}  // namespace formats
