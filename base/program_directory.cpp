/*
 * Finds the program's own directory through the kernel's link to its executable.
 */
#include "base/program_directory.h"

#include <unistd.h>

namespace platform {

std::string ProgramDirectory() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    // A completely filled buffer may hold a cut path, so it counts as failure.
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
    path.resize(static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace platform
