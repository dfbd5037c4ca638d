// The window table, the stack, the saved backgrounds, the shadow of the top
// window, the border strings and the title.
#include <cstdlib>

#include "base/codepage437.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "support/screen_rects.h"
#include "window/window.h"
#include "window/window_state.h"

namespace window {
namespace detail {

// The static inside the function is built on the first call, and each later call returns the same
// object, so all functions here share one table, stack and set of saved images.
WindowModuleState& State() {
    static WindowModuleState state;
    return state;
}

// Yields nullptr when no window is current, for instance after ResetWindows sets current to -1, so
// callers test the result before they draw.
WindowRecord* CurrentRecord() {
    WindowModuleState& s = State();
    if (!IsWindowSlot(s.current) || s.windows[static_cast<size_t>(s.current)].handle == -1)
        return nullptr;
    return &s.windows[static_cast<size_t>(s.current)];
}

std::string CurrentBorder() {
    const WindowRecord* w = CurrentRecord();
    return w ? BorderStyleString(w->borderStyle) : std::string();
}

// Clips the text to the 80 by 25 screen instead of wrapping it. With col -2 and "ABCDEF", skip is
// 3 and "DEF" is printed at column 1.
void PutText(int16_t row, int16_t col, std::string_view text, int16_t fore, int16_t back) {
    if (row < 1 || row > 25 || col > 80 || text.empty()) return;
    if (col < 1) {
        const auto skip = static_cast<size_t>(1 - col);
        // remove_prefix must not be given more than the length of the view, so text that lies
        // wholly left of the screen ends here.
        if (skip >= text.size()) return;
        text.remove_prefix(skip);
        col = 1;
    }
    // Leaves the characters that fit up to column 80: from column 78 that is 81 - 78 = 3.
    text = text.substr(0, static_cast<size_t>(81 - col));
    support::HideMouse();
    support::SetColor(fore, back);
    support::Locate(row, col);
    support::PrintText(text);
    support::ShowMouse();
}

}  // namespace detail

using namespace detail;

namespace {

// Twelve glyphs in four groups of three: top edge, middle, bottom edge and divider.
// BorderStyleString changes them by index, so their order matters.
constexpr auto kSingleBase = "┌─┐│ │└─┘├─┤"_cp;
constexpr auto kDoubleBase = "╔═╗║ ║╚═╝╠═╣"_cp;
constexpr char kMoveBar = '\xB0';
constexpr uint8_t kShadowAttribute = 8;

// The record of an open window, or nullptr for a free or invalid slot.
WindowRecord* OpenRecord(int16_t handle) {
    if (!IsWindowSlot(handle)) return nullptr;
    WindowRecord& w = State().windows[static_cast<size_t>(handle)];
    return w.handle == -1 ? nullptr : &w;
}

bool HasShadow(const std::string& border) { return border.find('S') != std::string::npos; }

// Works on the current window, so it must run before current changes or the screen under the
// shadow is altered.
void EraseShadowIfAny() {
    if (HasShadow(CurrentBorder())) EraseShadow();
}

void DrawShadowIfAny() {
    if (HasShadow(CurrentBorder())) DrawShadow();
}

}  // namespace

// The sign is ignored, since it marks a modal window. Styles 1 to 7 have a blank frame, 8 to 15 a
// single line and 16 to 23 a double one; the low three bits add the marks. Style 11 is 8 + 2 + 1:
// a single frame with '=' in the top left corner and the bar along the top. Any other value, such
// as 99, gives twelve blanks.
std::string BorderStyleString(int16_t style) {
    const int n = std::abs(static_cast<int>(style));
    std::string s(12, ' ');
    if (n >= 1 && n <= 23) {
        if (n >= 16)
            s = kDoubleBase.str();
        else if (n >= 8)
            s = kSingleBase.str();
        if (n & 1) s[1] = kMoveBar;
        if (n & 2) s[0] = '=';
        if (n & 4) s[8] = '+';
    }
    // These letters are flags after the twelve glyphs: HasShadow looks for 'S' and DrawWindowTitle
    // for 'T'. Every style gets both; the empty string CurrentBorder returns without a window has
    // neither.
    return s + "ST";
}

// Resets the records and counts without repainting, so windows still on the screen stay visible.
void ResetWindows() {
    WindowModuleState& s = State();
    s.current = -1;
    s.stackCount = 0;
    s.buttonCount = 0;
    s.fieldCount = 0;
    for (auto& w : s.windows) w = WindowRecord{};
    s.stack.fill(-1);
    for (auto& b : s.buttons) b = ButtonRecord{};
    for (auto& f : s.fields) f = EditFieldRecord{};
}

// Returns the lowest free handle, or 0 when the table is full. Nothing is reserved: a second call
// gives the same handle until OpenWindow fills the slot.
int16_t NextFreeWindow() {
    for (int16_t h = 1; h <= kMaxWindows; ++h)
        if (State().windows[static_cast<size_t>(h)].handle == -1) return h;
    return 0;
}

int16_t CurrentWindow() { return State().current; }

// Counts the rows inside the frame, both ends included: rows 5 to 10 give 6. A handle that is not
// open gives 0.
int16_t WindowRowCount(int16_t handle) {
    const WindowRecord* w = OpenRecord(handle);
    return w ? static_cast<int16_t>(w->bottomRow - w->topRow + 1) : 0;
}

int16_t WindowColumnCount(int16_t handle) {
    const WindowRecord* w = OpenRecord(handle);
    return w ? static_cast<int16_t>(w->rightCol - w->leftCol + 1) : 0;
}

void OpenWindow(int16_t handle, int16_t& topRow, int16_t& leftCol, int16_t& bottomRow,
                int16_t& rightCol, int16_t textForeColor, int16_t textBackColor,
                int16_t frameForeColor, int16_t frameBackColor, int16_t highlightColor,
                int16_t movable, int16_t closable, int16_t sizable, int16_t modal,
                int16_t borderType, std::string_view title) {
    // The corners are references, so the caller's variables are put in order too, even if the
    // window is then refused.
    if (topRow > bottomRow) std::swap(topRow, bottomRow);
    if (leftCol > rightCol) std::swap(leftCol, rightCol);
    // The frame lies one cell outside these bounds, so the limits keep it within columns 1 to 80
    // and rows 2 to 25. A window that does not fit is dropped silently, and the handle stays as it
    // was.
    if (!(leftCol >= 2 && topRow >= 3 && rightCol <= 79 && bottomRow <= 24)) return;
    // The table has ten slots; any other handle would lie outside it.
    if (!IsWindowSlot(handle)) return;
    // A handle that is already open is closed first, so it cannot stand on the stack twice.
    CloseWindow(handle);

    int16_t style =
        static_cast<int16_t>((movable ? 1 : 0) + (closable ? 2 : 0) + (sizable ? 4 : 0));
    if (borderType == 1)
        style = static_cast<int16_t>(style + 8);
    else if (borderType == 2)
        style = static_cast<int16_t>(style + 16);
    // Zero cannot carry the minus sign that marks a modal window. 99 can, and it lies outside 1 to
    // 23, so the border stays blank.
    if (style == 0) style = 99;
    if (modal) style = static_cast<int16_t>(-style);
    const std::string border = BorderStyleString(style);

    support::HideMouse();
    // The old top window must lose its shadow before the new background is saved, or the shadow
    // would be stored as part of that background.
    if (CurrentRecord()) EraseShadowIfAny();

    WindowModuleState& s = State();
    WindowRecord& w = s.windows[static_cast<size_t>(handle)];
    w.handle = handle;
    w.topRow = topRow;
    w.leftCol = leftCol;
    w.bottomRow = bottomRow;
    w.rightCol = rightCol;
    w.cursorRow = 1;
    w.cursorCol = 1;
    w.highlightColor = highlightColor;
    w.textForeColor = textForeColor;
    w.textBackColor = textBackColor;
    w.frameForeColor = frameForeColor;
    w.frameBackColor = frameBackColor;
    w.borderStyle = style;
    w.title.Set(title);

    // Needs the handle and corners set above, and must come before DrawFrame overwrites the cells.
    SaveWindowBackground(handle);
    support::DrawFrame(static_cast<int16_t>(topRow - 1), static_cast<int16_t>(leftCol - 1),
                       static_cast<int16_t>(bottomRow + 1), static_cast<int16_t>(rightCol + 1),
                       frameForeColor, frameBackColor, border, -1);
    support::ShowMouse();
    s.current = handle;
    // The stack counts from 1, so stack[stackCount] is the top window. Title and shadow are drawn
    // after this because both work on the current window.
    s.stack[static_cast<size_t>(++s.stackCount)] = handle;
    DrawWindowTitle();
    if (HasShadow(border)) DrawShadow();
}

// Handle 0 closes the whole stack from the top down; a handle that is not open is ignored.
// Otherwise the window is raised first, so that its saved background matches what lies directly
// below it and its stack entry is the last one.
void CloseWindow(int16_t handle) {
    WindowModuleState& s = State();
    if (handle == 0) {
        while (s.stackCount > 0) {
            const int16_t before = s.stackCount;
            CloseWindow(s.stack[static_cast<size_t>(s.stackCount)]);
            if (s.stackCount == before) break;  // a stack entry without an open window
        }
        return;
    }
    WindowRecord* w = OpenRecord(handle);
    if (!w) return;
    BringWindowToFront(handle);
    EraseShadowIfAny();
    // Both calls run while the window is still open and current.
    CloseEditField(0);
    CloseButton(0);

    support::HideMouse();
    // Must come before the handle is set to -1, because the restore skips a record that is not
    // open.
    RestoreWindowBackground(handle);
    s.images[static_cast<size_t>(handle)][1].clear();
    s.images[static_cast<size_t>(handle)][2].clear();
    w->handle = -1;
    s.stack[static_cast<size_t>(s.stackCount)] = -1;
    --s.stackCount;
    if (s.stackCount > 0) {
        // The window below becomes current first, since the shadow is drawn for the current
        // window.
        s.current = s.stack[static_cast<size_t>(s.stackCount)];
        DrawShadowIfAny();
    } else {
        s.current = 0;
    }
    support::ShowMouse();
}

// Raises a window by repainting from saved images, not by redrawing its contents. With A, B, C, D
// on the stack and B as target, k is 2: D, C and B are peeled, then C moves to entry 2, D to 3 and
// B to 4.
void BringWindowToFront(int16_t handle) {
    WindowModuleState& s = State();
    if (!OpenRecord(handle) || handle == s.current) return;
    int k = 0;
    for (int i = 1; i <= s.stackCount; ++i)
        if (s.stack[static_cast<size_t>(i)] == handle) k = i;
    if (k == 0) return;

    support::HideMouse();
    // Has to precede the peeling, or the shadow would be captured in the images of the windows
    // under it.
    EraseShadowIfAny();
    // Peel the windows above the target, then the target, so the screen shows
    // what lies below it; then lay them back with the target last.
    for (int i = s.stackCount; i >= k; --i) {
        const int16_t w = s.stack[static_cast<size_t>(i)];
        SaveWindowImage(w);
        RestoreWindowBackground(w);
    }
    for (int i = k + 1; i <= s.stackCount; ++i) {
        const int16_t w = s.stack[static_cast<size_t>(i)];
        // The window now lies on different contents than before, so its background is saved anew
        // before its image is laid back.
        SaveWindowBackground(w);
        RestoreWindowImage(w);
        s.images[static_cast<size_t>(w)][2].clear();
        s.stack[static_cast<size_t>(i - 1)] = w;
    }
    SaveWindowBackground(handle);
    RestoreWindowImage(handle);
    s.images[static_cast<size_t>(handle)][2].clear();
    s.stack[static_cast<size_t>(s.stackCount)] = handle;
    support::ShowMouse();
    s.current = handle;
    DrawShadowIfAny();
}

// Searches from the top of the stack, so where windows overlap the front one wins. The frame
// counts as part of the window, the shadow does not; 0 means no window was hit.
int16_t FindWindowAt(int16_t row, int16_t col) {
    const WindowModuleState& s = State();
    for (int i = s.stackCount; i >= 1; --i) {
        const int16_t h = s.stack[static_cast<size_t>(i)];
        if (!IsWindowSlot(h)) continue;
        const WindowRecord& w = s.windows[static_cast<size_t>(h)];
        if (w.topRow - 1 <= row && row <= w.bottomRow + 1 && w.leftCol - 1 <= col &&
            col <= w.rightCol + 1)
            return h;
    }
    return 0;
}

// Writes into the top edge of the frame. With leftCol 10, 20 columns and a title of 5, the text
// starts at 9 + 15 / 2 = 16, and its leading blank puts the title at 17.
void DrawWindowTitle() {
    const WindowRecord* w = CurrentRecord();
    if (!w || CurrentBorder().find('T') == std::string::npos) return;
    const std::string_view t = w->title.Trimmed();
    if (t.empty()) return;
    support::SetColor(w->highlightColor, w->frameBackColor);
    support::HideMouse();
    const int cols = WindowColumnCount(w->handle);
    const int len = static_cast<int>(t.size());
    const std::string padded = " " + std::string(t) + " ";
    if (len + 2 < cols) {
        support::Locate(static_cast<int16_t>(w->topRow - 1),
                        static_cast<int16_t>(w->leftCol - 1 + (cols - len) / 2));
        support::PrintText(padded);
    } else {
        support::Locate(static_cast<int16_t>(w->topRow - 1), w->leftCol);
        // A long title starts at the first inner column and is cut to the inner width, which
        // leaves both frame corners intact.
        support::PrintText(std::string_view(padded).substr(0, static_cast<size_t>(cols)));
    }
    support::ShowMouse();
}

namespace {

// CloseWindow and BringWindowToFront clear these images by the bare indexes 1 and 2, so the values
// must stay in step.
enum SavedImage : size_t { kBackground = 1, kWindowImage = 2 };

// The frame rectangle of an open window into one of its saved images.
void SaveFrameRect(int16_t handle, SavedImage which) {
    const WindowRecord* w = OpenRecord(handle);
    if (!w) return;
    support::HideMouse();
    support::SaveScreenRect(
        static_cast<int16_t>(w->topRow - 1), static_cast<int16_t>(w->leftCol - 1),
        static_cast<int16_t>(w->bottomRow + 1), static_cast<int16_t>(w->rightCol + 1),
        State().images[static_cast<size_t>(handle)][which]);
    support::ShowMouse();
}

// Only the top left corner is passed, so the window's position must not change between saving and
// restoring.
void RestoreFrameRect(int16_t handle, SavedImage which) {
    const WindowRecord* w = OpenRecord(handle);
    if (!w) return;
    support::HideMouse();
    support::RestoreScreenRect(static_cast<int16_t>(w->topRow - 1),
                               static_cast<int16_t>(w->leftCol - 1),
                               State().images[static_cast<size_t>(handle)][which]);
    support::ShowMouse();
}

}  // namespace

void SaveWindowBackground(int16_t handle) { SaveFrameRect(handle, kBackground); }
void RestoreWindowBackground(int16_t handle) { RestoreFrameRect(handle, kBackground); }
void SaveWindowImage(int16_t handle) { SaveFrameRect(handle, kWindowImage); }
void RestoreWindowImage(int16_t handle) { RestoreFrameRect(handle, kWindowImage); }

// Saves the cells right of and below the frame, then paints them. There is one pair of strips for
// all windows, so the previous shadow must be erased before another is drawn.
void DrawShadow() {
    const WindowRecord* w = CurrentRecord();
    if (!w) return;
    auto& strips = State().images[kShadowImages];
    // Keeps the right end within column 80: rightCol 70 gives columns 72 to 73, 78 gives column 80
    // alone, and 79 leaves no right strip but ends the bottom one at 80.
    const int wide = w->rightCol < 78 ? 1 : w->rightCol == 78 ? 0 : -1;
    const auto right = static_cast<int16_t>(w->rightCol + 2 + wide);
    support::HideMouse();
    if (w->rightCol <= 78) {
        const auto top = w->topRow, bottom = static_cast<int16_t>(w->bottomRow + 1);
        const auto left = static_cast<int16_t>(w->rightCol + 2);
        support::SaveScreenRect(top, left, bottom, right, strips[1]);
        support::PaintAttributes(top, left, bottom, right, kShadowAttribute);
    }
    // The bottom strip needs row bottomRow + 2, which is at most 25 here. It begins below the last
    // row of the right strip, so the two do not overlap.
    if (w->bottomRow <= 23) {
        const auto row = static_cast<int16_t>(w->bottomRow + 2),
                   left = static_cast<int16_t>(w->leftCol + 1);
        support::SaveScreenRect(row, left, row, right, strips[2]);
        support::PaintAttributes(row, left, row, right, kShadowAttribute);
    }
    support::ShowMouse();
}

// Uses the same two conditions as DrawShadow, so a strip is put back just when it was saved;
// change them together.
void EraseShadow() {
    const WindowRecord* w = CurrentRecord();
    if (!w) return;
    const auto& strips = State().images[kShadowImages];
    support::HideMouse();
    if (w->rightCol <= 78)
        support::RestoreScreenRect(w->topRow, static_cast<int16_t>(w->rightCol + 2), strips[1]);
    if (w->bottomRow <= 23)
        support::RestoreScreenRect(static_cast<int16_t>(w->bottomRow + 2),
                                   static_cast<int16_t>(w->leftCol + 1), strips[2]);
    support::ShowMouse();
}

}  // namespace window
