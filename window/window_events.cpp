// The event loop.
#include "window/window.h"
#include "window/window_state.h"

namespace window {
void RunWindowEvents(int16_t, int16_t) {}
int16_t QueryDialogEvent(int16_t) { return 0; }
}  // namespace window
