// The host's journal: every change it accepts, written beside the design
// and flushed to disk before anyone is told of it, so a host that dies
// loses nothing it acknowledged. Records are length-prefixed and carry a
// CRC-32, so a record cut short by a crash is told from a whole one.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/drawing_messages.h"
#include "machine/file_system_calls.h"

namespace host {

// What a journal held: the accepted changes in order, the last number
// accepted of each designer, and how many bytes at its end were no whole
// record (a write the host did not live to finish).
struct JournalContents {
    struct Entry {
        uint64_t designer = 0;
        formats::Changed change;
    };
    std::vector<Entry> changes;
    std::map<uint64_t, uint32_t> lastAccepted;
    size_t droppedBytes = 0;
};

// The records' bytes, as the journal file holds them (pure: no file).
std::string JournalChangeRecord(uint64_t designer, const formats::Changed& change);
std::string JournalSeenRecord(uint64_t designer, uint32_t number);
JournalContents ReadJournal(std::string_view bytes);

// The journal file. Every call that fails says why in `error` and returns
// false; the file is then as it was before the call, or ends in a cut
// record that reading drops.
class Journal {
public:
    explicit Journal(platform::FileSystemCalls& calls = platform::FileSystemCalls::Host()) : calls_(calls) {}
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Opens (making it when missing) and locks the journal at `path`, and
    // reads what it holds.
    bool Open(const std::string& path, JournalContents& contents, std::string& error);
    // Appends records and flushes them to disk.
    bool Append(std::string_view records, std::string& error);
    // Replaces the journal by one that holds only `records` (after the
    // changes were folded into the design), through a file beside it that
    // is renamed over it.
    bool Restart(std::string_view records, std::string& error);

private:
    platform::FileSystemCalls& calls_;
    std::string path_;
    int fd_ = -1;
    off_t size_ = 0;
};

}  // namespace host
