// Recovery from errors: the font loader's trap with its fatal error screen,
// and the alerts that report file service errors without ending the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/dos.h"

namespace designer {

// A one-line message in a centred alert, rows 10..12, one button "OK".
void ShowMessage(std::string_view message);
// A file service error, by its standard text.
void ShowFileError(const platform::DosError& error);

// The trap the font loader runs its file operations under. An error the user
// can be told about sets the failure flag and message and lets the loader go
// on; any other error ends the program with the fatal error screen.
struct FontErrorTrap {
    bool failed = false;
    std::string message;

    // Runs one file operation; on an error the operation is abandoned.
    template <typename Operation>
    void Guard(Operation&& operation) {
        try {
            operation();
        } catch (const platform::DosError& error) { Trap(error.number); }
    }
    void Trap(int16_t number);
};

// The fatal error screen; ends the program.
[[noreturn]] void ShowFatalErrorScreen();

}  // namespace designer
