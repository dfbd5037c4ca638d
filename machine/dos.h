// DOS-style file services of the machine: one file at a time under file
// number 1 (fixed-length records, input, binary), delete by name, the
// wildcard search, and the error numbers with their standard texts.
//
// Names are paths as the host has them, case-insensitive: folders between
// "/" (or "\"), each name as long as the host allows, "*" and "?" in the
// file name only, matching its name and extension separately
// (base/dos_names.h), and an optional drive "C:" (the only drive there is). An existing file is
// opened by its name as it stands on disk, whatever the case typed; a new file is created under the
// name as given. The program's names are code page 437, the disk's UTF-8 (base/dos_names.h): a
// search lists a name in the program's form, "?" for a character it has none for, and that form
// opens the file, saves over it and deletes it as the name on disk.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/file_system_calls.h"

namespace platform {

// The error numbers the services raise.
enum DosErrorNumber : int16_t {
    kBadFileNumber = 52,
    kFileNotFound = 53,
    kFileAlreadyOpen = 55,
    kFileAlreadyExists = 58,
    kDeviceIoError = 57,
    kDiskFull = 61,
    kInputPastEnd = 62,
    kBadRecordNumber = 63,
    kBadFileName = 64,
    kTooManyFiles = 67,
    kDeviceUnavailable = 68,
    kPermissionDenied = 70,
    kDiskNotReady = 71,
    kPathFileAccessError = 75,
    kPathNotFound = 76,
};

// The standard text of an error number ("File not found", "Disk full", ...).
std::string_view DosErrorText(int16_t number);

// Thrown by a service that fails: the operation is abandoned.
struct DosError {
    int16_t number = 0;
    std::string_view text() const { return DosErrorText(number); }
};

// Today's date as the system keeps it (function 2Ah's year, month and day),
// in the CCYYMMDD form art files record.
std::string TodayDate();

// What tells one state of a file from another: which file it is, its size
// and when it was last written.
struct FileStamp {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, writtenSeconds = 0, writtenNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

class Dos {
public:
    Dos();
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    // --- file number 1 ---
    // Every open is of an existing ordinary file: a directory, a device or a
    // pipe of that name is refused (75) without waiting on it, as is a file
    // swapped for one between a search and the open.

    // Opens an existing file for fixed-length records. Unlike the classic
    // service it never creates a file: a reader has nothing to read in one.
    void OpenRecords(std::string_view name, int16_t recordLength);
    // The bytes of record n (1-based) that the file holds: fewer than the
    // record length, or none, where the file ends early.
    std::string ReadRecord(int32_t record);
    // Opens for input: only to test that a file exists (53 when it does not).
    void OpenInput(std::string_view name);
    // Opens an existing file for binary access (53 when it does not exist:
    // no empty file is made on the way).
    void OpenBinary(std::string_view name);
    // Fills `buffer` from the 1-based byte position; position 0 or less is
    // error 63, a file that ends before the buffer is full error 62.
    void ReadBytes(int32_t position, std::string& buffer);
    // The length in bytes of the file open for binary access.
    int32_t LengthOfFile();
    void Close();
    void CloseAll() { Close(); }

    // Writes `record` as record 1 of the named file, keeping whatever the
    // file held after it and the file's mode. The new contents go to a
    // temporary file in the same directory that then replaces the old one,
    // so a failure at any step leaves the old file exactly as it was. Where
    // a replacement would split the file from its other hard links, change
    // its owner, or cannot be made (a directory that takes no new file), the
    // record is written over the old one in place and flushed: the room for
    // it is set aside first, and a write that fails puts the old bytes back.
    // A link is kept and the file it leads to written, dangling or not.
    // Temporary files an earlier, killed run left in the directory go
    // (platform::RemoveLeftoverTemporaryFiles). A file that may not be
    // written is refused (70). A name that is all extension (".VTD") is a
    // bad file name (64).
    void SaveRecordFile(std::string_view name, std::string_view record);
    // Writes `bytes` as the whole of the named file, in the same ways as
    // SaveRecordFile: the file is exactly these bytes, or, after a failure,
    // exactly what it was.
    void SaveFile(std::string_view name, std::string_view bytes);
    // Writes `bytes` as a new file of that name, as SaveFile does, where
    // nothing stands at the name, however late another program made it:
    // 58 where something does.
    void SaveNewFile(std::string_view name, std::string_view bytes);
    // The bytes of an existing file, read whole (file number 1 is opened and
    // closed again): at most `limit` + 1 of them, so a caller tells a file
    // longer than it takes by the size.
    std::string ReadFile(std::string_view name, size_t limit);

    // Whether anything stands at the name (a file, a directory, a link even
    // to nothing): a name that is taken.
    bool NameTaken(std::string_view name) const;
    // The stamp of the ordinary file a name stands for (through links), or
    // none where no such file is there.
    std::optional<FileStamp> StampOf(std::string_view name) const;
    // The host directory a name's file is in (for a record written where
    // the DOS services cannot be called: platform::SetCrashRescueFiles).
    std::string HostDirectoryOf(std::string_view name) const;

    // Makes the named directory and those above it that are missing, as a
    // user's own (nothing when it is there already).
    void MakeDirectories(std::string_view name);

    // Deletes every ordinary file that matches the name (53 when none does).
    void Delete(std::string_view fileSpec);

    // First ordinary file (not a directory, not hidden) that matches the
    // wildcard file specification, as the bare name on disk; "" when none does.
    // Matches come sorted by name, case-insensitively.
    std::string FirstMatch(std::string_view fileSpec);
    // The next name for the same file specification; "" after the last.
    std::string NextMatch();
    // The folders (not hidden) of the directory a file specification names,
    // its file name aside, sorted as the matches are, in the program's form.
    std::vector<std::string> Folders(std::string_view fileSpec);

    // Where relative names are found; empty means the process's own
    // current directory.
    std::string currentDirectory;
    // The user's home directory (empty when unknown): where a design is
    // rescued when the current directory takes no file.
    std::string homeDirectory;
    // Where the program keeps the user's settings (empty: nowhere): the
    // user's configuration directory (XDG), or in a page its working
    // directory, which the browser keeps.
    std::string configDirectory;
    // Where the files that ship with the program are: the "data" directory
    // next to the executable and the one in the source tree.
    std::vector<std::string> dataDirectories;

    // Called after every service that changed the disk (a save, a delete).
    std::function<void()> changed;

    // The host calls beneath the services; tests put faults here.
    FileSystemCalls* calls = &FileSystemCalls::Host();

private:
    struct Path;
    Path Resolve(std::string_view name) const;
    void OpenExisting(std::string_view name, int mode);
    void ReplaceFile(std::string_view name, std::string_view bytes, bool keepRest,
                     bool onlyNew = false);

    int fd_ = -1;
    int mode_ = 0;
    int16_t recordLength_ = 0;
    std::vector<std::string> matches_;
    size_t nextMatch_ = 0;
};

}  // namespace platform
