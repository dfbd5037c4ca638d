// The character sets of the function keys: ten sets of eight characters,
// one of them current, whose characters F2 to F9 type at the text cursor.
// Ctrl with Right or Left (and the Char menu) switches the set; the
// Character Sets dialog chooses one and gives any of its keys another
// character from the chart.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace designer {

inline constexpr int16_t kCharSetCount = 10, kCharSetKeys = 8;
inline constexpr int16_t kCharSetFirstKey = 2;  // F2, then the next seven
using CharSet = std::array<uint8_t, kCharSetKeys>;

struct CharSets {
    std::array<CharSet, kCharSetCount> sets;
    int16_t current = 0;  // 0..9
    bool operator==(const CharSets&) const = default;
};

// The sets as they ship: lines, double lines, blocks and shades, arrows,
// and more.
CharSets DefaultCharSets();

// The key of a set (0..7) a function key stands for: F2 to F9; none for
// another key (a ReadKey result).
std::optional<int16_t> CharSetKeyOf(const std::string& key);
// The character F2 + key types in the current set.
uint8_t CharSetChar(int16_t key);
// The next or the one before, round the ten.
void StepCharSet(int16_t by);

// The Char menu's entry for the current set: its number and characters.
std::string CharSetItemText();
// Puts that text on the Char menu's entry.
void ShowCharSetInMenu();

// The dialog: option buttons for the ten sets, a button for each key
// showing its character that opens the chart for it, OK and Cancel. OK
// makes the chosen set current and keeps the characters given. Called with
// the pointer hidden, as commands run.
void CharacterSetsDialog();

}  // namespace designer
