// Placeholder until the window backend is built.
#include "platform/backends.h"

namespace platform {

std::unique_ptr<Backend> MakeWindowBackend(std::string& error) {
    error = "the window backend is not built yet";
    return nullptr;
}

}  // namespace platform
