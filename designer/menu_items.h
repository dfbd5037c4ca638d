// The designer's menus and their items by name, as the bar shows them: for
// the commands that name an item without needing the whole bar.
#pragma once

#include <cstdint>

namespace designer {

// Menu numbers of the bar.
enum AppMenu : int16_t {
    kFileMenu = 1,
    kCharMenu,
    kForeColorMenu,
    kBackColorMenu,
    kModeMenu,
    kFontMenu,
    kHelpMenu,
    kEditMenu,
    kShareMenu
};

// The items of each menu by name, numbered as the bar shows them from the
// top (item 0 is the title). Dividers hold a number of their own.
enum class FileItem : int16_t {
    New = 1,
    OpenDesign,
    Divider1,
    Save,
    SaveAs,
    SaveAsBas,
    SaveAsC,
    SaveAsBat,
    SaveAsAns,
    SaveAsBin,
    SaveAsXb,
    SaveAsTxt,
    SaveAsPicture,
    Divider3,  // Ctrl-X's item: it carries no command
    DosPrompt,
    ImportText,
    ImportPicture,
    ConvertPembrinFile,
    ViewFiles,
    Exit,  // the menu holds 20 items: the exports and imports took dividers' places
};

enum class CharItem : int16_t {
    Favorite1 = 1,
    Favorite2,
    Favorite3,
    Favorite4,
    Favorite5,
    Favorite6,
    Divider,
    EraseMode,
    ChangeFavorite,
    ChooseFromChart,
    Divider2,
    CharacterSets,  // shows the current set; opens the Character Sets dialog
    NextCharacterSet,
    Divider3,
    SpaceTypesBlank,  // marked while on: the space bar types, only the right button swaps row 1
};

enum class ForeColorItem : int16_t {
    Red = 1,
    Blue,
    Green,
    Divider1,
    Cyan,
    Brown,
    Yellow,
    Magenta,
    BrightWhite,
    Divider2,
    LightRed,
    LightCyan,
    LightBlue,
    LightGreen,
    LightMagenta,
    Divider3,
    Black,
};

enum class BackColorItem : int16_t { Black = 1, Blue, Green, Red, Cyan, Brown, Magenta, White };

enum class ModeItem : int16_t {
    MouseMode = 1,
    SingleBoxMode,
    DoubleBoxMode,
    Divider1,
    LineMode,
    RectangleMode,
    FilledRectangleMode,
    EllipseMode,
    FilledEllipseMode,
    Divider2,
    ShadeMode,
    ColourBrushMode,
    HalfBlockMode,
    Divider3,
    MirrorLeftRight,  // toggles: marked while on
    MirrorTopBottom,
    SelectBlockMode,  // the last four share the menu's twenty lines without a divider
    FillMode,
    FillIgnoresColors,  // marked while Fill Mode floods by character only
    PickMode,
};

// The first ten are the fonts of the font file, numbered as the file holds them.
enum class FontItem : int16_t {
    Computer = 1,
    Courier,
    Helvetica,
    Letter,
    OldEnglish,
    OutLine,
    TimesRoman,
    Script,
    SuperSmall,
    StandardFont,
    Divider,
    ExtendedFontSet,
};

enum class HelpItem : int16_t {
    HowToUse = 1,
    UsingYourMouse,
    UsingAccessKeys,
    Keys,
    Divider,
    About,
};

// Drawing together. The File menu holds its 20 items already.
enum class ShareItem : int16_t { JoinDrawing = 1, LeaveDrawing, WhoIsDrawing };

enum class EditItem : int16_t {
    Cut = 1,
    Copy,
    Paste,
    PasteTransparent,
    Delete,
    Divider1,
    FlipLeftRight,
    FlipTopBottom,
    FillWithCharacter,
    ColorOnly,
    Divider2,
    SelectAll,
};

// The number the menu toolkit knows an item by.
template <typename Item>
constexpr int16_t ItemNumber(Item item) {
    return static_cast<int16_t>(item);
}

// The Char menu's item of favourite n (1..6), and the favourite of an item.
constexpr CharItem FavoriteItem(int16_t n) {
    return static_cast<CharItem>(ItemNumber(CharItem::Favorite1) + n - 1);
}
constexpr int16_t FavoriteOf(CharItem item) {
    return static_cast<int16_t>(ItemNumber(item) - ItemNumber(CharItem::Favorite1) + 1);
}

}  // namespace designer
