// How vitrano-render speaks of a failure: its name, the message, and for a
// wrong command line the pointer to --help. The conversions and the pictures
// answer alike.
#pragma once

#include <cstdio>
#include <string>

namespace render {

inline constexpr const char* kProgram = "vitrano-render";

// A refused input or a file that could not be written: status 1.
inline int Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return 1;
}

// A command line the tool does not take: status 2.
inline int UsageError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, message.c_str(), kProgram);
    return 2;
}

}  // namespace render
