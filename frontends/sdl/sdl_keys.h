// Desktop keys as the PC keyboard gives them: SDL's physical keys and key
// symbols become BIOS scan codes and key words, and typed Unicode text
// becomes code page 437 characters.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <string_view>

namespace platform::sdl {

// The shift-state bit a modifier key holds down (Shift, Ctrl, Alt), else 0.
uint8_t ModifierBit(SDL_Scancode scancode);

// The shift-state byte but for Insert: `held` has the bits of the Shift,
// Ctrl and Alt keys that are down (Alt from a right Alt that the layout
// makes AltGr is dropped), the locks come from SDL's modifier state.
uint8_t ShiftStateBits(uint8_t held, SDL_Keymod mods);

// The BIOS scan code of a key that gives no text of its own (function keys,
// cursor keys, Enter, Tab, Backspace, Escape; the keypad's cursor keys while
// Num Lock is off), else 0.
uint8_t NonTextScanCode(SDL_Scancode scancode, bool numLock);

// The key word a key press gives under the shift state, or 0 when the key's
// character is to come as typed text instead (or the combination gives no
// key). Ctrl and Alt chords with a character key use the key's symbol, so
// Alt+F is (0, 33) on any layout that has an F.
uint16_t KeyPressWord(SDL_Scancode scancode, SDL_Keycode symbol, uint8_t shiftState);

// Whether `text`, typed by a key whose symbol is `symbol` while a right Alt
// is down, is a character of the layout's third level (AltGr+Q is "@" on a
// German layout) rather than the key's own character, as a right Alt that
// is a plain Alt gives it. The display system reports AltGr as a right Alt,
// so only the text tells the two apart.
bool IsThirdLevelText(std::string_view text, SDL_Keycode symbol);

}  // namespace platform::sdl
