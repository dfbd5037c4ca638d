// The mirror image of each code page 437 character, across a vertical axis
// (left-right) or a horizontal one (top-bottom): box and line characters in
// every single/double mix (┌ to ┐, ╞ to ╡), half blocks (▌ to ▐, ▀ to ▄),
// and characters that look like each other's mirror image (< >, ( ), / \,
// ◄ ►). A character with no mirror image of its own stays as it is. A block
// flip and mirror drawing both take their characters from here.
#pragma once

#include <cstdint>

namespace designer {

enum class MirrorAxis : uint8_t { kLeftRight, kTopBottom };

// The character that shows c's mirror image across the axis. Mirroring
// twice gives c back.
uint8_t MirroredChar(uint8_t c, MirrorAxis axis);

}  // namespace designer
