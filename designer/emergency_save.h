// Keeping the design when the program is ended where it cannot ask: the
// window closed inside a dialog or the shell, the process told to end
// (SIGHUP, SIGTERM) or its terminal gone, or a fault of the program. A
// changed design is then written to a rescue file in the current directory
// (in the home directory when that one takes no file), a design file like
// any other, and the next start says that it is there. A rescue never
// replaces another: VITRANO.SAV taken, it goes to VITRANO.SA1, and so on.
#pragma once

#include <string>
#include <string_view>

namespace designer {

inline constexpr std::string_view kRescueFile = "VITRANO.SAV";
// How many rescue files there can be in one directory.
inline constexpr int kRescueFileCount = 100;

// The rescue files' names in the order they are taken: VITRANO.SAV, then
// VITRANO.SA1 to VITRANO.SA9, then VITRANO.S10 to VITRANO.S99.
std::string RescueFileName(int index);

// Tells the machine what the designer does when asked to end from outside,
// and where a fault's rescue goes; a rescue record the front end kept from
// an earlier run (a page left) goes into a rescue file now.
void InstallEndRequestHook();
// At the top of each pass of the main loop: keeps the design as it stands
// while it differs from the one saved, for a rescue from inside a command
// and for one on a fault.
void NoteResting();
// At start: names the rescued designs that are waiting.
void ReportRescuedDesign();
// Whether a file's name, in any folder, is a rescue file's (Open takes it
// as a design).
bool IsRescueFile(std::string_view path);

}  // namespace designer
