// The function keys' character sets: F2 to F9 type the current set, Ctrl
// with Right or Left switches it, the Char menu shows it, and the Character
// Sets dialog chooses a set and gives a key another character from the chart.
#include "designer/char_sets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/codepage437.h"
#include "designer/menu_items.h"
#include "menu/menu.h"
#include "tests/designer/designer_fixture.h"

namespace {

using testing_harness::DesignerTest;
using Key = platform::Key;

std::string Cp(const char* utf8) { return cp437::FromUtf8(utf8); }

constexpr uint16_t kCtrlRight = 0x7400, kCtrlLeft = 0x7300;

class CharSetsTest : public DesignerTest {
protected:
    platform::Script& TypeTheSet() {
        for (Key k : {Key::kF2, Key::kF3, Key::kF4, Key::kF5, Key::kF6, Key::kF7, Key::kF8, Key::kF9})
            script().Press(k);
        return script();
    }
    std::string SetItem() const {
        return std::string(
            menu::MenuItem(designer::kCharMenu, static_cast<int16_t>(designer::CharItem::CharacterSets))
                .text.Trimmed());
    }
};

TEST(CharSets, TenSetsOfEightAndTheKeysThatTypeThem) {
    const designer::CharSets sets = designer::DefaultCharSets();
    std::set<designer::CharSet> distinct(sets.sets.begin(), sets.sets.end());
    EXPECT_EQ(distinct.size(), 10u);
    EXPECT_EQ(std::string(sets.sets[0].begin(), sets.sets[0].end()), Cp("┌┐└┘─│├┤"));
    EXPECT_EQ(std::string(sets.sets[1].begin(), sets.sets[1].end()), Cp("╔╗╚╝═║╠╣"));
    EXPECT_EQ(sets.current, 0);
    struct KeyCase {
        uint8_t scan;
        std::optional<int16_t> key;
    };
    for (const KeyCase& c : {KeyCase{0x3B, std::nullopt}, {0x3C, 0}, {0x43, 7}, {0x44, std::nullopt},
                             {0x48, std::nullopt}}) {
        const std::string key{'\0', static_cast<char>(c.scan)};
        EXPECT_EQ(designer::CharSetKeyOf(key), c.key) << int{c.scan};
    }
    EXPECT_EQ(designer::CharSetKeyOf("<"), std::nullopt);
}

TEST_F(CharSetsTest, TheFunctionKeysTypeTheCurrentSetAndCtrlArrowsSwitchIt) {
    StartInColor();
    // A command leaves the text cursor where the pointer is.
    script().MoveTo(5, 10);
    Choose('C', '1');
    TypeTheSet().Then([&] {
        EXPECT_EQ(run.Cells(5, 10, 8), Cp("┌┐└┘─│├┤"));
        EXPECT_EQ(run.Attr(5, 10), 0x17);
        EXPECT_EQ(SetItem(), Cp("Set 1 (F2-F9): ┌┐└┘─│├┤"));
    });
    script().KeyWord(kCtrlRight).Press(Key::kF2).Press(Key::kF9).Then([&] {
        EXPECT_EQ(run.Cells(5, 18, 2), Cp("╔╣"));
        EXPECT_EQ(SetItem(), Cp("Set 2 (F2-F9): ╔╗╚╝═║╠╣"));
    });
    // Round the ten: before the first is the last.
    script().KeyWord(kCtrlLeft).KeyWord(kCtrlLeft).Then([&] {
        EXPECT_EQ(SetItem().substr(0, 15), "Set 10 (F2-F9):");
    });
    script().Alt('C').Then([&] { EXPECT_NE(run.Screen().find("Set 10 (F2-F9):"), std::string::npos); });
    script().Type("N").Then([&] { EXPECT_EQ(SetItem().substr(0, 14), "Set 1 (F2-F9):"); });
    // What was typed in a row is one undo step; switching sets ends the row.
    script().Ctrl('Z').Then([&] { EXPECT_EQ(run.Cells(5, 10, 10), Cp("┌┐└┘─│├┤  ")); });
    script().Ctrl('Z').Then([&] { EXPECT_EQ(run.Cells(5, 10, 10), std::string(10, ' ')); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(CharSetsTest, TheDialogChoosesASetAndGivesAKeyACharacterFromTheChart) {
    StartInColor();
    Choose('C', 'S').Then([&] {
        EXPECT_NE(run.Screen().find("Character Sets"), std::string::npos);
        EXPECT_NE(run.Screen().find("F2     F3"), std::string::npos);
    });
    // Right to set 3 (blocks and shades), Tab to F2 (█), the chart one on (▄).
    script().Press(Key::kRight).Press(Key::kRight).Press(Key::kTab).Press(Key::kEnter);
    script().Then([&] { EXPECT_NE(run.Screen().find("ASCII"), std::string::npos); });
    script().Press(Key::kRight).Press(Key::kEnter).Then([&] {
        EXPECT_NE(run.Screen().find(cp437::ToUtf8(Cp("< ▄ >"))), std::string::npos);
    });
    for (int i = 0; i < 8; ++i) script().Press(Key::kTab);  // to OK
    script().Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Screen().find("Character Sets"), std::string::npos);
        EXPECT_EQ(SetItem(), Cp("Set 3 (F2-F9): ▄▀▄▌▐░▒▓"));
    });
    script().MoveTo(8, 8);
    Choose('C', '1');
    script().Press(Key::kF2).Press(Key::kF3).Then([&] { EXPECT_EQ(run.Cells(8, 8, 2), Cp("▄▀")); });
    // Escape keeps nothing of what was chosen.
    Choose('C', 'S').Press(Key::kRight).Press(Key::kEscape).Then([&] {
        EXPECT_EQ(SetItem().substr(0, 5), "Set 3");
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

}  // namespace
