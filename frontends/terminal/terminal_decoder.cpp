#include "frontends/terminal/terminal_decoder.h"

#include <cctype>

#include "base/codepage437.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace platform::terminal {
namespace {

constexpr char kEsc = '\x1b';
// A control sequence longer than this is line noise, not a key.
constexpr size_t kMaxSequence = 64;

InputEvent Key(uint16_t word) { return {InputEvent::kKey, word}; }

// The xterm modifier parameter (1 + shift 1, alt 2, ctrl 4, ...) as BIOS
// shift bits; Caps Lock and Num Lock bits of the kitty form are left out.
uint8_t ShiftBitsOf(int modifierParam) {
    const int m = modifierParam > 0 ? modifierParam - 1 : 0;
    uint8_t bits = 0;
    if (m & 1) bits |= kLeftShift;
    if (m & 2) bits |= kAlt;
    if (m & 4) bits |= kCtrl;
    return bits;
}

// A named key under the modifiers: the BIOS word for that combination, or
// the plain key when the BIOS has none. F10 alone stands for a tap of Alt.
void EmitNamed(uint8_t scan, uint8_t bits, std::vector<InputEvent>& out) {
    if (scan == kScanF10 && bits == 0) {
        out.push_back({InputEvent::kAltTap});
        return;
    }
    uint16_t word = BiosKeyWord(scan, bits);
    if (word == 0) {
        word = BiosKeyWord(scan, 0);
        bits = 0;
    }
    InputEvent e = Key(word);
    if (bits & kAlt) e.kind = InputEvent::kAltChord;
    e.togglesInsert = scan == kScanInsert;
    // As on the PC, Shift with a key is also seen in the shift state while
    // the key is read: Shift with an arrow is the arrow, Shift held.
    const auto shifts = static_cast<uint8_t>(bits & (kLeftShift | kRightShift));
    if (shifts && e.kind == InputEvent::kKey) out.push_back({InputEvent::kShiftDown, shifts});
    out.push_back(e);
    if (shifts && e.kind == InputEvent::kKey) out.push_back({InputEvent::kShiftUp, shifts});
}

// The key of one code page 437 character as typed on its own.
uint16_t WordForByte(uint8_t c) {
    switch (c) {
        case 8:
        case 127: return BiosKeyWord(kScanBackspace, 0);
        case 9: return BiosKeyWord(kScanTab, 0);
        case 13: return BiosKeyWord(kScanEnter, 0);
        case 27: return BiosKeyWord(kScanEscape, 0);
        case 0: return BiosKeyWord(0x03, kCtrl);  // Ctrl+Space / Ctrl+@
        default: return KeyWordForChar(c);
    }
}

// Scan code of the key `~` sequences number.
uint8_t TildeScan(int n) {
    switch (n) {
        case 1:
        case 7: return kScanHome;
        case 2: return kScanInsert;
        case 3: return kScanDelete;
        case 4:
        case 8: return kScanEnd;
        case 5: return kScanPageUp;
        case 6: return kScanPageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return static_cast<uint8_t>(kScanF1 + n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return static_cast<uint8_t>(kScanF1 + 5 + n - 17);
        case 23: return kScanF11;
        case 24: return kScanF12;
        default: return 0;
    }
}

// Scan code of a key named by its final letter (CSI 1;m X or SS3 X).
uint8_t LetterScan(char f) {
    switch (f) {
        case 'A': return kScanUp;
        case 'B': return kScanDown;
        case 'C': return kScanRight;
        case 'D': return kScanLeft;
        case 'H': return kScanHome;
        case 'F': return kScanEnd;
        case 'P': return kScanF1;
        case 'Q': return static_cast<uint8_t>(kScanF1 + 1);
        case 'R': return static_cast<uint8_t>(kScanF1 + 2);
        case 'S': return static_cast<uint8_t>(kScanF1 + 3);
        default: return 0;
    }
}

// Parameters "a:b;c" as fields of sub-values; empty values are -1.
std::vector<std::vector<int>> ParseFields(std::string_view params) {
    std::vector<std::vector<int>> fields(1, std::vector<int>(1, -1));
    for (char c : params) {
        if (c == ';')
            fields.emplace_back(1, -1);
        else if (c == ':')
            fields.back().push_back(-1);
        else if (c >= '0' && c <= '9') {
            int& v = fields.back().back();
            v = v < 0 ? c - '0' : (v > 100000000 ? v : v * 10 + (c - '0'));
        }
    }
    return fields;
}

int FieldAt(const std::vector<std::vector<int>>& f, size_t i, size_t j, int fallback) {
    return i < f.size() && j < f[i].size() && f[i][j] >= 0 ? f[i][j] : fallback;
}

// Length of the UTF-8 sequence a lead byte starts, 0 for a bad lead byte.
size_t Utf8Length(unsigned char b) {
    return b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
}

// The key for a typed Unicode character, if code page 437 has it.
std::optional<uint16_t> WordForCodePoint(char32_t cp) {
    if (cp < 0x80) return WordForByte(static_cast<uint8_t>(cp));
    if (cp < 0xA0) return std::nullopt;  // C1 controls are no characters
    if (auto c = cp437::FromUnicode(cp)) return KeyWordForChar(*c);
    return std::nullopt;
}

}  // namespace

void InputDecoder::Feed(std::string_view bytes, uint64_t nowMs, std::vector<InputEvent>& out) {
    if (!pending_.empty() && nowMs >= pendingSinceMs_ + escapeTimeoutMs_) Drain(true, out);
    const bool wasEmpty = pending_.empty();
    pending_.append(bytes);
    Drain(false, out);
    if (wasEmpty && !pending_.empty()) pendingSinceMs_ = nowMs;
}

void InputDecoder::Expire(uint64_t nowMs, std::vector<InputEvent>& out) {
    if (!pending_.empty() && nowMs >= pendingSinceMs_ + escapeTimeoutMs_) Drain(true, out);
}

std::optional<uint64_t> InputDecoder::Deadline() const {
    if (pending_.empty()) return std::nullopt;
    return pendingSinceMs_ + escapeTimeoutMs_;
}

void InputDecoder::Drain(bool final, std::vector<InputEvent>& out) {
    size_t pos = 0;
    while (pos < pending_.size()) {
        const size_t before = pos;
        if (DecodeOne(pos, final, out) == Step::kNeedMore) break;
        if (pos == before) ++pos;  // never stall on a byte
    }
    pending_.erase(0, pos);
}

InputDecoder::Step InputDecoder::DecodeOne(size_t& pos, bool final, std::vector<InputEvent>& out) {
    const auto b = static_cast<unsigned char>(pending_[pos]);
    if (b == kEsc) return DecodeEscape(pos, final, out);
    if (b < 0x80) {
        ++pos;
        out.push_back(Key(WordForByte(b)));
        return Step::kDone;
    }
    const size_t len = Utf8Length(b);
    if (len == 0) {
        ++pos;
        return Step::kDone;
    }
    if (pos + len > pending_.size()) {
        if (!final) return Step::kNeedMore;
        pos = pending_.size();  // a cut-off character: dropped
        return Step::kDone;
    }
    size_t i = pos;
    const char32_t cp = cp437::DecodeUtf8(pending_, i);
    pos = i;
    if (auto word = WordForCodePoint(cp)) out.push_back(Key(*word));
    return Step::kDone;
}

InputDecoder::Step InputDecoder::DecodeEscape(size_t& pos, bool final,
                                              std::vector<InputEvent>& out) {
    const size_t size = pending_.size();
    if (pos + 1 >= size) {
        if (!final) return Step::kNeedMore;
        ++pos;
        out.push_back(Key(WordForByte(27)));
        return Step::kDone;
    }
    const char next = pending_[pos + 1];
    if (next == '[' || next == 'O') {
        // CSI or SS3: parameters and intermediates, then a final byte.
        size_t i = pos + 2;
        if (next == '[' && i < size && pending_[i] == 'M') {
            // A mouse report in the old form (terminals without SGR reports):
            // three raw bytes follow, which must never be typed as keys.
            if (i + 3 >= size) {
                if (!final) return Step::kNeedMore;
                pos = size;
                return Step::kDone;
            }
            const int b = static_cast<unsigned char>(pending_[i + 1]) - 32;
            const int x = static_cast<unsigned char>(pending_[i + 2]) - 32;
            const int y = static_cast<unsigned char>(pending_[i + 3]) - 32;
            pos = i + 4;
            if ((b & 3) == 3 && !(b & 32))
                mouseButtons_ = 0;  // a release, of whichever button was held
            DecodeMouse(std::to_string(b) + ";" + std::to_string(x) + ";" + std::to_string(y),
                        false, out);
            return Step::kDone;
        }
        if (next == '[' && i < size && pending_[i] == '[') {  // Linux console F1-F5: ESC [ [ A..E
            if (i + 1 >= size) {
                if (!final) return Step::kNeedMore;
                pos = size;
                return Step::kDone;
            }
            const char f = pending_[i + 1];
            pos = i + 2;
            if (f >= 'A' && f <= 'E') EmitNamed(static_cast<uint8_t>(kScanF1 + (f - 'A')), 0, out);
            return Step::kDone;
        }
        while (i < size && i - pos < kMaxSequence) {
            const auto c = static_cast<unsigned char>(pending_[i]);
            if (c >= 0x40 && c <= 0x7E) break;
            if (c < 0x20 || c > 0x7E) {
                i = size + 1;
                break;
            }  // not a sequence after all
            ++i;
        }
        if (i - pos >= kMaxSequence) {
            pos = i;
            return Step::kDone;
        }                // line noise: dropped
        if (i > size) {  // a control byte inside: the Escape was a key of its own
            ++pos;
            out.push_back(Key(WordForByte(27)));
            return Step::kDone;
        }
        if (i == size) {
            if (!final) return Step::kNeedMore;
            if (i == pos + 2) {
                // "ESC [" or "ESC O" and nothing more: Alt with that key.
                ++pos;
                std::vector<InputEvent> inner;
                DecodeOne(pos, true, inner);
                for (auto e : inner) {
                    const uint16_t alt = BiosKeyWord(static_cast<uint8_t>(e.word >> 8), kAlt);
                    out.push_back(alt ? InputEvent{InputEvent::kAltChord, alt} : e);
                }
                return Step::kDone;
            }
            pos = size;  // a sequence cut off for good: dropped, never typed
            return Step::kDone;
        }
        const std::string_view params(pending_.data() + pos + 2, i - pos - 2);
        const char finalByte = pending_[i];
        pos = i + 1;
        if (next == 'O') {
            const auto fields = ParseFields(params);
            if (const uint8_t scan = LetterScan(finalByte))
                EmitNamed(scan, ShiftBitsOf(FieldAt(fields, fields.size() - 1, 0, 1)), out);
            return Step::kDone;
        }
        DecodeCsi(params, finalByte, out);
        return Step::kDone;
    }
    if (next == kEsc) {  // Escape twice: the first one is a key of its own
        ++pos;
        out.push_back(Key(WordForByte(27)));
        return Step::kDone;
    }
    // Escape and a key: the terminal's way of saying Alt with that key.
    size_t inner = pos + 1;
    std::vector<InputEvent> keys;
    if (DecodeOne(inner, final, keys) == Step::kNeedMore) return Step::kNeedMore;
    pos = inner;
    for (auto e : keys) {
        if (e.kind == InputEvent::kKey) {
            const auto scan = static_cast<uint8_t>(e.word >> 8);
            const uint16_t alt = scan ? BiosKeyWord(scan, kAlt) : 0;
            if (alt) e = {InputEvent::kAltChord, alt};
        }
        out.push_back(e);
    }
    return Step::kDone;
}

void InputDecoder::DecodeCsi(std::string_view params, char final, std::vector<InputEvent>& out) {
    if (!params.empty() && params[0] == '<' && (final == 'M' || final == 'm')) {
        DecodeMouse(params.substr(1), final == 'm', out);
        return;
    }
    // Answers to queries ("?" and ">" forms) and private sequences carry no keys.
    if (!params.empty() && (params[0] < '0' || params[0] > ';')) return;
    const auto fields = ParseFields(params);
    const int event = FieldAt(fields, 1, 1, 1);  // kitty: 1 press, 2 repeat, 3 release
    if (final == 'u') {
        DecodeKittyKey(fields, out);
        return;
    }
    if (event == 3) return;
    const uint8_t bits = ShiftBitsOf(FieldAt(fields, 1, 0, 1));
    if (final == '~') {
        if (const uint8_t scan = TildeScan(FieldAt(fields, 0, 0, 0))) EmitNamed(scan, bits, out);
        return;
    }
    if (final == 'Z') {
        out.push_back(Key(BiosKeyWord(kScanTab, kLeftShift)));
        return;
    }
    if (const uint8_t scan = LetterScan(final)) EmitNamed(scan, bits, out);
}

void InputDecoder::DecodeKittyKey(const std::vector<std::vector<int>>& f,
                                  std::vector<InputEvent>& out) {
    int code = FieldAt(f, 0, 0, 0);
    // The keypad's digits and signs have codes of their own: they type what
    // they show, as the keys of the main block do.
    constexpr char kKeypadText[] = "0123456789./*-+\r=,";
    constexpr int kKeypadFirst = 57399, kKeypadLast = kKeypadFirst + sizeof kKeypadText - 2;
    if (code >= kKeypadFirst && code <= kKeypadLast) code = kKeypadText[code - kKeypadFirst];
    const int event = FieldAt(f, 1, 1, 1);
    const uint8_t bits = ShiftBitsOf(FieldAt(f, 1, 0, 1));

    // The modifier keys themselves: the shift state follows them.
    uint8_t modifier = 0;
    switch (code) {
        case 57441: modifier = kLeftShift; break;
        case 57447: modifier = kRightShift; break;
        case 57442:
        case 57448: modifier = kCtrl; break;
        case 57443:
        case 57449: modifier = kAlt; break;
        default: break;
    }
    if (modifier) {
        if (event == 2) return;
        const bool down = event != 3;
        if (modifier == kAlt) altHeld_ = down;
        out.push_back({down ? InputEvent::kShiftDown : InputEvent::kShiftUp, modifier});
        return;
    }
    if (event == 3) return;

    auto named = [&](uint8_t scan) {
        EmitNamed(scan, bits, out);
        if (altHeld_ && out.back().kind == InputEvent::kAltChord)
            out.back().kind = InputEvent::kKey;
    };
    switch (code) {
        case 27: named(kScanEscape); return;
        case 13: named(kScanEnter); return;
        case 9:
            out.push_back(Key(BiosKeyWord(kScanTab, bits & (kLeftShift | kRightShift))));
            return;
        case 127:
        case 8: named(kScanBackspace); return;
        case 57417: named(kScanLeft); return;
        case 57418: named(kScanRight); return;
        case 57419: named(kScanUp); return;
        case 57420: named(kScanDown); return;
        case 57421: named(kScanPageUp); return;
        case 57422: named(kScanPageDown); return;
        case 57423: named(kScanHome); return;
        case 57424: named(kScanEnd); return;
        case 57425: named(kScanInsert); return;
        case 57426: named(kScanDelete); return;
        default: break;
    }
    if (code < 32 || code >= 57344) return;  // other functional keys: nothing of ours

    // A text key: Ctrl and Alt give the BIOS words of the key; otherwise the
    // text the terminal reports (or the key's shifted form) is typed.
    const auto lower = static_cast<char32_t>(code);
    const auto keyScan =
        lower < 0x80
            ? static_cast<uint8_t>(
                  KeyWordForChar(static_cast<uint8_t>(std::tolower(static_cast<int>(lower)))) >> 8)
            : uint8_t{0};
    if ((bits & (kAlt | kCtrl)) && keyScan) {
        const uint16_t word = BiosKeyWord(keyScan, bits);
        if (word) {
            const bool chord = (bits & kAlt) && !altHeld_;
            out.push_back({chord ? InputEvent::kAltChord : InputEvent::kKey, word});
        }
        return;
    }
    if (f.size() >= 3 && FieldAt(f, 2, 0, -1) >= 0) {
        for (int cp : f[2])
            if (cp >= 0)
                if (auto word = WordForCodePoint(static_cast<char32_t>(cp)))
                    out.push_back(Key(*word));
        return;
    }
    char32_t typed = lower;
    if (bits & (kLeftShift | kRightShift)) {
        const int shifted = FieldAt(f, 0, 1, -1);
        if (shifted >= 0)
            typed = static_cast<char32_t>(shifted);
        else if (lower < 0x80)
            typed = static_cast<char32_t>(std::toupper(static_cast<int>(lower)));
    }
    if (auto word = WordForCodePoint(typed)) out.push_back(Key(*word));
}

void InputDecoder::DecodeMouse(std::string_view params, bool release,
                               std::vector<InputEvent>& out) {
    const auto f = ParseFields(params);
    const int b = FieldAt(f, 0, 0, 0), x = FieldAt(f, 1, 0, 1), y = FieldAt(f, 2, 0, 1);
    if (b & (64 | 128)) return;  // the wheel and the extra buttons: nothing of ours
    const int button = b & 3;
    const uint16_t bit = button == 0 ? kLeftButton : button == 2 ? kRightButton : 0;
    if (release)
        mouseButtons_ = static_cast<uint16_t>(mouseButtons_ & ~bit);
    else if ((b & 32) && button == 3)
        mouseButtons_ = 0;  // a move with nothing held
    else
        mouseButtons_ = static_cast<uint16_t>(mouseButtons_ | bit);
    out.push_back({InputEvent::kMouse, mouseButtons_, y, x});
}

}  // namespace platform::terminal
