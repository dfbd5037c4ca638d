// Module MENU: the pull-down menu bar on screen row 1. Up to 10 menus, each a
// title on the bar and up to 20 items in its pull-down; the interaction with
// Alt, access letters, the arrow keys and the mouse; the shortcut keys; and
// the pending choice the application fetches with CheckMenuChoice.
//
// An entry is named by (menu 1..10, item 0..20): item 0 is the title. States:
// -1 absent, 0 disabled, 1 enabled, 2 (items only) enabled and marked "»".
// Texts are code page 437 bytes; an item text "-" is a divider line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/fixed_text.h"

namespace menu {

inline constexpr int16_t kMenus = 10;
inline constexpr int16_t kItems = 20;
inline constexpr size_t kTitleWidth = 15;
inline constexpr size_t kItemWidth = 30;
inline constexpr size_t kShortcutTableBytes = 100;

// Records, fields in their table order; texts are blank-padded.
struct MenuTitleRecord {
    support::FixedText<kTitleWidth> text;
    int16_t state = -1;
    int16_t pullBottom = 0;  // lowest row of the open pull-down, shadow included
    int16_t pullRight = 0;   // rightmost frame column
    int16_t pullLeft = 0;    // leftmost frame column
    int16_t barEnd = 0;      // column of the blank after the title
    int16_t barColumn = 0;   // column of the blank before the title
    int16_t itemWidth = 0;   // longest item text, trailing blanks not counted
    int16_t accessPos = 1;   // 1-based position of the access letter in text
};

struct MenuItemRecord {
    support::FixedText<kItemWidth> text;
    int16_t state = -1;
    // Line map, read by line: record (m, k) holds the item shown on line k of
    // menu m's pull-down (line 1 is row 3), 0 when that line shows none.
    int16_t lineItem = 0;
    int16_t row = 0;        // screen row of the item in its pull-down
    int16_t accessPos = 1;  // 1-based position of the access letter in text
};

// --- tables, definitions, layout and drawing ---

// All entries absent, default colours, bar enabled, shortcut table empty,
// Alt flag set; also the program's first call to the mouse driver.
void ResetMenus();
// Text, background, access letter, disabled text, highlighted text,
// highlight background, highlighted access letter.
void SetMenuColors(int16_t menuTextColor, int16_t menuBackColor, int16_t accessColor,
                   int16_t disabledColor, int16_t highlightTextColor, int16_t highlightBackColor,
                   int16_t highlightAccessColor);
// Stores a title (item 0) or an item. A state out of range sounds a tone
// (3000 Hz for titles, 4000 Hz for items) and stores nothing.
void DefineMenuEntry(int16_t menu, int16_t item, int16_t state, std::string_view text,
                     int16_t accessPos);
// Changes the state of an entry that is present (5000 / 6000 Hz on misuse).
void SetMenuEntryState(int16_t menu, int16_t item, int16_t state);
// Flips an item between enabled (1) and marked (2) (2000 Hz on misuse).
void ToggleMenuItem(int16_t menu, int16_t item);
void EnableMenuBar();
void DisableMenuBar();
// Places the titles on the bar and the pull-downs below them. Ends the program
// (platform::ProgramEnd) when the bar does not fit on row 1.
void LayoutMenuBar();
// Paints row 1: the bar's background and the present titles.
void DrawMenuBar();
// What CheckMenuChoice is asked.
enum ChoiceQuery : int16_t {
    kTakeChoice = 0,     // fetches the pending choice and returns its menu (then cleared)
    kChoiceItem = 1,     // the item of the choice last fetched
    kChoicePending = 2,  // -1 while a choice is pending, else 0
};
// Answers a ChoiceQuery; anything else: 0.
int16_t CheckMenuChoice(int16_t action);

// --- interaction ---

// One complete interaction with the bar; may leave a choice pending.
void RunMenu();
// Polled by the application's loops: runs RunMenu when Alt goes down or the
// left button is pressed on row 1.
void CheckMenuTrigger();
// The key read of the dialog loops: reads one key without waiting, runs
// shortcut keys and menu triggers, and answers kMenuChoiceKey when a choice
// is pending; otherwise the key as read ("" when none waits).
inline constexpr std::string_view kMenuChoiceKey = "menu";
std::string ReadKeyWithMenus();

// --- shortcut keys ---

// Assigns a key (one character, or character 0 and a scan code) to an item,
// replacing the item's earlier key; a key of another length only removes it.
void AddShortcutKey(int16_t menu, int16_t item, std::string_view key);
void RemoveShortcutKey(int16_t menu, int16_t item);
// Leaves the item of the key pending when the item is enabled or marked and
// the bar is enabled.
void MatchShortcutKey(std::string_view key);

// --- reading the tables back (for the toolkit's tests and tools) ---

// Numbers outside the tables give the unused, absent record 0.
const MenuTitleRecord& MenuTitle(int16_t menu);
const MenuItemRecord& MenuItem(int16_t menu, int16_t item);
// The 160-byte bar map: entry c (column 1..80) in bytes 2c-1 and 2c, low first.
std::string_view BarMap();
// The menu whose title covers a column of row 1, 0 for none.
int16_t BarMapEntry(int16_t column);
// The 100-byte shortcut table: 25 entries of item, menu, key, key.
std::string_view ShortcutTable();
// -1 while the bar reacts to the keyboard and the mouse, else 0.
int16_t MenuBarEnabled();
// -1 while an interaction with the bar (RunMenu) is under way, else 0.
int16_t MenuRunning();

}  // namespace menu
