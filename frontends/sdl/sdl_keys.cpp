/*
 * Turns SDL's keys into BIOS scan codes and key words, keeping no state between calls. A press is
 * first looked up by position among the keys that give no text. A character key yields a word only
 * under Ctrl or Alt, found by its symbol or, failing that, by its place on the US layout. A plain
 * letter gives 0 and is left to the text event, so it does not arrive twice.
 */
#include "frontends/sdl/sdl_keys.h"

#include "base/codepage437.h"
#include "machine/keyboard.h"

namespace platform::sdl {
namespace {

struct ScanPair {
    SDL_Scancode sdl;
    uint8_t bios;
};

// The codes of F1 to F10 follow one another, so F5 is kScanF1 + 4; F11 and F12 lie outside that
// run and have constants of their own.
constexpr ScanPair kNonTextKeys[] = {
    {SDL_SCANCODE_ESCAPE, kScanEscape},
    {SDL_SCANCODE_BACKSPACE, kScanBackspace},
    {SDL_SCANCODE_TAB, kScanTab},
    {SDL_SCANCODE_RETURN, kScanEnter},
    {SDL_SCANCODE_KP_ENTER, kScanEnter},
    {SDL_SCANCODE_F1, kScanF1},
    {SDL_SCANCODE_F2, kScanF1 + 1},
    {SDL_SCANCODE_F3, kScanF1 + 2},
    {SDL_SCANCODE_F4, kScanF1 + 3},
    {SDL_SCANCODE_F5, kScanF1 + 4},
    {SDL_SCANCODE_F6, kScanF1 + 5},
    {SDL_SCANCODE_F7, kScanF1 + 6},
    {SDL_SCANCODE_F8, kScanF1 + 7},
    {SDL_SCANCODE_F9, kScanF1 + 8},
    {SDL_SCANCODE_F10, kScanF10},
    {SDL_SCANCODE_F11, kScanF11},
    {SDL_SCANCODE_F12, kScanF12},
    {SDL_SCANCODE_HOME, kScanHome},
    {SDL_SCANCODE_UP, kScanUp},
    {SDL_SCANCODE_PAGEUP, kScanPageUp},
    {SDL_SCANCODE_LEFT, kScanLeft},
    {SDL_SCANCODE_RIGHT, kScanRight},
    {SDL_SCANCODE_END, kScanEnd},
    {SDL_SCANCODE_DOWN, kScanDown},
    {SDL_SCANCODE_PAGEDOWN, kScanPageDown},
    {SDL_SCANCODE_INSERT, kScanInsert},
    {SDL_SCANCODE_DELETE, kScanDelete},
};

// The keypad's second meaning while Num Lock is off.
constexpr ScanPair kKeypadCursorKeys[] = {
    {SDL_SCANCODE_KP_7, kScanHome},   {SDL_SCANCODE_KP_8, kScanUp},
    {SDL_SCANCODE_KP_9, kScanPageUp}, {SDL_SCANCODE_KP_4, kScanLeft},
    {SDL_SCANCODE_KP_6, kScanRight},  {SDL_SCANCODE_KP_1, kScanEnd},
    {SDL_SCANCODE_KP_2, kScanDown},   {SDL_SCANCODE_KP_3, kScanPageDown},
    {SDL_SCANCODE_KP_0, kScanInsert}, {SDL_SCANCODE_KP_PERIOD, kScanDelete},
};

// Physical positions of the US layout, for chords on keys whose symbol is
// not ASCII (a Cyrillic or Greek layout): Alt+the key where F sits is Alt+F.
uint8_t PhysicalScanCode(SDL_Scancode sc) {
    // SDL numbers A to Z in a row, and a key word's high byte is its scan code: F is 'a' + 5, so
    // 'f', whose word gives 33.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<uint8_t>(
            KeyWordForChar(static_cast<uint8_t>('a' + (sc - SDL_SCANCODE_A))) >> 8);
    // SDL places 0 after 9, as the keyboard does, so one sum serves the row: 1 gives 0x02, 9 gives
    // 0x0A and 0 gives 0x0B.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
        return static_cast<uint8_t>(0x02 + (sc - SDL_SCANCODE_1));
    switch (sc) {
        case SDL_SCANCODE_MINUS: return 0x0C;
        case SDL_SCANCODE_EQUALS: return 0x0D;
        case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
        case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
        case SDL_SCANCODE_SEMICOLON: return 0x27;
        case SDL_SCANCODE_APOSTROPHE: return 0x28;
        case SDL_SCANCODE_GRAVE: return 0x29;
        case SDL_SCANCODE_BACKSLASH: return 0x2B;
        case SDL_SCANCODE_COMMA: return 0x33;
        case SDL_SCANCODE_PERIOD: return 0x34;
        case SDL_SCANCODE_SLASH: return 0x35;
        case SDL_SCANCODE_SPACE: return kScanSpace;
        default: return 0;
    }
}

}  // namespace

uint8_t ModifierBit(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_RSHIFT: return kRightShift;
        case SDL_SCANCODE_LSHIFT: return kLeftShift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return kCtrl;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return kAlt;
        default: return 0;
    }
}

uint8_t ShiftStateBits(uint8_t held, SDL_Keymod mods) {
    uint8_t bits = held & (kRightShift | kLeftShift | kCtrl);
    if ((held & kAlt) && !(mods & KMOD_MODE)) bits |= kAlt;
    if (mods & KMOD_SCROLL) bits |= kScrollLock;
    if (mods & KMOD_NUM) bits |= kNumLock;
    if (mods & KMOD_CAPS) bits |= kCapsLock;
    return bits;
}

uint8_t NonTextScanCode(SDL_Scancode sc, bool numLock) {
    for (const auto& k : kNonTextKeys)
        if (k.sdl == sc) return k.bios;
    if (!numLock)
        for (const auto& k : kKeypadCursorKeys)
            if (k.sdl == sc) return k.bios;
    return 0;
}

uint16_t KeyPressWord(SDL_Scancode sc, SDL_Keycode symbol, uint8_t shift) {
    // Comes before the modifier test, so an arrow or function key gets its word from here with or
    // without Ctrl or Alt.
    if (const uint8_t scan = NonTextScanCode(sc, shift & kNumLock)) return BiosKeyWord(scan, shift);
    if (!(shift & (kAlt | kCtrl))) return 0;  // the text event brings the character
    uint8_t scan = 0;
    // A symbol outside printable ASCII, such as the Cyrillic 0x0444, leaves scan at 0, and the
    // key's position decides below.
    if (symbol >= 0x20 && symbol < 0x7F)
        scan = static_cast<uint8_t>(KeyWordForChar(static_cast<uint8_t>(symbol)) >> 8);
    if (scan == 0) scan = PhysicalScanCode(sc);
    return scan ? BiosKeyWord(scan, shift) : 0;
}

bool IsThirdLevelText(std::string_view text, SDL_Keycode symbol) {
    if (text.empty()) return false;
    size_t i = 0;
    const char32_t ch = cp437::DecodeUtf8(text, i);
    const auto lower = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; };
    // DecodeUtf8 has moved i past the first character, so anything left over means several
    // characters, which counts as third level. Case is ignored because Shift and Caps Lock change
    // it: "Q" from the key q is false, "@" from it is true.
    return i < text.size() || lower(ch) != lower(static_cast<char32_t>(symbol));
}

}  // namespace platform::sdl
