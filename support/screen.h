// The text screen and keyboard services: 80 x 25 text, the current colours,
// the text cursor, text output at the cursor, reading cells back, the key read
// without waiting, the keyboard repeat, the beep and tones.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/keyboard.h"

namespace support {

inline constexpr int16_t kUnchanged = INT16_MIN;

// Selects 80 x 25 colour text; the screen is cleared.
void SelectTextMode();
// The colours of later writes and clears; a foreground of 16..31 blinks.
void SetColor(int16_t foreground, int16_t background);
// Moves the cursor; optionally shows (non-zero) or hides (0) it and sets its
// shape by first and last scan line of the 8-line cell.
void Locate(int16_t row, int16_t column, int16_t visible = kUnchanged,
            int16_t startLine = kUnchanged, int16_t endLine = kUnchanged);
// Writes text at the cursor in the current colours, every byte as a cell,
// leaving the cursor behind it. Writing (25, 80) never scrolls.
void PrintText(std::string_view text);
// As PrintText, then moves to column 1 of the next row (scrolling at row 25).
void PrintLine(std::string_view text);
int16_t CursorRow();
int16_t CursorColumn();
// Character code and attribute byte of a cell.
int16_t ScreenChar(int16_t row, int16_t column);
int16_t ScreenAttr(int16_t row, int16_t column);
// Clears the screen in the current colours; the cursor goes home.
void ClearScreen();
// The key read without waiting: "" when no key waits, one character, or
// character 0 and the scan code for an extended key.
std::string ReadKey();
// The keys of one character that the program names, as ReadKey gives them.
inline constexpr std::string_view kEnterKey = "\r", kEscapeKey = "\x1B", kTabKey = "\t",
                                  kBackspaceKey = "\b", kSpaceKey = " ", kCtrlXKey = "\x18",
                                  kCtrlYKey = "\x19", kCtrlZKey = "\x1A";
// The scan code of an extended key as ReadKey gives it (platform::kScanUp
// and the others), 0 for any other key.
uint8_t ExtendedKeyScan(std::string_view key);
// -1 when the shift-state bit (0..7) is set, else 0.
int16_t IsShiftKeyDown(int16_t bit);
// The bits of IsShiftKeyDown that the program names, numbered from the
// keyboard's shift-state masks.
constexpr int16_t ShiftBitNumber(platform::ShiftBit mask) {
    return static_cast<int16_t>(std::countr_zero(static_cast<unsigned>(mask)));
}
inline constexpr int16_t kRightShiftBit = ShiftBitNumber(platform::kRightShift),
                         kLeftShiftBit = ShiftBitNumber(platform::kLeftShift),
                         kAltBit = ShiftBitNumber(platform::kAlt),
                         kInsertLockBit = ShiftBitNumber(platform::kInsertLock);
// The letter or digit of an Alt combination (code 0 + scan code), or "".
std::string AltScanToLetter(std::string_view key);
// Keyboard repeat by the BIOS codes (delay 0..3, rate 0..31).
void SetKeyboardRate(int16_t delay, int16_t rate);
void Beep();
// A frequency in Hz for a number of timer ticks (18.2 a second).
void PlayTone(int16_t frequency, int16_t ticks);

// The attribute the current colours give.
uint8_t CurrentAttribute();

}  // namespace support
