// The key reference: every key of the tables the designer dispatches on is
// in it, with what it does, and F1 and Help, Keys... show it.
#include "designer/key_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "designer/app_menus.h"
#include "designer/block_mode.h"
#include "tests/designer/designer_fixture.h"

namespace {

using testing_harness::DesignerTest;
using Key = platform::Key;

bool HasLine(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

TEST_F(DesignerTest, TheKeyReferenceHoldsEveryKeyOfTheTables) {
    StartInColor().Then([&] {
        const std::vector<std::string> lines = designer::KeyReferenceLines();
        for (const std::string& line : lines) EXPECT_LE(line.size(), 61u) << line;
        for (const designer::KeyCommand& command : designer::MainLoopKeys())
            EXPECT_TRUE(HasLine(lines, std::string(command.name) + " ")) << command.name;
        for (const designer::EditKeyBinding& binding : designer::EditKeys())
            EXPECT_TRUE(HasLine(lines, std::string(binding.name) + " ")) << binding.name;
        EXPECT_TRUE(HasLine(lines, "Ctrl-Z          undoes the last change"));
        EXPECT_TRUE(HasLine(lines, "F2 to F9        type the characters of the current"));
        // An Edit key's line names its item alone, not the keys the entry shows.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Ctrl-C          Copy"), lines.end());
        // A line that goes on under the one before starts in the column of
        // what the key does.
        const std::string indent(16, ' ');
        for (const std::string& line : lines) {
            if (line.rfind(indent, 0) == 0) {
                EXPECT_NE(line.substr(16, 1), " ") << line;
            }
        }
        // Titles that share a letter take turns, on one line; B-Clr and Edit
        // have their own.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.rfind("Alt+F ", 0) == 0; }),
                  1);
        EXPECT_TRUE(HasLine(lines, "Alt+F           opens File, then F-Clr, then Font"));
        EXPECT_TRUE(HasLine(lines, "Alt+B           opens B-Clr"));
        EXPECT_TRUE(HasLine(lines, "Alt+E           opens Edit"));
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DesignerTest, F1AndHelpKeysShowTheReferenceAndLeaveTheDesign) {
    StartInColor();
    script().Type("AB");
    std::string design;
    script().Then([&] { design = run.Screen(); }).Press(Key::kF1).Then([&] {
        EXPECT_NE(run.Screen().find("Ctrl-Z          undoes the last change"), std::string::npos);
        EXPECT_NE(run.Screen().find("On the design"), std::string::npos);
    });
    // Typing goes on where it was.
    script().Press(Key::kEscape).Then([&] { EXPECT_EQ(run.Screen(), design); }).Type("C");
    script().Then([&] {
        EXPECT_EQ(run.Cells(2, 1, 3), "ABC");
        design = run.Screen();
    });
    Choose('H', 'Y').Then([&] {
        EXPECT_NE(run.Screen().find("On the design"), std::string::npos);
    });
    // Down to the end of the list and back out: the design as it was.
    for (int i = 0; i < 60; ++i) script().Press(Key::kDown);
    script().Then([&] { EXPECT_NE(run.Screen().find("full screen"), std::string::npos); });
    script().Press(Key::kEscape).Then([&] { EXPECT_EQ(run.Screen(), design); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

}  // namespace
