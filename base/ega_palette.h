// The adapter's 16 text colours, as 0xRRGGBB: what the window draws, what a
// picture of a design is drawn in, and what the art formats' palettes and
// true colours are matched against.
#pragma once

#include <array>
#include <cstdint>

namespace ega {

inline constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace ega
