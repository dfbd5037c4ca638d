// The text screen the codecs work on (screen_size.h), and a foreign file
// read as a picture, of which a design takes one screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/picture.h"

namespace formats {

// A foreign file read as a screen, or the reason it was refused. A refusal
// carries no screen, so a caller that keeps its own design on a refusal
// changes nothing.
struct ScreenReading {
    std::string screen;              // the picture's top left screen when read, empty when refused
    Picture picture;                 // all the file shows
    std::string refusal;             // why the file was refused; empty when read
    // What was read but cannot be shown (a font, a palette, what the
    // limits cut); what a window leaves out is WindowNotes'.
    std::vector<std::string> notes;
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
