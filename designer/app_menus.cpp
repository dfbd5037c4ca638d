// The application menus and their commands.
#include "designer/app_menus.h"

#include "designer/canvas.h"
#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "designer/error_recovery.h"
#include "designer/file_dialogs.h"
#include "designer/fonts.h"
#include "designer/info_boxes.h"
#include "designer/viewer.h"
#include "menu/menu.h"
#include "platform/codepage437.h"
#include "platform/machine.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "window/window.h"

namespace designer {

namespace {

struct MenuEntry {
    int16_t menu, item, state;
    std::string_view text;
    int16_t accessPos;
};

// The favourites' items show five copies of the character between arrows.
constexpr auto kFavorite1 = "Favorite 1 ──-> █████ <──-"_cp;
constexpr auto kFavorite2 = "Favorite 2 ──-> ░░░░░ <──-"_cp;
constexpr auto kFavorite3 = "Favorite 3 ──-> ▒▒▒▒▒ <──-"_cp;
constexpr auto kFavorite4 = "Favorite 4 ──-> ▓▓▓▓▓ <──-"_cp;
constexpr auto kFavorite5 = "Favorite 5 ──-> ╫╫╫╫╫ <──-"_cp;
constexpr auto kFavorite6 = "Favorite 6 ──-> ╪╪╪╪╪ <──-"_cp;

// State -2 stands for the colour menus' titles: enabled only in colour.
constexpr int16_t kColorOnly = -2;

// The whole bar. Items whose commands are still to come are defined here
// all the same and do nothing when chosen.
constexpr MenuEntry kMenuTable[] = {
    {kFileMenu, 0, 1, "File", 1},
    {kFileMenu, 1, 1, "New...", 1},
    {kFileMenu, 2, 1, "Open Design", 1},
    {kFileMenu, 3, 1, "-", 1},
    {kFileMenu, 4, 1, "Save...", 1},
    {kFileMenu, 5, 1, "Save As...", 6},
    {kFileMenu, 6, 1, "-", 1},
    {kFileMenu, 7, 1, "Save As .BAS", 10},
    {kFileMenu, 8, 1, "Save As .C", 10},
    {kFileMenu, 9, 1, "Save As .BAT", 10},
    {kFileMenu, 10, 1, "-", 1},
    {kFileMenu, 11, 1, "DOS PROMPT", 1},
    {kFileMenu, 12, 1, "-", 1},
    {kFileMenu, 13, 1, "Import Text", 1},
    {kFileMenu, 14, 1, "Convert Pembrin File", 9},
    {kFileMenu, 15, 1, "-", 1},
    {kFileMenu, 16, 1, "View Vitrano files", 1},
    {kFileMenu, 17, 1, "-", 1},
    {kFileMenu, 18, 1, "Exit Vitrano   Ctrl-X", 2},

    {kCharMenu, 0, 1, "Char", 1},
    {kCharMenu, 1, 1, kFavorite1.view(), 10},
    {kCharMenu, 2, 1, kFavorite2.view(), 10},
    {kCharMenu, 3, 1, kFavorite3.view(), 10},
    {kCharMenu, 4, 1, kFavorite4.view(), 10},
    {kCharMenu, 5, 1, kFavorite5.view(), 10},
    {kCharMenu, 6, 1, kFavorite6.view(), 10},
    {kCharMenu, 7, 1, "-", 1},
    {kCharMenu, 8, 1, "Erase Mode", 1},
    {kCharMenu, 9, 1, "Change Favorite...", 8},
    {kCharMenu, 10, 1, "Choose From ASCII Chart", 1},

    {kForeColorMenu, 0, kColorOnly, "F-Clr", 1},
    {kForeColorMenu, 1, 1, "Red", 1},
    {kForeColorMenu, 2, 1, "Blue", 1},
    {kForeColorMenu, 3, 1, "Green", 1},
    {kForeColorMenu, 4, 0, "-", 1},
    {kForeColorMenu, 5, 1, "Cyan", 1},
    {kForeColorMenu, 6, 1, "Brown", 1},
    {kForeColorMenu, 7, 1, "Yellow", 1},
    {kForeColorMenu, 8, 1, "Magenta", 1},
    {kForeColorMenu, 9, 1, "Brite White", 7},
    {kForeColorMenu, 10, 0, "-", 1},
    {kForeColorMenu, 11, 1, "Light Red", 9},
    {kForeColorMenu, 12, 1, "Light Cyan", 10},
    {kForeColorMenu, 13, 1, "Light Blue", 9},
    {kForeColorMenu, 14, 1, "Light Green", 8},
    {kForeColorMenu, 15, 1, "Light Magenta", 12},
    {kForeColorMenu, 16, 1, "-", 0},
    {kForeColorMenu, 17, 1, "Black", 5},

    {kBackColorMenu, 0, kColorOnly, "B-Clr   ", 8},
    {kBackColorMenu, 1, 1, "Black", 1},
    {kBackColorMenu, 2, 1, "Blue", 3},
    {kBackColorMenu, 3, 1, "Green", 1},
    {kBackColorMenu, 4, 1, "Red", 1},
    {kBackColorMenu, 5, 1, "Cyan", 1},
    {kBackColorMenu, 6, 1, "Brown", 2},
    {kBackColorMenu, 7, 1, "Magenta", 1},
    {kBackColorMenu, 8, 1, "White", 1},

    {kModeMenu, 0, 1, "Mode", 1},
    {kModeMenu, 1, 1, "Mouse Mode", 1},
    {kModeMenu, 2, 1, "Single Box Mode", 1},
    {kModeMenu, 3, 1, "Double Box Mode", 1},

    {kFontMenu, 0, 1, "Font", 1},
    {kFontMenu, 1, 1, "Computer", 1},
    {kFontMenu, 2, 1, "Courior", 4},
    {kFontMenu, 3, 1, "Helvetica", 1},
    {kFontMenu, 4, 1, "Letter", 1},
    {kFontMenu, 5, 1, "Old English", 5},
    {kFontMenu, 6, 1, "OutLine", 1},
    {kFontMenu, 7, 1, "Times Roman", 1},
    {kFontMenu, 8, 1, "Script", 1},
    {kFontMenu, 9, 1, "Super Small", 8},
    {kFontMenu, 10, 1, "Standerd Font", 10},
    {kFontMenu, 11, 1, "-", 1},
    {kFontMenu, 12, 1, "Extended Font Set", 10},

    {kHelpMenu, 0, 1, "Help", 1},
    {kHelpMenu, 1, 1, "How to use...", 1},
    {kHelpMenu, 2, 1, "Using Your Mouse", 12},
    {kHelpMenu, 3, 1, "Using Access Keys..", 14},
    {kHelpMenu, 4, 1, "-", 0},
    {kHelpMenu, 5, 1, "About Vitrano 2.0", 8},
};

// The values the Char, F-Clr and B-Clr items set, by item (0 = no value).
constexpr int16_t kCharItems[] = {0, 219, 176, 177, 178, 215, 216, 0, 255};
constexpr int16_t kForeColorItems[] = {-1, 4,  1,  2,  -1, 3,  6,  14, 5,
                                       15, -1, 12, 11, 9,  10, 13, -1, 0};
constexpr int16_t kBackColorItems[] = {-1, 0, 1, 2, 4, 3, 6, 5, 7};

template <size_t N>
int16_t ItemValue(const int16_t (&values)[N], int16_t item, int16_t none) {
    return item >= 1 && static_cast<size_t>(item) < N ? values[item] : none;
}

void SaveCommand(std::string& currentFileName, const support::ScreenImage& topRowImage,
                 support::ScreenImage& menuRowImage) {
    support::ShowMouse();
    if (!currentFileName.empty())
        SaveDesign(currentFileName, topRowImage, menuRowImage);
    else
        window::ShowAlert(4, "Select Save As.", 10, 25, 12, 52, "OK", "", "");
    support::HideMouse();
}

void DosPrompt() {
    support::ScreenImage screen;
    support::SaveScreenRect(1, 1, 25, 80, screen);
    support::SetColor(7, 0);
    support::ClearScreen();
    support::PrintLine("Type 'Exit' to return to Vitrano.");
    const int status = support::Hardware().RunShell();
    support::RestoreScreenRect(1, 1, screen);
    if (status < 0) ShowMessage("The command interpreter could not be started.");
}

[[noreturn]] void ExitCommand() {
    support::HideMouse();
    support::SetColor(15, 0);
    support::ClearScreen();
    throw platform::ProgramEnd{0, "Exit"};
}

void FileCommand(int16_t item, std::string& currentFileName, support::ScreenImage& topRowImage,
                 support::ScreenImage& menuRowImage) {
    switch (item) {
        case 1: NewDesign(); break;
        case 2: OpenDesignDialog(); break;
        case 4: SaveCommand(currentFileName, topRowImage, menuRowImage); break;
        case 5: SaveAsDialog(currentFileName, topRowImage, menuRowImage); break;
        case 11: DosPrompt(); break;
        case 16: ViewDesigns(); break;
        case 18: ExitCommand();
        default: break;  // dividers, and the commands still to come
    }
}

void HelpCommand(int16_t item) {
    switch (item) {
        case 1: ShowHowToUseHelp(); break;
        case 2: ShowMouseHelp(); break;
        case 3: ShowAccessKeysHelp(); break;
        case 5: ShowAboutBox(); break;
        default: break;
    }
}

}  // namespace

void BuildMenus() {
    const bool color = State().draw.colorMode;
    for (const MenuEntry& e : kMenuTable) {
        const int16_t state = e.state == kColorOnly ? (color ? 1 : 0) : e.state;
        menu::DefineMenuEntry(e.menu, e.item, state, e.text, e.accessPos);
    }
    menu::AddShortcutKey(kFileMenu, 10, "\x18");
    if (color)
        menu::SetMenuColors(0, 3, 4, 8, 15, 0, 12);
    else
        menu::SetMenuColors(0, 7, 15, 8, 7, 0, 15);
    menu::LayoutMenuBar();
}

void ClearDesignScreen() {
    support::HideMouse();
    support::SetColor(15, State().draw.colorMode ? 1 : 0);
    support::ClearScreen();  // the text mode is always 25 rows of 80 here
    support::ShowMouse();
}

namespace {

// Both set-ups: the title colours, the menus in their colours, a cleared
// screen and the bar.
void SetDisplay(bool color) {
    DrawState& draw = State().draw;
    draw.titleForeColor = 0;
    draw.titleBackColor = color ? 3 : 7;
    draw.colorMode = color;
    support::HideMouse();
    BuildMenus();
    ClearDesignScreen();
    menu::DrawMenuBar();
    support::ShowMouse();
}

}  // namespace

void SetColorDisplay() { SetDisplay(true); }
void SetMonochromeDisplay() { SetDisplay(false); }

void DoMenuCommand(std::string& currentFileName, support::ScreenImage& topRowImage,
                   support::ScreenImage& menuRowImage) {
    const int16_t menuNumber = menu::CheckMenuChoice(0);
    const int16_t item = menu::CheckMenuChoice(1);
    DrawState& draw = State().draw;
    switch (menuNumber) {
        case kFileMenu: FileCommand(item, currentFileName, topRowImage, menuRowImage); break;
        case kCharMenu:
            if (const int16_t c = ItemValue(kCharItems, item, 0); c != 0) draw.drawChar = c;
            break;
        case kForeColorMenu:
            if (const int16_t c = ItemValue(kForeColorItems, item, -1); c >= 0) draw.foreColor = c;
            break;
        case kBackColorMenu:
            if (const int16_t c = ItemValue(kBackColorItems, item, -1); c >= 0) {
                draw.backColor = c;
                RepaintBackground(topRowImage, menuRowImage);
            }
            break;
        case kModeMenu:
            if (item == 1)
                window::ShowAlert(1, "   Mouse mode already on.", 10, 25, 12, 52, "OK", "", "");
            break;
        case kFontMenu:
            if (item >= 1 && item <= 10) {
                draw.fontNumber = item;  // set first, whether or not the font loads
                support::ShowMouse();    // the alerts that follow take the pointer
                SelectFont(item, true);
                support::HideMouse();
            }
            break;
        case kHelpMenu: HelpCommand(item); break;
        default: break;
    }
}

}  // namespace designer
