// The application menus and their commands.
#include "designer/app_menus.h"

#include <optional>

#include "designer/block_mode.h"
#include "designer/box_modes.h"
#include "designer/canvas.h"
#include "designer/changes.h"
#include "designer/char_chart.h"
#include "designer/char_sets.h"
#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "designer/error_recovery.h"
#include "designer/export_commands.h"
#include "designer/favorites.h"
#include "designer/file_dialogs.h"
#include "designer/extended_font_set.h"
#include "designer/fonts.h"
#include "designer/import_commands.h"
#include "designer/info_boxes.h"
#include "designer/key_reference.h"
#include "designer/sharing_commands.h"
#include "designer/viewer.h"
#include "menu/menu.h"
#include "base/codepage437.h"
#include "machine/machine.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "window/window.h"

namespace designer {

namespace {

// Holds the whole menu bar as one table and turns a choice from it into a change of the drawing
// settings or a call to a command. BuildMenus feeds the table to the menu module, then lays the
// marks, favourites and character set that depend on the current state over it. DoMenuCommand
// takes the pending choice, ends the selection unless the command can live with it, and passes the
// item to its menu's own function. The settings live in State().draw, so the display set-ups must
// write colorMode there before BuildMenus reads it.
struct MenuEntry {
    // Item 0 is the menu's title. State 0 is disabled, 1 is plain and 2 is marked; kColorOnly is
    // turned into 0 or 1 before the menu module sees it.
    int16_t menu, item, state;
    // A view and not a copy, so the text must outlast the table: rows use string literals or the
    // named kFavorite constants, which last as long as the program.
    std::string_view text;
    // Position of the access letter, counted from 1: in "Save As..." 6 is the A, and in "Save As
    // .BAS" 10 is the B.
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
constexpr int16_t kTitle = 0;
// A new item needs a row here and handling in its menu's command function; with the row alone it
// would show in the menu and do nothing.
constexpr MenuEntry kMenuTable[] = {
    {kFileMenu, kTitle, 1, "File", 1},
    {kFileMenu, ItemNumber(FileItem::New), 1, "New...", 1},
    {kFileMenu, ItemNumber(FileItem::OpenDesign), 1, "Open Design", 1},
    {kFileMenu, ItemNumber(FileItem::Divider1), 1, "-", 1},
    {kFileMenu, ItemNumber(FileItem::Save), 1, "Save...", 1},
    {kFileMenu, ItemNumber(FileItem::SaveAs), 1, "Save As...", 6},
    {kFileMenu, ItemNumber(FileItem::SaveAsBas), 1, "Save As .BAS", 10},
    {kFileMenu, ItemNumber(FileItem::SaveAsC), 1, "Save As .C", 10},
    {kFileMenu, ItemNumber(FileItem::SaveAsBat), 1, "Save As .BAT", 10},
    // The new exports' letters are the earlier items' (none of the items
    // below): the pointer and the arrows choose them, and T the text.
    {kFileMenu, ItemNumber(FileItem::SaveAsAns), 1, "Save As .ANS", 10},
    {kFileMenu, ItemNumber(FileItem::SaveAsBin), 1, "Save As .BIN", 10},
    {kFileMenu, ItemNumber(FileItem::SaveAsXb), 1, "Save As .XB", 11},
    {kFileMenu, ItemNumber(FileItem::SaveAsTxt), 1, "Save As .TXT (UTF-8)", 10},
    {kFileMenu, ItemNumber(FileItem::SaveAsPicture), 1, "Save As Picture (.PNG)", 21},
    {kFileMenu, ItemNumber(FileItem::Divider3), 1, "-", 1},
    {kFileMenu, ItemNumber(FileItem::DosPrompt), 1, "DOS PROMPT", 1},
    {kFileMenu, ItemNumber(FileItem::ImportText), 1, "Import Text", 1},
    {kFileMenu, ItemNumber(FileItem::ImportPicture), 1, "Import Picture...", 2},
    {kFileMenu, ItemNumber(FileItem::ConvertPembrinFile), 1, "Convert Pembrin File", 9},
    {kFileMenu, ItemNumber(FileItem::ViewFiles), 1, "View Vitrano files", 1},
    {kFileMenu, ItemNumber(FileItem::Exit), 1, "Exit Vitrano   Ctrl-X", 2},

    {kCharMenu, kTitle, 1, "Char", 1},
    {kCharMenu, ItemNumber(CharItem::Favorite1), 1, kFavorite1.view(), 10},
    {kCharMenu, ItemNumber(CharItem::Favorite2), 1, kFavorite2.view(), 10},
    {kCharMenu, ItemNumber(CharItem::Favorite3), 1, kFavorite3.view(), 10},
    {kCharMenu, ItemNumber(CharItem::Favorite4), 1, kFavorite4.view(), 10},
    {kCharMenu, ItemNumber(CharItem::Favorite5), 1, kFavorite5.view(), 10},
    {kCharMenu, ItemNumber(CharItem::Favorite6), 1, kFavorite6.view(), 10},
    {kCharMenu, ItemNumber(CharItem::Divider), 1, "-", 1},
    {kCharMenu, ItemNumber(CharItem::EraseMode), 1, "Erase Mode", 1},
    {kCharMenu, ItemNumber(CharItem::ChangeFavorite), 1, "Change Favorite...", 8},
    {kCharMenu, ItemNumber(CharItem::ChooseFromChart), 1, "Choose From ASCII Chart", 1},
    {kCharMenu, ItemNumber(CharItem::Divider2), 1, "-", 0},
    {kCharMenu, ItemNumber(CharItem::CharacterSets), 1, "Set 1 (F2-F9)", 1},  // then its characters
    {kCharMenu, ItemNumber(CharItem::NextCharacterSet), 1, "Next Set       Ctrl-Right", 1},
    {kCharMenu, ItemNumber(CharItem::Divider3), 1, "-", 0},
    {kCharMenu, ItemNumber(CharItem::SpaceTypesBlank), 1, "Space Types A Blank", 7},

    {kForeColorMenu, kTitle, kColorOnly, "F-Clr", 1},
    {kForeColorMenu, ItemNumber(ForeColorItem::Red), 1, "Red", 1},
    {kForeColorMenu, ItemNumber(ForeColorItem::Blue), 1, "Blue", 1},
    {kForeColorMenu, ItemNumber(ForeColorItem::Green), 1, "Green", 1},
    {kForeColorMenu, ItemNumber(ForeColorItem::Divider1), 0, "-", 1},
    {kForeColorMenu, ItemNumber(ForeColorItem::Cyan), 1, "Cyan", 1},
    {kForeColorMenu, ItemNumber(ForeColorItem::Brown), 1, "Brown", 1},
    {kForeColorMenu, ItemNumber(ForeColorItem::Yellow), 1, "Yellow", 1},
    {kForeColorMenu, ItemNumber(ForeColorItem::Magenta), 1, "Magenta", 1},
    {kForeColorMenu, ItemNumber(ForeColorItem::BrightWhite), 1, "Brite White", 7},
    {kForeColorMenu, ItemNumber(ForeColorItem::Divider2), 0, "-", 1},
    {kForeColorMenu, ItemNumber(ForeColorItem::LightRed), 1, "Light Red", 9},
    {kForeColorMenu, ItemNumber(ForeColorItem::LightCyan), 1, "Light Cyan", 10},
    {kForeColorMenu, ItemNumber(ForeColorItem::LightBlue), 1, "Light Blue", 9},
    {kForeColorMenu, ItemNumber(ForeColorItem::LightGreen), 1, "Light Green", 8},
    {kForeColorMenu, ItemNumber(ForeColorItem::LightMagenta), 1, "Light Magenta", 12},
    {kForeColorMenu, ItemNumber(ForeColorItem::Divider3), 1, "-", 0},
    {kForeColorMenu, ItemNumber(ForeColorItem::Black), 1, "Black", 5},

    {kBackColorMenu, kTitle, kColorOnly, "B-Clr   ", 1},
    {kBackColorMenu, ItemNumber(BackColorItem::Black), 1, "Black", 1},
    {kBackColorMenu, ItemNumber(BackColorItem::Blue), 1, "Blue", 3},
    {kBackColorMenu, ItemNumber(BackColorItem::Green), 1, "Green", 1},
    {kBackColorMenu, ItemNumber(BackColorItem::Red), 1, "Red", 1},
    {kBackColorMenu, ItemNumber(BackColorItem::Cyan), 1, "Cyan", 1},
    {kBackColorMenu, ItemNumber(BackColorItem::Brown), 1, "Brown", 2},
    {kBackColorMenu, ItemNumber(BackColorItem::Magenta), 1, "Magenta", 1},
    {kBackColorMenu, ItemNumber(BackColorItem::White), 1, "White", 1},

    {kModeMenu, kTitle, 1, "Mode", 1},
    {kModeMenu, ItemNumber(ModeItem::MouseMode), 1, "Mouse Mode", 1},
    {kModeMenu, ItemNumber(ModeItem::SingleBoxMode), 1, "Single Box Mode", 1},
    {kModeMenu, ItemNumber(ModeItem::DoubleBoxMode), 1, "Double Box Mode", 1},
    {kModeMenu, ItemNumber(ModeItem::Divider1), 1, "-", 0},
    {kModeMenu, ItemNumber(ModeItem::LineMode), 1, "Line Mode", 1},
    {kModeMenu, ItemNumber(ModeItem::RectangleMode), 1, "Rectangle Mode", 1},
    {kModeMenu, ItemNumber(ModeItem::FilledRectangleMode), 1, "Filled Rectangle Mode", 2},
    {kModeMenu, ItemNumber(ModeItem::EllipseMode), 1, "Ellipse Mode", 1},
    {kModeMenu, ItemNumber(ModeItem::FilledEllipseMode), 1, "Filled Ellipse Mode", 12},
    {kModeMenu, ItemNumber(ModeItem::Divider2), 1, "-", 0},
    {kModeMenu, ItemNumber(ModeItem::ShadeMode), 1, "Shade Mode", 3},
    {kModeMenu, ItemNumber(ModeItem::ColourBrushMode), 1, "Colour Brush Mode", 1},
    {kModeMenu, ItemNumber(ModeItem::HalfBlockMode), 1, "Half-Block Mode", 1},
    {kModeMenu, ItemNumber(ModeItem::Divider3), 1, "-", 0},
    {kModeMenu, ItemNumber(ModeItem::MirrorLeftRight), 1, "Mirror Left-Right", 15},
    {kModeMenu, ItemNumber(ModeItem::MirrorTopBottom), 1, "Mirror Top-Bottom", 8},
    {kModeMenu, ItemNumber(ModeItem::SelectBlockMode), 1, "Select Block Mode", 8},
    {kModeMenu, ItemNumber(ModeItem::FillMode), 1, "Fill Mode", 1},
    {kModeMenu, ItemNumber(ModeItem::FillIgnoresColors), 1, "Fill Ignores Colours", 9},
    {kModeMenu, ItemNumber(ModeItem::PickMode), 1, "Pick Mode", 4},

    {kFontMenu, kTitle, 1, "Font", 1},
    {kFontMenu, ItemNumber(FontItem::Computer), 1, "Computer", 1},
    {kFontMenu, ItemNumber(FontItem::Courier), 1, "Courior", 4},
    {kFontMenu, ItemNumber(FontItem::Helvetica), 1, "Helvetica", 1},
    {kFontMenu, ItemNumber(FontItem::Letter), 1, "Letter", 1},
    {kFontMenu, ItemNumber(FontItem::OldEnglish), 1, "Old English", 5},
    {kFontMenu, ItemNumber(FontItem::OutLine), 1, "OutLine", 1},
    {kFontMenu, ItemNumber(FontItem::TimesRoman), 1, "Times Roman", 1},
    {kFontMenu, ItemNumber(FontItem::Script), 1, "Script", 1},
    {kFontMenu, ItemNumber(FontItem::SuperSmall), 1, "Super Small", 8},
    {kFontMenu, ItemNumber(FontItem::StandardFont), 1, "Standerd Font", 10},
    {kFontMenu, ItemNumber(FontItem::Divider), 1, "-", 1},
    {kFontMenu, ItemNumber(FontItem::ExtendedFontSet), 1, "Extended Font Set", 10},

    {kHelpMenu, kTitle, 1, "Help", 1},
    {kHelpMenu, ItemNumber(HelpItem::HowToUse), 1, "How to use...", 1},
    {kHelpMenu, ItemNumber(HelpItem::UsingYourMouse), 1, "Using Your Mouse", 12},
    {kHelpMenu, ItemNumber(HelpItem::UsingAccessKeys), 1, "Using Access Keys..", 14},
    {kHelpMenu, ItemNumber(HelpItem::Keys), 1, "Keys...        F1", 3},
    {kHelpMenu, ItemNumber(HelpItem::Divider), 1, "-", 0},
    {kHelpMenu, ItemNumber(HelpItem::About), 1, "About Vitrano 2.0", 8},

    {kEditMenu, kTitle, 1, "Edit", 1},
    {kEditMenu, ItemNumber(EditItem::Cut), 1, "Cut           Shift+Del", 2},
    {kEditMenu, ItemNumber(EditItem::Copy), 1, "Copy     Ctrl-C Ctrl+Ins", 1},
    {kEditMenu, ItemNumber(EditItem::Paste), 1, "Paste    Ctrl-V Shift+Ins", 1},
    {kEditMenu, ItemNumber(EditItem::PasteTransparent), 1, "Paste Transparent", 7},
    {kEditMenu, ItemNumber(EditItem::Delete), 1, "Delete              Del", 1},
    {kEditMenu, ItemNumber(EditItem::Divider1), 1, "-", 1},
    {kEditMenu, ItemNumber(EditItem::FlipLeftRight), 1, "Flip Left-Right", 6},
    {kEditMenu, ItemNumber(EditItem::FlipTopBottom), 1, "Flip Top-Bottom", 10},
    {kEditMenu, ItemNumber(EditItem::FillWithCharacter), 1, "Fill With Character", 1},
    {kEditMenu, ItemNumber(EditItem::ColorOnly), 1, "Colour Only", 8},
    {kEditMenu, ItemNumber(EditItem::Divider2), 1, "-", 1},
    {kEditMenu, ItemNumber(EditItem::SelectAll), 1, "Select All", 1},

    {kShareMenu, kTitle, 1, "Share", 1},
    {kShareMenu, ItemNumber(ShareItem::JoinDrawing), 1, "Join Drawing...", 1},
    {kShareMenu, ItemNumber(ShareItem::LeaveDrawing), 1, "Leave Drawing", 1},
    {kShareMenu, ItemNumber(ShareItem::WhoIsDrawing), 1, "Who Is Drawing...", 1},
};

// The values the Char, F-Clr and B-Clr items set.
template <typename Item>
struct ItemValue {
    // Should stand only once in a table, because ValueOf stops at the first match and would never
    // reach a second row.
    Item item;
    // Wide enough for both uses: a colour number, or a DrawMode cast to an integer in kModeValues.
    int16_t value;
};

// Text-mode colour numbers from 0 to 15. Adding 8 to a dark colour gives its bright partner: Red 4
// and Light Red 12, Brown 6 and Yellow 14.
constexpr ItemValue<ForeColorItem> kForeColorValues[] = {
    {ForeColorItem::Red, 4},           {ForeColorItem::Blue, 1},
    {ForeColorItem::Green, 2},         {ForeColorItem::Cyan, 3},
    {ForeColorItem::Brown, 6},         {ForeColorItem::Yellow, 14},
    {ForeColorItem::Magenta, 5},       {ForeColorItem::BrightWhite, 15},
    {ForeColorItem::LightRed, 12},     {ForeColorItem::LightCyan, 11},
    {ForeColorItem::LightBlue, 9},     {ForeColorItem::LightGreen, 10},
    {ForeColorItem::LightMagenta, 13}, {ForeColorItem::Black, 0},
};
// Backgrounds stop at 7, since a text attribute has three bits for the background colour and its
// top bit is the blink bit.
constexpr ItemValue<BackColorItem> kBackColorValues[] = {
    {BackColorItem::Black, 0},   {BackColorItem::Blue, 1},  {BackColorItem::Green, 2},
    {BackColorItem::Red, 4},     {BackColorItem::Cyan, 3},  {BackColorItem::Brown, 6},
    {BackColorItem::Magenta, 5}, {BackColorItem::White, 7},
};

// The value an item sets; none for the dividers.
template <typename Item, size_t N>
std::optional<int16_t> ValueOf(const ItemValue<Item> (&values)[N], Item item) {
    // A plain search is enough for tables of at most 14 rows, and it leaves them free to follow
    // the order of the menu and not of the numbers.
    for (const ItemValue<Item>& v : values)
        if (v.item == item) return v.value;
    // An empty optional and not 0, because 0 is a real value here: Black is colour 0.
    return std::nullopt;
}

// A design that has no file name yet is not saved here; the user is only pointed to Save As, which
// asks for one.
void SaveCommand() {
    // Menu commands run with the pointer hidden. It is shown while the user may have to answer
    // something and hidden again afterwards, so the caller finds it as it was.
    support::ShowMouse();
    if (!State().currentFileName.empty())
        SaveUnderItsName();
    else
        window::ShowNote("Select Save As.");
    support::HideMouse();
}

void DosPrompt() {
    // ShellMissing gives the message to show, or an empty text when a shell can be run. Asking
    // before the screen is cleared means a refusal leaves the design untouched on screen.
    if (const std::string_view missing = support::Hardware().ShellMissing(); !missing.empty()) {
        support::ShowMouse();
        ShowMessage(missing);
        support::HideMouse();
        return;
    }
    support::ScreenImage screen;
    // The shell writes over the whole screen, so all 25 rows of 80 columns are kept in memory
    // until it ends.
    support::SaveScreenRect(1, 1, 25, 80, screen);
    support::SetColor(7, 0);
    support::ClearScreen();
    support::PrintLine("Type 'Exit' to return to Vitrano.");
    // The status is kept until the screen is back, so that a failure message appears over the
    // design and not over the shell's output. Only a negative status is reported; other values are
    // ignored.
    const int status = support::Hardware().RunShell();
    support::RestoreScreenRect(1, 1, screen);
    if (status < 0) ShowMessage("The command interpreter could not be started.");
}

void FileCommand(FileItem item) {
    switch (item) {
        case FileItem::New:
            // SaveChangesFirst gives false when the user cancels, and the command then stops
            // before the present design is replaced. Open Design follows the same rule.
            if (SaveChangesFirst()) NewDesign();
            break;
        case FileItem::OpenDesign:
            if (SaveChangesFirst()) OpenDesignDialog();
            break;
        case FileItem::Save: SaveCommand(); break;
        case FileItem::SaveAs: SaveAsDialog(); break;
        // The eight exports share one command and differ only in the kind they pass, so a new
        // format needs an item, a table row and a case here.
        case FileItem::SaveAsBas: SaveAsExportCommand(ExportKind::kBasic); break;
        case FileItem::SaveAsC: SaveAsExportCommand(ExportKind::kC); break;
        case FileItem::SaveAsBat: SaveAsExportCommand(ExportKind::kBatch); break;
        case FileItem::SaveAsAns: SaveAsExportCommand(ExportKind::kAnsi); break;
        case FileItem::SaveAsBin: SaveAsExportCommand(ExportKind::kBin); break;
        case FileItem::SaveAsXb: SaveAsExportCommand(ExportKind::kXBin); break;
        case FileItem::SaveAsTxt: SaveAsExportCommand(ExportKind::kText); break;
        case FileItem::SaveAsPicture: SaveAsExportCommand(ExportKind::kPicture); break;
        case FileItem::DosPrompt: DosPrompt(); break;
        case FileItem::ImportText: ImportTextCommand(); break;
        case FileItem::ImportPicture: ImportPictureCommand(); break;
        case FileItem::ConvertPembrinFile: ConvertForeignFileCommand(); break;
        case FileItem::ViewFiles: ViewDesigns(); break;
        case FileItem::Exit: ExitCommand(); break;
        default: break;  // dividers, Ctrl-X's among them
    }
}

// The items that turn a setting on and off, marked while it is on.
struct ToggleItem {
    int16_t menu, item;
    // A pointer to member names the flag inside DrawState, so one loop can read or flip different
    // settings without a case for each.
    bool DrawState::*on;
};
// Holds only settings that are plain bools. Fill Ignores Colours also turns on and off, but it
// chooses between two FillMatch values, so MarkFillMatch and ModeCommand handle it apart.
constexpr ToggleItem kToggles[] = {
    {kModeMenu, ItemNumber(ModeItem::MirrorLeftRight), &DrawState::mirrorLeftRight},
    {kModeMenu, ItemNumber(ModeItem::MirrorTopBottom), &DrawState::mirrorTopBottom},
    {kCharMenu, ItemNumber(CharItem::SpaceTypesBlank), &DrawState::spaceTypesBlank},
};

// Writes the mark of every toggle from the state, not just of the one that changed. It can
// therefore be called at any time, and BuildMenus needs it after defining the items as unmarked.
void MarkToggles() {
    for (const ToggleItem& t : kToggles)
        menu::SetMenuEntryState(t.menu, t.item, State().draw.*t.on ? 2 : 1);
}

// Menu and item are both compared because item numbers are counted anew in each menu, so the
// number alone could match an item of another menu. A pair that is not in the table changes
// nothing.
void Toggle(int16_t menu, int16_t item) {
    for (const ToggleItem& t : kToggles)
        if (t.menu == menu && t.item == item) State().draw.*t.on = !(State().draw.*t.on);
    MarkToggles();
}

// Choosing a character to paint with ends a box mode; the tools that use
// the drawing character (fill, a block's fill) stay.
void CharCommand(CharItem item) {
    DrawState& draw = State().draw;
    // Holds draw by reference, so it changes the shared state and not a copy. Choices that give a
    // new character at once go through it, which keeps the rule about box modes in one place.
    const auto paintWith = [&draw](int16_t c) {
        draw.drawChar = c;
        if (BoxModeOn()) draw.mode = DrawMode::kPaint;
    };
    switch (item) {
        // Erasing is no mode of its own: it is painting with the special character kEraseChar, and
        // choosing another character ends it.
        case CharItem::EraseMode: paintWith(kEraseChar); break;
        case CharItem::ChangeFavorite: ChangeFavoriteDialog(); break;
        case CharItem::CharacterSets: CharacterSetsDialog(); break;
        case CharItem::NextCharacterSet: StepCharSet(1); break;
        case CharItem::SpaceTypesBlank: Toggle(kCharMenu, ItemNumber(item)); break;
        case CharItem::ChooseFromChart: {
            support::ShowMouse();
            const std::optional<uint8_t> c = ChooseFromChart(static_cast<uint8_t>(draw.drawChar));
            support::HideMouse();
            // When nothing was chosen from the chart, both the character and the mode stay as they
            // were, so looking at the chart does not end a box mode.
            if (c) paintWith(*c);
            break;
        }
        default:
            // Relies on the six favourites having consecutive numbers in CharItem. Dividers and
            // other numbers fall outside the range and do nothing.
            if (item >= CharItem::Favorite1 && item <= CharItem::Favorite6)
                paintWith(FavoriteChar(FavoriteOf(item)));
            break;
    }
}

void ForeColorCommand(ForeColorItem item) {
    // Only the setting changes and nothing on screen is repainted, unlike with a background
    // colour. A divider has no value and leaves the colour alone.
    if (const auto c = ValueOf(kForeColorValues, item)) State().draw.foreColor = *c;
}

void BackColorCommand(BackColorItem item) {
    if (const auto c = ValueOf(kBackColorValues, item)) {
        State().draw.backColor = *c;
        // Comes after the new colour is stored, so that the repainting finds it in the state. A
        // divider never gets this far.
        RepaintBackground();
    }
}

// The drawing mode each mode item chooses.
constexpr ItemValue<ModeItem> kModeValues[] = {
    {ModeItem::MouseMode, static_cast<int16_t>(DrawMode::kPaint)},
    {ModeItem::SingleBoxMode, static_cast<int16_t>(DrawMode::kSingleBox)},
    {ModeItem::DoubleBoxMode, static_cast<int16_t>(DrawMode::kDoubleBox)},
    {ModeItem::LineMode, static_cast<int16_t>(DrawMode::kLine)},
    {ModeItem::RectangleMode, static_cast<int16_t>(DrawMode::kRectangle)},
    {ModeItem::FilledRectangleMode, static_cast<int16_t>(DrawMode::kFilledRectangle)},
    {ModeItem::EllipseMode, static_cast<int16_t>(DrawMode::kEllipse)},
    {ModeItem::FilledEllipseMode, static_cast<int16_t>(DrawMode::kFilledEllipse)},
    {ModeItem::ShadeMode, static_cast<int16_t>(DrawMode::kShade)},
    {ModeItem::ColourBrushMode, static_cast<int16_t>(DrawMode::kColourBrush)},
    {ModeItem::HalfBlockMode, static_cast<int16_t>(DrawMode::kHalfBlock)},
    {ModeItem::SelectBlockMode, static_cast<int16_t>(DrawMode::kSelectBlock)},
    {ModeItem::FillMode, static_cast<int16_t>(DrawMode::kFill)},
    {ModeItem::PickMode, static_cast<int16_t>(DrawMode::kPick)},
};

// Fill Ignores Colours is marked while it is on.
void MarkFillMatch() {
    // The item's wording is the reverse of the setting: "ignores colours" is on when only the
    // character has to match.
    const bool on = State().draw.fillMatch == FillMatch::kCharacterOnly;
    menu::SetMenuEntryState(kModeMenu, ItemNumber(ModeItem::FillIgnoresColors), on ? 2 : 1);
}

void ModeCommand(ModeItem item) {
    DrawState& draw = State().draw;
    switch (item) {
        case ModeItem::MouseMode:
            // The note is shown only when painting is already the mode. Either way control goes on
            // to the table below, which sets kPaint, so choosing Mouse Mode also leaves any other
            // tool.
            if (draw.mode == DrawMode::kPaint)
                window::ShowNote("   Mouse mode already on.", window::BoxText::kAsWritten);
            break;
        case ModeItem::MirrorLeftRight:
        // Mirroring combines with whatever tool is in use, so these items return before the lookup
        // and leave the mode alone.
        case ModeItem::MirrorTopBottom: return Toggle(kModeMenu, ItemNumber(item));
        case ModeItem::FillIgnoresColors: {
            FillMatch& match = draw.fillMatch;
            match = match == FillMatch::kCharacterOnly ? FillMatch::kCharacterAndColors
                                                       : FillMatch::kCharacterOnly;
            // The menu keeps its own copy of the mark, so it has to be refreshed after each change
            // of the setting.
            MarkFillMatch();
            return;
        }
        default: break;
    }
    // Items with no row in kModeValues, such as the dividers, give no value and leave the mode
    // unchanged.
    if (const auto mode = ValueOf(kModeValues, item)) draw.mode = static_cast<DrawMode>(*mode);
}

void FontCommand(FontItem item) {
    // Tested first because this item lies outside the range of fonts accepted on the next line and
    // would be dropped there.
    if (item == FontItem::ExtendedFontSet) return ExtendedFontSetCommand();
    // Only the run from Computer to Standard Font names fonts, so the divider ends here. The item
    // number is used directly as the font number, so an item added or moved inside this run would
    // shift the fonts after it.
    if (item < FontItem::Computer || item > FontItem::StandardFont) return;
    const int16_t font = ItemNumber(item);  // the items stand in the font file's order
    State().draw.fontNumber = font;         // set first, whether or not the font loads
    support::ShowMouse();                   // the alerts that follow take the pointer
    SelectFont(font, true);
    support::HideMouse();
}

// There is no default case because the menu has no dividers; a number outside the three items
// simply matches nothing.
void ShareCommand(ShareItem item) {
    switch (item) {
        case ShareItem::JoinDrawing: JoinDrawingCommand(); break;
        case ShareItem::LeaveDrawing: LeaveDrawingCommand(); break;
        case ShareItem::WhoIsDrawing: WhoIsDrawingCommand(); break;
    }
}

void HelpCommand(HelpItem item) {
    switch (item) {
        case HelpItem::HowToUse: ShowHowToUseHelp(); break;
        case HelpItem::UsingYourMouse: ShowMouseHelp(); break;
        case HelpItem::UsingAccessKeys: ShowAccessKeysHelp(); break;
        case HelpItem::Keys: ShowKeyReference(); break;
        case HelpItem::About: ShowAboutBox(); break;
        default: break;
    }
}

}  // namespace

void ExitCommand() {
    // False means the user cancelled: the function returns with the screen untouched and the
    // program goes on. This is the only way it returns normally.
    if (!SaveChangesFirst()) return;
    support::HideMouse();
    support::SetColor(15, 0);
    support::ClearScreen();
    // Ends the program by an exception, so the stack unwinds and the destructors of the callers'
    // objects run. Code between here and the handler must let ProgramEnd pass, or the program
    // would carry on with a cleared screen.
    throw platform::ProgramEnd{0, "Exit"};
}

void BuildMenus() {
    // Read once at the start: whoever switches the display must have set colorMode before calling,
    // as SetDisplay does.
    const bool color = State().draw.colorMode;
    for (const MenuEntry& e : kMenuTable) {
        // Turns the placeholder -2 into a real state: 1 with colour, 0 without, which disables the
        // F-Clr and B-Clr titles in monochrome. Other states pass through unchanged.
        const int16_t state = e.state == kColorOnly ? (color ? 1 : 0) : e.state;
        menu::DefineMenuEntry(e.menu, e.item, state, e.text, e.accessPos);
    }
    // This and the later calls that show current settings must follow the loop, which defines each
    // item anew with the table's text and state and would wipe out what they show.
    MarkFillMatch();
    menu::AddShortcutKey(kFileMenu, ItemNumber(FileItem::Divider3), support::kCtrlXKey);
    ShowCharSetInMenu();
    MarkToggles();
    // Favourites are numbered from 1 to kFavoriteCount. The table holds only their starting look,
    // so each is shown again here in case the user has changed it.
    for (int16_t n = 1; n <= kFavoriteCount; ++n) ShowFavoriteInMenu(n);
    if (color)
        menu::SetMenuColors(0, 3, 4, 8, 15, 0, 12);
    else
        menu::SetMenuColors(0, 7, 15, 8, 7, 0, 15);
    // Comes last, once the titles and items have their final texts, so that the bar is laid out
    // from what will be shown.
    menu::LayoutMenuBar();
}

void ClearDesignScreen() {
    support::HideMouse();
    // Bright white on blue in colour, bright white on black in monochrome. The colour must be set
    // before the screen is cleared, because clearing uses it.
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
    // Must be set before BuildMenus and ClearDesignScreen, which both read it from the state;
    // otherwise they would use the colours of the display being left.
    draw.colorMode = color;
    support::HideMouse();
    BuildMenus();
    ClearDesignScreen();
    // Drawn after the clearing, which covers the whole screen and would wipe the bar away, and
    // after BuildMenus, which defines what the bar contains.
    menu::DrawMenuBar();
    support::ShowMouse();
}

}  // namespace

void SetColorDisplay() { SetDisplay(true); }
void SetMonochromeDisplay() { SetDisplay(false); }

namespace {

// A selection stands through the commands that leave the design as it is
// (the saves read it without the selection's look) and the ones that work
// on it: choosing the character or colours for Fill With Character or
// Colour Only, and the Edit menu's own.
bool KeepsSelection(int16_t menuNumber, int16_t item) {
    switch (menuNumber) {
        case kEditMenu:
        case kCharMenu:
        case kForeColorMenu:
        case kHelpMenu: return true;
        case kFileMenu:
            // The File menu is split by item: New, Open Design and the imports, for example, bring
            // in other content, and a rectangle chosen on the old design would mean nothing there.
            switch (static_cast<FileItem>(item)) {
                case FileItem::Save:
                case FileItem::SaveAs:
                case FileItem::SaveAsBas:
                case FileItem::SaveAsC:
                case FileItem::SaveAsBat: return true;
                default: return false;
            }
        // The remaining menus end the selection. Background colours are among them, unlike
        // foreground ones, because choosing one also calls RepaintBackground.
        default: return false;
    }
}

}  // namespace

void DoMenuCommand() {
    // Menu and item are both fetched before anything acts on them, since the item number means
    // something only together with its menu.
    const int16_t menuNumber = menu::CheckMenuChoice(menu::kTakeChoice);
    const int16_t item = menu::CheckMenuChoice(menu::kChoiceItem);
    // Done before the dispatch, because the selection's look is made by changing cells on screen;
    // a command that draws or repaints must find them plain.
    if (!KeepsSelection(menuNumber, item)) EndSelection();
    switch (menuNumber) {
        case kFileMenu: FileCommand(static_cast<FileItem>(item)); break;
        case kCharMenu: CharCommand(static_cast<CharItem>(item)); break;
        case kForeColorMenu: ForeColorCommand(static_cast<ForeColorItem>(item)); break;
        case kBackColorMenu: BackColorCommand(static_cast<BackColorItem>(item)); break;
        case kModeMenu: ModeCommand(static_cast<ModeItem>(item)); break;
        case kFontMenu: FontCommand(static_cast<FontItem>(item)); break;
        case kHelpMenu: HelpCommand(static_cast<HelpItem>(item)); break;
        case kEditMenu: EditCommand(static_cast<EditItem>(item)); break;
        case kShareMenu: ShareCommand(static_cast<ShareItem>(item)); break;
        // An unknown menu number runs no command, though the selection has already been ended by
        // then, as KeepsSelection answers false for it.
        default: break;
    }
}

}  // namespace designer
