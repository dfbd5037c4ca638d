// The BIOS key table: what each key gives under Shift, Ctrl, Alt and Caps.
#include <gtest/gtest.h>

#include "machine/keyboard.h"

namespace {

using namespace platform;

TEST(KeyTable, WordsUnderTheShiftState) {
    const struct {
        uint8_t scan;
        uint8_t shift;
        uint16_t word;
    } cases[] = {
        {0x1E, 0, 0x1E61},           // a
        {0x1E, kLeftShift, 0x1E41},  // A
        {0x1E, kCapsLock, 0x1E41},   // Caps gives A
        {0x1E, kCapsLock | kRightShift, 0x1E61},
        {0x1E, kCtrl, 0x1E01},
        {0x1E, kAlt, 0x1E00},
        {0x1E, kAlt | kCtrl, 0x1E00},  // Alt wins over Ctrl
        {0x02, kCapsLock, 0x0231},   // Caps leaves digits alone
        {0x02, kAlt, 0x7800},        // Alt+1
        {0x0B, kAlt, 0x8100},        // Alt+0
        {0x0C, kAlt, 0x8200},        // Alt+-
        {0x0F, kLeftShift, 0x0F00},  // Shift+Tab
        {kScanF1, 0, 0x3B00},
        {kScanF1, kLeftShift, 0x5400},
        {kScanF10, kCtrl, 0x6700},
        {kScanF12, kAlt, 0x8C00},
        {kScanEnd, kCtrl, 0x7500},  // Ctrl+End
        {kScanUp, 0, 0x4800},
        {kScanUp, kCtrl, 0x8D00},
        {kScanDown, kCtrl, 0x9100},
        {kScanEnter, 0, 0x1C0D},
        {kScanBackspace, 0, 0x0E08},
        {0x03, kCtrl, 0x0300},  // Ctrl+2 is NUL
        {0x04, kCtrl, 0},       // Ctrl+3 gives nothing
        {0x60, 0, 0},           // no such key
    };
    for (const auto& c : cases)
        EXPECT_EQ(BiosKeyWord(c.scan, c.shift), c.word) << int(c.scan) << " " << int(c.shift);
}

TEST(KeyTable, WordsForTypedCharacters) {
    const struct {
        uint8_t ch;
        uint16_t word;
        bool shifted;
    } cases[] = {
        {'a', 0x1E61, false}, {'A', 0x1E41, true}, {'!', 0x0221, true},
        {' ', 0x3920, false}, {13, 0x1C0D, false}, {27, 0x011B, false},
        {8, 0x0E08, false},   {24, 0x2D18, false},  // Ctrl+X
        {130, 0x0082, false},                       // é has no key: character with scan 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyWordForChar(c.ch), c.word) << int(c.ch);
        EXPECT_EQ(CharNeedsShift(c.ch), c.shifted) << int(c.ch);
    }
}

}  // namespace
