// The key table and the Unicode mapping of the window backend.
#include "frontends/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include "machine/keyboard.h"

namespace platform::sdl {
namespace {

// One key press and the BIOS word expected for it: the scan code in the high byte, the character
// in the low byte. Ctrl+A is 0x1E01, scan code 1E with character 01, and Alt+F is 0x2100, with no
// character.
struct KeyCase {
    // Also the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode symbol;
    uint8_t shift;
    uint16_t word;  // 0: the text event brings the key, or none
};

// GoogleTest finds this by argument type and prints the case by its name; without it the struct
// would appear as a dump of its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// The left key's bit stands for Shift throughout the table; no row here uses the right one.
constexpr uint8_t kShift = kLeftShift;

class KeyPressTest : public testing::TestWithParam<KeyCase> {};

// A result of 0 is an answer, not a failure: a plain or shifted letter, a space or a keypad digit
// under Num Lock is left to the text event.
TEST_P(KeyPressTest, GivesTheBiosWord) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(KeyPressWord(c.scancode, c.symbol, c.shift), c.word) << c.name;
}

// Several rows differ in one input only, to show what decides. The keypad 8 is the Up arrow's
// 0x4800 without Num Lock and 0 with it; Tab loses its character under Shift, from 0x0F09 to
// 0x0F00; Alt+F stays 0x2100 with Shift added; and Insert keeps 0x5200 with Shift but becomes
// 0x9200 with Ctrl.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyPressTest,
    testing::Values(KeyCase{"AltF", SDL_SCANCODE_F, SDLK_f, kAlt, 0x2100},
                    KeyCase{"AltX", SDL_SCANCODE_X, SDLK_x, kAlt, 0x2D00},
                    KeyCase{"AltQ", SDL_SCANCODE_Q, SDLK_q, kAlt, 0x1000},
                    KeyCase{"AltM", SDL_SCANCODE_M, SDLK_m, kAlt, 0x3200},
                    KeyCase{"Alt1", SDL_SCANCODE_1, SDLK_1, kAlt, 0x7800},
                    KeyCase{"Alt0", SDL_SCANCODE_0, SDLK_0, kAlt, 0x8100},
                    KeyCase{"AltMinus", SDL_SCANCODE_MINUS, SDLK_MINUS, kAlt, 0x8200},
                    KeyCase{"AltEquals", SDL_SCANCODE_EQUALS, SDLK_EQUALS, kAlt, 0x8300},
                    KeyCase{"AltShiftF", SDL_SCANCODE_F, SDLK_f, kAlt | kShift, 0x2100},
                    // An AZERTY layout: the symbol decides, not the position.
                    KeyCase{"AltAOnAzerty", SDL_SCANCODE_Q, SDLK_a, kAlt, 0x1E00},
                    // A layout without Latin symbols: the position decides.
                    KeyCase{"AltCyrillic", SDL_SCANCODE_F, 0x0430, kAlt, 0x2100},
                    KeyCase{"AltCyrillicAtZ", SDL_SCANCODE_Z, 0x044F, kAlt, 0x2C00},
                    KeyCase{"CtrlA", SDL_SCANCODE_A, SDLK_a, kCtrl, 0x1E01},
                    KeyCase{"CtrlX", SDL_SCANCODE_X, SDLK_x, kCtrl, 0x2D18},
                    KeyCase{"CtrlZ", SDL_SCANCODE_Z, SDLK_z, kCtrl, 0x2C1A},
                    KeyCase{"Ctrl1GivesNothing", SDL_SCANCODE_1, SDLK_1, kCtrl, 0},
                    KeyCase{"F1", SDL_SCANCODE_F1, SDLK_F1, 0, 0x3B00},
                    KeyCase{"F10", SDL_SCANCODE_F10, SDLK_F10, 0, 0x4400},
                    KeyCase{"F11", SDL_SCANCODE_F11, SDLK_F11, 0, 0x8500},
                    KeyCase{"F12", SDL_SCANCODE_F12, SDLK_F12, 0, 0x8600},
                    KeyCase{"ShiftF1", SDL_SCANCODE_F1, SDLK_F1, kShift, 0x5400},
                    KeyCase{"AltF4", SDL_SCANCODE_F4, SDLK_F4, kAlt, 0x6B00},
                    KeyCase{"Up", SDL_SCANCODE_UP, SDLK_UP, 0, 0x4800},
                    KeyCase{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 0x5000},
                    KeyCase{"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 0x4B00},
                    KeyCase{"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 0x4D00},
                    KeyCase{"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, 0x4700},
                    KeyCase{"End", SDL_SCANCODE_END, SDLK_END, 0, 0x4F00},
                    KeyCase{"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, 0x4900},
                    KeyCase{"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, 0x5100},
                    KeyCase{"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, 0x5200},
                    KeyCase{"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 0x5300},
                    KeyCase{"CtrlEnd", SDL_SCANCODE_END, SDLK_END, kCtrl, 0x7500},
                    // The Edit menu's keys: Shift is read from the shift state.
                    KeyCase{"CtrlInsert", SDL_SCANCODE_INSERT, SDLK_INSERT, kCtrl, 0x9200},
                    KeyCase{"ShiftInsert", SDL_SCANCODE_INSERT, SDLK_INSERT, kShift, 0x5200},
                    KeyCase{"ShiftDelete", SDL_SCANCODE_DELETE, SDLK_DELETE, kShift, 0x5300},
                    KeyCase{"CtrlC", SDL_SCANCODE_C, SDLK_c, kCtrl, 0x2E03},
                    KeyCase{"CtrlV", SDL_SCANCODE_V, SDLK_v, kCtrl, 0x2F16},
                    KeyCase{"ShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, kShift, 0x0F00},
                    KeyCase{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, 0x0F09},
                    KeyCase{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0x1C0D},
                    KeyCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 0x1C0D},
                    KeyCase{"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 0x0E08},
                    KeyCase{"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0x011B},
                    KeyCase{"Keypad8WithoutNumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, 0x4800},
                    KeyCase{"Keypad2WithoutNumLock", SDL_SCANCODE_KP_2, SDLK_KP_2, 0, 0x5000},
                    KeyCase{"Keypad8WithNumLockIsText", SDL_SCANCODE_KP_8, SDLK_KP_8, kNumLock, 0},
                    KeyCase{"PlainLetterIsText", SDL_SCANCODE_A, SDLK_a, 0, 0},
                    KeyCase{"ShiftedLetterIsText", SDL_SCANCODE_A, SDLK_a, kShift, 0},
                    KeyCase{"SpaceIsText", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    const char* utf8;
    // In the order of the text, one word for each character that has a form; empty when none has.
    std::vector<uint16_t> words;
};

// The same service as for KeyCase: failures show the name instead of raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TypedTextTest : public testing::TestWithParam<TextCase> {};

// Compares the whole list, so a character without a form must add nothing, not a 0 or a question
// mark. TextLines differs here: it puts "?" in such a place.
TEST_P(TypedTextTest, GivesCodePage437Keys) {
    EXPECT_EQ(TextKeyWords(GetParam().utf8), GetParam().words) << GetParam().name;
}

// ASCII characters carry the scan code of their key, so "a" is 0x1E61. The others have only their
// code page 437 code with a zero high byte: "é" is 130, or 0x0082. That keeps the smiley, 0x0001,
// apart from Ctrl+A, 0x1E01, though both have character 01.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedTextTest,
    testing::Values(TextCase{"LowerLetter", "a", {0x1E61}}, TextCase{"UpperLetter", "A", {0x1E41}},
                    TextCase{"Digit", "7", {0x0837}}, TextCase{"Space", " ", {0x3920}},
                    TextCase{"Punctuation", "?", {0x353F}}, TextCase{"EAcute", "é", {130}},
                    TextCase{"UUmlaut", "ü", {129}}, TextCase{"Pound", "£", {156}},
                    TextCase{"Sharps", "ß", {225}}, TextCase{"BoxDrawing", "╬", {206}},
                    TextCase{"SmileyIsItsCodeNotCtrlA", "☺", {1}},
                    TextCase{"EuroHasNoForm", "€", {}}, TextCase{"EmojiHasNoForm", "😀", {}},
                    TextCase{"MixedKeepsOrderAndDropsTheRest", "a€é", {0x1E61, 130}}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// The text is held against the character the key itself would give, with case ignored: "F" from
// the F key is its own, "@" from the Q key is not. An empty text is never third level.
TEST(ThirdLevelTextTest, TellsAltGrTextFromTheKeysOwnCharacter) {
    struct Case {
        const char* text;
        SDL_Keycode symbol;
        bool thirdLevel;
    };
    const Case cases[] = {
        {"@", SDLK_q, true},  // AltGr+Q on a German layout
        {"€", SDLK_e, true},  // a character without a code page 437 form is still text
        {"{", SDLK_7, true},
        {"f", SDLK_f, false},  // a right Alt that is an Alt: the key's own letter
        {"F", SDLK_f, false},  // ... with Shift
        {"", SDLK_f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsThirdLevelText(c.text, c.symbol), c.thirdLevel) << c.text;
}

// Held keys and SDL's modifier state come in separately because each brings something the other
// lacks: the first the keys that are down, the second the locks and the AltGr mode.
struct ShiftCase {
    uint8_t held;
    SDL_Keymod mods;
    uint8_t bits;
};

// The AltGr mode takes away an Alt that is held, giving 0 instead of kAlt. The locks show up with
// no key held at all, so they come from the modifiers alone.
TEST(ShiftStateTest, FollowsHeldKeysAndLocks) {
    const ShiftCase cases[] = {
        {0, KMOD_NONE, 0},
        {kAlt, KMOD_NONE, kAlt},
        {kAlt, KMOD_MODE, 0},  // a right Alt acting as AltGr is no Alt
        {kLeftShift | kRightShift | kCtrl, KMOD_NONE, kLeftShift | kRightShift | kCtrl},
        {0, static_cast<SDL_Keymod>(KMOD_CAPS | KMOD_NUM | KMOD_SCROLL),
         kCapsLock | kNumLock | kScrollLock},
    };
    // The cast makes the byte print as a number; a uint8_t would go to the stream as a character.
    for (const auto& c : cases)
        EXPECT_EQ(ShiftStateBits(c.held, c.mods), c.bits) << int(c.held) << " " << c.mods;
}

TEST(TypematicTest, DelayAndRateCodesGiveTheBiosTimes) {
    // Each step of the code adds a quarter of a second: 250 * (code + 1), so code 3 gives 1000 ms.
    const std::pair<uint8_t, uint64_t> delays[] = {{0, 250}, {1, 500}, {2, 750}, {3, 1000}};
    for (const auto& [code, ms] : delays) EXPECT_EQ(TypematicDelayMs(code), ms) << int(code);
    // 30, 20, 15, 10, 5, 3 and 2 repeats a second.
    const std::pair<uint8_t, uint64_t> rates[] = {{0, 33},   {4, 50},   {8, 66},  {12, 100},
                                                  {20, 200}, {26, 333}, {31, 500}};
    // Periods drop their fraction: 15 repeats a second are 66.7 ms and expected as 66. The codes
    // are not evenly spaced, since four steps from code 0 add 17 ms and four from code 8 add 34,
    // so a straight line through two entries would miss the others.
    for (const auto& [code, ms] : rates) EXPECT_EQ(TypematicPeriodMs(code), ms) << int(code);
}

}  // namespace
}  // namespace platform::sdl
