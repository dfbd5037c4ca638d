// The screen a design is (base/screen_geometry.h) as the codecs name it, and
// a blank one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/screen_geometry.h"

namespace formats {

using screen::kColumns;
using screen::kRows;
inline constexpr size_t kScreenBytes = screen::kBytes;

// A blank screen: spaces in light grey on black.
inline std::string BlankScreen(uint8_t attribute = 0x07) {
    std::string screen(kScreenBytes, ' ');
    for (size_t i = 1; i < kScreenBytes; i += 2) screen[i] = static_cast<char>(attribute);
    return screen;
}

}  // namespace formats
