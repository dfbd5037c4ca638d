// The shortcut table: its bytes after adds and removes, and matching keys.
#include <gtest/gtest.h>

#include <string>

#include "menu/menu.h"
#include "tests/menu/menu_fixture.h"

using namespace menu;
using menu_testing::MenuTest;

namespace {

// An entry's four bytes: item, menu, the key's two characters.
std::string Entry(int menu, int item, std::string key) {
    if (key.size() == 1) key += '\0';
    return std::string{static_cast<char>(item), static_cast<char>(menu)} + key;
}

std::string Table(const std::string& entries) {
    return entries + std::string(100 - entries.size(), '\0');
}

TEST_F(MenuTest, AddedKeyGoesInFront) {
    AddShortcutKey(1, 10, "\x18");
    EXPECT_EQ(ShortcutTable(), Table({10, 1, 24, 0}));
    AddShortcutKey(2, 4, std::string("\0;", 2));  // F1 as the keyboard gives it
    EXPECT_EQ(ShortcutTable(), Table(Entry(2, 4, std::string("\0;", 2)) + Entry(1, 10, "\x18")));
}

TEST_F(MenuTest, SecondKeyForAnItemReplacesTheFirst) {
    AddShortcutKey(1, 1, "a");
    AddShortcutKey(1, 2, "b");
    AddShortcutKey(1, 1, "c");
    EXPECT_EQ(ShortcutTable(), Table(Entry(1, 1, "c") + Entry(1, 2, "b")));
    // A key of the wrong length only takes the item's key away.
    for (const std::string& noKey : {std::string(), std::string("abc")}) {
        AddShortcutKey(1, 2, "b");
        AddShortcutKey(1, 2, noKey);
        EXPECT_EQ(ShortcutTable(), Table(Entry(1, 1, "c")));
    }
}

TEST_F(MenuTest, FullTableLosesItsOldestEntry) {
    std::string expected;
    for (int n = 0; n < 25; ++n) {
        const int m = 1 + n / 20, item = 1 + n % 20;
        AddShortcutKey(static_cast<int16_t>(m), static_cast<int16_t>(item),
                       std::string(1, static_cast<char>('A' + n)));
        expected = Entry(m, item, std::string(1, static_cast<char>('A' + n))) + expected;
    }
    ASSERT_EQ(ShortcutTable(), expected);
    AddShortcutKey(3, 1, "z");
    EXPECT_EQ(ShortcutTable(), Entry(3, 1, "z") + expected.substr(0, 96));
    EXPECT_EQ(ShortcutTable().substr(96), Entry(1, 2, "B"));  // (1, 1) with "A" is gone
}

TEST_F(MenuTest, RemovingAnEntryClosesTheGap) {
    AddShortcutKey(1, 1, "a");
    AddShortcutKey(1, 2, "b");
    AddShortcutKey(1, 3, "c");
    RemoveShortcutKey(2, 2);  // not in the table
    EXPECT_EQ(ShortcutTable(), Table(Entry(1, 3, "c") + Entry(1, 2, "b") + Entry(1, 1, "a")));
    RemoveShortcutKey(1, 2);
    EXPECT_EQ(ShortcutTable(), Table(Entry(1, 3, "c") + Entry(1, 1, "a")));
    RemoveShortcutKey(1, 3);
    RemoveShortcutKey(1, 1);
    EXPECT_EQ(ShortcutTable(), std::string(100, '\0'));
}

TEST_F(MenuTest, EntriesOutsideTheTablesAreNotAdded) {
    for (auto [m, item] : {std::pair{0, 0}, {0, 1}, {11, 1}, {1, 21}, {1, -1}})
        AddShortcutKey(static_cast<int16_t>(m), static_cast<int16_t>(item), "k");
    EXPECT_EQ(ShortcutTable(), std::string(100, '\0'));
}

TEST_F(MenuTest, MatchingKeysLeaveTheirItemPending) {
    AddShortcutKey(1, 2, "x");                    // Open...
    AddShortcutKey(1, 5, "p");                    // Print: disabled
    AddShortcutKey(1, 0, "t");                    // a title
    AddShortcutKey(2, 3, "a");                    // an absent item
    AddShortcutKey(3, 3, std::string("\0;", 2));  // Grid (marked), F1
    AddShortcutKey(2, 1, "u");
    AddShortcutKey(2, 7, "u");  // the newer entry for "u" wins
    AddShortcutKey(1, 1, "n");  // New: left pending before each case
    const struct {
        std::string key;
        bool barEnabled;
        int menu, item;  // the pending choice afterwards; (1, 1) when the key left it alone
    } cases[] = {
        {"x", true, 1, 2},
        {std::string("x\0", 2), true, 1, 2},
        {"X", true, 1, 1},  // case counts
        {std::string("\0;", 2), true, 3, 3},
        {"u", true, 2, 7},
        {"p", true, 1, 1},
        {"t", true, 1, 1},
        {"a", true, 1, 1},
        {"", true, 1, 1},
        {"xxx", true, 1, 1},
        {"q", true, 1, 1},
        {"x", false, 1, 1},
    };
    for (const auto& c : cases) {
        EnableMenuBar();
        MatchShortcutKey("n");
        if (!c.barEnabled) DisableMenuBar();
        MatchShortcutKey(c.key);
        const int m = CheckMenuChoice(0);
        EXPECT_EQ(m, c.menu) << "key of " << c.key.size() << " bytes: " << c.key.c_str();
        EXPECT_EQ(CheckMenuChoice(1), c.item);
    }
    EXPECT_TRUE(run.machine.speakerLog.empty());
    EXPECT_EQ(Take(), before);  // nothing is drawn
}

}  // namespace
