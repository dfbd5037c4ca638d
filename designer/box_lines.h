// The box-drawing characters of code page 437 (179..218) seen as the lines
// that leave a cell: up, down, left and right, each absent, single or double.
// Joining new lines to the ones a cell already holds gives the character
// that shows both: tees, crosses and every mixed single/double form.
#pragma once

#include <cstdint>
#include <vector>

namespace designer {

enum class LineStyle : uint8_t { kNone = 0, kSingle = 1, kDouble = 2 };

// The lines leaving a cell.
struct CellLines {
    LineStyle up = LineStyle::kNone, down = LineStyle::kNone;
    LineStyle left = LineStyle::kNone, right = LineStyle::kNone;
    bool operator==(const CellLines&) const = default;
};

// The lines a character shows; none for a character that is no box line.
CellLines LinesOf(uint8_t character);
// The character that shows the lines. Code page 437 gives the two vertical
// arms one style and the two horizontal arms one style, and has no half
// lines: a lone arm is drawn as the full line of its axis, and an axis with
// two styles takes the double one. No lines at all give a blank.
uint8_t CharacterOf(const CellLines& lines);
// The lines of a cell after new ones are drawn into it: where the new lines
// have an arm on an axis, that axis takes their style, so a double line drawn
// through a single one turns it double; arms of the other axis stay.
CellLines JoinLines(const CellLines& existing, const CellLines& added);

// One cell of an outline, with the lines to draw into it.
struct OutlineCell {
    int16_t row, column;
    CellLines lines;
};

// The outline of a box with corners (row1, column1) and (row2, column2), in
// either order: a frame, or a line when both lie in one row or one column.
// A single cell gives nothing.
std::vector<OutlineCell> BoxOutline(int16_t row1, int16_t column1, int16_t row2, int16_t column2,
                                    LineStyle style);

}  // namespace designer
