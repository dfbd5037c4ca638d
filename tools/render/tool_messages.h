// How vitrano-render speaks of a failure: its name, the message, and for a
// wrong command line the pointer to --help. The conversions and the pictures
// answer alike. A message names the files of the command line, whose names
// may hold any byte: it is shown through platform::ShownName.
#pragma once

#include <cstdio>
#include <string>

#include "base/shown_names.h"

namespace render {

inline constexpr const char* kProgram = "vitrano-render";

// A refused input or a file that could not be written: status 1.
inline std::string Shown(const std::string& message) {
    return platform::ShownName(message, platform::ShownOn::kTerminal);
}

inline int Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, Shown(message).c_str());
    return 1;
}

// A command line the tool does not take: status 2.
inline int UsageError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, Shown(message).c_str(), kProgram);
    return 2;
}

}  // namespace render
