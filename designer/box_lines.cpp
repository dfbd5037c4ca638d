// The box-line junctions, as one table of the 40 box characters.
#include "designer/box_lines.h"

#include <algorithm>
#include <array>

namespace designer {

namespace {

// Box characters are turned into the arms that leave a cell, and arms back into characters,
// through one table read both ways. Drawing into a cell goes from LinesOf through JoinLines to
// CharacterOf, with BoxOutline supplying the arms to add. The functions keep no state, so a result
// depends on the arguments alone.
constexpr LineStyle N = LineStyle::kNone, S = LineStyle::kSingle, D = LineStyle::kDouble;

// Characters 179..218 by their lines: up, down, left, right.
constexpr std::array<CellLines, 40> kBoxCharacters = {{
    {S, S, N, N},  // 179 │
    {S, S, S, N},  // 180 ┤
    {S, S, D, N},  // 181 ╡
    {D, D, S, N},  // 182 ╢
    {N, D, S, N},  // 183 ╖
    {N, S, D, N},  // 184 ╕
    {D, D, D, N},  // 185 ╣
    {D, D, N, N},  // 186 ║
    {N, D, D, N},  // 187 ╗
    {D, N, D, N},  // 188 ╝
    {D, N, S, N},  // 189 ╜
    {S, N, D, N},  // 190 ╛
    {N, S, S, N},  // 191 ┐
    {S, N, N, S},  // 192 └
    {S, N, S, S},  // 193 ┴
    {N, S, S, S},  // 194 ┬
    {S, S, N, S},  // 195 ├
    {N, N, S, S},  // 196 ─
    {S, S, S, S},  // 197 ┼
    {S, S, N, D},  // 198 ╞
    {D, D, N, S},  // 199 ╟
    {D, N, N, D},  // 200 ╚
    {N, D, N, D},  // 201 ╔
    {D, N, D, D},  // 202 ╩
    {N, D, D, D},  // 203 ╦
    {D, D, N, D},  // 204 ╠
    {N, N, D, D},  // 205 ═
    {D, D, D, D},  // 206 ╬
    {S, N, D, D},  // 207 ╧
    {D, N, S, S},  // 208 ╨
    {N, S, D, D},  // 209 ╤
    {N, D, S, S},  // 210 ╥
    {D, N, N, S},  // 211 ╙
    {S, N, N, D},  // 212 ╘
    {N, S, N, D},  // 213 ╒
    {N, D, N, S},  // 214 ╓
    {D, D, S, S},  // 215 ╫
    {S, S, D, D},  // 216 ╪
    {S, N, S, N},  // 217 ┘
    {N, S, N, S},  // 218 ┌
}};
// Entry i is character 179 + i, so the last of the 40 is 218. The table's order is therefore
// fixed.
constexpr uint8_t kFirstBoxCharacter = 179;
constexpr uint8_t kBlank = ' ';

// Works because the styles are numbered in order of strength: none 0, single 1, double 2.
LineStyle Stronger(LineStyle a, LineStyle b) { return std::max(a, b); }

}  // namespace

CellLines LinesOf(uint8_t character) {
    // Letters, blanks and other characters outside 179..218 have no arms, so a line drawn over
    // them joins nothing.
    if (character < kFirstBoxCharacter || character >= kFirstBoxCharacter + kBoxCharacters.size())
        return {};
    return kBoxCharacters[character - kFirstBoxCharacter];
}

uint8_t CharacterOf(const CellLines& lines) {
    CellLines shown = lines;
    const bool vertical = shown.up != N || shown.down != N;
    const bool horizontal = shown.left != N || shown.right != N;
    if (!vertical && !horizontal) return kBlank;
    // Each axis gets one style, the stronger of its two arms: {S, D, N, S} becomes {D, D, N, S},
    // character 199.
    const LineStyle v = Stronger(shown.up, shown.down), h = Stronger(shown.left, shown.right);
    // A lone arm on an axis that meets the other axis stays a tee or a
    // corner; an axis on its own is drawn whole.
    if (!horizontal) shown.up = shown.down = v;
    // A lone right arm in single style becomes left and right, character 196.
    if (!vertical) shown.left = shown.right = h;
    // Only arms that are present are restyled; filling in an absent one would turn a corner into a
    // tee or a cross.
    if (shown.up != N) shown.up = v;
    if (shown.down != N) shown.down = v;
    if (shown.left != N) shown.left = h;
    if (shown.right != N) shown.right = h;
    // The table covers every case: 2 vertical lines, 2 horizontal ones, and 3 × 3 arm patterns in
    // 4 style pairs make 40.
    for (size_t i = 0; i < kBoxCharacters.size(); ++i)
        if (kBoxCharacters[i] == shown) return static_cast<uint8_t>(kFirstBoxCharacter + i);
    return kBlank;  // not reached: every shape with both styles fixed is in the table
}

CellLines JoinLines(const CellLines& existing, const CellLines& added) {
    CellLines out = existing;
    if (added.up != N || added.down != N) {
        // The added style wins even when it is the weaker, so a single line drawn along a double
        // one turns it single.
        const LineStyle v = Stronger(added.up, added.down);
        if (out.up != N || added.up != N) out.up = v;
        if (out.down != N || added.down != N) out.down = v;
    }
    if (added.left != N || added.right != N) {
        const LineStyle h = Stronger(added.left, added.right);
        // An arm exists afterwards if either side had it. A double down arm added to 196 leaves
        // its horizontal arms single and gives 210.
        if (out.left != N || added.left != N) out.left = h;
        if (out.right != N || added.right != N) out.right = h;
    }
    return out;
}

std::vector<OutlineCell> BoxOutline(int16_t row1, int16_t column1, int16_t row2, int16_t column2,
                                    LineStyle s) {
    const int16_t top = std::min(row1, row2), bottom = std::max(row1, row2);
    const int16_t left = std::min(column1, column2), right = std::max(column1, column2);
    std::vector<OutlineCell> cells;
    // A single cell has no direction to draw in.
    if (top == bottom && left == right) return cells;
    for (int16_t row = top; row <= bottom; ++row) {
        for (int16_t column = left; column <= right; ++column) {
            const bool onEdge = row == top || row == bottom || column == left || column == right;
            if (!onEdge) continue;
            CellLines lines;
            // Each edge runs to the corners and no further; a line is an
            // edge with no other.
            if (column == left || column == right) {
                // In a one-row line both tests fail, so its ends get no vertical arms.
                if (row > top) lines.up = s;
                if (row < bottom) lines.down = s;
            }
            if (row == top || row == bottom) {
                // The top left corner gets only right and down, which shows as 218 in single
                // style.
                if (column > left) lines.left = s;
                if (column < right) lines.right = s;
            }
            cells.push_back({row, column, lines});
        }
    }
    return cells;
}

}  // namespace designer
