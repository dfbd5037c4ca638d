#include "frontends/web/web_keys.h"

#include "base/codepage437.h"
#include "machine/keyboard.h"

namespace platform::web {
namespace {

struct NamedScan {
    std::string_view name;
    uint8_t scan;
};

// The keys without a character, by their `key` name.
constexpr NamedScan kNonTextKeys[] = {
    {"Escape", kScanEscape},
    {"Backspace", kScanBackspace},
    {"Tab", kScanTab},
    {"Enter", kScanEnter},
    {"F1", kScanF1},
    {"F2", kScanF1 + 1},
    {"F3", kScanF1 + 2},
    {"F4", kScanF1 + 3},
    {"F5", kScanF1 + 4},
    {"F6", kScanF1 + 5},
    {"F7", kScanF1 + 6},
    {"F8", kScanF1 + 7},
    {"F9", kScanF1 + 8},
    {"F10", kScanF10},
    {"F11", kScanF11},
    {"F12", kScanF12},
    {"Home", kScanHome},
    {"ArrowUp", kScanUp},
    {"PageUp", kScanPageUp},
    {"ArrowLeft", kScanLeft},
    {"ArrowRight", kScanRight},
    {"End", kScanEnd},
    {"ArrowDown", kScanDown},
    {"PageDown", kScanPageDown},
    {"Insert", kScanInsert},
    {"Delete", kScanDelete},
};

// The US character of each place on the keyboard that has one, by `code`.
constexpr struct {
    std::string_view code;
    char ch;
} kPlaces[] = {
    {"Minus", '-'},     {"Equal", '='},  {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Semicolon", ';'}, {"Quote", '\''}, {"Backquote", '`'},   {"Backslash", '\\'},
    {"Comma", ','},     {"Period", '.'}, {"Slash", '/'},       {"Space", ' '},
};

uint8_t ScanOfChar(char32_t ch) {
    if (ch < 0x20 || ch >= 0x7F) return 0;
    if (ch >= U'A' && ch <= U'Z') ch = ch - U'A' + U'a';
    return static_cast<uint8_t>(KeyWordForChar(static_cast<uint8_t>(ch)) >> 8);
}

// The scan code of the place `code` names, as the US layout has it.
uint8_t ScanOfPlace(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return ScanOfChar(static_cast<char32_t>(code[3]));
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return ScanOfChar(static_cast<char32_t>(code[5]));
    for (const auto& p : kPlaces)
        if (p.code == code) return ScanOfChar(static_cast<char32_t>(p.ch));
    return 0;
}

// The one character `key` stands for, or 0 when it is a name ("Shift",
// "Dead", "Unidentified").
char32_t SingleCharacter(std::string_view key) {
    size_t i = 0;
    const char32_t ch = key.empty() ? 0 : cp437::DecodeUtf8(key, i);
    return i == key.size() ? ch : 0;
}

}  // namespace

uint8_t ModifierBit(std::string_view code) {
    if (code == "ShiftLeft") return kLeftShift;
    if (code == "ShiftRight") return kRightShift;
    if (code == "ControlLeft" || code == "ControlRight") return kCtrl;
    if (code == "AltLeft" || code == "AltRight") return kAlt;
    return 0;
}

uint16_t KeyPressWord(std::string_view key, std::string_view code, uint8_t shift, bool altGraph) {
    for (const auto& k : kNonTextKeys)
        if (k.name == key) return BiosKeyWord(k.scan, shift);
    const char32_t ch = SingleCharacter(key);
    if ((shift & (kAlt | kCtrl)) && !altGraph) {
        uint8_t scan = ScanOfChar(ch);
        if (scan == 0) scan = ScanOfPlace(code);
        return scan ? BiosKeyWord(scan, shift) : 0;
    }
    if (ch == 0) return 0;
    const auto words = TextKeyWords(key);
    return words.empty() ? 0 : words.front();
}

}  // namespace platform::web
