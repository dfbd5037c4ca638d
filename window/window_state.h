// The tables of module WINDOW: windows, the stack, the saved screen images,
// buttons, edit fields and the pending dialog event, all in one state struct.
// Internal to the module.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/fixed_text.h"
#include "support/screen_rects.h"
#include "window/window.h"

namespace window::detail {

using support::FixedText;

struct WindowRecord {
    int16_t handle = -1;
    int16_t topRow = 0, leftCol = 0, bottomRow = 0, rightCol = 0;
    int16_t cursorRow = 0, cursorCol = 0;
    int16_t highlightColor = 0;
    int16_t textForeColor = 0, textBackColor = 0;
    int16_t frameForeColor = 0, frameBackColor = 0;
    int16_t borderStyle = 0;
    FixedText<kTitleLength> title;
};

struct ButtonRecord {
    int16_t handle = -1;
    int16_t window = -1;
    FixedText<kCaptionLength> caption;
    int16_t state = 0;
    int16_t topRow = 0, leftCol = 0, bottomRow = 0, rightCol = 0;
    int16_t buttonKind = 0;
};

struct EditFieldRecord {
    int16_t handle = 0;
    int16_t window = 0;
    FixedText<kEditTextLength> text;
    int16_t foreColor = 0, backColor = 0;
    int16_t row = 0, col = 0;
    int16_t width = 0;
    int16_t maxLength = 0;
    // The text as offered, shown selected until a key edits it: a typed
    // character replaces it, Backspace and Delete remove it, the moving keys
    // keep it.
    bool offered = false;
};

// The values of one dialog event.
struct EventValues {
    int16_t button = 0, field = 0, window = 0, areaRow = 0, areaColumn = 0, scrollPart = 0;
};

inline constexpr int16_t kShadowImages = 11;  // SavedImages entry of the shadow strips

struct WindowModuleState {
    std::array<WindowRecord, kMaxWindows + 1> windows{};  // slot 0 is never used
    std::array<int16_t, kMaxWindows + 1> stack{};         // entries 1..stackCount, bottom first
    int16_t stackCount = 0;
    int16_t current = -1;
    // SavedImages (h, 1) and (h, 2); entry 11 holds the shadow strips.
    std::array<std::array<support::ScreenImage, 3>, kShadowImages + 1> images{};

    std::array<ButtonRecord, kMaxButtons + 1> buttons{};  // slots 1..buttonCount
    int16_t buttonCount = 0;
    std::array<EditFieldRecord, kMaxEditFields + 1> fields{};  // slots 1..fieldCount
    int16_t fieldCount = 0;

    int16_t pendingKind = 0;
    EventValues pending, reported;
};

WindowModuleState& State();

// Whether a handle names a slot of the window table.
inline bool IsWindowSlot(int16_t handle) { return handle >= 1 && handle <= kMaxWindows; }
// The current window's record, or nullptr when none is current.
WindowRecord* CurrentRecord();
// The BorderString of the current window ("" when none is current).
std::string CurrentBorder();

// Removes entry index of a packed table of slots 1..count: the later entries
// move down one slot, whole, and the freed last slot is cleared.
template <class Table>
void RemoveEntry(Table& table, int16_t& count, int16_t index) {
    for (int16_t i = index; i < count; ++i)
        table[static_cast<size_t>(i)] = table[static_cast<size_t>(i + 1)];
    table[static_cast<size_t>(count)] = typename Table::value_type{};
    --count;
}

// Screen cell of an interior-relative position of a window.
inline int16_t ScreenRow(const WindowRecord& w, int16_t row) {
    return static_cast<int16_t>(w.topRow + row - 1);
}
inline int16_t ScreenCol(const WindowRecord& w, int16_t col) {
    return static_cast<int16_t>(w.leftCol + col - 1);
}

// Writes text from a screen cell in the given colours, the pointer hidden.
// Controls may be placed partly off the screen: only the cells on it are
// written, and a row is never continued onto the next.
void PutText(int16_t row, int16_t col, std::string_view text, int16_t fore, int16_t back);

}  // namespace window::detail
