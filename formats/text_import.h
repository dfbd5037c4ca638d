// The text import: the lines of a text file written into a screen from a
// cell onwards, in one attribute.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// The lines of a text file as code page 437 cells: valid UTF-8 is mapped to
// code page 437 ("?" for a character without a form there), any other text
// is taken as code page 437 already; CR LF and LF end a line; tabs go to the
// next multiple of 8; other control characters stay, to be shown as their
// glyphs. A byte order mark and a final end-of-file byte are dropped.
std::vector<std::string> TextLines(std::string_view text);

struct TextPlacement {
    std::string screen;    // the screen with the lines written in
    int linesLeftOut = 0;  // lines below the last row
    bool noText = false;   // the file held no character, only line ends if anything
};
// Writes the lines into `screen` from `row`, `column` (0-based) down to the
// last row, each line from the same column and cut at the right edge.
TextPlacement PlaceText(std::string_view screen, std::string_view text, int row, int column,
                        uint8_t attribute);

}  // namespace formats
