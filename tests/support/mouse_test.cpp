// The mouse module: the once-per-run driver decision, cells from driver
// pixels, the hide level, limits.
#include <gtest/gtest.h>

#include "support/mouse.h"
#include "tests/harness/harness.h"

using namespace support;

namespace {

TEST(Mouse, WithoutPointerDeviceNothingReachesTheDriver) {
    testing_harness::HeadlessRun run(/*pointerDevice=*/false);
    ResetMouse();
    ShowMouse();
    SetMouseLimits(1, 1, 25, 80);
    // These values must come back unchanged, since the call returns without reaching a driver.
    // PollMouse differs: it keeps the cell but sets both buttons to 0.
    int16_t ax = 3, bx = 77, cx = 5, dx = 6;
    CallMouseDriver(ax, bx, cx, dx);
    EXPECT_EQ(ax, 3);
    EXPECT_EQ(bx, 77);
    int16_t row = 9, column = 9, left = 5, right = 5;
    PollMouse(row, column, left, right);
    EXPECT_EQ(row, 9);  // no driver: the cell asked about stays as it was
    EXPECT_EQ(column, 9);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(run.machine.mouse.calls, 0);
}

TEST(Mouse, ResetAnsweringZeroMeansAbsentAfterOneCall) {
    testing_harness::HeadlessRun run;
    // A reset that answers 0 means no driver is there. The decision is remembered, so the three
    // later calls leave the count at 1.
    run.machine.mouse.resetAnswer = 0;
    ResetMouse();
    EXPECT_EQ(run.machine.mouse.calls, 1);
    ShowMouse();
    HideMouse();
    int16_t row = 0, column = 0, left = 0, right = 0;
    PollMouse(row, column, left, right);
    EXPECT_EQ(run.machine.mouse.calls, 1);
    EXPECT_EQ(left, 0);
}

TEST(Mouse, CellsFromPixelsAndButtons) {
    testing_harness::HeadlessRun run;
    ResetMouse();
    SetMouseLimits(1, 1, 25, 80);
    // Cells are 8 pixels wide and high and count from 1, pixels from 0: column 80 gives (80 - 1) *
    // 8 = 632 and row 25 gives (25 - 1) * 8 = 192.
    EXPECT_EQ(run.machine.mouse.xMin, 0);
    EXPECT_EQ(run.machine.mouse.xMax, 632);
    EXPECT_EQ(run.machine.mouse.yMin, 0);
    EXPECT_EQ(run.machine.mouse.yMax, 192);

    // Button bit 1 is the left one and bit 2 the right, and a pressed button reads as -1. Pixels
    // are divided by 8, rounded with halves going to the even number, and then 1 is added. That is
    // why 12 and 20 both land on cell 3.
    const struct {
        int x, y;
        uint16_t buttons;
        int16_t row, column, left, right;
    } cases[] = {
        {0, 0, 0, 1, 1, 0, 0},     {632, 192, 1, 25, 80, -1, 0}, {8 * 9, 8 * 4, 2, 5, 10, 0, -1},
        {12, 12, 3, 3, 3, -1, -1},  // 1.5 rounds to 2: row and column 3
        {20, 20, 0, 3, 3, 0, 0},    // 2.5 rounds to 2
    };
    for (const auto& c : cases) {
        run.machine.mouse.queue.push_back({c.x, c.y, c.buttons});
        // Marks the current state as read often enough, so the next poll moves on to the entry
        // just queued. Without this the poll could still return the case before it.
        run.machine.mouse.readsOfState = platform::Machine::kMouseHoldReads;
        int16_t row = 0, column = 0, left = 0, right = 0;
        PollMouse(row, column, left, right);
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
}

TEST(Mouse, LimitsConfineThePointer) {
    testing_harness::HeadlessRun run;
    ResetMouse();
    SetMouseLimits(5, 10, 8, 20);
    // ReportMouse takes the row first, then the column. A report beyond the limits is pulled to
    // the nearest allowed cell, here (8, 20), not dropped.
    run.machine.ReportMouse(25, 80, 0);
    int16_t row = 0, column = 0, left = 0, right = 0;
    PollMouse(row, column, left, right);
    EXPECT_EQ(row, 8);
    EXPECT_EQ(column, 20);
    run.machine.ReportMouse(1, 1, 0);
    // The first state has been read once and is held for kMouseHoldReads reads, so the new one is
    // certain to show by the last poll of this loop.
    for (int i = 0; i < platform::Machine::kMouseHoldReads; ++i)
        PollMouse(row, column, left, right);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 10);
}

TEST(Mouse, HideLevelNests) {
    testing_harness::HeadlessRun run;
    ResetMouse();
    EXPECT_FALSE(run.machine.PointerShown());  // hidden after reset
    ShowMouse();
    EXPECT_TRUE(run.machine.PointerShown());
    // A surplus show is not saved up. If it were, the single hide that follows would leave the
    // pointer visible.
    ShowMouse();  // never above shown
    HideMouse();
    EXPECT_FALSE(run.machine.PointerShown());
    ShowMouse();
    EXPECT_TRUE(run.machine.PointerShown());
    // Hides do add up: after two of them the first show still leaves the pointer hidden, and the
    // second brings it back.
    HideMouse();
    HideMouse();
    ShowMouse();
    EXPECT_FALSE(run.machine.PointerShown());
    ShowMouse();
    EXPECT_TRUE(run.machine.PointerShown());
}

// Reads the mouse as often as the machine shows each reported state.
struct Reading {
    int16_t row = 0, column = 0, left = 0, right = 0;
};
// Uses up exactly one reported state, provided it starts on that state's first read. A stray
// PollMouse between two calls would shift the window so that it covers parts of two states, and
// the comparisons would fail.
Reading ReadHeldState() {
    Reading first;
    PollMouse(first.row, first.column, first.left, first.right);
    for (int i = 1; i < platform::Machine::kMouseHoldReads; ++i) {
        Reading again;
        PollMouse(again.row, again.column, again.left, again.right);
        EXPECT_EQ(again.row, first.row);
        EXPECT_EQ(again.column, first.column);
        EXPECT_EQ(again.left, first.left);
    }
    return first;
}

TEST(Mouse, AQuickClickIsSeenAsPressThenRelease) {
    testing_harness::HeadlessRun run;
    ResetMouse();
    // All four reports arrive before the first read. Press and release must stay separate even
    // though the cell is the same, while the move to (5, 5) gives way to (6, 6), so the third
    // reading is row 6.
    run.machine.ReportMouse(4, 4, 1);
    run.machine.ReportMouse(4, 4, 0);
    run.machine.ReportMouse(5, 5, 0);
    run.machine.ReportMouse(6, 6, 0);  // moves without buttons may merge
    EXPECT_EQ(ReadHeldState().left, -1);
    const Reading release = ReadHeldState();
    EXPECT_EQ(release.left, 0);
    EXPECT_EQ(release.row, 4);
    EXPECT_EQ(ReadHeldState().row, 6);
}

TEST(Mouse, EveryPositionOfAStrokeReachesSeveralPolls) {
    testing_harness::HeadlessRun run;
    ResetMouse();
    // With a button down no position may be merged away, or a drawn stroke would have gaps. All 30
    // cells and the release wait in the queue until they are read.
    for (int c = 1; c <= 30; ++c) run.machine.ReportMouse(3, c, 1);
    run.machine.ReportMouse(3, 30, 0);
    for (int c = 1; c <= 30; ++c) {
        const Reading r = ReadHeldState();
        EXPECT_EQ(r.column, c);
        EXPECT_EQ(r.left, -1);
    }
    EXPECT_EQ(ReadHeldState().left, 0);
}

}  // namespace
