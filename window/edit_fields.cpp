// Edit fields.
#include "window/window.h"
#include "window/window_state.h"

namespace window {
void OpenEditField(int16_t, std::string_view, int16_t, int16_t, int16_t&, int16_t&, int16_t, int16_t) {}
void CloseEditField(int16_t) {}
std::string GetEditFieldText(int16_t) { return {}; }
int16_t FindEditField(int16_t) { return 0; }
}  // namespace window
