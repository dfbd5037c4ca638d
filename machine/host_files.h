// Files on the host's file system as the DOS services and vitrano-render
// both handle them: an ordinary file opened without waiting, bytes read at
// an offset, and a file's contents replaced so that no failure leaves a
// half-written file. Every call goes through a FileSystemCalls table; the
// result of each is 0 or the host's error number, for the caller to word.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "machine/file_system_calls.h"

namespace platform {

// The temporary files of a replacement are named so, with six characters
// after it; a name of that form is ours to remove once its run is over.
inline constexpr std::string_view kTemporaryFilePrefix = ".vitrano-save-";

// Opens an existing ordinary file without waiting (a pipe or a device would
// block an ordinary open); the descriptor, or -1 with errno set (EISDIR for a
// directory, device or pipe of that name). `st` describes what was opened.
int OpenOrdinaryFile(FileSystemCalls& sys, const std::string& path, int access, struct stat& st);

// Reads up to `size` bytes at `at`, fewer where the file ends.
int ReadAt(FileSystemCalls& sys, int fd, std::string& bytes, size_t size, off_t at);

// The name a path's links lead to in the end, whether that file exists yet
// or not (a dangling link names the file it is to be). ELOOP for a link
// that leads round in a circle.
int FollowLinks(FileSystemCalls& sys, std::string& path);

// Removes the temporary files of our naming in `directory` that an earlier
// run left (killed between making one and renaming it): ordinary files of
// this user, last changed before this process began. Another run's file of
// now is left alone.
void RemoveLeftoverTemporaryFiles(FileSystemCalls& sys, const std::string& directory);

// Writes `bytes` as the contents of the file at `path`: the whole of it, or
// with `keepRest` its first bytes, the rest kept. A link is kept and the
// file it leads to written (made, for a dangling one). The new contents go
// to a temporary file beside the file, flushed and renamed over it, so a
// failure at any step leaves the old file exactly as it was; its mode, owner
// and group are kept. Where a rename would split the file from its other
// hard links, lose its owner, or cannot be made (a directory that takes no
// new file, a mount point), the file is written in place and flushed
// instead: the room is set aside first and a failed write puts the old bytes
// back. A file that may not be written (its permissions, a read-only file
// system) is refused with the reason, untouched, as are directories,
// devices and pipes (EISDIR). `directory` is set to the directory the file
// is in, for the caller's message. With `onlyNew` nothing that stands at
// the name is replaced, a link neither: EEXIST, however late it came.
int ReplaceFileContents(FileSystemCalls& sys, std::string path, std::string_view bytes,
                        bool keepRest, std::string& directory, bool onlyNew = false);

}  // namespace platform
