/*
 * Reads keys straight from support::ReadKey, without acting on menus or shortcuts.
 */
#include "menu/menu.h"

#include "support/screen.h"

namespace menu {

std::string ReadKeyWithMenus() { return support::ReadKey(); }

}  // namespace menu
