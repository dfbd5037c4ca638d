// The PC keyboard as the BIOS reports it: a key word is scan code x 256 +
// character code. The table gives each key its normal, Shift, Ctrl and Alt
// words, the way a backend turns a physical key into what the program reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// Shift-state bits (the BIOS shift-state byte).
enum ShiftBit : uint8_t {
    kRightShift = 0x01,
    kLeftShift = 0x02,
    kCtrl = 0x04,
    kAlt = 0x08,
    kScrollLock = 0x10,
    kNumLock = 0x20,
    kCapsLock = 0x40,
    kInsertLock = 0x80,
};

// Scan codes of the keys that have no character.
enum Scan : uint8_t {
    kScanEscape = 0x01,
    kScanBackspace = 0x0E,
    kScanTab = 0x0F,
    kScanEnter = 0x1C,
    kScanSpace = 0x39,
    kScanF1 = 0x3B,
    kScanF10 = 0x44,
    kScanF11 = 0x85,
    kScanF12 = 0x86,
    kScanHome = 0x47,
    kScanUp = 0x48,
    kScanPageUp = 0x49,
    kScanLeft = 0x4B,
    kScanRight = 0x4D,
    kScanEnd = 0x4F,
    kScanDown = 0x50,
    kScanPageDown = 0x51,
    kScanInsert = 0x52,
    kScanDelete = 0x53,
    kScanCtrlLeft = 0x73,
    kScanCtrlRight = 0x74,
    kScanCtrlInsert = 0x92,
    kScanCtrlEnd = 0x75,
};

struct KeyWords {
    uint8_t scan;
    uint16_t normal, shift, ctrl, alt;  // 0: the combination gives no key
};

// The word a key gives under the shift state (Caps Lock applies to letters).
// Returns 0 when the combination gives no key.
uint16_t BiosKeyWord(uint8_t scan, uint8_t shiftState);

// The key word for a typed character of code page 437: the key that gives it
// (with Shift where needed), Ctrl+letter for 1..26, else the character with
// scan code 0 as the BIOS gives for Alt+keypad entry.
uint16_t KeyWordForChar(uint8_t ch);

// Whether the character needs Shift on a US keyboard (for backends that
// report shifted text as a separate key press).
bool CharNeedsShift(uint8_t ch);

// The entry of a scan code, if the table has one.
std::optional<KeyWords> FindKeyWords(uint8_t scan);

// The typematic timing the program sets through the BIOS: the delay code
// (0-3: 250-1000 ms) before a held key repeats, and the rate code (0-31:
// 30 down to 2 repeats a second) as the period between repeats,
// (8 + bits 0-2) x 2^(bits 3-4) / 240 s.
uint64_t TypematicDelayMs(uint8_t delayCode);
uint64_t TypematicPeriodMs(uint8_t rateCode);

// The key words of typed text: each character with a code page 437 form,
// the others dropped.
std::vector<uint16_t> TextKeyWords(std::string_view utf8);

}  // namespace platform
