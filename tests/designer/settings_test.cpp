// The settings that last: the file's text read back as written, damaged
// texts refused whole, and the designer reading them at start, writing them
// as they change, and starting with its own when the file is damaged or the
// folder takes no file.
#include "designer/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/codepage437.h"
#include "designer/designer_state.h"
#include "designer/menu_items.h"
#include "menu/menu.h"
#include "tests/designer/designer_fixture.h"

namespace {

using designer::Settings;
using testing_harness::DesignerTest;
using Key = platform::Key;

// These are set by hand because the tests both pass them in as the values to fall back on and
// compare whole Settings against them. The other fields keep what Settings itself starts with.
Settings Defaults() {
    Settings s;
    s.favorites = {219, 176, 177, 178, 215, 216};
    s.charSets = designer::DefaultCharSets();
    return s;
}

TEST(SettingsText, WhatIsWrittenIsReadBack) {
    Settings s = Defaults();
    s.favorites[2] = 'A';
    // Set 10, place 8: the last place of the last set, since the damage cases below refuse a set
    // of 7 or 9 numbers and a current set of 11. An encoder that stopped one short would lose this
    // value.
    s.charSets.sets[9][7] = 1;
    s.charSets.current = 9;
    s.mirrorLeftRight = s.spaceTypesBlank = true;
    s.fillMatch = designer::FillMatch::kCharacterOnly;
    s.half = designer::Half::kLower;
    // Starts with text in it, so that the check for "" proves a good read clears what an earlier
    // one left.
    std::string damage = "not cleared";
    EXPECT_EQ(designer::DecodeSettings(designer::EncodeSettings(s), Defaults(), damage), s);
    EXPECT_EQ(damage, "");
    // What a file leaves out stays as it was; comments, blanks and the names
    // of a later version are passed over.
    const Settings read = designer::DecodeSettings(
        "# mine\n\n  current set = 4 \r\nmirror top-bottom=on\nbrush size = 3\n", Defaults(), damage);
    EXPECT_EQ(damage, "");
    // The file counts sets from 1 and the program from 0, so "current set = 4" is read as 3, even
    // with blanks and a carriage return around it.
    EXPECT_EQ(read.charSets.current, 3);
    EXPECT_TRUE(read.mirrorTopBottom);
    EXPECT_EQ(read.favorites, Defaults().favorites);
}

TEST(SettingsText, ADamagedTextGivesTheDefaultsAndSaysWhere) {
    struct DamageCase {
        std::string text, damage;
    };
    const DamageCase cases[] = {
        {"favorites 1 2 3 4 5 6\n", "line 1 cannot be read"},
        {"mirror left-right = on\nfavorites = 1 2 3 4 5 256\n", "line 2 cannot be read"},
        {"set 3 = 1 2 3 4 5 6 7\n", "line 1 cannot be read"},
        {"set 3 = 1 2 3 4 5 6 7 8 9\n", "line 1 cannot be read"},
        {"current set = 11\n", "line 1 cannot be read"},
        {"current set = 0x1\n", "line 1 cannot be read"},
        {"\n\nspace types a blank = yes\n", "line 3 cannot be read"},
        {"half-block half = middle\n", "line 1 cannot be read"},
        {std::string(70000, '#'), "it is larger than a settings file can be"},
        {std::string("favorites = 1 2 3\0 4 5 6\n", 26), "line 1 cannot be read"},
    };
    for (const DamageCase& c : cases) {
        std::string damage;
        EXPECT_EQ(designer::DecodeSettings(c.text, Defaults(), damage), Defaults()) << c.text;
        EXPECT_EQ(damage, c.damage) << c.text;
    }
}

class SettingsTest : public DesignerTest {
protected:
    // Only names the folder, without making it: the tests rely on the designer to create it at the
    // first change, and some of them put another path or a plain file in its way first.
    SettingsTest() { run.machine.dos.configDirectory = (dir.path() / "config/vitrano").string(); }
    std::string SettingsFile() const { return dir.Read("config/vitrano/settings.ini"); }
    // The state of the item as the menu holds it; the tests below expect 2 for a setting that is
    // on.
    int16_t MarkOf(int16_t menu, int16_t item) const { return menu::MenuItem(menu, item).state; }
};

TEST_F(SettingsTest, ChangesAreWrittenAndTheNextStartReadsThem) {
    // Nothing runs yet: these calls queue input and checks, which RunDesigner then plays in order.
    // Each check therefore sees the designer as the input before it left it.
    StartInColor().Then([&] { EXPECT_FALSE(dir.Exists("config")); });  // nothing changed yet
    Choose('M', 'G');                                                   // Mirror Left-Right
    script().KeyWord(0x7400).Then([&] {                                 // Ctrl+Right: set 2
        const std::string text = SettingsFile();
        EXPECT_NE(text.find("mirror left-right = on\n"), std::string::npos) << text;
        EXPECT_NE(text.find("current set = 2\n"), std::string::npos) << text;
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "config/vitrano"));
    });
    Choose('M', 'H').Press(Key::kTab).Then([&] {  // Half-Block Mode, Tab: the lower half
        const std::string text = SettingsFile();
        EXPECT_NE(text.find("half-block half = lower\n"), std::string::npos) << text;
    });
    // The script running out is the expected end; another reason would mean that the designer
    // stopped by itself before all the checks were met.
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);

    // The next run starts with them, its menus showing them.
    dir.Write("config/vitrano/settings.ini",
              SettingsFile() + "favorites = 65 176 177 178 215 216\nspace types a blank = on\n");
    // This run gets no input before the checks, so the marks, the favorite and the current set can
    // only come from the file.
    StartInColor().Then([&] {
        EXPECT_EQ(MarkOf(designer::kModeMenu,
                         designer::ItemNumber(designer::ModeItem::MirrorLeftRight)),
                  2);
        EXPECT_EQ(MarkOf(designer::kCharMenu,
                         designer::ItemNumber(designer::CharItem::SpaceTypesBlank)),
                  2);
        const std::string item(
            menu::MenuItem(designer::kCharMenu, designer::ItemNumber(designer::CharItem::Favorite1))
                .text.Trimmed());
        // The favorite's entry shows its character five times; 65 in the file is 'A'.
        EXPECT_EQ(item.substr(16, 5), "AAAAA");
        // Set 2 of the file, counted from 0.
        EXPECT_EQ(designer::State().charSets.current, 1);
    });
    // Choosing the first favorite makes it the drawing character, which the bar shows at column 78
    // of row 1.
    script().Alt('C').Type("1").Then([&] { EXPECT_EQ(run.Char(1, 78), 'A'); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(SettingsTest, ADamagedFileGivesANoteAndTheDefaults) {
    std::filesystem::create_directories(dir.path() / "config/vitrano");
    // The first line is good and the second is not. Were the text taken in part, the current set
    // would be 2, counted from 0, and not the 0 checked below.
    dir.Write("config/vitrano/settings.ini", "current set = 3\nmirror left-right = maybe\n");
    StartInColor().Then([&] {
        EXPECT_NE(run.Screen().find("is damaged: line 2 cannot be read."), std::string::npos);
        EXPECT_NE(run.Screen().find("Vitrano starts with its own settings"), std::string::npos);
    });
    script().Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Screen().find("is damaged"), std::string::npos);
        EXPECT_EQ(designer::State().charSets.current, 0);
        EXPECT_FALSE(designer::State().draw.mirrorLeftRight);
        // Left alone until a setting changes.
        EXPECT_EQ(SettingsFile(), "current set = 3\nmirror left-right = maybe\n");
    });
    script().Type("OK");
    // The next set after the default first one is set 2. Had the damaged file's set 3 been in use,
    // this step would have written 4. The write also replaces the damaged text that was left alone
    // until now.
    Choose('C', 'N').Then([&] {
        EXPECT_NE(SettingsFile().find("current set = 2\n"), std::string::npos);
        // The letters typed after the note was closed reached the design, so the note no longer
        // takes the keys.
        EXPECT_EQ(run.Cells(2, 1, 2), "OK");
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

// As the page keeps them: a hidden folder of the working directory, which
// the browser keeps with the designs.
TEST_F(SettingsTest, AFolderNamedFromTheWorkingDirectoryIsMadeThere) {
    // Replaces the full path given by the constructor with a relative one, before the designer
    // starts.
    run.machine.dos.configDirectory = ".vitrano";
    StartInColor();
    Choose('C', 'T').Then([&] {
        EXPECT_NE(dir.Read(".vitrano/settings.ini").find("space types a blank = on\n"),
                  std::string::npos);
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(SettingsTest, AFolderThatTakesNoFileIsSaidOnceAndTheSettingsHold) {
    // A plain file named "config" keeps the folder config/vitrano from being made, so writing the
    // settings must fail.
    dir.Write("config", "a file where the folder would go");
    StartInColor();
    Choose('M', 'T').Then([&] {
        EXPECT_NE(run.Screen().find("The settings could not be kept in"), std::string::npos);
        EXPECT_NE(run.Screen().find("they hold until Vitrano is left."), std::string::npos);
    });
    script().Press(Key::kEnter);
    // A second change meets the same obstacle, but the note must not come again. Both mirrors are
    // then on, which shows that the failed write took back neither of them.
    Choose('M', 'G').Then([&] {
        EXPECT_EQ(run.Screen().find("could not be kept"), std::string::npos);
        EXPECT_TRUE(designer::State().draw.mirrorLeftRight);
        EXPECT_TRUE(designer::State().draw.mirrorTopBottom);
        EXPECT_EQ(dir.Read("config"), "a file where the folder would go");
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

}  // namespace
