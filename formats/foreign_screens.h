// The readers of other programs' screen files: ANSI art, raw screen dumps
// (BIN), XBin and BASIC BSAVE images of the text screen. Each takes the
// whole file and gives the screen it shows, cut to 25 rows of 80 columns
// with a note of what was cut, or a refusal that says why.
#pragma once

#include <string_view>

#include "formats/text_screen.h"

namespace formats {

// The largest file the readers take: far more than any screen's art.
inline constexpr size_t kLargestForeignFile = 16u << 20;

// Recognises the format by the file's content first (the XBin and BSAVE
// headers, a SAUCE record's data type) and the name's extension second
// (.ANS, .BIN, .XB, .BSV), then by ANSI sequences in the content.
ScreenReading ReadForeignScreen(std::string_view file, std::string_view fileName);

ScreenReading ReadAnsi(std::string_view file);
ScreenReading ReadBin(std::string_view file);
ScreenReading ReadXBin(std::string_view file);
ScreenReading ReadBsave(std::string_view file);

}  // namespace formats
