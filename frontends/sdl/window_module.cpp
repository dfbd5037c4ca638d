// The entry point of the window module, the one symbol the program looks up.
#include "frontends/sdl/window_module.h"

#include <exception>

#include "frontends/sdl/window_backend.h"

extern "C" platform::Backend* vitrano_make_window_backend(std::string* error) {
    // Nothing may unwind through the C entry point.
    try {
        return platform::sdl::OpenWindowBackend(*error).release();
    } catch (const std::exception& e) { *error = std::string("cannot open a window: ") + e.what(); }
    return nullptr;
}
