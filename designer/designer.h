// The designer's entry: start-up, then the main loop until the program ends.
#pragma once

namespace designer {

// Runs the designer on the attached machine; ends by throwing ProgramEnd.
[[noreturn]] void StartDesigner();

}  // namespace designer
