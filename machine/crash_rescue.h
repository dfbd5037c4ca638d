// The last rescue: when the program dies of a fault (SIGSEGV, SIGBUS,
// SIGABRT), the record the program keeps ready is written to the first of
// its rescue files that does not exist yet, with async-signal-safe calls
// only, and the program then ends as the signal would have ended it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Puts the handlers in, in front of whatever handled those signals before
// (which still runs after them: a front end giving the terminal back, a
// sanitizer's report). Called once, early; later handlers chain to these.
void InstallCrashRescue();

// A file a record may go to: its host path, and the line written on
// standard error once it holds the record.
struct CrashRescueFile {
    std::string path;
    std::string note;
};

// Where a record goes: the files tried in order, each only where no file
// stands (a rescue never replaces one). The bytes at [nameAt, nameAt +
// nameSize) of the record are set to the name of the file taken, blank
// padded. Called while nothing is kept (before the first KeepForCrash).
void SetCrashRescueFiles(std::vector<CrashRescueFile> files, size_t nameAt, size_t nameSize);

// The record to write, or empty when nothing needs keeping. Each call
// replaces the one before whole: a fault at any moment finds one record or
// the other, never a mix.
void KeepForCrash(std::string_view record);

}  // namespace platform
