// Menu definitions, states, layout, drawing the bar and the choice hand-over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/menu.h"
#include "machine/machine.h"
#include "tests/menu/menu_fixture.h"

using namespace menu;
using menu_testing::MenuTest;

namespace {

// Returns the whole fixed-width field, trailing blanks included, so comparisons with it also check
// the padding.
std::string TextOf(const MenuTitleRecord& r) { return std::string(r.text.data(), r.text.size()); }
std::string TextOf(const MenuItemRecord& r) { return std::string(r.text.data(), r.text.size()); }

// The expected log for one tone and nothing else; an extra or missing event makes the comparison
// fail.
std::vector<platform::SpeakerEvent> Tones(int frequency) {
    return {{platform::SpeakerEvent::kTone, frequency, 40}};
}

TEST_F(MenuTest, LayoutPlacesTitlesAndPulldowns) {
    const struct {
        // A title takes its text plus a blank on each side, so File covers columns 2 to 7 and Edit
        // starts at 8. The pull-down starts one column left of its title and ends at pullLeft +
        // itemWidth + 3, for Edit 7 + 5 + 3 = 15. Its bottom is 4 plus the number of present
        // items: Edit has six, dividers counted and the absent one not, which gives 10.
        int16_t menu, state, barColumn, barEnd, pullLeft, pullRight, pullBottom, itemWidth;
    } cases[] = {
        {1, 1, 2, 7, 1, 14, 10, 10},  // longest item "Save As..." has 10 characters
        {2, 1, 8, 13, 7, 15, 10, 5}, {3, 1, 14, 19, 13, 20, 6, 4},
        {4, 0, 20, 25, 19, 0, 4, 0},  // text but no items: disabled
        {5, -1, 0, 0, 0, 0, 0, 0},    // no text: absent
        {6, -1, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const MenuTitleRecord& t = MenuTitle(c.menu);
        SCOPED_TRACE(c.menu);
        EXPECT_EQ(t.state, c.state);
        EXPECT_EQ(t.barColumn, c.barColumn);
        EXPECT_EQ(t.barEnd, c.barEnd);
        EXPECT_EQ(t.pullLeft, c.pullLeft);
        EXPECT_EQ(t.pullRight, c.pullRight);
        // The bottom of an absent title is left unchecked, so the zeros in the last two rows of
        // the table claim nothing about it.
        if (c.state >= 0) { EXPECT_EQ(t.pullBottom, c.pullBottom); }
        EXPECT_EQ(t.itemWidth, c.itemWidth);
    }
}

TEST_F(MenuTest, BarMapNamesTheMenuOfEveryColumn) {
    for (int16_t c = 1; c <= 80; ++c) {
        // The blanks around a title belong to it: File's text is in columns 3 to 6, yet 2 and 7
        // map to it too. Neighbouring titles therefore leave no gap.
        const int16_t expected = c >= 2 && c <= 7     ? 1
                                 : c >= 8 && c <= 13  ? 2
                                 : c >= 14 && c <= 19 ? 3
                                 : c >= 20 && c <= 25 ? 4
                                                      : 0;
        EXPECT_EQ(BarMapEntry(c), expected) << "column " << c;
    }
    // Entry c in bytes 2c-1 and 2c (1-based), low byte first.
    ASSERT_EQ(BarMap().size(), 160u);
    // Column 8 is the blank before Edit. Its entry is at zero-based indexes 14 and 15, holding 2
    // and then 0.
    EXPECT_EQ(BarMap()[2 * 8 - 2], 2);
    EXPECT_EQ(BarMap()[2 * 8 - 1], 0);
    EXPECT_EQ(BarMap()[2 * 1 - 2], 0);
}

TEST_F(MenuTest, LineMapSkipsAbsentItemsAndForgetsOldLines) {
    EXPECT_EQ(MenuItem(3, 1).row, 3);
    EXPECT_EQ(MenuItem(3, 3).row, 4);
    EXPECT_EQ(MenuItem(3, 1).lineItem, 1);
    EXPECT_EQ(MenuItem(3, 2).lineItem, 3);
    EXPECT_EQ(MenuItem(3, 3).lineItem, 0);
    EXPECT_EQ(MenuItem(2, 3).lineItem, 4);  // Edit's line 3 shows Cut
    EXPECT_EQ(MenuItem(2, 6).lineItem, 7);
    EXPECT_EQ(MenuItem(2, 7).lineItem, 0);

    // Fewer items after a new layout: the lines no longer shown are cleared.
    DefineMenuEntry(2, 7, -1, "Paste", 1);
    DefineMenuEntry(2, 6, -1, "-", 1);
    LayoutMenuBar();
    EXPECT_EQ(MenuItem(2, 4).lineItem, 5);
    EXPECT_EQ(MenuItem(2, 5).lineItem, 0);
    EXPECT_EQ(MenuItem(2, 6).lineItem, 0);
    EXPECT_EQ(MenuTitle(2).pullBottom, 8);
}

TEST_F(MenuTest, MenuOfDividersOnlyIsDisabled) {
    // The title is defined as enabled; the layout turns it to 0 because dividers do not count as
    // items to choose from.
    DefineMenuEntry(6, 0, 1, "Lines", 1);
    DefineMenuEntry(6, 1, 1, "-", 1);
    DefineMenuEntry(6, 2, 1, "-", 1);
    LayoutMenuBar();
    EXPECT_EQ(MenuTitle(6).state, 0);
}

TEST_F(MenuTest, WidePulldownNearTheRightEdgeMovesLeft) {
    // Menu 6 has no items but still takes room on the bar, columns 26 to 42, which puts menu 7 at
    // 43.
    DefineMenuEntry(6, 0, 1, std::string(15, 'W'), 1);
    DefineMenuEntry(7, 0, 1, std::string(15, 'X'), 1);
    DefineMenuEntry(7, 1, 1, std::string(30, 'x'), 1);
    LayoutMenuBar();
    // Menu 7's title starts at column 43; 42 + 30 + 3 = 75 fits.
    EXPECT_EQ(MenuTitle(7).pullLeft, 42);
    EXPECT_EQ(MenuTitle(7).pullRight, 75);
    DefineMenuEntry(8, 0, 1, "Y", 1);
    DefineMenuEntry(8, 1, 1, std::string(20, 'y'), 1);
    LayoutMenuBar();
    // Menu 8 at column 60: 59 + 20 + 3 = 82, moved left by 4.
    EXPECT_EQ(MenuTitle(8).barColumn, 60);
    EXPECT_EQ(MenuTitle(8).pullLeft, 55);
    EXPECT_EQ(MenuTitle(8).pullRight, 78);
}

TEST_F(MenuTest, DrawMenuBarShowsPresentTitlesInTheirColours) {
    // The absent fifth title adds nothing to the row: 24 columns of titles and 56 blanks make 80.
    // Only Help's four letters get the disabled colour, while the blanks around them keep that of
    // the bar.
    EXPECT_EQ(run.Row(1), std::string("  File  Edit  View  Help") + std::string(56, ' '));
    for (int c = 1; c <= 80; ++c)
        EXPECT_EQ(run.Attr(1, c),
                  c >= 21 && c <= 24 ? menu_testing::kDisabledAttr : menu_testing::kBarAttr)
            << "column " << c;
    // An attribute is background times 16 plus text colour: 3 * 16 + 1 = 0x31 for the bar and 3 *
    // 16 + 9 = 0x39 for a disabled title.
    SetMenuColors(1, 3, 14, 9, 15, 4, 14);
    DrawMenuBar();
    EXPECT_EQ(run.Attr(1, 3), 0x31);
    EXPECT_EQ(run.Attr(1, 21), 0x39);
    EXPECT_EQ(run.Attr(1, 80), 0x31);
}

TEST(MenuLayout, BarLongerThanTheScreenEndsTheProgram) {
    // Four titles of 15 characters leave the fifth at column 70: with 9
    // characters its trailing blank is column 80, with 10 it would be 81.
    for (const int length : {9, 10}) {
        // Each length gets a fresh machine, so the screen and speaker log of one pass cannot
        // affect the next. The menu tables are not part of it and are reset separately.
        testing_harness::HeadlessRun run;
        ResetMenus();
        for (int16_t m = 1; m <= 4; ++m) {
            DefineMenuEntry(m, 0, 1, std::string(15, static_cast<char>('A' + m)), 1);
            DefineMenuEntry(m, 1, 1, "Item", 1);
        }
        DefineMenuEntry(5, 0, 1, std::string(static_cast<size_t>(length), 'Z'), 1);
        // Run reports how the call ended: "returned" for a normal return, otherwise the message
        // the program ended with.
        const auto end = run.Run([] { LayoutMenuBar(); });
        if (length == 9) {
            EXPECT_EQ(end.reason, "returned");
            EXPECT_EQ(MenuTitle(5).barEnd, 80);
            EXPECT_TRUE(run.machine.speakerLog.empty());
            continue;
        }
        EXPECT_EQ(end.reason, "Menu bar longer than screen!  Cannot function!");
        EXPECT_EQ(run.Row(1),
                  "Menu bar longer than screen!  Cannot function!" + std::string(34, ' '));
        EXPECT_EQ(run.Row(2), std::string(80, ' '));
        EXPECT_EQ(run.machine.cursor.row, 2);
        EXPECT_EQ(run.machine.cursor.column, 1);
        // An ASSERT, because the next line would index an empty log if the beep were missing.
        ASSERT_EQ(run.machine.speakerLog.size(), 1u);
        EXPECT_EQ(run.machine.speakerLog[0].kind, platform::SpeakerEvent::kBeep);
    }
}

TEST_F(MenuTest, DefineMenuEntryStoresPaddedTextsAndRefusesBadStates) {
    // The text is cut to 15 characters and the access position 40 is pulled back to 15. For "Open"
    // below, position 9 becomes 4, the length of the text and not of the 30-character field.
    // Neither correction makes a sound.
    DefineMenuEntry(6, 0, 1, "A title longer than fifteen", 40);
    EXPECT_EQ(TextOf(MenuTitle(6)), "A title longer ");
    EXPECT_EQ(MenuTitle(6).accessPos, 15);
    DefineMenuEntry(6, 1, 2, "Open", 9);
    EXPECT_EQ(TextOf(MenuItem(6, 1)), "Open" + std::string(26, ' '));
    EXPECT_EQ(MenuItem(6, 1).accessPos, 4);
    EXPECT_EQ(MenuItem(6, 1).state, 2);
    EXPECT_TRUE(run.machine.speakerLog.empty());

    // A title accepts states -1 to 1 and an item -1 to 2. The tone tells which kind was refused,
    // 3000 for a title and 4000 for an item.
    const struct {
        int16_t menu, item, state;
        std::vector<platform::SpeakerEvent> sound;
    } refused[] = {
        {11, 1, 1, {}},         {0, 1, 1, {}},
        {6, 21, 1, {}},         {6, -1, 1, {}},  // outside the tables: silence
        {6, 0, 2, Tones(3000)}, {6, 0, -2, Tones(3000)},
        {6, 1, 3, Tones(4000)}, {6, 1, -2, Tones(4000)},
    };
    for (const auto& c : refused) {
        run.machine.speakerLog.clear();
        DefineMenuEntry(c.menu, c.item, c.state, "Changed", 1);
        EXPECT_EQ(run.machine.speakerLog, c.sound) << c.menu << "," << c.item << "," << c.state;
    }
    // After all the refusals the entries still hold their earlier text and state, so a refused
    // call stores nothing.
    EXPECT_EQ(TextOf(MenuTitle(6)), "A title longer ");
    EXPECT_EQ(TextOf(MenuItem(6, 1)).substr(0, 5), "Open ");
    EXPECT_EQ(MenuItem(6, 1).state, 2);
}

TEST_F(MenuTest, StateChangesAndTogglesWithTheirMisuseTones) {
    // The cases share one set of tables and depend on their order: the first toggle takes New from
    // 1 to 2, the second back to 1. Where a call names a menu outside the tables, the row checks a
    // valid entry instead, to show that it was left alone.
    const struct {
        void (*change)();
        int16_t menu, item, state;  // the entry's state afterwards
        std::vector<platform::SpeakerEvent> sound;
    } cases[] = {
        {[] { ToggleMenuItem(1, 1); }, 1, 1, 2, {}},
        {[] { ToggleMenuItem(1, 1); }, 1, 1, 1, {}},
        {[] { ToggleMenuItem(1, 5); }, 1, 5, 0, Tones(2000)},  // disabled
        {[] { ToggleMenuItem(1, 0); }, 1, 0, 1, Tones(2000)},  // a title
        {[] { ToggleMenuItem(11, 1); }, 1, 1, 1, {}},
        {[] { SetMenuEntryState(1, 5, 2); }, 1, 5, 2, {}},
        {[] { SetMenuEntryState(1, 5, 3); }, 1, 5, 2, Tones(6000)},
        {[] { SetMenuEntryState(2, 3, 1); }, 2, 3, -1, Tones(6000)},  // absent stays absent
        {[] { SetMenuEntryState(3, 0, 0); }, 3, 0, 0, {}},
        {[] { SetMenuEntryState(3, 0, 2); }, 3, 0, 0, Tones(5000)},
        {[] { SetMenuEntryState(5, 0, 1); }, 5, 0, -1, Tones(5000)},
        {[] { SetMenuEntryState(12, 0, 1); }, 5, 0, -1, {}},  // outside the tables
    };
    int n = 0;
    for (const auto& c : cases) {
        run.machine.speakerLog.clear();
        c.change();
        const int16_t state =
            c.item == 0 ? MenuTitle(c.menu).state : MenuItem(c.menu, c.item).state;
        EXPECT_EQ(state, c.state) << "case " << n;
        EXPECT_EQ(run.machine.speakerLog, c.sound) << "case " << n;
        ++n;
    }
}

TEST_F(MenuTest, ChoiceStaysPendingUntilFetched) {
    // Mode 2 only asks whether a choice is pending, giving -1 or 0, and leaves it pending however
    // often it is called.
    EXPECT_EQ(CheckMenuChoice(2), 0);
    AddShortcutKey(2, 4, "\x18");
    // Matching the key records menu 2, item 4 as the choice without any pull-down being opened.
    MatchShortcutKey("\x18");
    EXPECT_EQ(CheckMenuChoice(2), -1);
    EXPECT_EQ(CheckMenuChoice(2), -1);
    // An unknown mode returns 0 and does not use up the choice, as the next fetch shows.
    EXPECT_EQ(CheckMenuChoice(7), 0);
    // Fetching the menu with mode 0 ends the pending state, but the item stays readable through
    // mode 1. A further mode 0 call with nothing pending returns 0, and the item then reads 0 as
    // well.
    EXPECT_EQ(CheckMenuChoice(0), 2);
    EXPECT_EQ(CheckMenuChoice(2), 0);
    EXPECT_EQ(CheckMenuChoice(1), 4);
    EXPECT_EQ(CheckMenuChoice(1), 4);
    EXPECT_EQ(CheckMenuChoice(0), 0);  // nothing pending any more
    EXPECT_EQ(CheckMenuChoice(1), 0);
}

TEST_F(MenuTest, ResetMenusEmptiesEverything) {
    // The shortcut, the disabled bar and the colours are all changed first, so that the checks
    // below cannot pass on values left at their defaults.
    AddShortcutKey(1, 1, "n");
    DisableMenuBar();
    SetMenuColors(1, 2, 3, 4, 5, 6, 7);
    ResetMenus();
    for (int16_t m = 1; m <= kMenus; ++m) {
        EXPECT_EQ(MenuTitle(m).state, -1);
        EXPECT_EQ(TextOf(MenuTitle(m)), std::string(15, ' '));
        for (int16_t j = 1; j <= kItems; ++j) EXPECT_EQ(MenuItem(m, j).state, -1);
    }
    EXPECT_EQ(ShortcutTable(), std::string(100, '\0'));
    EXPECT_EQ(MenuBarEnabled(), -1);
    // The colours are checked through what is drawn, which needs a title on the emptied bar;
    // column 3 is the F of File.
    DefineMenuEntry(1, 0, 1, "File", 1);
    DefineMenuEntry(1, 1, 1, "New", 1);
    LayoutMenuBar();
    DrawMenuBar();
    EXPECT_EQ(run.Attr(1, 3), menu_testing::kBarAttr);  // the default colours again
}

}  // namespace
