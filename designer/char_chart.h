// The character chart: all 256 characters in a 16 x 16 grid, shown in the
// display's current font, to pick one by keyboard or mouse.
#pragma once

#include <cstdint>
#include <optional>

namespace designer {

// The chart as a modal window, opened on `start`. Arrows move the selection
// by one, Home and End to the ends of its row, PgUp and PgDn to the ends of
// its column; a click selects, a second click on the same character (a
// double click) chooses it, as do Enter and "OK". Escape and "Cancel" give
// nothing. Called with the pointer shown, as dialogs run.
std::optional<uint8_t> ChooseFromChart(uint8_t start);

// Where the selection goes from `code` for a key of the chart (a window
// event kind); other kinds leave it.
uint8_t MoveInChart(uint8_t code, int16_t eventKind);

}  // namespace designer
