// The decoder's events as the machine's input: each goes to the machine's
// input pacer, which gives the program a chord's Alt, key and release one
// after another and bounds what waits, however fast the terminal sends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/terminal_decoder.h"
#include "machine/input_pacer.h"

namespace platform::terminal {

class TerminalInput {
public:
    // Gives one event to `input`. While the terminal is too small to show
    // the screen, input is dropped rather than acted on unseen, all but the
    // letting go of a shift key or of the buttons, which must not be left
    // held.
    void Give(const InputEvent& e, InputPacer& input, bool tooSmall);
    // Whether the terminal has reported the pointer yet (it is shown once
    // it has).
    bool pointerSeen() const { return pointerSeen_; }
    // The text of the terminal's last paste (its clipboard, as far as the
    // program can read it here), none before the first.
    const std::optional<std::string>& pasted() const { return pasted_; }
    // The program put text on the clipboard: until the next paste it is
    // the clipboard's text.
    void Copied(std::string_view utf8) { pasted_ = std::string(utf8); }

private:
    uint16_t terminalButtons_ = 0;  // the buttons as the terminal reports them
    uint16_t ignoredButtons_ = 0;   // pressed beside the screen, not yet released
    bool pointerSeen_ = false;
    std::optional<std::string> pasted_;
};

}  // namespace platform::terminal
