// DOS-style file services of the machine: filled in with the design files.
#pragma once

namespace platform {

struct Dos {};

}  // namespace platform
