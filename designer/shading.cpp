// The steps of the shades.
#include "designer/shading.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace designer {

namespace {

// Looks a character up in a scale ordered from lightest to fullest and moves one index along it,
// so the order of these entries is the order of the steps.
constexpr std::array<uint8_t, 5> kShades{' ', 176, 177, 178, 219};  // blank ░ ▒ ▓ █

}  // namespace

uint8_t ShadeStep(uint8_t character, bool down) {
    const auto found = std::find(kShades.begin(), kShades.end(), character);
    const long level = found == kShades.end() ? 0 : std::distance(kShades.begin(), found);
    // Signed arithmetic lets blank stepped down reach -1 before the clamp makes it 0; 219 stepped
    // up gives 5, clamped to 4.
    const long next = std::clamp(level + (down ? -1L : 1L), 0L, static_cast<long>(kShades.size()) - 1);
    return kShades[static_cast<size_t>(next)];
}

}  // namespace designer
