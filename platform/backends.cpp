/*
 * Looks for a non-empty X11 or Wayland display name in the environment variables.
 */
#include "platform/backends.h"

#include <cstdlib>

namespace platform {

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace platform
