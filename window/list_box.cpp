// The list box.
#include "window/window.h"

namespace window {
int16_t ShowListBox(const std::vector<std::string>&, int16_t) { return 0; }
}  // namespace window
