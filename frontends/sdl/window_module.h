// What the program and the window module agree on: the module's file name,
// beside the program, and the one function it exports. No SDL here: the
// program includes this without linking SDL.
#pragma once

#include <string>

#include "machine/backend.h"

namespace platform {

inline constexpr char kWindowModuleFile[] = "vitrano-window.so";
inline constexpr char kWindowFactoryName[] = "vitrano_make_window_backend";

// Makes the window backend for the caller to own, or returns nullptr and
// says why in `*error`. Never throws.
using WindowBackendFactory = Backend*(std::string* error);

}  // namespace platform

extern "C" platform::WindowBackendFactory vitrano_make_window_backend;
