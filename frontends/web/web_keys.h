// Browser keys as the PC keyboard gives them: a KeyboardEvent's `key` (what
// the key means on the user's layout) and `code` (where it sits) become BIOS
// key words and shift-state bits. No browser here, so the mapping is tested
// natively.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::web {

// The shift-state bit the modifier key at `code` holds down ("ShiftLeft" is
// the left Shift), else 0. Both Ctrl keys hold the Ctrl bit, both Alt keys
// the Alt bit.
uint8_t ModifierBit(std::string_view code);

// The key word a key press gives under the shift state, or 0 when it gives
// none (a modifier, a dead key, a character without a code page 437 form).
// Keys without a character are known by their `key` name, so the keypad's
// cursor keys work while Num Lock is off. Ctrl and Alt chords take the
// key's letter, or where the layout's letter is not ASCII (a Cyrillic
// layout) the US letter of its place: Alt+F is (0, 33) on every layout.
// While AltGr (`altGraph`) is down a character is typed as it is, never
// read as a chord, whatever Ctrl or Alt bits the browser reports with it.
uint16_t KeyPressWord(std::string_view key, std::string_view code, uint8_t shiftState,
                      bool altGraph);

}  // namespace platform::web
