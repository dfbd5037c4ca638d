// What the window tests share: a headless machine with the mouse driver
// reset and the window tables emptied, a screen filled with a pattern so that
// every cell a window must put back is checked, and shorthands for opening
// windows and reading cells.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/codepage437.h"
#include "machine/machine.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "tests/harness/harness.h"
#include "window/window.h"

namespace window_tests {

using Video = std::array<uint8_t, platform::kVideoBytes>;

// The pattern's attribute of a cell: never 8 (the shadow) and never 70h.
inline uint8_t PatternAttr(int row, int col) {
    return static_cast<uint8_t>(16 + ((row * 80 + col) % 90));
}
inline uint8_t PatternChar(int row, int col) {
    return static_cast<uint8_t>('!' + (row * 7 + col) % 90);
}

struct WindowLook {
    int16_t textFore = 0, textBack = 7, frameFore = 0, frameBack = 7, highlight = 15;
    int16_t movable = 0, closable = 0, sizable = 0, modal = 1, border = 1;
    std::string title = "";
};

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        support::ResetMouse();
        support::SetMouseLimits(1, 1, 25, 80);
        window::ResetWindows();
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) {
                run.machine.videoMemory[Offset(r, c)] = PatternChar(r, c);
                run.machine.videoMemory[Offset(r, c) + 1] = PatternAttr(r, c);
            }
        pattern = run.machine.videoMemory;
        // Leave no event of an earlier test behind.
        window::QueryDialogEvent(0);
    }

    static size_t Offset(int row, int col) { return platform::CellOffset(row, col); }

    // Opens a window from literal corners; returns whether it opened.
    bool Open(int16_t handle, int16_t top, int16_t left, int16_t bottom, int16_t right,
              const WindowLook& look = {}) {
        window::OpenWindow(handle, top, left, bottom, right, look.textFore, look.textBack,
                           look.frameFore, look.frameBack, look.highlight, look.movable,
                           look.closable, look.sizable, look.modal, look.border, look.title);
        return window::CurrentWindow() == handle;
    }

    testing_harness::HeadlessRun run;
    Video pattern{};
};

}  // namespace window_tests
