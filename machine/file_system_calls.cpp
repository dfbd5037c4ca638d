// The host's file system calls, one for one.
#include "machine/file_system_calls.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

// The host looks at the mode only when the flags ask for a file to be created, so it can be passed
// on every call.
int FileSystemCalls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
int FileSystemCalls::Close(int fd) { return ::close(fd); }
int FileSystemCalls::Fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int FileSystemCalls::Stat(const char* path, struct stat* st) { return ::stat(path, st); }
int FileSystemCalls::Lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
int FileSystemCalls::Access(const char* path, int how) { return ::access(path, how); }
ssize_t FileSystemCalls::Pread(int fd, void* buffer, size_t size, off_t at) {
    return ::pread(fd, buffer, size, at);
}
ssize_t FileSystemCalls::Pwrite(int fd, const void* bytes, size_t size, off_t at) {
    return ::pwrite(fd, bytes, size, at);
}
int FileSystemCalls::Ftruncate(int fd, off_t size) { return ::ftruncate(fd, size); }
int FileSystemCalls::Reserve(int fd, off_t at, off_t size) {
#ifdef __EMSCRIPTEN__
    // A page keeps its files in memory: there are no blocks to set aside.
    (void)fd, (void)at, (void)size;
    // Fails as a host without the call would, so a caller never takes room for granted that was
    // not set aside.
    errno = ENOSYS;
    return -1;
#else
    // Without KEEP_SIZE, a range past the end would lengthen the file with zeros.
    return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, at, size);
#endif
}
int FileSystemCalls::Fstatvfs(int fd, struct statvfs* st) { return ::fstatvfs(fd, st); }
int FileSystemCalls::Fsync(int fd) { return ::fsync(fd); }
int FileSystemCalls::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileSystemCalls::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
// The chosen name is written over the pattern, which must therefore be writable. The close-on-exec
// flag is set as the file is made, so no program started in between inherits the descriptor.
int FileSystemCalls::Mkstemp(char* pattern) { return ::mkostemp(pattern, O_CLOEXEC); }
int FileSystemCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }
int FileSystemCalls::RenameNoReplace(const char* from, const char* to) {
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    // Only a refusal of the flag itself goes on to the fallback; any other error, EEXIST included,
    // is the answer.
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // A file system that cannot rename so: a look first, then the rename
    // (another program making the name between the two is not seen).
    struct stat st {};
    // lstat, not stat, so that a link leading nowhere still counts as something standing at the
    // name.
    if (::lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}
int FileSystemCalls::Unlink(const char* path) { return ::unlink(path); }
int FileSystemCalls::Mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }
DIR* FileSystemCalls::Opendir(const char* path) { return ::opendir(path); }
bool FileSystemCalls::Readdir(DIR* dir, std::string& name) {
    // readdir returns null both at the end and on an error, and leaves errno alone at the end.
    // Clearing it first lets OrdinaryFiles and Folders tell the two apart after their loops.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) return false;
    name = entry->d_name;
    return true;
}
int FileSystemCalls::Closedir(DIR* dir) { return ::closedir(dir); }
int FileSystemCalls::Readlink(const char* path, std::string& target) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(path, buffer, sizeof buffer);
    if (n < 0) return -1;
    // readlink cuts a long target short without an error, so a full buffer may be a truncated one
    // and is refused.
    if (static_cast<size_t>(n) == sizeof buffer) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // readlink adds no terminating zero; the length must come from its result.
    target.assign(buffer, static_cast<size_t>(n));
    return 0;
}

FileSystemCalls& FileSystemCalls::Host() {
    static FileSystemCalls host;
    return host;
}

}  // namespace platform
