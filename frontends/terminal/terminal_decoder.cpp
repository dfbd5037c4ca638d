#include "frontends/terminal/terminal_decoder.h"

#include <algorithm>
#include <cctype>

#include "base/codepage437.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace platform::terminal {
namespace {

constexpr char kEsc = kEscapeByte;
// A control sequence longer than this is line noise, not a key: its first
// kMaxSequence bytes are dropped, and what follows is read afresh.
constexpr size_t kMaxSequence = 64;
// Fields a key's or a report's parameters have at most (kitty: key, its
// modifiers and event, its text).
constexpr size_t kMaxFields = 16;

// The kitty keyboard protocol's numbers: keys without a character, the
// modifier keys themselves, and the event a report stands for.
enum KittyCode : int {
    kKittyTab = 9,
    kKittyEnter = 13,
    kKittyEscape = 27,
    kKittyBackspace = 127,
    kKittyFirstFunctional = 57344,  // codes from here on name keys, not characters
    kKittyKeypad0 = 57399,          // then the keypad's . / * - + Enter = , in order
    kKittyLeft = 57417,
    kKittyRight = 57418,
    kKittyUp = 57419,
    kKittyDown = 57420,
    kKittyPageUp = 57421,
    kKittyPageDown = 57422,
    kKittyHome = 57423,
    kKittyEnd = 57424,
    kKittyInsert = 57425,
    kKittyDelete = 57426,
    kKittyLeftShift = 57441,
    kKittyLeftControl = 57442,
    kKittyLeftAlt = 57443,
    kKittyRightShift = 57447,
    kKittyRightControl = 57448,
    kKittyRightAlt = 57449,
};
enum KittyEvent : int { kKittyPress = 1, kKittyRepeat = 2, kKittyRelease = 3 };

// The SGR and X10 mouse report's button code: its low bits name the button
// (3: none), and these bits mark a move, the wheel and the extra buttons.
constexpr int kMouseButtonBits = 3, kMouseNoButton = 3;
// Bracketed paste: the terminal puts its pasted text between CSI 200 ~ and
// CSI 201 ~. A paste longer than this is cut: a screen's text is a few
// kilobytes.
constexpr int kPasteStart = 200;
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr size_t kLargestPaste = 1 << 20;

constexpr int kMouseShift = 4, kMouseAlt = 8, kMouseMotion = 32, kMouseWheel = 64, kMouseExtraButtons = 128;
// The X10 form carries each number as a byte, 32 above its value.
constexpr int kX10Offset = 32;

InputEvent Key(uint16_t word) { return {InputEvent::kKey, word}; }

// Terminals send a pasted text's line ends as the Enter key sends them, a
// lone CR; the text the designer takes ends its lines with LF or CR LF.
std::string WithLineFeeds(std::string text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
    return text;
}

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

// The Alt rule, the one place where an Escape before a key makes it an Alt
// chord: a key that has an Alt word takes it, anything else stays as it is.
void AltWith(std::vector<InputEvent>& keys, std::vector<InputEvent>& out) {
    for (InputEvent e : keys) {
        if (e.kind == InputEvent::kKey) {
            const auto scan = static_cast<uint8_t>(e.word >> 8);
            if (const uint16_t alt = scan ? BiosKeyWord(scan, kAlt) : 0) e = {InputEvent::kAltChord, alt};
        }
        out.push_back(e);
    }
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
    // A paste waits for its end however slowly it comes.
    if (pending_.empty() || inPaste_) return std::nullopt;
    return pendingSinceMs_ + escapeTimeoutMs_;
}

bool InputDecoder::TakePaste(size_t& pos, std::vector<InputEvent>& out) {
    const size_t end = pending_.find(kPasteEnd, pos);
    // Short of the marker, its first bytes may stand at the end, still to be
    // completed; what is more than a screen of text is not kept.
    const size_t kept = kPasteEnd.size() - 1;
    const size_t taken =
        end != std::string::npos
            ? end
            : std::max(pos, pending_.size() > kept ? pending_.size() - kept : size_t{0});
    paste_.append(pending_, pos,
                  std::min(taken - pos, kLargestPaste - std::min(kLargestPaste, paste_.size())));
    if (end == std::string::npos) {
        pos = taken;
        return false;
    }
    pos = end + kPasteEnd.size();
    inPaste_ = false;
    out.push_back({InputEvent::kPaste, 0, 0, 0, false, WithLineFeeds(std::move(paste_))});
    paste_.clear();
    return true;
}

void InputDecoder::Drain(bool final, std::vector<InputEvent>& out) {
    size_t pos = 0;
    while (pos < pending_.size()) {
        if (inPaste_) {
            if (!TakePaste(pos, out)) break;
            continue;
        }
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

InputDecoder::Step InputDecoder::DecodeAltKey(size_t& pos, bool final,
                                              std::vector<InputEvent>& out) {
    size_t inner = pos + 1;
    std::vector<InputEvent> keys;
    if (DecodeOne(inner, final, keys) == Step::kNeedMore) return Step::kNeedMore;
    pos = inner;
    AltWith(keys, out);
    return Step::kDone;
}

InputDecoder::Step InputDecoder::DecodeEscape(size_t& pos, bool final,
                                              std::vector<InputEvent>& out) {
    const std::string_view rest = std::string_view(pending_).substr(pos);
    if (rest.size() < 2) {
        if (!final) return Step::kNeedMore;
        ++pos;
        out.push_back(Key(WordForByte(27)));
        return Step::kDone;
    }
    if (rest[1] == kEsc) {  // Escape twice: the first one is a key of its own
        ++pos;
        out.push_back(Key(WordForByte(27)));
        return Step::kDone;
    }
    if (rest[1] != '[' && rest[1] != 'O') return DecodeAltKey(pos, final, out);

    const ScannedSequence s = ScanSequence(rest, kMaxSequence);
    switch (s.scan) {
        case SequenceScan::kNeedMore:
            if (!final) return Step::kNeedMore;
            // "ESC [" or "ESC O" and nothing more: Alt with that key. A
            // sequence cut off for good is dropped, never typed.
            if (s.length == 2) return DecodeAltKey(pos, true, out);
            pos += s.length;
            return Step::kDone;
        case SequenceScan::kBroken:
            if (s.length >= kMaxSequence) {
                pos += kMaxSequence;  // line noise: dropped
                return Step::kDone;
            }
            ++pos;  // a control byte inside: the Escape was a key of its own
            out.push_back(Key(WordForByte(27)));
            return Step::kDone;
        case SequenceScan::kComplete: break;
    }

    // Two forms carry raw bytes after what the scanner takes for their final
    // byte, so they do not fit its grammar: the old mouse report (ESC [ M
    // and three bytes, which must never be typed as keys) and the Linux
    // console's F1-F5 (ESC [ [ and a letter).
    const bool bare = s.introducer == '[' && s.parameters.empty();
    const size_t extra = bare && s.final == 'M' ? 3 : bare && s.final == '[' ? 1 : 0;
    if (extra) {
        if (s.length + extra > rest.size()) {
            if (!final) return Step::kNeedMore;
            pos += rest.size();
            return Step::kDone;
        }
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(rest[s.length + i]); };
        pos += s.length + extra;
        if (s.final == 'M') {
            // A byte below the offset stands for no number: no report at all.
            if (std::min({byte(0), byte(1), byte(2)}) >= kX10Offset)
                X10Mouse(byte(0) - kX10Offset, byte(1) - kX10Offset, byte(2) - kX10Offset, out);
        } else {
            LinuxFunctionKey(static_cast<char>(byte(0)), out);
        }
        return Step::kDone;
    }
    pos += s.length;
    const ParameterFields fields = SplitParameters(s.parameters, kMaxFields);
    if (s.introducer == 'O') {
        Ss3Key(fields, s.final, out);
        return Step::kDone;
    }
    if (!s.parameters.empty() && s.parameters[0] == '<' && (s.final == 'M' || s.final == 'm')) {
        SgrMouse(fields, s.final == 'm', out);
        return Step::kDone;
    }
    // Answers to queries ("?" and ">" forms) and private sequences carry no keys.
    if (!s.parameters.empty() && (s.parameters[0] < '0' || s.parameters[0] > ';')) return Step::kDone;
    if (s.final == 'u')
        KittyKey(fields, out);
    else
        CsiKey(fields, s.final, out);
    return Step::kDone;
}

void InputDecoder::Ss3Key(const ParameterFields& fields, char final, std::vector<InputEvent>& out) {
    if (const uint8_t scan = LetterScan(final))
        EmitNamed(scan, ShiftBitsOf(FieldAt(fields, fields.size() - 1, 0, 1)), out);
}

void InputDecoder::LinuxFunctionKey(char letter, std::vector<InputEvent>& out) {
    if (letter >= 'A' && letter <= 'E') EmitNamed(static_cast<uint8_t>(kScanF1 + (letter - 'A')), 0, out);
}

void InputDecoder::CsiKey(const ParameterFields& fields, char final, std::vector<InputEvent>& out) {
    if (FieldAt(fields, 1, 1, kKittyPress) == kKittyRelease) return;
    const uint8_t bits = ShiftBitsOf(FieldAt(fields, 1, 0, 1));
    if (final == '~') {
        if (FieldAt(fields, 0, 0, 0) == kPasteStart) {
            inPaste_ = true;
            return;
        }
        if (const uint8_t scan = TildeScan(FieldAt(fields, 0, 0, 0))) EmitNamed(scan, bits, out);
        return;
    }
    if (final == 'Z') {
        out.push_back(Key(BiosKeyWord(kScanTab, kLeftShift)));
        return;
    }
    if (const uint8_t scan = LetterScan(final)) EmitNamed(scan, bits, out);
}

void InputDecoder::KittyKey(const ParameterFields& f, std::vector<InputEvent>& out) {
    int code = FieldAt(f, 0, 0, 0);
    // The keypad's digits and signs have codes of their own: they type what
    // they show, as the keys of the main block do.
    constexpr char kKeypadText[] = "0123456789./*-+\r=,";
    constexpr int kKeypadLast = kKittyKeypad0 + sizeof kKeypadText - 2;
    if (code >= kKittyKeypad0 && code <= kKeypadLast) code = kKeypadText[code - kKittyKeypad0];
    const int event = FieldAt(f, 1, 1, kKittyPress);
    const uint8_t bits = ShiftBitsOf(FieldAt(f, 1, 0, 1));

    // The modifier keys themselves: the shift state follows them.
    uint8_t modifier = 0;
    switch (code) {
        case kKittyLeftShift: modifier = kLeftShift; break;
        case kKittyRightShift: modifier = kRightShift; break;
        case kKittyLeftControl:
        case kKittyRightControl: modifier = kCtrl; break;
        case kKittyLeftAlt:
        case kKittyRightAlt: modifier = kAlt; break;
        default: break;
    }
    if (modifier) {
        if (event == kKittyRepeat) return;
        const bool down = event != kKittyRelease;
        if (modifier == kAlt) altHeld_ = down;
        if (modifier & (kLeftShift | kRightShift)) shiftHeld_ = down;
        out.push_back({down ? InputEvent::kShiftDown : InputEvent::kShiftUp, modifier});
        return;
    }
    if (event == kKittyRelease) return;

    auto named = [&](uint8_t scan) {
        EmitNamed(scan, bits, out);
        if (altHeld_ && out.back().kind == InputEvent::kAltChord)
            out.back().kind = InputEvent::kKey;
    };
    switch (code) {
        case kKittyEscape: named(kScanEscape); return;
        case kKittyEnter: named(kScanEnter); return;
        case kKittyTab:
            out.push_back(Key(BiosKeyWord(kScanTab, bits & (kLeftShift | kRightShift))));
            return;
        case kKittyBackspace:
        case 8: named(kScanBackspace); return;  // 8: Ctrl+H as some terminals report Backspace
        case kKittyLeft: named(kScanLeft); return;
        case kKittyRight: named(kScanRight); return;
        case kKittyUp: named(kScanUp); return;
        case kKittyDown: named(kScanDown); return;
        case kKittyPageUp: named(kScanPageUp); return;
        case kKittyPageDown: named(kScanPageDown); return;
        case kKittyHome: named(kScanHome); return;
        case kKittyEnd: named(kScanEnd); return;
        case kKittyInsert: named(kScanInsert); return;
        case kKittyDelete: named(kScanDelete); return;
        default: break;
    }
    if (code < 32 || code >= kKittyFirstFunctional) return;  // other functional keys: nothing of ours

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

void InputDecoder::SgrMouse(const ParameterFields& f, bool release, std::vector<InputEvent>& out) {
    MouseReport(FieldAt(f, 0, 0, 0), FieldAt(f, 1, 0, 1), FieldAt(f, 2, 0, 1), release, out);
}

void InputDecoder::X10Mouse(int code, int column, int row, std::vector<InputEvent>& out) {
    // The old form tells a release only as "no button", of whichever was held.
    if ((code & kMouseButtonBits) == kMouseNoButton && !(code & kMouseMotion)) mouseButtons_ = 0;
    MouseReport(code, column, row, false, out);
}

void InputDecoder::MouseReport(int code, int column, int row, bool release,
                               std::vector<InputEvent>& out) {
    if (code & (kMouseWheel | kMouseExtraButtons)) return;  // nothing of ours
    const int button = code & kMouseButtonBits;
    const uint16_t bit = button == 0 ? kLeftButton : button == 2 ? kRightButton : 0;
    if (release)
        mouseButtons_ = static_cast<uint16_t>(mouseButtons_ & ~bit);
    else if ((code & kMouseMotion) && button == kMouseNoButton)
        mouseButtons_ = 0;  // a move with nothing held
    else
        mouseButtons_ = static_cast<uint16_t>(mouseButtons_ | bit);
    // A press with Alt (the report's meta bit, where the terminal tells no
    // bare Alt) or Shift holds it from the press to the release, as a user's
    // hand would: Alt with a click is a command of its own, Shift changes
    // what a brush does.
    if (!release && !(code & kMouseMotion) && bit != 0) {
        uint8_t press = 0;
        if ((code & kMouseAlt) && !altHeld_) press |= kAlt;
        if ((code & kMouseShift) && !shiftHeld_) press |= kLeftShift;
        press = static_cast<uint8_t>(press & ~mouseModifiers_);
        if (press) {
            mouseModifiers_ = static_cast<uint8_t>(mouseModifiers_ | press);
            out.push_back({InputEvent::kShiftDown, press});
        }
    }
    out.push_back({InputEvent::kMouse, mouseButtons_, row, column});
    if (mouseModifiers_ && mouseButtons_ == 0) {
        out.push_back({InputEvent::kShiftUp, mouseModifiers_});
        mouseModifiers_ = 0;
    }
}

}  // namespace platform::terminal
