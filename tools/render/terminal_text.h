// A screen as text for a terminal: UTF-8, one line per row, the EGA colours
// as 24-bit colour sequences, so it shows as designed in any terminal and
// can be pasted where such text is shown.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace render {

// `cells` holds character, attribute pairs of `columns`-wide rows. Code 0
// shows as a blank and the control codes as their code page 437 glyphs, so
// no cell can send a control byte; blinking cells are shown steady. Every
// line ends with the colours reset.
std::string ScreenAsTerminalText(std::span<const uint8_t> cells, int columns);

}  // namespace render
