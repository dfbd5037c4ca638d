// Output into the current window.
#include "window/window.h"
#include "window/window_state.h"

namespace window {
void LocateInWindow(int16_t, int16_t) {}
void SetWindowTextColor(int16_t, int16_t) {}
void PrintInWindow(int16_t, std::string_view) {}
void ScrollWindow(int16_t) {}
void ClearWindow() {}
void DrawWindowLine(int16_t) {}
void DrawBoxInWindow(int16_t, int16_t, int16_t, int16_t) {}
}  // namespace window
