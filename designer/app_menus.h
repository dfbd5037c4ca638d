// The designer's menu bar (seven menus and one shortcut key), the colour and
// monochrome set-ups that build it, and the dispatch of menu commands.
#pragma once

#include <string>

#include "support/general.h"

namespace designer {

// Menu numbers of the bar.
enum AppMenu : int16_t {
    kFileMenu = 1,
    kCharMenu,
    kForeColorMenu,
    kBackColorMenu,
    kModeMenu,
    kFontMenu,
    kHelpMenu
};

void BuildMenus();
void SetColorDisplay();
void SetMonochromeDisplay();
void ClearDesignScreen();
// Fetches the pending menu choice and carries out its command.
void DoMenuCommand(std::string& currentFileName, support::ScreenImage& topRowImage,
                   support::ScreenImage& menuRowImage);

}  // namespace designer
