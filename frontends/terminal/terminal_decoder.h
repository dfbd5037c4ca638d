// Turns the bytes an xterm-compatible terminal sends into PC keys (BIOS key
// words), shift-key changes and mouse reports. The control sequences are
// split by the shared scanner (base/control_sequences.h) and each form
// read by a function of its own. It keeps no clock: every call
// is told the time, so a lone Escape is told apart from an Alt chord by the
// time value alone and the decoder can be driven from tables of bytes.
//
// Written here rather than taken from libtermkey: that library is no longer
// developed and knows nothing of the kitty protocol's press and release of a
// modifier key on its own, which is what makes a bare Alt visible, and its
// keys would still need turning into BIOS words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_sequences.h"

namespace platform::terminal {

struct InputEvent {
    enum Kind {
        kKey,        // `word` typed
        kAltChord,   // `word` typed while Alt is held for it (Escape + key)
        kAltTap,     // Alt pressed and released on its own
        kShiftDown,  // shift-state `bits` went down (kitty key events)
        kShiftUp,    // shift-state `bits` came up
        kMouse,      // pointer at (`row`, `column`), 1-based, with `buttons` held
        kPaste,      // the terminal pasted `text` (UTF-8, as bracketed paste brings it)
    } kind = kKey;
    uint16_t word = 0;  // key word, or shift bits, or buttons
    int row = 0, column = 0;
    bool togglesInsert = false;  // the Insert key: flips the Insert lock
    std::string text = {};
    bool operator==(const InputEvent&) const = default;
};

class InputDecoder {
public:
    // An Escape followed by nothing for `escapeTimeoutMs` is the Escape key.
    explicit InputDecoder(uint64_t escapeTimeoutMs) : escapeTimeoutMs_(escapeTimeoutMs) {}

    // Decodes bytes that arrived at `nowMs`; appends what they complete.
    // Bytes of an unfinished sequence are kept for the next call.
    void Feed(std::string_view bytes, uint64_t nowMs, std::vector<InputEvent>& out);
    // Called when time has passed without input: an unfinished sequence held
    // since longer than the timeout is decoded as what it is so far.
    void Expire(uint64_t nowMs, std::vector<InputEvent>& out);
    // When Expire has something to do, if anything is held.
    std::optional<uint64_t> Deadline() const;

private:
    enum class Step { kDone, kNeedMore };
    // Decodes one unit at pending_[pos] (a character, or a sequence from its
    // ESC); `final` means no more bytes will come to complete it.
    Step DecodeOne(size_t& pos, bool final, std::vector<InputEvent>& out);
    Step DecodeEscape(size_t& pos, bool final, std::vector<InputEvent>& out);
    // Escape and a key: the terminal's way of saying Alt with that key.
    Step DecodeAltKey(size_t& pos, bool final, std::vector<InputEvent>& out);
    // One function for each form a complete sequence takes.
    void CsiKey(const ParameterFields& fields, char final, std::vector<InputEvent>& out);
    void Ss3Key(const ParameterFields& fields, char final, std::vector<InputEvent>& out);
    void KittyKey(const ParameterFields& fields, std::vector<InputEvent>& out);
    void SgrMouse(const ParameterFields& fields, bool release, std::vector<InputEvent>& out);
    void X10Mouse(int code, int column, int row, std::vector<InputEvent>& out);
    void LinuxFunctionKey(char letter, std::vector<InputEvent>& out);
    void MouseReport(int code, int column, int row, bool release, std::vector<InputEvent>& out);
    void Drain(bool final, std::vector<InputEvent>& out);
    // Inside a bracketed paste: takes its text up to the end marker (true,
    // the paste given out) or all that surely precedes one (false).
    bool TakePaste(size_t& pos, std::vector<InputEvent>& out);

    uint64_t escapeTimeoutMs_;
    std::string pending_;
    uint64_t pendingSinceMs_ = 0;
    uint16_t mouseButtons_ = 0;
    bool altHeld_ = false;  // Alt down as the kitty key events report it
    bool shiftHeld_ = false;  // and Shift
    uint8_t mouseModifiers_ = 0;  // Alt, Shift held for a press, as its report said
    bool inPaste_ = false;   // between the start and end markers of a paste
    std::string paste_;      // its text so far
};

}  // namespace platform::terminal
