// The window backend: the machine shown in a desktop window through SDL2.
// Only the window module (window_module.cpp) and the backend's tests make it
// directly; the program loads the module when it opens a window.
#pragma once

#include <memory>
#include <string>

#include "machine/backend.h"

namespace platform::sdl {

// Opens the window; nullptr with the reason in `error` when it cannot.
std::unique_ptr<Backend> OpenWindowBackend(std::string& error);

}  // namespace platform::sdl
