// Module MENU: the menu bar on row 1 (placeholder: only the key read exists
// so far).
#pragma once

#include <string>

namespace menu {

// The key read of the dialog loops: one key in the key-read form, or "menu"
// when a menu choice is pending.
std::string ReadKeyWithMenus();

}  // namespace menu
