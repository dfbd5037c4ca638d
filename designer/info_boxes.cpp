// The information boxes: fixed texts in alerts with one "OK" button. Lines are
// indented and centred only by their leading blanks.
#include "designer/info_boxes.h"

#include <cstdint>
#include <string_view>

#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

// Holds the Help menu's texts as constants and puts them up one at a time. The public functions
// hand their records to Show, which passes the text and its edges to window::ShowAlert, with the
// pointer shown before that call and hidden after it. Nothing here keeps state or reads an answer
// from the alert, so a new box needs only a record and a call of Show.
struct InfoBox {
    // A | ends a line, so || also leaves a blank line after it. The view points at a string
    // literal, which lives as long as the program, so the record needs no copy of its own.
    std::string_view text;
    // The box's edges on the screen, in the order ShowAlert takes them. The records are filled by
    // position, so a change of this order must be made in each of them too.
    int16_t top, left, bottom, right;
};

// Rows 3 to 23 are 21 rows, both ends counted, for 19 lines of text with the blank ones. Nothing
// in this file measures the text: after adding a line, check the bottom edge by hand, and after
// widening one, the right edge.
constexpr InfoBox kHowToUse{
    " Type at the text cursor; the arrow keys move it. Moving the mouse with|"
    " the left button held draws the character selected; Erase Mode erases.|"
    " Clicking the right mouse button once or pressing the space bar will|"
    " allow you to write or draw on the top row.|"
    "|"
    " Ctrl-Z undoes the last change to the design, Ctrl-Y redoes it, and|"
    " Ctrl-X leaves Vitrano. A * after the name on the bar marks changes not|"
    " saved yet. In a terminal, F10 stands for Alt; F1 lists every key.|"
    "|"
    " The Mode menu: in Single or Double Box Mode, drag for a box, or along a|"
    " row or column for a line; Shift with the arrow keys draws a line from|"
    " the cursor. Line, Rectangle and Ellipse Mode, filled or not, draw the|"
    " shape you drag in the drawing character. Shade Mode steps each cell the|"
    " brush passes from blank through the shades to a full block (with Shift,|"
    " back); Colour Brush Mode paints the colours and keeps the characters;|"
    " Half-Block Mode draws pixels two to a cell in the foreground colour|"
    " (where the pointer's half of its cell is not known, Tab switches|"
    " halves, as the bar shows at its right). Mirror Left-Right and|"
    " Top-Bottom draw every stroke, shape and fill mirrored too.",
    3, 3, 23, 78};

// How to use's second page: the block, fill and pick tools.
constexpr InfoBox kHowToUseBlocks{
    " Select Block Mode: drag to select a block, or hold Shift with the arrow|"
    " keys to grow one from the cursor; it shows inverted while it stands.|"
    " The Edit menu cuts it (Shift+Del), copies it (Ctrl-C or Ctrl+Ins) and|"
    " deletes it (Del), flips it left-right or top-bottom with its line and|"
    " box characters mirrored, fills it with the drawing character or gives|"
    " it the drawing colours only; Select All selects the whole design. A|"
    " copied block goes onto the system's clipboard as text too.|"
    "|"
    " Paste (Ctrl-V or Shift+Ins) floats the block at the pointer, or at the|"
    " cursor moved with the arrow keys, until a click or Enter puts it down;|"
    " Escape puts it away. Paste Transparent keeps what is under its blanks.|"
    " Text copied in another program since is pasted as Import Text reads a|"
    " file. The block stays across designs: copy, open another, paste.|"
    "|"
    " Fill Mode: a click fills the cells joined to it side by side that look|"
    " the same with the drawing character and colours (with Fill Ignores|"
    " Colours marked, the same character in any colours). Pick Mode, or Alt|"
    " with a click in any mode, takes a cell's character and colours.",
    3, 3, 23, 78};

// Its third page: names and folders in the file fields.
constexpr InfoBox kHowToUseFiles{
    " A file name may hold folders, separated by /, and each name may be as|"
    " long as the system allows: art/n-silove.ans, ../pics/*.VTD. Wildcards|"
    " (* and ?) go in the file name only, and only where a list is shown.|"
    "|"
    " The list shows every name whole, then ../ and the folders beside the|"
    " files: choose one to walk into it, listed with the same pattern.",
    9, 3, 16, 78};

// How to use's fourth page: the function keys' character sets.
constexpr InfoBox kHowToUseCharSets{
    " F2 to F9 type the eight characters of the current character set at|"
    " the text cursor, as typing does. Ctrl-Right and Ctrl-Left switch|"
    " between the ten sets (lines, double lines, blocks and shades, arrows|"
    " and more); the Char menu shows the current one, and its Character|"
    " Sets dialog picks a set and gives any of its keys another character|"
    " from the ASCII chart.|"
    "|"
    " With Char, Space Types A Blank marked, the space bar types a blank and|"
    " only the right mouse button swaps the top row.|"
    "|"
    " The favourites, the sets and the tools' options are kept for the next|"
    " time, in the settings file of your configuration folder.",
    5, 3, 21, 78};

// The || breaks count as lines too: 12 lines of text stand in rows 6 to 20, which are 15 rows.
constexpr InfoBox kMouse{
    "                      Using the Mouse||"
    " Move the mouse to whatever you want to select and press|"
    " the left button.||"
    " In addition to being able to make a choice with a mouse,|"
    " you can also perform a number of operations.||"
    " Using the mouse you can draw characters by selecting a|"
    " favorite and then holding the left mouse button while|"
    " moving the mouse.|",
    6, 9, 20, 69};

// The titles that share a letter are written out here as fixed text. The key reference works its
// letters out from the bar itself, so a renamed menu title changes there by itself but has to be
// changed here by hand.
constexpr InfoBox kAccessKeys{
    "                        Access Keys||"
    "  Access keys are the keys on the menu bar that are|"
    "  highlighted when you press the Alt key. If you press a|"
    "  letter that is highlighted in a menu title, that menu|"
    "  will be selected. Titles that share a letter (File,|"
    "  F-Clr, Font) take turns: press Alt with it again.||"
    "  Once a pull-down menu is displayed, each menu item also|"
    "  has a highlighted letter associated with each choice.|"
    "  Press the letter that corresponds to the menu item you|"
    "  want to select.||"
    "  If, after you press Alt, you change your mind, press|"
    "  the Alt key again to cancel.|",
    5, 11, 22, 69};

// The version number is part of this text and is not taken from a constant, so it must be edited
// here.
constexpr InfoBox kAbout{
    "Vitrano 2.0 paints whole text screens, cell by cell, in colour.||"
    "Vitrano incorporates the use of fast loading of text graphics and fonts.|"
    "It is very useful when displaying help screens and program openers as|"
    "well as text graphic slide shows.||",
    4, 4, 21, 75};

// Called with the pointer hidden: it is shown while the box is up, so that
// the box can be closed with the mouse.
void Show(const InfoBox& box) {
    // Commands run with the pointer hidden, so it has to be shown before the alert goes up, not
    // after.
    support::ShowMouse();
    // The edges go in as top, left, bottom, right; all four are int16_t, so the compiler would not
    // notice two of them exchanged.
    window::ShowAlert(1, box.text, box.top, box.left, box.bottom, box.right, "", "", "");
    // Pairs with the ShowMouse above and gives the caller back the hidden pointer it came with.
    support::HideMouse();
}

}  // namespace

// The pages come up one after another in this order. Show returns nothing, so there is no way to
// stop after an early page: a reader goes through all four.
void ShowHowToUseHelp() {
    Show(kHowToUse);
    Show(kHowToUseBlocks);
    Show(kHowToUseFiles);
    Show(kHowToUseCharSets);
}
// The records stay private to this file, so callers choose a box by function and cannot change its
// text or place.
void ShowMouseHelp() { Show(kMouse); }
void ShowAccessKeysHelp() { Show(kAccessKeys); }
void ShowAboutBox() { Show(kAbout); }

}  // namespace designer
