// The moves of the window over a picture bigger than the screen, and its bar.
#include <gtest/gtest.h>

#include "designer/picture_view.h"

namespace {

using designer::WindowMove;
using designer::WindowPlace;

formats::Picture OfSize(int width, int height) {
    formats::Picture p;
    p.width = width;
    p.height = height;
    // Each cell takes two bytes, so 160 by 200 gives 64000. The cast comes first so that the whole
    // product is worked out in size_t rather than int.
    p.cells.assign(static_cast<size_t>(width) * height * 2, ' ');
    return p;
}

// The cases fix a window of 25 rows by 80 columns, its place counted from 0. In the tall picture
// the last place is therefore row 200 - 25 = 175 and column 160 - 80 = 80: a page down from row
// 170 would reach 195 and is held at 175. The small picture is less than a window each way, so its
// only place is 0, 0.
TEST(PictureView, MovesKeepTheWindowWithinThePicture) {
    const formats::Picture tall = OfSize(160, 200), small = OfSize(40, 10);
    const struct {
        const formats::Picture& picture;
        WindowPlace from;
        WindowMove move;
        WindowPlace to;
    } cases[] = {
        {tall, {0, 0}, WindowMove::kDown, {1, 0}},
        {tall, {0, 0}, WindowMove::kUp, {0, 0}},
        {tall, {0, 0}, WindowMove::kRight, {0, 1}},
        {tall, {0, 80}, WindowMove::kRight, {0, 80}},
        {tall, {0, 5}, WindowMove::kLeft, {0, 4}},
        {tall, {10, 0}, WindowMove::kPageDown, {35, 0}},
        {tall, {170, 0}, WindowMove::kPageDown, {175, 0}},
        {tall, {10, 0}, WindowMove::kPageUp, {0, 0}},
        {tall, {100, 7}, WindowMove::kTop, {0, 7}},
        {tall, {3, 7}, WindowMove::kBottom, {175, 7}},
        {small, {0, 0}, WindowMove::kBottom, {0, 0}},
        {small, {0, 0}, WindowMove::kRight, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designer::MovedWindow(c.picture, c.from, c.move), c.to)
            << c.from.row << "," << c.from.column << " move " << static_cast<int>(c.move);
    // A place out of range on both sides at once: -4 rises to 0 and 500 falls to 80.
    EXPECT_EQ(designer::HeldWindow(tall, {-4, 500}), (WindowPlace{0, 80}));
}

TEST(PictureView, TheBarSaysWhatShowsOfHowMuch) {
    // The bar counts from 1 where the place counts from 0: row 175 shows as 176, and the last row
    // shown is 175 + 25 = 200.
    EXPECT_EQ(designer::PictureViewBar(OfSize(160, 200), {175, 80}),
              " Rows 176-200 of 200  Columns 81-160 of 160  Enter: take  Esc: none");
    EXPECT_EQ(designer::PictureViewBar(OfSize(80, 30), {0, 0}),
              " Rows 1-25 of 30  Columns 1-80 of 80  Enter: take  Esc: none");
}

}  // namespace
