// The designer's menu items by name: each name stands on the item whose text
// it names, and every item on the bar has a name.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "designer/app_menus.h"
#include "menu/menu.h"
#include "base/codepage437.h"
#include "tests/harness/harness.h"

namespace {

using namespace designer;

// Pairs an item's position, as menu and item number, with the text expected there. The test builds
// the real menus, compares each named position with its text, and counts the names per menu. It
// then counts the items present in each menu, so an item added without a name fails as surely as a
// name on the wrong item. The text is only a view: it must point at a literal or a constant that
// lives as long as the table.
struct NamedItem {
    int16_t menu, item;
    std::string_view text;
};

// A template because each menu has its own item enum. Nothing ties that enum to the menu passed
// beside it, so a new row must pair the two correctly by hand.
template <typename Item>
constexpr NamedItem Named(AppMenu menu, Item item, std::string_view text) {
    return {menu, ItemNumber(item), text};
}

// The Char menu shows the current character set, the first at start.
constexpr auto kFirstCharSetItem = "Set 1 (F2-F9): ┌┐└┘─│├┤"_cp;

// The texts are compared character by character, spelling and inner spaces included, so a changed
// menu text has to be changed here too. The favourites are left out, as their texts are put
// together in the test. Dividers share the text "-", so for them the comparison shows only that
// some divider stands at that number.
constexpr NamedItem kNamedItems[] = {
    Named(kFileMenu, FileItem::New, "New..."),
    Named(kFileMenu, FileItem::OpenDesign, "Open Design"),
    Named(kFileMenu, FileItem::Divider1, "-"),
    Named(kFileMenu, FileItem::Save, "Save..."),
    Named(kFileMenu, FileItem::SaveAs, "Save As..."),
    Named(kFileMenu, FileItem::SaveAsBas, "Save As .BAS"),
    Named(kFileMenu, FileItem::SaveAsC, "Save As .C"),
    Named(kFileMenu, FileItem::SaveAsBat, "Save As .BAT"),
    Named(kFileMenu, FileItem::SaveAsAns, "Save As .ANS"),
    Named(kFileMenu, FileItem::SaveAsBin, "Save As .BIN"),
    Named(kFileMenu, FileItem::SaveAsXb, "Save As .XB"),
    Named(kFileMenu, FileItem::SaveAsTxt, "Save As .TXT (UTF-8)"),
    Named(kFileMenu, FileItem::SaveAsPicture, "Save As Picture (.PNG)"),
    Named(kFileMenu, FileItem::Divider3, "-"),
    Named(kFileMenu, FileItem::DosPrompt, "DOS PROMPT"),
    Named(kFileMenu, FileItem::ImportText, "Import Text"),
    Named(kFileMenu, FileItem::ImportPicture, "Import Picture..."),
    Named(kFileMenu, FileItem::ConvertPembrinFile, "Convert Pembrin File"),
    Named(kFileMenu, FileItem::ViewFiles, "View Vitrano files"),
    Named(kFileMenu, FileItem::Exit, "Exit Vitrano   Ctrl-X"),
    Named(kCharMenu, CharItem::Divider, "-"),
    Named(kCharMenu, CharItem::EraseMode, "Erase Mode"),
    Named(kCharMenu, CharItem::ChangeFavorite, "Change Favorite..."),
    Named(kCharMenu, CharItem::ChooseFromChart, "Choose From ASCII Chart"),
    Named(kCharMenu, CharItem::Divider2, "-"),
    Named(kCharMenu, CharItem::CharacterSets, kFirstCharSetItem.view()),
    Named(kCharMenu, CharItem::NextCharacterSet, "Next Set       Ctrl-Right"),
    Named(kCharMenu, CharItem::Divider3, "-"),
    Named(kCharMenu, CharItem::SpaceTypesBlank, "Space Types A Blank"),
    Named(kForeColorMenu, ForeColorItem::Red, "Red"),
    Named(kForeColorMenu, ForeColorItem::Blue, "Blue"),
    Named(kForeColorMenu, ForeColorItem::Green, "Green"),
    Named(kForeColorMenu, ForeColorItem::Divider1, "-"),
    Named(kForeColorMenu, ForeColorItem::Cyan, "Cyan"),
    Named(kForeColorMenu, ForeColorItem::Brown, "Brown"),
    Named(kForeColorMenu, ForeColorItem::Yellow, "Yellow"),
    Named(kForeColorMenu, ForeColorItem::Magenta, "Magenta"),
    Named(kForeColorMenu, ForeColorItem::BrightWhite, "Brite White"),
    Named(kForeColorMenu, ForeColorItem::Divider2, "-"),
    Named(kForeColorMenu, ForeColorItem::LightRed, "Light Red"),
    Named(kForeColorMenu, ForeColorItem::LightCyan, "Light Cyan"),
    Named(kForeColorMenu, ForeColorItem::LightBlue, "Light Blue"),
    Named(kForeColorMenu, ForeColorItem::LightGreen, "Light Green"),
    Named(kForeColorMenu, ForeColorItem::LightMagenta, "Light Magenta"),
    Named(kForeColorMenu, ForeColorItem::Divider3, "-"),
    Named(kForeColorMenu, ForeColorItem::Black, "Black"),
    Named(kBackColorMenu, BackColorItem::Black, "Black"),
    Named(kBackColorMenu, BackColorItem::Blue, "Blue"),
    Named(kBackColorMenu, BackColorItem::Green, "Green"),
    Named(kBackColorMenu, BackColorItem::Red, "Red"),
    Named(kBackColorMenu, BackColorItem::Cyan, "Cyan"),
    Named(kBackColorMenu, BackColorItem::Brown, "Brown"),
    Named(kBackColorMenu, BackColorItem::Magenta, "Magenta"),
    Named(kBackColorMenu, BackColorItem::White, "White"),
    Named(kModeMenu, ModeItem::MouseMode, "Mouse Mode"),
    Named(kModeMenu, ModeItem::SingleBoxMode, "Single Box Mode"),
    Named(kModeMenu, ModeItem::DoubleBoxMode, "Double Box Mode"),
    Named(kModeMenu, ModeItem::Divider1, "-"),
    Named(kModeMenu, ModeItem::LineMode, "Line Mode"),
    Named(kModeMenu, ModeItem::RectangleMode, "Rectangle Mode"),
    Named(kModeMenu, ModeItem::FilledRectangleMode, "Filled Rectangle Mode"),
    Named(kModeMenu, ModeItem::EllipseMode, "Ellipse Mode"),
    Named(kModeMenu, ModeItem::FilledEllipseMode, "Filled Ellipse Mode"),
    Named(kModeMenu, ModeItem::Divider2, "-"),
    Named(kModeMenu, ModeItem::ShadeMode, "Shade Mode"),
    Named(kModeMenu, ModeItem::ColourBrushMode, "Colour Brush Mode"),
    Named(kModeMenu, ModeItem::HalfBlockMode, "Half-Block Mode"),
    Named(kModeMenu, ModeItem::Divider3, "-"),
    Named(kModeMenu, ModeItem::MirrorLeftRight, "Mirror Left-Right"),
    Named(kModeMenu, ModeItem::MirrorTopBottom, "Mirror Top-Bottom"),
    Named(kModeMenu, ModeItem::SelectBlockMode, "Select Block Mode"),
    Named(kModeMenu, ModeItem::FillMode, "Fill Mode"),
    Named(kModeMenu, ModeItem::FillIgnoresColors, "Fill Ignores Colours"),
    Named(kModeMenu, ModeItem::PickMode, "Pick Mode"),
    Named(kFontMenu, FontItem::Computer, "Computer"),
    Named(kFontMenu, FontItem::Courier, "Courior"),
    Named(kFontMenu, FontItem::Helvetica, "Helvetica"),
    Named(kFontMenu, FontItem::Letter, "Letter"),
    Named(kFontMenu, FontItem::OldEnglish, "Old English"),
    Named(kFontMenu, FontItem::OutLine, "OutLine"),
    Named(kFontMenu, FontItem::TimesRoman, "Times Roman"),
    Named(kFontMenu, FontItem::Script, "Script"),
    Named(kFontMenu, FontItem::SuperSmall, "Super Small"),
    Named(kFontMenu, FontItem::StandardFont, "Standerd Font"),
    Named(kFontMenu, FontItem::Divider, "-"),
    Named(kFontMenu, FontItem::ExtendedFontSet, "Extended Font Set"),
    Named(kHelpMenu, HelpItem::HowToUse, "How to use..."),
    Named(kHelpMenu, HelpItem::UsingYourMouse, "Using Your Mouse"),
    Named(kHelpMenu, HelpItem::UsingAccessKeys, "Using Access Keys.."),
    Named(kHelpMenu, HelpItem::Keys, "Keys...        F1"),
    Named(kHelpMenu, HelpItem::Divider, "-"),
    Named(kHelpMenu, HelpItem::About, "About Vitrano 2.0"),
    Named(kEditMenu, EditItem::Cut, "Cut           Shift+Del"),
    Named(kEditMenu, EditItem::Copy, "Copy     Ctrl-C Ctrl+Ins"),
    Named(kEditMenu, EditItem::Paste, "Paste    Ctrl-V Shift+Ins"),
    Named(kEditMenu, EditItem::PasteTransparent, "Paste Transparent"),
    Named(kEditMenu, EditItem::Delete, "Delete              Del"),
    Named(kEditMenu, EditItem::Divider1, "-"),
    Named(kEditMenu, EditItem::FlipLeftRight, "Flip Left-Right"),
    Named(kEditMenu, EditItem::FlipTopBottom, "Flip Top-Bottom"),
    Named(kEditMenu, EditItem::FillWithCharacter, "Fill With Character"),
    Named(kEditMenu, EditItem::ColorOnly, "Colour Only"),
    Named(kEditMenu, EditItem::Divider2, "-"),
    Named(kEditMenu, EditItem::SelectAll, "Select All"),
};

TEST(AppMenus, EachItemNameStandsOnItsText) {
    // Held in a named variable so that it lives until the test ends; an unnamed temporary would be
    // gone before the menus are built.
    testing_harness::HeadlessRun run;
    // The menus are shared state reached through free functions, so the order matters: reset,
    // build, and only then read.
    menu::ResetMenus();
    BuildMenus();
    // Indexed by the menu number itself, hence the one extra element. It counts table rows, not
    // distinct items: naming one item twice makes the total too high and the comparison at the end
    // fails.
    int named[menu::kMenus + 1] = {};
    for (const NamedItem& n : kNamedItems) {
        SCOPED_TRACE(std::string(n.text));
        // Only the blanks around the text are trimmed; those between a command and its shortcut
        // count. EXPECT lets the loop go on, so one run reports each item that is off.
        EXPECT_EQ(menu::MenuItem(n.menu, n.item).text.Trimmed(), n.text)
            << "menu " << n.menu << ", item " << n.item;
        ++named[n.menu];
    }
    // A favourite shows five copies of the character it paints.
    struct Favorite {
        CharItem item;
        int number;
        // The character's code page 437 code, for example 219 for █ and 176 for ░.
        uint8_t code;
    };
    // The first entry spells out its type because the loop deduces the list's element type from
    // it; the bare braces after it cannot supply one.
    for (const Favorite& f : {Favorite{CharItem::Favorite1, 1, 219},
                              {CharItem::Favorite2, 2, 176},
                              {CharItem::Favorite3, 3, 177},
                              {CharItem::Favorite4, 4, 178},
                              {CharItem::Favorite5, 5, 215},
                              {CharItem::Favorite6, 6, 216}}) {
        // Built in code page 437, one byte a character, as the menu holds its text. Favourite 1
        // gives "Favorite 1 ──-> █████ <──-", which is 26 bytes; the same text in UTF-8 would be
        // longer and never match.
        const std::string text = "Favorite " + std::to_string(f.number) + " " + "──->"_cp.str() +
                                 " " + std::string(5, static_cast<char>(f.code)) + " " +
                                 "<──-"_cp.str();
        EXPECT_EQ(menu::MenuItem(kCharMenu, ItemNumber(f.item)).text.Trimmed(), text);
        // Adds the six favourites to the nine Char menu rows of the table, so that menu must have
        // 15 items.
        ++named[kCharMenu];
    }
    // Relies on the menu numbers running without a gap from kFileMenu to kEditMenu. A menu
    // numbered after kEditMenu is not counted unless this bound moves.
    for (int16_t m = kFileMenu; m <= kEditMenu; ++m) {
        int present = 0;
        // Items are numbered from 1. A negative state marks a place with no item, and the
        // comparison adds 1 for each place that has one, whether its state is 1 or, as for a
        // marked item, 2.
        for (int16_t i = 1; i <= menu::kItems; ++i) present += menu::MenuItem(m, i).state >= 0;
        // Fails in both directions: an item built without a row here makes the left side larger,
        // and a row too many makes the right side larger.
        EXPECT_EQ(present, named[m]) << "menu " << m << " has an item without a name";
    }
    // Ctrl-X stands on the divider above DOS PROMPT, as the table has always
    // had it: item 14 since the exports came before it.
    const std::string_view shortcut = menu::ShortcutTable().substr(0, 4);
    // The length of 4 is given because the last byte is a NUL; without it the view would stop
    // after three bytes and could not equal the four taken from the table.
    EXPECT_EQ(shortcut, std::string_view("\x0E\x01\x18\0", 4));
    // Ties the number in the table to the item's name. An item added above this divider moves it
    // from 14 to 15, and then the shortcut table and the literal in the check before this one must
    // both change.
    EXPECT_EQ(shortcut[0], ItemNumber(FileItem::Divider3));
}

}  // namespace
