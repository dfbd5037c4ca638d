// The flood fill: the region found breadth first over the screen's cells.
#include "designer/fill.h"

#include "base/screen_geometry.h"
#include "designer/brushes.h"
#include "designer/canvas.h"
#include "designer/designer_state.h"
#include "designer/mirror_table.h"
#include "designer/undo.h"

namespace designer {

namespace {

constexpr int kCells = screen::kRows * screen::kColumns;

// Cells are compared by index, character at byte 2i and attribute at 2i + 1: cell 82 lies in bytes
// 164 and 165.
bool Matches(std::string_view screen, size_t a, size_t b, FillMatch match) {
    return screen[2 * a] == screen[2 * b] &&
           (match == FillMatch::kCharacterOnly || screen[2 * a + 1] == screen[2 * b + 1]);
}

}  // namespace

std::vector<bool> FillRegion(std::string_view screen, int16_t row, int16_t column, FillMatch match,
                             int16_t topRow) {
    std::vector<bool> region(kCells, false);
    // A start off the screen or above topRow gives a region with no cell set, which FillCells then
    // leaves unpainted.
    if (!screen::OnScreen(row, column) || row < topRow) return region;
    const auto at = [](int r, int c) {
        // Rows and columns count from 1, cells from 0: row 2, column 3 is cell 82.
        return static_cast<size_t>((r - 1) * screen::kColumns + c - 1);
    };
    const size_t seed = at(row, column);
    // The cells found and not yet looked around, kept as a list that only
    // grows: a whole screen is 2000 entries.
    std::vector<size_t> found{seed};
    found.reserve(kCells);
    region[seed] = true;
    // The list grows inside the loop, so it is walked by index and its size read afresh each time.
    for (size_t next = 0; next < found.size(); ++next) {
        const int r = static_cast<int>(found[next]) / screen::kColumns + 1;
        const int c = static_cast<int>(found[next]) % screen::kColumns + 1;
        const int neighbours[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
        for (const auto& [nr, nc] : neighbours) {
            // This test must precede at(): row 2, column 0 would otherwise become cell 79, the end
            // of row 1.
            if (!screen::OnScreen(nr, nc) || nr < topRow) continue;
            const size_t cell = at(nr, nc);
            if (region[cell] || !Matches(screen, cell, seed, match)) continue;
            // Flagged on being found, not on being visited, so a cell with several found
            // neighbours is listed once and the list never outgrows kCells.
            region[cell] = true;
            found.push_back(cell);
        }
    }
    return region;
}

void FillCells(std::string& screen, const std::vector<bool>& region, uint8_t character,
               uint8_t attribute) {
    // The second bound keeps both bytes of a cell inside a screen shorter than the region.
    for (size_t i = 0; i < region.size() && 2 * i + 1 < screen.size(); ++i)
        if (region[i]) {
            screen[2 * i] = static_cast<char>(character);
            screen[2 * i + 1] = static_cast<char>(attribute);
        }
}

namespace {

// The fill at a cell, and as the Mirror toggles ask, at its mirror images
// with the mirrored character: a mirror image inside a region filled
// already is no second fill.
void FillRegionAt(int16_t row, int16_t column) {
    if (!MayPaintRow(row)) return;
    const DrawState& draw = State().draw;
    const int16_t topRow = MayPaintRow(1) ? 1 : 2;
    const uint8_t attribute = DrawingAttribute();
    std::string cells = DesignCells();
    const std::string before = cells;
    std::vector<bool> filled(kCells, false);
    // The clicked cell itself comes first (false, false); with both toggles on, up to three images
    // follow.
    for (const bool leftRight : {false, true})
        for (const bool topBottom : {false, true}) {
            if ((leftRight && !draw.mirrorLeftRight) || (topBottom && !draw.mirrorTopBottom))
                continue;
            const CellPosition at =
                MirroredPosition({row, column}, leftRight, topBottom, screen::kRows);
            if (at.row < topRow ||
                filled[static_cast<size_t>((at.row - 1) * screen::kColumns + at.column - 1)])
                continue;
            auto character = static_cast<uint8_t>(draw.drawChar);
            // With both toggles on the character is mirrored twice, left to right and then top to
            // bottom.
            if (leftRight) character = MirroredChar(character, MirrorAxis::kLeftRight);
            if (topBottom) character = MirroredChar(character, MirrorAxis::kTopBottom);
            const std::vector<bool> region =
                FillRegion(cells, at.row, at.column, draw.fillMatch, topRow);
            FillCells(cells, region, character, attribute);
            for (size_t i = 0; i < region.size(); ++i) filled[i] = filled[i] || region[i];
        }
    if (cells == before) return;
    // Recorded while the design still has its old cells, before the new ones are shown.
    RecordUndoStep();
    ShowDesignCells(cells);
}

}  // namespace

void FillAt(int16_t row, int16_t column) {
    FillRegionAt(row, column);
    // Reached even when nothing was filled, so the click is always waited out.
    WaitForLeftRelease();
}

}  // namespace designer
