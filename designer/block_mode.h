// Select Block Mode and the Edit menu: a rectangle of the design selected by
// a left drag (or grown from the text cursor by Shift with the arrows) and
// shown inverted while it stands; cut, copy, paste (floating at the pointer
// until dropped), delete, flip, fill and colour it. Copy also puts the block
// on the host's clipboard as text, and Paste takes newer text from there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "designer/app_menus.h"
#include "support/screen_rects.h"

namespace designer {

// The drag that began with the left button pressed on (row, column) in
// Select Block Mode: the rectangle from there to the pointer is selected.
void SelectBlockByMouse(int16_t row, int16_t column);
// Shift with an arrow in Select Block Mode: the text cursor moves one cell
// (CursorDirection of the canvas) and the selection spans from where it
// began to the cursor.
void GrowBlockByKeyboard(int16_t direction);
// The selection ends: its cells are shown as they are.
void EndSelection();
// The design as an image holds the selected cells as they are, not as shown.
void UnshowSelection(support::ScreenImage& design);
// A design was put on screen whole (an undo, a change from the drawing's
// host): a selection standing shows inverted over it again.
void RedrawSelection();
// The keys of the Edit menu, as DOS programs had them and terminals pass
// them on: a key as ReadKey gives it, with Shift held or not.
struct EditKeyBinding {
    std::string_view key;
    bool shifted;
    EditItem item;
    std::string_view name;  // as a key reference names it
};
std::span<const EditKeyBinding> EditKeys();
// The Edit item of a key, if it is one of them.
std::optional<EditItem> EditItemOfKey(std::string_view key, bool shifted);

// The Edit menu's commands (from the menu or by their keys). Those that
// work on the selection say so when there is none; each change is one undo
// step.
void EditCommand(EditItem item);

}  // namespace designer
