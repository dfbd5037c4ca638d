#include "frontends/terminal/terminal_input.h"

#include <algorithm>

#include "machine/keyboard.h"
#include "machine/machine.h"

namespace platform::terminal {

namespace {
constexpr uint16_t kCtrlVWord = 0x2F16;  // Ctrl-V, as the BIOS gives it
}  // namespace

void TerminalInput::Give(const InputEvent& e, InputPacer& input, bool tooSmall) {
    switch (e.kind) {
        case InputEvent::kKey:
            if (!tooSmall) input.Key(e.word, e.togglesInsert);
            break;
        case InputEvent::kAltChord:
            if (!tooSmall) input.Chord(kAlt, e.word);
            break;
        case InputEvent::kAltTap:
            if (!tooSmall) input.Tap(kAlt);
            break;
        case InputEvent::kShiftDown:
            if (!tooSmall) input.ShiftDown(static_cast<uint8_t>(e.word));
            break;
        case InputEvent::kShiftUp: input.ShiftUp(static_cast<uint8_t>(e.word)); break;
        case InputEvent::kPaste:
            // The terminal's paste is Ctrl-V with its text on the clipboard:
            // the designer places it as a block, rather than taking each
            // character for a key (a blank would swap row 1).
            if (tooSmall) break;
            pasted_ = e.text;
            input.Key(kCtrlVWord);
            break;
        case InputEvent::kMouse: {
            // A press beside the screen (in a larger terminal) is no press
            // on the edge cell it would be clamped to: that button counts
            // as up until it is released. A drag that leaves the screen
            // keeps its button, at the edge.
            const auto pressed = static_cast<uint16_t>(e.word & ~terminalButtons_);
            if (e.row > kRows || e.column > kColumns) ignoredButtons_ |= pressed;
            ignoredButtons_ &= e.word;
            terminalButtons_ = e.word;
            const auto buttons = static_cast<uint16_t>(e.word & ~ignoredButtons_);
            if (tooSmall && buttons != 0) break;
            pointerSeen_ = true;
            input.Mouse(std::clamp(e.row, 1, kRows), std::clamp(e.column, 1, kColumns), buttons);
            break;
        }
    }
}

}  // namespace platform::terminal
