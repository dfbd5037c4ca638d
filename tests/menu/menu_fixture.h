// A small menu set of the tests' own on a headless machine, with the bar
// drawn and the rest of the screen filled with a pattern, so that any cell a
// pull-down fails to put back shows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "menu/menu.h"
#include "base/codepage437.h"
#include "tests/harness/harness.h"

namespace menu_testing {

// The default colours as attribute bytes.
inline constexpr uint8_t kBarAttr = 0x70;        // text 0 on 7
inline constexpr uint8_t kAccessAttr = 0x7F;     // access letter 15 on 7
inline constexpr uint8_t kDisabledAttr = 0x78;   // disabled 8 on 7
inline constexpr uint8_t kHighlightAttr = 0x07;  // 7 on 0
inline constexpr uint8_t kHighlightAccessAttr = 0x0F;
inline constexpr uint8_t kShadowAttr = 0x08;

//  1 File: New, Open..., Save As..., -, Print (disabled), Exit (letter X)
//  2 Edit: Undo, -, (absent), Cut, Copy (disabled), -, Paste
//  3 View: Zoom, (absent), Grid (marked)
//  4 Help: a title without items
//  5 a title without text
inline void DefineSampleMenus() {
    using menu::DefineMenuEntry;
    DefineMenuEntry(1, 0, 1, "File", 1);
    DefineMenuEntry(1, 1, 1, "New", 1);
    DefineMenuEntry(1, 2, 1, "Open...", 1);
    DefineMenuEntry(1, 3, 1, "Save As...", 1);
    DefineMenuEntry(1, 4, 1, "-", 1);
    DefineMenuEntry(1, 5, 0, "Print", 1);
    DefineMenuEntry(1, 6, 1, "Exit", 2);
    DefineMenuEntry(2, 0, 1, "Edit", 1);
    DefineMenuEntry(2, 1, 1, "Undo", 1);
    DefineMenuEntry(2, 2, 1, "-", 1);
    DefineMenuEntry(2, 4, 1, "Cut", 1);
    DefineMenuEntry(2, 5, 0, "Copy", 1);
    DefineMenuEntry(2, 6, 1, "-", 1);
    DefineMenuEntry(2, 7, 1, "Paste", 1);
    DefineMenuEntry(3, 0, 1, "View", 1);
    DefineMenuEntry(3, 1, 1, "Zoom", 1);
    DefineMenuEntry(3, 3, 2, "Grid", 1);
    DefineMenuEntry(4, 0, 1, "Help", 1);
    DefineMenuEntry(5, 0, 1, "", 1);
}

// Rows 2-25 get a character and attribute per cell that no drawing of the
// menus produces.
inline void FillPattern(platform::Machine& machine) {
    for (int i = 160; i < platform::kVideoBytes; i += 2) {
        machine.videoMemory[static_cast<size_t>(i)] = static_cast<uint8_t>('a' + (i / 2) % 26);
        machine.videoMemory[static_cast<size_t>(i + 1)] =
            static_cast<uint8_t>(0x10 + (i / 2) % 0x60);
    }
}

// The main loop's part: the trigger polled until a choice is pending.
inline void UntilChoice() {
    for (;;) {
        menu::CheckMenuTrigger();
        if (menu::CheckMenuChoice(2)) return;
    }
}

// The fetched choice as (menu, item).
inline std::pair<int, int> FetchChoice() {
    const int m = menu::CheckMenuChoice(0);
    return {m, menu::CheckMenuChoice(1)};
}

struct Snapshot {
    std::string text, attributes;
    bool operator==(const Snapshot&) const = default;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu::ResetMenus();
        DefineSampleMenus();
        menu::LayoutMenuBar();
        FillPattern(run.machine);
        menu::DrawMenuBar();
        before = Take();
        beforeVideo = run.machine.videoMemory;
    }

    uint8_t BeforeChar(int row, int column) const {
        return beforeVideo[platform::CellOffset(row, column)];
    }
    uint8_t BeforeAttr(int row, int column) const {
        return beforeVideo[platform::CellOffset(row, column) + 1];
    }
    bool CellAsBefore(int row, int column) const {
        return run.Char(row, column) == BeforeChar(row, column) &&
               run.Attr(row, column) == BeforeAttr(row, column);
    }

    Snapshot Take() const { return {run.Screen(), run.Attributes()}; }

    // The row of the highlighted item of an open pull-down (found by its
    // mark cell), 0 for none.
    int HighlightedRow(int16_t menuNumber) const {
        const int column = menu::MenuTitle(menuNumber).pullLeft + 1;
        for (int row = 3; row <= 22; ++row)
            if (run.Attr(row, column) == kHighlightAttr) return row;
        return 0;
    }

    // The menu whose title shows the highlight, 0 for none.
    int HighlightedTitle() const {
        for (int16_t m = 1; m <= menu::kMenus; ++m) {
            const auto& t = menu::MenuTitle(m);
            if (t.state >= 0 && t.barColumn > 0 && run.Attr(1, t.barColumn) == kHighlightAttr)
                return m;
        }
        return 0;
    }

    testing_harness::HeadlessRun run;
    Snapshot before;
    std::array<uint8_t, platform::kVideoBytes> beforeVideo{};
};

}  // namespace menu_testing
