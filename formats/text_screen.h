// The text screen the codecs work on (base/screen_geometry.h), and what a
// reader of a foreign file gives back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// A foreign file read as a screen, or the reason it was refused. A refusal
// carries no screen, so a caller that keeps its own design on a refusal
// changes nothing.
struct ScreenReading {
    std::string screen;              // kScreenBytes when read, empty when refused
    std::string refusal;             // why the file was refused; empty when read
    std::vector<std::string> notes;  // what was read but could not be shown
    std::string glyphs;              // a font of 256 glyphs of 14 lines, when the file held one
    std::string_view format;         // the name of the format it was read as

    bool ok() const { return refusal.empty(); }
    static ScreenReading Refused(std::string why) {
        ScreenReading r;
        r.refusal = std::move(why);
        return r;
    }
};

}  // namespace formats
