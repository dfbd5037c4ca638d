// Edit fields: one-line text entry boxes in the current window. The editing
// itself is done by the event loop.
#include <algorithm>

#include "support/mouse.h"
#include "support/screen.h"
#include "window/window.h"
#include "window/window_state.h"

namespace window {

using namespace detail;

namespace {

constexpr std::string_view kResizableRefusal =
    "EditField cannot be opened on a window that can be re-sized!";

}  // namespace

void OpenEditField(int16_t handle, std::string_view text, int16_t row, int16_t col,
                   int16_t& foreColor, int16_t& backColor, int16_t width, int16_t maxLength) {
    const WindowRecord* w = CurrentRecord();
    if (!w) return;
    if (CurrentBorder()[8] == '+') {
        support::PrintLine(kResizableRefusal);
        return;
    }
    CloseEditField(handle);
    if (foreColor == 0 && backColor == 0) {
        foreColor = w->frameForeColor;
        backColor = w->frameBackColor;
    }
    WindowModuleState& s = State();
    if (s.fieldCount >= kMaxEditFields) return;  // the table is full: refused
    EditFieldRecord& f = s.fields[static_cast<size_t>(++s.fieldCount)];
    f = EditFieldRecord{};
    f.handle = handle;
    f.window = s.current;
    f.text.Set(std::string(text) + '\0');
    f.foreColor = foreColor;
    f.backColor = backColor;
    f.row = row;
    f.col = col;
    f.width = std::max<int16_t>(width, 0);
    // The stored text holds at most 255 characters; a longer edit would be
    // cut without notice when it is stored back.
    f.maxLength = std::clamp<int16_t>(maxLength, 0, kEditTextLength);

    std::string shown(text.substr(0, static_cast<size_t>(f.width)));
    shown.resize(static_cast<size_t>(f.width), ' ');
    PutText(ScreenRow(*w, row), ScreenCol(*w, col), shown, foreColor, backColor);
}

void CloseEditField(int16_t handle) {
    WindowModuleState& s = State();
    const WindowRecord* w = CurrentRecord();
    if (!w) return;
    if (handle == 0) {
        for (int16_t i = s.fieldCount; i >= 1; --i) {
            const EditFieldRecord& f = s.fields[static_cast<size_t>(i)];
            if (f.window == s.current) CloseEditField(f.handle);
        }
        return;
    }
    const int16_t index = FindEditField(handle);
    if (index == 0) return;
    const EditFieldRecord& f = s.fields[static_cast<size_t>(index)];
    PutText(ScreenRow(*w, f.row), ScreenCol(*w, f.col),
            std::string(static_cast<size_t>(f.width), ' '), w->frameForeColor, w->frameBackColor);
    RemoveEntry(s.fields, s.fieldCount, index);
}

std::string GetEditFieldText(int16_t handle) {
    const int16_t index = FindEditField(handle);
    if (index == 0) return {};
    const std::string_view text = State().fields[static_cast<size_t>(index)].text.view();
    return std::string(text.substr(0, text.find('\0')));
}

int16_t FindEditField(int16_t handle) {
    const WindowModuleState& s = State();
    if (s.current < 1) return 0;
    for (int16_t i = 1; i <= s.fieldCount; ++i) {
        const EditFieldRecord& f = s.fields[static_cast<size_t>(i)];
        if (f.handle == handle && f.window == s.current) return i;
    }
    return 0;
}

}  // namespace window
