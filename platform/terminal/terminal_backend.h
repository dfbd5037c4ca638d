// Pieces of the terminal backend that tests reach; the backend itself is
// made by MakeTerminalBackend (platform/backends.h).
#pragma once

#include <string>

#include "platform/machine.h"

namespace platform::terminal {

// What the program left on the screen, as plain text for the normal screen
// before the shell starts: the terminal cleared, then the rows down to the
// cursor, so the shell's prompt appears where the cursor is.
std::string TextLeftForShell(const Machine& machine);

}  // namespace platform::terminal
