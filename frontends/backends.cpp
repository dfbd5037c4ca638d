#include "frontends/backends.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "base/program_directory.h"
#include "frontends/sdl/window_module.h"

namespace platform {

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// SDL and its libraries cost a terminal user memory and start-up time, so
// the window backend lives in a module of its own, loaded only here.
std::unique_ptr<Backend> MakeWindowBackend(std::string& error) {
    const std::string failed =
        std::string("the window backend (") + kWindowModuleFile + ") could not be loaded: ";
    const std::string directory = ProgramDirectory() + "/";
    if (directory == "/") {
        error = failed + "the program's own directory is unknown (/proc/self/exe cannot be read)";
        return nullptr;
    }
    // A full path: the module beside this program, never one found on a
    // search path. Every symbol is bound now, so a module from another build
    // fails here, not halfway through the run. It stays loaded for good: the
    // backend's code must outlive the backend, and SDL leaves threads and
    // handlers behind that cannot be unloaded safely.
    void* module = dlopen((directory + kWindowModuleFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        error = failed + dlerror();
        return nullptr;
    }
    void* symbol = dlsym(module, kWindowFactoryName);
    if (!symbol) {
        error = failed + dlerror();
        dlclose(module);  // nothing of it ran
        return nullptr;
    }
    auto* factory = reinterpret_cast<WindowBackendFactory*>(symbol);
    return std::unique_ptr<Backend>(factory(&error));
}

}  // namespace platform
