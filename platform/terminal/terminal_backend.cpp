// Placeholder until the terminal backend is built.
#include "platform/backends.h"

namespace platform {

std::unique_ptr<Backend> MakeTerminalBackend(std::string& error) {
    error = "the terminal backend is not built yet";
    return nullptr;
}

}  // namespace platform
