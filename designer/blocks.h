// Blocks of a design: a rectangle of cells copied out of the screen's cells,
// flipped, and written back (over what is there, or leaving it where the
// block is blank), and a rectangle filled or coloured in place. Pure: the
// screen is its 4000 bytes of cells (character, attribute), row by row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace designer {

// A rectangle of cells, rows and columns from 1, corners included.
struct CellRect {
    int16_t top = 1, left = 1, bottom = 1, right = 1;
    int16_t rows() const { return static_cast<int16_t>(bottom - top + 1); }
    int16_t columns() const { return static_cast<int16_t>(right - left + 1); }
    bool Contains(int16_t row, int16_t column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    bool operator==(const CellRect&) const = default;
};

// The rectangle with corners at two cells, in either order.
CellRect RectBetween(int16_t row1, int16_t column1, int16_t row2, int16_t column2);

// Cells of a rectangle, row by row (character, attribute). A block made of
// text has holes where its shorter lines end: they never cover the screen.
struct Block {
    int16_t rows = 0, columns = 0;
    std::string cells;
    std::vector<bool> holes;  // a flag per cell, or none when the block has no holes
    bool HoleAt(size_t cell) const { return cell < holes.size() && holes[cell]; }
    bool empty() const { return rows == 0 || columns == 0; }
    bool operator==(const Block&) const = default;
};

Block CopyBlock(std::string_view screen, const CellRect& rect);
// Writes the block with its top-left corner at (row, column); cells that
// fall beyond the screen's edges are left out. Transparent: where the block
// holds a blank (space, 0 or 255), the screen keeps its cell.
void PasteBlock(std::string& screen, const Block& block, int16_t row, int16_t column,
                bool transparent);
// The block mirrored, its characters turned to their mirror images.
Block FlipLeftRight(const Block& block);
Block FlipTopBottom(const Block& block);
// Every cell of the rectangle made the character in the attribute; or given
// the attribute, its character kept.
void FillRect(std::string& screen, const CellRect& rect, uint8_t character, uint8_t attribute);
void ColorRect(std::string& screen, const CellRect& rect, uint8_t attribute);

// The block as UTF-8 text for another program: a line per row, blanks at
// the ends of lines left out.
std::string BlockText(const Block& block);
// Text from another program as a block in one attribute, a row per line
// (at most a screen of them), as Import Text reads a file: cells past the
// end of a shorter line are holes.
Block TextBlock(std::string_view text, uint8_t attribute);

}  // namespace designer
