// The MENU module's tables and working state, shared by its own files only.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "menu/menu.h"
#include "support/screen_rects.h"

namespace menu::detail {

// One interaction of RunMenu; reset each time an interaction starts.
struct Interaction {
    int16_t currentMenu = 0;
    int16_t currentItem = 0;  // 0 while the title (the bar level) is current
    bool pulldownOpen = false;
    bool mouseMode = false;
    bool finished = false;
    bool altUp = false, altTapped = false;
    int16_t pointerRow = 0, pointerColumn = 0;  // where the last mouse poll found the pointer
    std::array<support::ScreenImage, kMenus + 1> savedBackground;
    std::array<bool, kMenus + 1> openedBefore{};
};

struct MenuState {
    std::array<MenuTitleRecord, kMenus + 1> titles{};
    std::array<std::array<MenuItemRecord, kItems + 1>, kMenus + 1> items{};

    int16_t menuTextColor = 0, menuBackColor = 7, accessColor = 15, disabledColor = 8;
    int16_t highlightTextColor = 7, highlightBackColor = 0, highlightAccessColor = 15;

    std::string barMap = std::string(160, '\0');
    bool barEnabled = true;
    int16_t pendingMenu = 0, pendingItem = 0;
    int16_t lastMenu = 0, lastItem = 0;
    std::string shortcutTable = std::string(kShortcutTableBytes, '\0');
    bool altWasUp = true;  // the Alt flag of CheckMenuTrigger
    bool running = false;  // RunMenu is under way

    Interaction run;
};

MenuState& Menus();

// The access letter of a text, upper case; blank when the position lies
// outside the text.
template <size_t N>
char AccessLetter(const support::FixedText<N>& text, int16_t accessPos) {
    if (accessPos < 1 || static_cast<size_t>(accessPos) > N) return ' ';
    const char c = text[static_cast<size_t>(accessPos - 1)];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDivider(const MenuItemRecord& item);
// A present item that is not a divider: it can be highlighted, and chosen
// when its state is above 0.
bool IsSelectable(const MenuItemRecord& item);
// An enabled menu with at least one selectable item: only such menus can be
// entered, so that no stepping through items or menus can go on for ever.
bool IsUsableMenu(int16_t menu);

void SetPendingChoice(int16_t menu, int16_t item);

}  // namespace menu::detail
