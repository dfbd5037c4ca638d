// A designer run on the headless machine, in a scratch directory of its own,
// with script helpers that work the designer the way a user does.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "designer/designer.h"
#include "designer/menu_items.h"
#include "menu/menu.h"
#include "testing/file_faults.h"
#include "testing/headless.h"
#include "tests/harness/temp_directory.h"
#include "tests/harness/harness.h"

namespace testing_harness {

class DesignerTest : public ::testing::Test {
protected:
    using Key = platform::Key;

    DesignerTest() {
        run.machine.dos.currentDirectory = dir.str();
        run.machine.dos.dataDirectories.clear();  // no font file but the test's own
        run.machine.dos.calls = &faults;
    }

    platform::Script& script() { return run.script(); }
    bool ScreenShows(const std::string& text) const {
        return run.Screen().find(text) != std::string::npos;
    }
    // The colour question: Enter takes "Color", Escape gives monochrome.
    platform::Script& StartInColor() { return script().Press(Key::kEnter); }
    platform::Script& StartInMonochrome() { return script().Press(Key::kEscape); }
    // A menu item chosen from the keyboard: Alt with the title's letter, then
    // the item's letter.
    platform::Script& Choose(char title, char item) {
        return script().Alt(title).Type(std::string(1, item));
    }
    // A menu reached from File by moving right, by its place on the bar
    // (F-Clr 2, B-Clr 3, Font 5), whatever the titles' letters.
    platform::Script& ChooseRightOfFile(int steps, char item) {
        return OpenRightOfFile(steps).Type(std::string(1, item));
    }
    // The Font menu, left of the menus after it (Help, Edit, Share): from
    // File, Left round to it (in monochrome too, where Right passes over the
    // colour menus).
    platform::Script& OpenFontMenu() {
        script().Alt('F');
        for (int i = 0; i < designer::kShareMenu - designer::kFontMenu + 1; ++i) script().Press(Key::kLeft);
        return script();
    }
    platform::Script& OpenRightOfFile(int steps) {
        script().Alt('F');
        for (int i = 0; i < steps; ++i) script().Press(Key::kRight);
        return script();
    }
    // An item of the menus as they stand chosen from the keyboard: Alt with
    // File's letter, Right to its menu, then the item's access letter, or,
    // where an item above it answers to the same letter, Down to it and Enter.
    platform::Script& ChooseMenuItem(int16_t menu, int16_t item) {
        OpenRightOfFile(menu - 1);
        const auto letter = [](int16_t m, int16_t j) {
            const auto& r = menu::MenuItem(m, j);
            const std::string_view text = r.text.view();
            const auto at = static_cast<size_t>(r.accessPos - 1);
            return at < text.size() ? std::toupper(static_cast<unsigned char>(text[at])) : 0;
        };
        int steps = 0;
        bool shared = false;
        for (int16_t j = 1; j < item; ++j) {
            const auto& r = menu::MenuItem(menu, j);
            if (r.state < 0 || r.text.view().substr(0, 1) == "-") continue;
            ++steps;
            shared = shared || (r.state > 0 && letter(menu, j) == letter(menu, item));
        }
        if (!shared) return script().Type(std::string(1, static_cast<char>(letter(menu, item))));
        for (int i = 0; i < steps; ++i) script().Press(Key::kDown);
        return script().Press(Key::kEnter);
    }
    platform::ProgramEnd RunDesigner() {
        return run.Run([] { designer::StartDesigner(); });
    }

    TempDirectory dir;
    HeadlessRun run;
    // Faults beneath the file services: fail chosen host calls.
    platform::FileFaults faults;
};

}  // namespace testing_harness

namespace testing_harness {

struct DesignCell {
    int row, column;
    uint8_t character, attribute;
};

// A design file as the record lays it out: the signature, the name padded to
// 12, the screen image (79, 24, the cells, two blanks) and the font number,
// low byte first. Every cell is a blank in `fill` except those given.
inline std::string DesignFileBytes(const std::string& name, uint8_t fill,
                                   const std::vector<DesignCell>& cells, int16_t font) {
    std::string bytes = " Vitrano 1993, screen design file, v2.0. - ";
    bytes += (name + std::string(12, ' ')).substr(0, 12);
    bytes += static_cast<char>(79);
    bytes += static_cast<char>(24);
    std::string screen;
    for (int i = 0; i < 2000; ++i) screen += {' ', static_cast<char>(fill)};
    for (const DesignCell& c : cells) {
        const size_t at = platform::CellOffset(c.row, c.column);
        screen[at] = static_cast<char>(c.character);
        screen[at + 1] = static_cast<char>(c.attribute);
    }
    bytes += screen + "  ";
    bytes += static_cast<char>(font & 0xFF);
    bytes += static_cast<char>((font >> 8) & 0xFF);
    return bytes;
}

}  // namespace testing_harness
