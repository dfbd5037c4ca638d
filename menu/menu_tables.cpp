// The menu tables: resetting, defining entries and their states, the colours,
// the layout of the bar and the pull-downs, drawing the bar, and the hand-over
// of a finished choice.
#include <algorithm>
#include <string>

#include "menu/menu.h"
#include "menu/menu_state.h"
#include "base/codepage437.h"
#include "machine/machine.h"
#include "support/mouse.h"
#include "support/screen.h"

namespace menu {
namespace detail {

// The one state behind the whole menu: it is built on the first call, and every caller gets a
// reference to the same object.
MenuState& Menus() {
    static MenuState state;
    return state;
}

bool IsDivider(const MenuItemRecord& item) { return item.text.Trimmed() == "-"; }

// State 0 passes too, so a pull-down whose items are all disabled still counts as having something
// to choose; only absent items (below 0) and dividers fail.
bool IsSelectable(const MenuItemRecord& item) { return item.state >= 0 && !IsDivider(item); }

bool IsUsableMenu(int16_t menu) {
    if (menu < 1 || menu > kMenus) return false;
    const MenuState& s = Menus();
    if (s.titles[static_cast<size_t>(menu)].state != 1) return false;
    const auto& items = s.items[static_cast<size_t>(menu)];
    // Slot 0 is skipped because item number 0 stands for the title, which is kept in the titles
    // table.
    return std::any_of(items.begin() + 1, items.end(), IsSelectable);
}

// Replaces any choice not yet collected. It waits here until CheckMenuChoice takes it.
void SetPendingChoice(int16_t menu, int16_t item) {
    Menus().pendingMenu = menu;
    Menus().pendingItem = item;
}

}  // namespace detail

using detail::Menus;
using detail::MenuState;

namespace {

// Misuse of the definitions is answered by a tone whose frequency names the
// fault.
enum MisuseTone : int16_t {
    kToggleMisuse = 2000,
    kTitleStateOutOfRange = 3000,
    kItemStateOutOfRange = 4000,
    kTitleStateRefused = 5000,
    kItemStateRefused = 6000,
};
constexpr int16_t kMisuseTicks = 40;

void MisuseTone(MisuseTone frequency) { support::PlayTone(frequency, kMisuseTicks); }

// Item 0 is accepted because it means the menu's title; menu 0 is refused, which keeps record 0
// absent for the lookups that fall back on it.
bool InTable(int16_t menu, int16_t item) {
    return menu >= 1 && menu <= kMenus && item >= 0 && item <= kItems;
}

MenuTitleRecord& Title(int16_t menu) { return Menus().titles[static_cast<size_t>(menu)]; }
MenuItemRecord& Item(int16_t menu, int16_t item) {
    return Menus().items[static_cast<size_t>(menu)][static_cast<size_t>(item)];
}

// Two bytes for each column, low byte first, with columns counted from 1: column 3 fills bytes 4
// and 5. The column is not checked here, so the caller must keep it within the bar.
void SetBarMapEntry(int column, int16_t menu) {
    std::string& map = Menus().barMap;
    map[static_cast<size_t>(2 * column - 2)] = static_cast<char>(menu & 0xFF);
    map[static_cast<size_t>(2 * column - 1)] = static_cast<char>((menu >> 8) & 0xFF);
}

[[noreturn]] void EndBarTooLong() {
    static constexpr auto kMessage = "Menu bar longer than screen!  Cannot function!"_cp;
    support::Beep();
    support::HideMouse();
    support::ClearScreen();
    support::PrintLine(kMessage.view());
    support::ShowMouse();
    throw platform::ProgramEnd{1, kMessage.str()};
}

}  // namespace

void ResetMenus() {
    MenuState& s = Menus();
    for (auto& title : s.titles) title = MenuTitleRecord{};
    for (auto& menuItems : s.items)
        for (auto& item : menuItems) item = MenuItemRecord{};
    // Filling in place keeps the map's length, on which the indexing in SetBarMapEntry and
    // BarMapEntry relies.
    std::fill(s.barMap.begin(), s.barMap.end(), '\0');
    // A choice left over from the old tables would name entries that are gone.
    s.pendingMenu = s.pendingItem = s.lastMenu = s.lastItem = 0;
    support::ResetMouse();
    s.altWasUp = true;
    s.shortcutTable.assign(kShortcutTableBytes, '\0');
    s.barEnabled = true;
    SetMenuColors(0, 7, 15, 8, 7, 0, 15);
}

void SetMenuColors(int16_t menuTextColor, int16_t menuBackColor, int16_t accessColor,
                   int16_t disabledColor, int16_t highlightTextColor, int16_t highlightBackColor,
                   int16_t highlightAccessColor) {
    MenuState& s = Menus();
    s.menuTextColor = menuTextColor;
    s.menuBackColor = menuBackColor;
    s.accessColor = accessColor;
    s.disabledColor = disabledColor;
    s.highlightTextColor = highlightTextColor;
    s.highlightBackColor = highlightBackColor;
    s.highlightAccessColor = highlightAccessColor;
}

void DefineMenuEntry(int16_t menu, int16_t item, int16_t state, std::string_view text,
                     int16_t accessPos) {
    // The access letter must lie within the stored text: at most its length
    // and the field's width, at least its first character.
    const size_t width = item == 0 ? kTitleWidth : kItemWidth;
    // An empty text still gives a limit of 1, since clamp needs an upper bound no lower than its
    // lower one. With a text of 4 characters, position 9 becomes 4 and position 0 becomes 1.
    const size_t limit = std::max<size_t>(1, std::min(text.size(), width));
    accessPos = static_cast<int16_t>(std::clamp<int>(accessPos, 1, static_cast<int>(limit)));
    if (!InTable(menu, item)) return;
    if (item == 0) {
        if (state < -1 || state > 1) return MisuseTone(kTitleStateOutOfRange);
        MenuTitleRecord& title = Title(menu);
        title.text.Set(text);
        title.state = state;
        title.accessPos = accessPos;
        return;
    }
    // A refused state leaves the old entry whole, as the check comes before the first write. Items
    // allow one state more than titles, 2, which ToggleMenuItem swaps with 1.
    if (state < -1 || state > 2) return MisuseTone(kItemStateOutOfRange);
    MenuItemRecord& entry = Item(menu, item);
    entry.text.Set(text);
    entry.state = state;
    entry.accessPos = accessPos;
}

void SetMenuEntryState(int16_t menu, int16_t item, int16_t state) {
    // Numbers outside the tables are ignored rather than written past them.
    if (!InTable(menu, item)) return;
    if (item == 0) {
        MenuTitleRecord& title = Title(menu);
        // An absent title can't be brought back here, nor a present one made absent; both take
        // DefineMenuEntry. This includes titles that LayoutMenuBar has marked absent for having no
        // text.
        if ((state == 0 || state == 1) && title.state >= 0)
            title.state = state;
        else
            MisuseTone(kTitleStateRefused);
        return;
    }
    MenuItemRecord& entry = Item(menu, item);
    if (state >= 0 && state <= 2 && entry.state >= 0)
        entry.state = state;
    else
        MisuseTone(kItemStateRefused);
}

void ToggleMenuItem(int16_t menu, int16_t item) {
    if (!InTable(menu, item)) return;
    if (item == 0 || (Item(menu, item).state != 1 && Item(menu, item).state != 2))
        return MisuseTone(kToggleMisuse);
    // Subtracting from 3 swaps the two states: 1 becomes 2, and 2 becomes 1.
    Item(menu, item).state = static_cast<int16_t>(3 - Item(menu, item).state);
}

// Only the flag changes. DrawMenuBar does not look at it, but MatchShortcutKey ignores keys while
// it is off.
void EnableMenuBar() { Menus().barEnabled = true; }
void DisableMenuBar() { Menus().barEnabled = false; }

// Works out all positions from the definitions, so it must run after they change and before
// DrawMenuBar. It also lowers title states but never raises them: a menu disabled here for want of
// items stays so until its state is set again.
void LayoutMenuBar() {
    MenuState& s = Menus();
    int16_t x = 2;
    std::fill(s.barMap.begin(), s.barMap.end(), '\0');
    for (int16_t m = 1; m <= kMenus; ++m) {
        MenuTitleRecord& title = Title(m);
        const auto length = static_cast<int16_t>(title.text.Trimmed().size());
        if (title.state < 0 || length == 0) {
            title.pullRight = title.pullLeft = title.barEnd = title.barColumn = title.itemWidth = 0;
            title.state = -1;
            continue;
        }
        title.barColumn = x;
        // The block has a blank on each side of the text. A title of 4 letters at x = 2 takes
        // columns 2 to 7, its text stands in 3 to 6, and the next block starts at 8.
        title.barEnd = static_cast<int16_t>(x + length + 1);
        title.pullLeft = static_cast<int16_t>(x - 1);
        // Must come before the map is written, as a column above 80 would index past its end.
        if (title.barEnd > 80) EndBarTooLong();
        for (int c = x; c <= title.barEnd; ++c) SetBarMapEntry(c, m);
        x = static_cast<int16_t>(x + length + 2);

        // Every line of the map is rewritten, so that lines left over from an
        // earlier layout with more items cannot name items no longer shown.
        for (int16_t line = 1; line <= kItems; ++line) Item(m, line).lineItem = 0;
        title.itemWidth = 0;
        int16_t r = 3;
        bool anySelectable = false;
        for (int16_t j = 1; j <= kItems; ++j) {
            MenuItemRecord& item = Item(m, j);
            if (item.state < 0) continue;
            Item(m, static_cast<int16_t>(r - 2)).lineItem = j;
            item.row = r++;
            title.itemWidth =
                std::max(title.itemWidth, static_cast<int16_t>(item.text.Trimmed().size()));
            anySelectable = anySelectable || detail::IsSelectable(item);
        }
        if (r > 3) {
            title.pullRight = static_cast<int16_t>(title.pullLeft + title.itemWidth + 3);
            // A pull-down too far right is moved left with its width kept: left 70 and item width
            // 10 give right 83, so both move by 5, to 65 and 78.
            if (title.pullRight > 78) {
                const int16_t shift = static_cast<int16_t>(title.pullRight - 78);
                title.pullLeft = static_cast<int16_t>(title.pullLeft - shift);
                title.pullRight = static_cast<int16_t>(title.pullRight - shift);
            }
        }
        // A menu with nothing to choose (no items, or dividers only) is shown
        // but cannot be opened.
        if (!anySelectable) title.state = 0;
        title.pullBottom = static_cast<int16_t>(r + 1);
    }
}

void DrawMenuBar() {
    const MenuState& s = Menus();
    support::HideMouse();
    support::SetColor(s.menuTextColor, s.menuBackColor);
    support::Locate(1, 1);
    // Blanking the whole row first removes titles left from an earlier layout.
    support::PrintText(std::string(80, ' '));
    for (int16_t m = 1; m <= kMenus; ++m) {
        const MenuTitleRecord& title = s.titles[static_cast<size_t>(m)];
        if (title.state != 0 && title.state != 1) continue;
        support::SetColor(title.state == 0 ? s.disabledColor : s.menuTextColor, s.menuBackColor);
        support::Locate(1, static_cast<int16_t>(title.barColumn + 1));
        support::PrintText(title.text.Trimmed());
    }
    support::ShowMouse();
}

// Taking a choice returns its menu and clears it, after which kChoiceItem gives its item. With
// menu 2, item 3 pending, the calls return 2, then 3. A further take returns 0 and clears the item
// as well, so read the item first.
int16_t CheckMenuChoice(int16_t action) {
    MenuState& s = Menus();
    switch (action) {
        case kTakeChoice:
            s.lastMenu = s.pendingMenu;
            s.lastItem = s.pendingItem;
            s.pendingMenu = s.pendingItem = 0;
            return s.lastMenu;
        case kChoiceItem: return s.lastItem;
        case kChoicePending: return (s.pendingMenu != 0 && s.pendingItem != 0) ? -1 : 0;
        default: return 0;
    }
}

// Numbers outside the tables read the unused record 0, which stays absent.
const MenuTitleRecord& MenuTitle(int16_t menu) {
    return Menus().titles[static_cast<size_t>(menu >= 0 && menu <= kMenus ? menu : 0)];
}

const MenuItemRecord& MenuItem(int16_t menu, int16_t item) {
    if (!InTable(menu, item)) return Menus().items[0][0];
    return Item(menu, item);
}

// The view looks into the live state, so a later layout or reset changes what its holder sees.
std::string_view BarMap() { return Menus().barMap; }

int16_t BarMapEntry(int16_t column) {
    if (column < 1 || column > 80) return 0;
    const std::string& map = Menus().barMap;
    // Each byte is made unsigned before widening, or one above 127 could turn negative and spoil
    // the other half.
    return static_cast<int16_t>(static_cast<uint8_t>(map[static_cast<size_t>(2 * column - 2)]) |
                                static_cast<uint8_t>(map[static_cast<size_t>(2 * column - 1)])
                                    << 8);
}

// True is -1 and false is 0, as in CheckMenuChoice's pending answer, so test for nonzero and not
// for 1.
int16_t MenuBarEnabled() { return Menus().barEnabled ? -1 : 0; }
int16_t MenuRunning() { return Menus().running ? -1 : 0; }

}  // namespace menu
