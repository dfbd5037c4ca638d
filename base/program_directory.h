// Where the running program stands, for the files the build puts beside it
// (its data folder, its modules).
#pragma once

#include <string>

namespace platform {

// The directory of the running program as the kernel has it, without a
// trailing slash; empty when it cannot be read.
std::string ProgramDirectory();

}  // namespace platform
