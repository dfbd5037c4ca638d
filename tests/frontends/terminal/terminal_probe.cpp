// A small program over the support modules for the terminal end-to-end
// tests: it shows what arrives (keys, Alt, the Insert lock, the mouse) on
// the screen, runs the shell on F2, crashes on F9 and ends on Escape.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontends/backends.h"
#include "base/codepage437.h"
#include "machine/machine.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "support/screen_rects.h"

namespace {

// The row indexes the log's memory of 26 entries as well as the screen, so it has to stay within 1
// to 25.
void Show(int16_t row, const std::string& text) {
    // Where no pane can be read back (a terminal window), each line shown
    // anew also goes to the file TERMINAL_PROBE_LOG names.
    static std::string logged[26];
    const char* log = std::getenv("TERMINAL_PROBE_LOG");
    // Only a changed text is logged, so lines shown on every pass of the key loop do not flood the
    // file. Closing the file after each line keeps what was logged even when F9 crashes the
    // program.
    if (log && logged[row] != text) {
        logged[row] = text;
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n", cp437::ToUtf8(text).c_str());
            std::fclose(f);
        }
    }
    support::HideMouse();
    support::SetColor(15, 1);
    support::Locate(row, 3);
    std::string padded = text;
    // Resizing pads as well as cuts: the blanks wipe the rest of a longer earlier line, and 70
    // cells from column 3 end at column 72, inside the frame.
    padded.resize(70, ' ');
    support::PrintText(padded);
    support::ShowMouse();
}

// The mask keeps the value to one byte, so two digits and the terminator fit the buffer: 0x3C
// gives "3C".
std::string Hex(int value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", value & 0xFF);
    return buf;
}

// The whole screen is saved first, because the shell's notice is drawn over a cleared one. The
// status is shown last, since restoring the saved screen would wipe it from row 12.
void RunShell() {
    support::ScreenImage saved;
    support::SaveScreenRect(1, 1, 25, 80, saved);
    support::HideMouse();
    support::SetColor(7, 0);
    support::ClearScreen();
    support::PrintLine("Type 'Exit' to return to Vitrano.");
    const int status = support::Hardware().RunShell();
    support::RestoreScreenRect(1, 1, saved);
    support::ShowMouse();
    Show(12, "Shell ended: " + std::to_string(status));
}

// The loop has no normal way out: Escape leaves it by an exception that main turns into the exit
// status.
void Probe() {
    using namespace support;
    SelectTextMode();
    ResetMouse();
    ShowMouse();
    SetColor(15, 1);
    ClearScreen();
    DrawFrame(2, 1, 14, 80, 14, 1, "╔═╗║ ║╚═╝"_cp, -1);
    Show(3, "Terminal probe: Escape ends, F2 runs the shell");
    std::string text;
    int taps = 0;
    bool altDown = false, keyWhileAlt = false;
    int16_t lastRow = 0, lastColumn = 0, lastLeft = 0, lastRight = 0;
    for (;;) {
        const std::string key = ReadKey();
        const bool alt = IsShiftKeyDown(3) != 0;
        // An empty key means none was waiting; the pass still goes on to look at Alt, the Insert
        // lock and the mouse.
        if (!key.empty()) {
            if (key == "\x1b") throw platform::ProgramEnd{0, "Escape"};
            std::string codes;
            for (unsigned char c : key) codes += " " + Hex(c);
            Show(4, "Last key:" + codes + (alt ? " with Alt" : ""));
            // With Alt held a key counts as a chord and goes no further, so Alt with F2 does not
            // run the shell.
            if (alt) {
                keyWhileAlt = true;
                Show(6, "Alt chord: " + AltScanToLetter(key));
            } else if (key.size() == 1 && static_cast<uint8_t>(key[0]) >= 32) {
                text += key;
                Show(8, "Text: " + text);
            } else if (key == std::string("\0\x3c", 2)) {
                RunShell();
            } else if (key == std::string("\0\x43", 2)) {
                __builtin_trap();  // F9: a crash of the program itself
            }
        }
        if (alt != altDown) {
            if (!alt && !keyWhileAlt) ++taps;
            if (alt) keyWhileAlt = false;
            altDown = alt;
            Show(5,
                 std::string("Alt: ") + (alt ? "held" : "up") + "  taps: " + std::to_string(taps));
        }
        Show(7, std::string("Insert: ") + (IsShiftKeyDown(7) ? "on" : "off"));
        int16_t row = 0, column = 0, left = 0, right = 0;
        PollMouse(row, column, left, right);
        // Comparing with the last report redraws the line only when the pointer or a button
        // changed.
        if (row != lastRow || column != lastColumn || left != lastLeft || right != lastRight) {
            lastRow = row;
            lastColumn = column;
            lastLeft = left;
            lastRight = right;
            Show(9, "Mouse: " + std::to_string(row) + "," + std::to_string(column) + " left " +
                        std::to_string(left) + " right " + std::to_string(right));
        }
    }
}

}  // namespace

int main() {
    std::string error;
    auto backend = platform::MakeTerminalBackend(error);
    if (!backend) {
        std::fprintf(stderr, "terminal_probe: %s\n", error.c_str());
        return 1;
    }
    // The status outlives the inner scope, which destroys the machine before the backend it was
    // built on is reset.
    int status = 0;
    {
        platform::Machine machine(*backend);
        support::AttachMachine(machine);
        try {
            Probe();
        } catch (const platform::ProgramEnd& end) { status = end.status; }
        machine.PresentNow();
    }
    backend.reset();
    return status;
}
