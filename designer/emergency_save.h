// Keeping the design when the program is ended where it cannot ask: the
// window closed inside a dialog or the shell, the process told to end
// (SIGHUP, SIGTERM) or its terminal gone. A changed design is then written
// to VITRANO.SAV in the current directory (in the home directory when that
// one takes no file), a design file like any other, and
// the next start says that it is there.
#pragma once

#include <string_view>

namespace designer {

inline constexpr std::string_view kRescueFile = "VITRANO.SAV";

// Tells the machine what the designer does when asked to end from outside.
void InstallEndRequestHook();
// At the top of each pass of the main loop: keeps the design as it stands
// while it differs from the one saved, for a rescue from inside a command.
void NoteResting();
// At start: says so when a rescued design is waiting.
void ReportRescuedDesign();
// Whether a file name is the rescue file's (Open takes it as a design).
bool IsRescueFile(std::string_view name);

}  // namespace designer
