// The alert box.
#include "window/window.h"

namespace window {
int16_t ShowAlert(int16_t, std::string_view, int16_t, int16_t, int16_t, int16_t, std::string_view, std::string_view,
                  std::string_view) {
    return 0;
}
}  // namespace window
