// The key reference: every key the designer answers and what it does, built
// from the tables it dispatches on (the main loop's keys, the Edit keys, the
// menu bar's titles and letters), so that it cannot tell of a key otherwise
// than the program takes it. F1 and Help, Keys... show it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "designer/designer_state.h"

namespace designer {

// A key of the main loop, as ReadKey gives it, with its name and what it
// does as the reference says, and what the loop runs for it (given the run
// of keys the key may go on).
struct KeyCommand {
    std::string_view key, name, does;
    void (*run)(UndoRun);
};
// The main loop's table, in designer.cpp beside the loop.
std::span<const KeyCommand> MainLoopKeys();

// The reference's lines: a key's name, then what it does.
std::vector<std::string> KeyReferenceLines();
// The reference in a list to scroll through; Enter or Escape closes it.
// Called with the pointer hidden, as commands run.
void ShowKeyReference();

}  // namespace designer
