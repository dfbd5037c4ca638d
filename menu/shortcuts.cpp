// Shortcut keys: a key that chooses a menu item without opening the menu.
// The table is 25 entries of 4 bytes: item, menu, and the key as two
// characters; used entries are packed at the front, newest first.
#include <string>

#include "menu/menu.h"
#include "menu/menu_state.h"

namespace menu {

using detail::Menus;

namespace {

constexpr size_t kEntryBytes = 4;
constexpr size_t kEntries = kShortcutTableBytes / kEntryBytes;

// A one-character key gets character 0 appended, a two-character key code
// is taken whole; anything else is no key.
std::string NormalisedKey(std::string_view key) {
    if (key.size() == 1) return std::string(key) + '\0';
    if (key.size() == 2) return std::string(key);
    return "";
}

struct Entry {
    int16_t menu, item;
    std::string_view key;
    bool empty() const { return menu == 0 && item == 0; }
};

Entry EntryAt(size_t n) {
    const std::string_view bytes =
        std::string_view(Menus().shortcutTable).substr(n * kEntryBytes, kEntryBytes);
    return {static_cast<uint8_t>(bytes[1]), static_cast<uint8_t>(bytes[0]), bytes.substr(2)};
}

}  // namespace

void AddShortcutKey(int16_t menu, int16_t item, std::string_view key) {
    // An entry outside the tables would be meaningless; a code of 0 would
    // also read as an empty entry and break the packing.
    if (menu < 1 || menu > kMenus || item < 0 || item > kItems) return;
    const std::string normalised = NormalisedKey(key);
    RemoveShortcutKey(menu, item);
    if (normalised.empty()) return;
    std::string& table = Menus().shortcutTable;
    const std::string entry =
        std::string{static_cast<char>(item), static_cast<char>(menu)} + normalised;
    table = entry + table.substr(0, kShortcutTableBytes - kEntryBytes);
}

void RemoveShortcutKey(int16_t menu, int16_t item) {
    std::string& table = Menus().shortcutTable;
    for (size_t n = 0; n < kEntries; ++n) {
        const Entry entry = EntryAt(n);
        if (entry.empty()) return;
        if (entry.menu == menu && entry.item == item) {
            table.erase(n * kEntryBytes, kEntryBytes);
            table.append(kEntryBytes, '\0');
            return;
        }
    }
}

void MatchShortcutKey(std::string_view key) {
    if (!Menus().barEnabled) return;
    const std::string normalised = NormalisedKey(key);
    if (normalised.empty()) return;
    for (size_t n = 0; n < kEntries; ++n) {
        const Entry entry = EntryAt(n);
        if (entry.key == normalised) {
            if (entry.menu >= 1 && entry.menu <= kMenus && entry.item >= 1 &&
                entry.item <= kItems && MenuItem(entry.menu, entry.item).state > 0)
                detail::SetPendingChoice(entry.menu, entry.item);
            return;
        }
        if (entry.key == std::string_view("\0\0", 2)) return;
    }
}

std::string_view ShortcutTable() { return Menus().shortcutTable; }

}  // namespace menu
