// Copying, pasting and flipping blocks of cells.
#include "designer/blocks.h"

#include <algorithm>
#include <vector>

#include "base/codepage437.h"
#include "base/screen_geometry.h"
#include "designer/mirror_table.h"
#include "formats/text_import.h"

namespace designer {

namespace {

// A cell is its character byte followed by its attribute byte, so offset + 1 is the attribute
// wherever a cell's offset is used below.
constexpr size_t kCellBytes = 2;

// Block rows and columns count from 0, while screen positions count from 1. In a block 10 columns
// wide, row 2, column 3 starts at byte (2 * 10 + 3) * 2 = 46.
size_t BlockOffset(const Block& block, int16_t row, int16_t column) {
    return (static_cast<size_t>(row) * static_cast<size_t>(block.columns) +
            static_cast<size_t>(column)) *
           kCellBytes;
}

bool IsBlank(uint8_t c) { return c == ' ' || c == 0 || c == 255; }

Block Mirrored(const Block& block, MirrorAxis axis) {
    // Starting from a copy gives the result its size and its hole flags, so the loop only
    // overwrites. It reads from the untouched source, as flipping in place would read cells
    // already replaced.
    Block out = block;
    for (int16_t r = 0; r < block.rows; ++r)
        for (int16_t c = 0; c < block.columns; ++c) {
            const int16_t fromRow = axis == MirrorAxis::kTopBottom ? block.rows - 1 - r : r;
            // With 5 columns, column 0 takes from column 4 and column 2 from itself.
            const int16_t fromColumn = axis == MirrorAxis::kLeftRight ? block.columns - 1 - c : c;
            const size_t from = BlockOffset(block, fromRow, fromColumn);
            const size_t to = BlockOffset(out, r, c);
            // Holes are flagged per cell, not per byte, hence the division; they move with their
            // cells.
            if (!block.holes.empty()) out.holes[to / kCellBytes] = block.HoleAt(from / kCellBytes);
            out.cells[to] =
                static_cast<char>(MirroredChar(static_cast<uint8_t>(block.cells[from]), axis));
            out.cells[to + 1] = block.cells[from + 1];
        }
    return out;
}

// Hands change a pointer to the character byte of each cell in the rectangle. The bounds are
// clipped to the screen first, so a rectangle wholly outside it changes nothing.
template <typename Change>
void ForEachCell(std::string& screen, const CellRect& rect, Change change) {
    for (int16_t row = std::max<int16_t>(rect.top, 1);
         row <= std::min<int16_t>(rect.bottom, screen::kRows); ++row)
        for (int16_t column = std::max<int16_t>(rect.left, 1);
             column <= std::min<int16_t>(rect.right, screen::kColumns); ++column)
            change(&screen[screen::CellOffset(row, column)]);
}

}  // namespace

CellRect RectBetween(int16_t row1, int16_t column1, int16_t row2, int16_t column2) {
    return {std::min(row1, row2), std::min(column1, column2), std::max(row1, row2),
            std::max(column1, column2)};
}

// The rectangle must lie on the screen: nothing is clipped here, and columns past the right edge
// would read on into the next row. Holes stay empty, so every copied cell counts as solid.
Block CopyBlock(std::string_view screen, const CellRect& rect) {
    Block block{rect.rows(), rect.columns(), {}, {}};
    block.cells.reserve(static_cast<size_t>(block.rows * block.columns) * kCellBytes);
    for (int16_t row = rect.top; row <= rect.bottom; ++row)
        block.cells.append(screen.substr(screen::CellOffset(row, rect.left),
                                         static_cast<size_t>(block.columns) * kCellBytes));
    return block;
}

void PasteBlock(std::string& screen, const Block& block, int16_t row, int16_t column,
                bool transparent) {
    for (int16_t r = 0; r < block.rows; ++r) {
        // The corner may lie off the screen, as each cell is tested by itself: pasted at row 0,
        // block row 0 is skipped and block row 1 lands on row 1.
        const int16_t screenRow = static_cast<int16_t>(row + r);
        if (screenRow < 1 || screenRow > screen::kRows) continue;
        for (int16_t c = 0; c < block.columns; ++c) {
            const int16_t screenColumn = static_cast<int16_t>(column + c);
            if (screenColumn < 1 || screenColumn > screen::kColumns) continue;
            const size_t from = BlockOffset(block, r, c);
            // Holes are skipped in an opaque paste too, unlike blanks, which are skipped only in a
            // transparent one.
            if (block.HoleAt(from / kCellBytes)) continue;
            if (transparent && IsBlank(static_cast<uint8_t>(block.cells[from]))) continue;
            screen.replace(screen::CellOffset(screenRow, screenColumn), kCellBytes, block.cells,
                           from, kCellBytes);
        }
    }
}

Block FlipLeftRight(const Block& block) { return Mirrored(block, MirrorAxis::kLeftRight); }
Block FlipTopBottom(const Block& block) { return Mirrored(block, MirrorAxis::kTopBottom); }

void FillRect(std::string& screen, const CellRect& rect, uint8_t character, uint8_t attribute) {
    ForEachCell(screen, rect, [=](char* cell) {
        cell[0] = static_cast<char>(character);
        cell[1] = static_cast<char>(attribute);
    });
}

void ColorRect(std::string& screen, const CellRect& rect, uint8_t attribute) {
    ForEachCell(screen, rect, [=](char* cell) { cell[1] = static_cast<char>(attribute); });
}

std::string BlockText(const Block& block) {
    std::string text;
    for (int16_t r = 0; r < block.rows; ++r) {
        std::string line;
        for (int16_t c = 0; c < block.columns; ++c) line += block.cells[BlockOffset(block, r, c)];
        // The length is given because the set contains a zero byte, which would otherwise end it.
        // Trimming comes before the conversion to UTF-8, while a cell is still one byte.
        const size_t end = line.find_last_not_of(std::string_view(" \0\xFF", 3));
        line.resize(end == std::string::npos ? 0 : end + 1);
        if (r > 0) text += '\n';
        text += cp437::ToUtf8(line);
    }
    return text;
}

Block TextBlock(std::string_view text, uint8_t attribute) {
    std::vector<std::string> lines = formats::TextLines(text);
    if (lines.size() > static_cast<size_t>(screen::kRows)) lines.resize(screen::kRows);
    size_t width = 0;
    for (std::string& line : lines) {
        if (line.size() > static_cast<size_t>(screen::kColumns)) line.resize(screen::kColumns);
        width = std::max(width, line.size());
    }
    Block block;
    // Text without a single character gives the empty block, with no rows even if it had blank
    // lines.
    if (width == 0) return block;
    block.rows = static_cast<int16_t>(lines.size());
    block.columns = static_cast<int16_t>(width);
    for (const std::string& line : lines)
        for (size_t c = 0; c < width; ++c) {
            // Lines of 2 and 4 characters make a block 4 wide; the first row's last two cells are
            // spaces flagged as holes. Spaces within a line are not holes.
            block.cells += c < line.size() ? line[c] : ' ';
            block.cells += static_cast<char>(attribute);
            block.holes.push_back(c >= line.size());
        }
    return block;
}

}  // namespace designer
