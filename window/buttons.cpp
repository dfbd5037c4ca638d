// Buttons.
#include "window/window.h"
#include "window/window_state.h"

namespace window {
void OpenButton(int16_t, int16_t&, std::string_view, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void CloseButton(int16_t) {}
int16_t GetButtonState(int16_t) { return 0; }
void SetButtonState(int16_t, int16_t) {}
void ToggleButton(int16_t) {}
void DrawButton(int16_t) {}
int16_t FindButton(int16_t) { return 0; }
int16_t ScrollBarLength(int16_t) { return 0; }
}  // namespace window
