// The box-line junctions: lines of either style meeting at ends, tees and
// crosses, and outlines drawn over outlines.
#include "designer/box_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/codepage437.h"

namespace {

using designer::CellLines;
using designer::LineStyle;

constexpr LineStyle N = LineStyle::kNone, S = LineStyle::kSingle, D = LineStyle::kDouble;

// What a cell shows after new lines are drawn over the character it held.
uint8_t JoinedCharacter(uint8_t existing, const CellLines& added) {
    return designer::CharacterOf(designer::JoinLines(designer::LinesOf(existing), added));
}

std::string Shown(uint8_t character) {
    return cp437::ToUtf8(std::string(1, static_cast<char>(character)));
}

TEST(BoxLines, EveryBoxCharacterIsReadBackAsItself) {
    for (int c = 179; c <= 218; ++c) {
        const auto code = static_cast<uint8_t>(c);
        EXPECT_EQ(designer::CharacterOf(designer::LinesOf(code)), code) << Shown(code);
    }
    EXPECT_EQ(designer::LinesOf(178), CellLines{});
    EXPECT_EQ(designer::LinesOf(219), CellLines{});
    EXPECT_EQ(designer::LinesOf('A'), CellLines{});
}

// A line already in the cell (a character), new lines drawn into it, and the
// character that must show both.
struct Meeting {
    const char* existing;
    CellLines added;
    const char* joined;
};

void ExpectJoins(const std::vector<Meeting>& cases) {
    for (const Meeting& m : cases) {
        const std::string existing = cp437::FromUtf8(m.existing);
        ASSERT_EQ(existing.size(), 1u) << m.existing;
        EXPECT_EQ(Shown(JoinedCharacter(static_cast<uint8_t>(existing[0]), m.added)), m.joined)
            << m.existing << " joined";
    }
}

TEST(BoxLines, ALineCrossingAnotherOfEitherStyle) {
    ExpectJoins({
        {"│", {N, N, S, S}, "┼"},
        {"│", {N, N, D, D}, "╪"},
        {"║", {N, N, S, S}, "╫"},
        {"║", {N, N, D, D}, "╬"},
        {"─", {S, S, N, N}, "┼"},
        {"─", {D, D, N, N}, "╫"},
        {"═", {S, S, N, N}, "╪"},
        {"═", {D, D, N, N}, "╬"},
    });
}

TEST(BoxLines, ALineEndingOnAnotherMakesATee) {
    ExpectJoins({
        // From the left and from the right onto a vertical line.
        {"│", {N, N, S, N}, "┤"},
        {"│", {N, N, D, N}, "╡"},
        {"║", {N, N, S, N}, "╢"},
        {"║", {N, N, D, N}, "╣"},
        {"│", {N, N, N, S}, "├"},
        {"│", {N, N, N, D}, "╞"},
        {"║", {N, N, N, S}, "╟"},
        {"║", {N, N, N, D}, "╠"},
        // From above and from below onto a horizontal line.
        {"─", {S, N, N, N}, "┴"},
        {"─", {D, N, N, N}, "╨"},
        {"═", {S, N, N, N}, "╧"},
        {"═", {D, N, N, N}, "╩"},
        {"─", {N, S, N, N}, "┬"},
        {"─", {N, D, N, N}, "╥"},
        {"═", {N, S, N, N}, "╤"},
        {"═", {N, D, N, N}, "╦"},
    });
}

TEST(BoxLines, TwoEndsMeetingMakeACorner) {
    // A corner drawn where two line ends meet: each arm in its own style.
    const struct {
        CellLines first, second;
        const char* corner;
    } cases[] = {
        {{N, S, N, N}, {N, N, N, S}, "┌"}, {{N, D, N, N}, {N, N, N, S}, "╓"},
        {{N, S, N, N}, {N, N, N, D}, "╒"}, {{N, D, N, N}, {N, N, N, D}, "╔"},
        {{N, S, N, N}, {N, N, S, N}, "┐"}, {{N, D, N, N}, {N, N, S, N}, "╖"},
        {{N, S, N, N}, {N, N, D, N}, "╕"}, {{N, D, N, N}, {N, N, D, N}, "╗"},
        {{S, N, N, N}, {N, N, N, S}, "└"}, {{D, N, N, N}, {N, N, N, S}, "╙"},
        {{S, N, N, N}, {N, N, N, D}, "╘"}, {{D, N, N, N}, {N, N, N, D}, "╚"},
        {{S, N, N, N}, {N, N, S, N}, "┘"}, {{D, N, N, N}, {N, N, S, N}, "╜"},
        {{S, N, N, N}, {N, N, D, N}, "╛"}, {{D, N, N, N}, {N, N, D, N}, "╝"},
    };
    for (const auto& c : cases) {
        const CellLines joined = designer::JoinLines(c.first, c.second);
        EXPECT_EQ(Shown(designer::CharacterOf(joined)), c.corner);
        EXPECT_EQ(designer::JoinLines(c.second, c.first), joined);
    }
}

TEST(BoxLines, ANewLineRestylesItsAxisAndKeepsTheOther) {
    ExpectJoins({
        {"│", {D, D, N, N}, "║"},  // drawn over in the other style
        {"║", {S, N, N, N}, "│"},  // one arm of the other style restyles the axis
        {"┤", {D, D, N, N}, "╢"},  // the tee's arm stays single
        {"╔", {S, S, N, N}, "╞"},  // a corner crossed: its arms grow both ways
        {"█", {N, N, S, S}, "─"},  // no line: drawn over
        {" ", {N, N, D, N}, "═"},  // a lone arm is the whole line
        {" ", {S, N, N, N}, "│"},
    });
}

// Outlines applied to a small screen as the designer applies them.
struct Grid {
    std::array<std::array<uint8_t, 16>, 10> cells;
    Grid() {
        for (auto& row : cells) row.fill(' ');
    }
    void Draw(int16_t r1, int16_t c1, int16_t r2, int16_t c2, LineStyle style) {
        for (const auto& cell : designer::BoxOutline(r1, c1, r2, c2, style)) {
            uint8_t& c = cells[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)];
            c = JoinedCharacter(c, cell.lines);
        }
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const auto& row : cells)
            out.push_back(cp437::ToUtf8(std::string(row.begin(), row.end())));
        return out;
    }
};

TEST(BoxLines, BoxesAndLinesDrawnOverOneAnother) {
    Grid g;
    g.Draw(1, 1, 5, 8, S);    // a single box
    g.Draw(3, 5, 8, 12, D);   // a double box over its corner
    g.Draw(0, 3, 9, 3, D);    // a double line down through the first box
    g.Draw(7, 0, 7, 15, S);   // a single line across both
    g.Draw(4, 9, 4, 12, S);   // a line ending on the double box's edge
    g.Draw(1, 10, 1, 10, D);  // a single cell: nothing
    const std::vector<std::string> expected = {
        "   ║            ",  //
        " ┌─╫────┐       ",  //
        " │ ║    │       ",  //
        " │ ║ ╔══╪═══╗   ",  //
        " │ ║ ║  │───╢   ",  //
        " └─╫─╫──┘   ║   ",  //
        "   ║ ║      ║   ",  //
        "───╫─╫──────╫───",  //
        "   ║ ╚══════╝   ",  //
        "   ║            ",  //
    };
    EXPECT_EQ(g.Rows(), expected);
}

TEST(BoxLines, OutlineCellsOfABoxAndOfLines) {
    // A 3x3 box has eight cells; a line of four cells has four; the corners
    // may be given in any order.
    EXPECT_EQ(designer::BoxOutline(1, 1, 3, 3, S).size(), 8u);
    EXPECT_EQ(designer::BoxOutline(5, 9, 5, 6, S).size(), 4u);
    EXPECT_EQ(designer::BoxOutline(9, 2, 6, 2, D).size(), 4u);
    const auto reversed = designer::BoxOutline(3, 3, 1, 1, S);
    const auto straight = designer::BoxOutline(1, 1, 3, 3, S);
    ASSERT_EQ(reversed.size(), straight.size());
    for (size_t i = 0; i < straight.size(); ++i) {
        EXPECT_EQ(reversed[i].row, straight[i].row);
        EXPECT_EQ(reversed[i].column, straight[i].column);
        EXPECT_EQ(reversed[i].lines, straight[i].lines);
    }
}

}  // namespace
