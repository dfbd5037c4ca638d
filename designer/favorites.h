// The six favourite drawing characters of the Char menu, and the Change
// Favorite dialog that gives one of them a new character. Favourites last
// for the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace designer {

inline constexpr int16_t kFavoriteCount = 6;

// The Char menu's entry for favourite n (1..6) showing character c: five
// copies between two arrows.
std::string FavoriteItemText(int16_t n, uint8_t c);
// The character favourite n stands for now.
uint8_t FavoriteChar(int16_t n);
// Puts favourite n's character on its Char menu entry.
void ShowFavoriteInMenu(int16_t n);
// A character code typed as a number 0..255 (blanks around it allowed).
std::optional<uint8_t> ParseCharCode(std::string_view text);

// The dialog: option buttons for the six favourites, the new character as a
// code in an edit field or picked from the chart, and a preview of five
// copies; OK gives the favourite the character and its menu entry the new
// text. Called with the pointer hidden, as commands run.
void ChangeFavoriteDialog();

}  // namespace designer
