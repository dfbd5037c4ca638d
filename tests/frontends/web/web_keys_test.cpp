// The browser backend's key mapping: KeyboardEvent key and code to BIOS words.
#include "frontends/web/web_keys.h"

#include <gtest/gtest.h>

#include "machine/keyboard.h"

namespace platform::web {
namespace {

// One row of the table below: a key press as the browser reports it, with the modifiers held, and
// the word it must give.
struct KeyCase {
    // Becomes the suffix of the test's name too, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // UTF-8, so a character outside ASCII takes several bytes: "\xC3\xA9" is the one letter é.
    const char* key;
    const char* code;
    uint8_t shift;
    bool altGraph;
    // The high byte is the scan code, the low byte the character: 0x1E61 is scan code 1E with 'a'
    // (61). A low byte of 0 marks a key without a character, such as F10's 0x4400.
    uint16_t word;  // 0: the press gives no key
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase;
// without it a failure would print the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

constexpr uint8_t kShift = kLeftShift;

class WebKeyPressTest : public testing::TestWithParam<KeyCase> {};

TEST_P(WebKeyPressTest, GivesTheBiosWord) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(KeyPressWord(c.key, c.code, c.shift, c.altGraph), c.word) << c.name;
}

// The scan code of a typed character belongs to its place on a US keyboard, not to the key
// pressed: AltGrAt presses KeyQ and expects 03, the key of 2 and @. é has no such place, so its
// scan code is 0. Ctrl with a letter keeps the letter's low five bits: x is 0x78, which gives
// 0x18. Alt leaves the character 0, and Shift held with it changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, WebKeyPressTest,
    testing::Values(KeyCase{"Letter", "a", "KeyA", 0, false, 0x1E61},
                    KeyCase{"Capital", "H", "KeyH", kShift, false, 0x2348},
                    KeyCase{"Punctuation", "!", "Digit1", kShift, false, 0x0221},
                    KeyCase{"Space", " ", "Space", 0, false, 0x3920},
                    KeyCase{"CodePage437Letter", "\xC3\xA9", "Digit2", 0, false,
                            0x0082},  // é on AZERTY
                    KeyCase{"NoCodePage437Form", "\xE2\x82\xAC", "KeyE", 0, true, 0},  // €
                    KeyCase{"DeadKey", "Dead", "BracketLeft", 0, false, 0},
                    KeyCase{"Modifier", "Shift", "ShiftLeft", kShift, false, 0},
                    KeyCase{"AltF", "f", "KeyF", kAlt, false, 0x2100},
                    KeyCase{"AltShiftF", "F", "KeyF", kAlt | kShift, false, 0x2100},
                    // A layout without Latin letters: the place decides.
                    KeyCase{"AltCyrillic", "\xD0\xB0", "KeyF", kAlt, false, 0x2100},
                    KeyCase{"AltCyrillicAtZ", "\xD1\x8F", "KeyZ", kAlt, false, 0x2C00},
                    // An AZERTY layout: the letter decides, not the place.
                    KeyCase{"AltAOnAzerty", "a", "KeyQ", kAlt, false, 0x1E00},
                    KeyCase{"Alt1", "1", "Digit1", kAlt, false, 0x7800},
                    KeyCase{"CtrlX", "x", "KeyX", kCtrl, false, 0x2D18},
                    KeyCase{"CtrlZ", "z", "KeyZ", kCtrl, false, 0x2C1A},
                    KeyCase{"CtrlY", "y", "KeyY", kCtrl, false, 0x1519},
                    // AltGr types its character even where the browser adds Ctrl and Alt.
                    KeyCase{"AltGrAt", "@", "KeyQ", kCtrl | kAlt, true, 0x0340},
                    KeyCase{"F10", "F10", "F10", 0, false, 0x4400},
                    KeyCase{"F11", "F11", "F11", 0, false, 0x8500},
                    KeyCase{"F12", "F12", "F12", 0, false, 0x8600},
                    KeyCase{"ShiftF1", "F1", "F1", kShift, false, 0x5400},
                    KeyCase{"Up", "ArrowUp", "ArrowUp", 0, false, 0x4800},
                    KeyCase{"CtrlEnd", "End", "End", kCtrl, false, 0x7500},
                    // The Edit menu's keys: Shift is read from the shift state.
                    KeyCase{"CtrlInsert", "Insert", "Insert", kCtrl, false, 0x9200},
                    KeyCase{"ShiftInsert", "Insert", "Insert", kShift, false, 0x5200},
                    KeyCase{"ShiftDelete", "Delete", "Delete", kShift, false, 0x5300},
                    KeyCase{"CtrlC", "c", "KeyC", kCtrl, false, 0x2E03},
                    KeyCase{"CtrlV", "v", "KeyV", kCtrl, false, 0x2F16},
                    // The keypad's cursor keys while Num Lock is off, and its digits.
                    KeyCase{"KeypadHome", "Home", "Numpad7", 0, false, 0x4700},
                    KeyCase{"KeypadDigit", "7", "Numpad7", 0, false, 0x0837},
                    KeyCase{"Tab", "Tab", "Tab", 0, false, 0x0F09},
                    KeyCase{"ShiftTab", "Tab", "Tab", kShift, false, 0x0F00},
                    KeyCase{"Enter", "Enter", "NumpadEnter", 0, false, 0x1C0D},
                    KeyCase{"Escape", "Escape", "Escape", 0, false, 0x011B},
                    KeyCase{"Backspace", "Backspace", "Backspace", 0, false, 0x0E08}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// The two Shift keys have a bit each, while left and right Ctrl share one, as do left and right
// Alt. A code that is none of these gives 0, the Meta key included.
TEST(WebModifierBit, BothKeysOfEachModifier) {
    EXPECT_EQ(ModifierBit("ShiftLeft"), kLeftShift);
    EXPECT_EQ(ModifierBit("ShiftRight"), kRightShift);
    EXPECT_EQ(ModifierBit("ControlLeft"), kCtrl);
    EXPECT_EQ(ModifierBit("ControlRight"), kCtrl);
    EXPECT_EQ(ModifierBit("AltLeft"), kAlt);
    EXPECT_EQ(ModifierBit("AltRight"), kAlt);
    EXPECT_EQ(ModifierBit("KeyA"), 0);
    EXPECT_EQ(ModifierBit("MetaLeft"), 0);
}

}  // namespace
}  // namespace platform::web
