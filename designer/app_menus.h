// The designer's menu bar (eight menus and one shortcut key), the colour and
// monochrome set-ups that build it, and the dispatch of menu commands.
#pragma once

#include <cstdint>

#include "designer/menu_items.h"

namespace designer {

void BuildMenus();
// Exit: when the design has changed, asks to save it first; ends the program
// unless the user cancels. Called with the pointer hidden.
void ExitCommand();
void SetColorDisplay();
void SetMonochromeDisplay();
void ClearDesignScreen();
// Fetches the pending menu choice and carries out its command.
void DoMenuCommand();

}  // namespace designer
