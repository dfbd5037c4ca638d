// Pieces of the terminal backend that tests reach; the backend itself is
// made by MakeTerminalBackend (frontends/backends.h).
#pragma once

#include <string>
#include <vector>

#include "machine/machine.h"

namespace platform::terminal {

// What the program left on the screen, as plain text for the normal screen
// before the shell starts: the terminal cleared, then the rows down to the
// cursor, so the shell's prompt appears where the cursor is.
std::string TextLeftForShell(const Machine& machine);

// The lines that say a terminal of `columns` x `rows` is too small, wrapped
// at blanks to fit it; in a terminal too small for the whole text a shorter
// one, cut where even that does not fit.
std::vector<std::string> TooSmallMessage(int columns, int rows);

}  // namespace platform::terminal
