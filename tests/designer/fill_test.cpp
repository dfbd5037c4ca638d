// The region a fill takes: enclosed, touching the edges, the whole screen,
// one cell, and matching by character only.
#include "designer/fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using designer::FillMatch;

// A screen of blanks in attribute 07 with a picture in its top-left corner:
// its characters, and where `colors` gives a digit, that attribute.
std::string Screen(const std::vector<std::string>& picture,
                   const std::vector<std::string>& colors = {}) {
    std::string screen;
    for (int i = 0; i < 2000; ++i) screen += {' ', '\x07'};
    for (size_t r = 0; r < picture.size(); ++r)
        for (size_t c = 0; c < picture[r].size(); ++c) {
            const size_t at = (r * 80 + c) * 2;
            screen[at] = picture[r][c];
            if (r < colors.size() && c < colors[r].size() && colors[r][c] != ' ')
                screen[at + 1] = static_cast<char>(colors[r][c] - '0');
        }
    return screen;
}

// The region in the picture's corner: x for a cell of it, . for the others.
std::vector<std::string> Drawn(const std::vector<bool>& region, size_t rows, size_t columns) {
    std::vector<std::string> out(rows, std::string(columns, '.'));
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c)
            if (region[r * 80 + c]) out[r][c] = 'x';
    return out;
}

struct RegionCase {
    const char* name;
    std::vector<std::string> picture, colors;
    int16_t row, column;
    FillMatch match;
    int16_t topRow;
    size_t cells;                    // how many cells the region holds
    std::vector<std::string> drawn;  // the region in the picture's corner
};

void PrintTo(const RegionCase& c, std::ostream* out) { *out << c.name; }

class FillRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(FillRegionTest, TakesTheCellsThatLookTheSameJoinedSideBySide) {
    const RegionCase& c = GetParam();
    const std::vector<bool> region =
        designer::FillRegion(Screen(c.picture, c.colors), c.row, c.column, c.match, c.topRow);
    ASSERT_EQ(region.size(), 2000u);
    EXPECT_EQ(static_cast<size_t>(std::count(region.begin(), region.end(), true)), c.cells);
    if (!c.drawn.empty()) { EXPECT_EQ(Drawn(region, c.drawn.size(), c.drawn[0].size()), c.drawn); }
}

const auto K = FillMatch::kCharacterAndColors;
const auto C = FillMatch::kCharacterOnly;

INSTANTIATE_TEST_SUITE_P(
    Regions, FillRegionTest,
    ::testing::Values(
        RegionCase{"enclosed",
                   {"######", "#  # #", "#  ###", "######"},
                   {},
                   2,
                   2,
                   K,
                   1,
                   4,
                   {"......", ".xx...", ".xx...", "......"}},
        // Cells touching only at a corner are not joined.
        RegionCase{"corners_do_not_join",
                   {"#####", "# # #", "## ##", "# # #", "#####"},
                   {},
                   2,
                   2,
                   K,
                   1,
                   1,
                   {".....", ".x...", ".....", ".....", "....."}},
        // A wall down column 3: the region runs along the screen's left edge.
        RegionCase{"touching_the_edges",
                   std::vector<std::string>(25, "  #"),
                   {},
                   10,
                   1,
                   K,
                   1,
                   50,
                   {"xx.", "xx.", "xx."}},
        RegionCase{"whole_screen", {}, {}, 25, 80, K, 1, 2000, {}},
        // Under the bar, row 1 is left out.
        RegionCase{"whole_screen_below_the_bar", {}, {}, 12, 40, K, 2, 1920, {".."}},
        RegionCase{"one_cell", {"###", "#o#", "###"}, {}, 2, 2, K, 1, 1, {"...", ".x.", "..."}},
        RegionCase{"outside_the_wall_around_it",
                   {"###", "# #", "###"},
                   {},
                   1,
                   1,
                   K,
                   1,
                   8,
                   {"xxx", "x.x", "xxx"}},
        // The same character in other colours: a border by colour, or none.
        RegionCase{"colours_part_cells", {"aaaa"}, {"1122"}, 1, 1, K, 1, 2, {"xx.."}},
        RegionCase{"character_only_ignores_colours", {"aaaa"}, {"1122"}, 1, 1, C, 1, 4, {"xxxx"}},
        RegionCase{"off_the_screen", {}, {}, 26, 1, K, 1, 0, {}}),
    [](const ::testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

TEST(FillCells, GivesTheRegionTheCharacterAndAttribute) {
    std::string screen = Screen({"ab"});
    std::vector<bool> region(2000, false);
    region[1] = true;
    designer::FillCells(screen, region, 219, 0x1E);
    EXPECT_EQ(screen.substr(0, 4), std::string("a\x07\xDB\x1E", 4));
}

}  // namespace
