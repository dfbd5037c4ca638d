// The frame in a display area: its drawn size and place, the cell under the
// pointer, and the filtered step down from the next whole factor.
#include "frontends/frame_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::CellAt;
using platform::CellPosition;
using platform::FitFrame;
using platform::FrameFit;
using platform::FrameReducer;

TEST(FrameFit, WholeFactorsWhereTheyFitAndTheLargestSizeBetween) {
    struct Point {
        int x, y;
        CellPosition cell;
    };
    struct Case {
        int width, height;
        FrameFit fit;  // x, y, width, height, factor
        bool exact;
        std::vector<Point> points;
    } cases[] = {
        {640,
         350,
         {0, 0, 640, 350, 1},
         true,
         {{0, 0, {1, 1}}, {639, 349, {25, 80}}, {8, 14, {2, 2}}}},
        {1280,
         800,
         {0, 50, 1280, 700, 2},
         true,
         {{15, 50, {1, 1}}, {16, 77, {1, 2}}, {16, 78, {2, 2}}, {1279, 749, {25, 80}}}},
        {1400, 700, {60, 0, 1280, 700, 2}, true, {{59, 0, {1, 1}}, {1340, 699, {25, 80}}}},
        {1920, 1080, {0, 15, 1920, 1050, 3}, true, {{24, 57, {2, 2}}, {23, 56, {1, 1}}}},
        // Between 1x and 2x: the whole width, the height by the aspect.
        {1000,
         700,
         {0, 76, 1000, 547, 2},
         false,
         {{0, 76, {1, 1}},
          {12, 97, {1, 1}},
          {13, 98, {2, 2}},
          {493, 349, {13, 40}},
          {999, 622, {25, 80}},
          {500, 699, {25, 41}},
          {-5, 0, {1, 1}}}},
        {1366, 768, {0, 10, 1366, 747, 3}, false, {{683, 383, {13, 41}}, {1365, 756, {25, 80}}}},
        {800,
         600,
         {0, 81, 800, 438, 2},
         false,
         {{9, 98, {1, 1}}, {9, 99, {2, 1}}, {10, 99, {2, 2}}}},
        // Smaller than the frame: taken down from 1x.
        {600, 300, {25, 0, 549, 300, 1}, false, {{25, 0, {1, 1}}, {573, 299, {25, 80}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const FrameFit fit = FitFrame(c.width, c.height);
        EXPECT_EQ(fit.x, c.fit.x);
        EXPECT_EQ(fit.y, c.fit.y);
        EXPECT_EQ(fit.width, c.fit.width);
        EXPECT_EQ(fit.height, c.fit.height);
        EXPECT_EQ(fit.factor, c.fit.factor);
        EXPECT_EQ(fit.Exact(), c.exact);
        for (const Point& p : c.points) {
            const CellPosition cell = CellAt(fit, p.x, p.y);
            EXPECT_EQ(cell.row, p.cell.row) << p.x << "," << p.y;
            EXPECT_EQ(cell.column, p.cell.column) << p.x << "," << p.y;
        }
    }
    EXPECT_EQ(platform::WholeFactorWithin(1920, 1040), 2);
}

// Half-block pixels: the upper and lower seven pixel rows of each 14-row cell.
TEST(FrameFit, APointIsInTheUpperOrLowerHalfOfItsCell) {
    const FrameFit fit = FitFrame(1280, 700);  // twice 640 x 350
    struct HalfCase {
        int y, row, half;
    };
    for (const HalfCase& c : {HalfCase{0, 1, 0}, {13, 1, 0}, {14, 1, 1}, {27, 1, 1}, {28, 2, 0},
                              {699, 25, 1}, {-5, 1, 0}, {800, 25, 1}}) {
        const CellPosition cell = CellAt(fit, 100, c.y);
        EXPECT_EQ(cell.row, c.row) << c.y;
        EXPECT_EQ(cell.half, c.half) << c.y;
    }
    EXPECT_EQ(platform::WholeFactorWithin(2560, 1400), 4);
    EXPECT_EQ(platform::WholeFactorWithin(500, 300), 1);
}

uint32_t Grey(uint32_t v) { return v << 16 | v << 8 | v; }

TEST(FrameReducer, EachDrawnPixelAveragesWhatItCovers) {
    const std::vector<uint32_t> source = {Grey(0), Grey(255), Grey(0), Grey(255)};
    const FrameReducer reducer(4, 1, 3, 1);
    std::vector<uint32_t> out(3);
    reducer.Reduce(source.data(), {0, 0, 3, 1}, out.data(), 3);
    EXPECT_EQ(out, (std::vector<uint32_t>{Grey(64), Grey(128), Grey(191)}));

    // A single colour stays itself everywhere: the weights lose nothing.
    const std::vector<uint32_t> flat(1280 * 700, 0x123456);
    const FrameReducer frame(1280, 700, 1000, 547);
    std::vector<uint32_t> drawn(1000 * 547);
    frame.Reduce(flat.data(), {0, 0, 1000, 547}, drawn.data(), 1000);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 0x123456u), 1000 * 547);
}

TEST(FrameReducer, AChangedCellTakenDownAloneMatchesTheWholeFrame) {
    constexpr int kW = 1280, kH = 700, kDrawnW = 1000, kDrawnH = 547;
    std::vector<uint32_t> source(kW * kH);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    const FrameReducer reducer(kW, kH, kDrawnW, kDrawnH);
    std::vector<uint32_t> shown(kDrawnW * kDrawnH);
    reducer.Reduce(source.data(), {0, 0, kDrawnW, kDrawnH}, shown.data(), kDrawnW);

    // Cell (row 7, column 31) at 2x changes; only the pixels it reaches are drawn again.
    const FrameReducer::Rect cell{30 * 16, 6 * 28, 31 * 16, 7 * 28};
    for (int y = cell.y0; y < cell.y1; ++y)
        for (int x = cell.x0; x < cell.x1; ++x) source[static_cast<size_t>(y * kW + x)] = 0xAA00AA;
    const FrameReducer::Rect reached = reducer.Reached(cell);
    reducer.Reduce(source.data(), reached, shown.data() + reached.y0 * kDrawnW + reached.x0,
                   kDrawnW);

    std::vector<uint32_t> whole(kDrawnW * kDrawnH);
    reducer.Reduce(source.data(), {0, 0, kDrawnW, kDrawnH}, whole.data(), kDrawnW);
    EXPECT_EQ(shown, whole);
    // Its inside is the cell's colour, sharp.
    EXPECT_EQ(shown[static_cast<size_t>((reached.y0 + 5) * kDrawnW + reached.x0 + 5)], 0xAA00AAu);
}

}  // namespace
