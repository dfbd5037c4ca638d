// The host's calls with faults put in where a test asked for them.
#include "testing/file_faults.h"

#include <algorithm>
#include <cerrno>

namespace platform {

void FileFaults::Fail(Call call, int error, int skip, const std::string& pathPart, int times) {
    faults_.push_back({call, error, skip, pathPart, times});
}

void FileFaults::DiskFullAfter(long long bytes) { room_ = bytes; }

// The paths of open descriptors and the count of faults given survive, so faults set afterwards
// still match files already open.
void FileFaults::Clear() {
    faults_.clear();
    room_ = -1;
}

// Scans the faults in the order they were added, and the first match with no skips left decides.
// With skip 1 and times 2, the first matching call passes and uses the skip, the next two fail,
// and the fourth passes.
bool FileFaults::Fails(Call call, const std::string& path) {
    for (Fault& f : faults_) {
        if (f.call != call || f.times < 0) continue;
        if (!f.pathPart.empty() && path.find(f.pathPart) == std::string::npos) continue;
        // A skipped match does not end the search, so one call can use up skips of several faults.
        if (f.skip > 0) {
            --f.skip;
            continue;
        }
        // A count of 0 means fail for good, so a spent fault must be marked -1 instead of being
        // left at 0.
        if (f.times > 0 && --f.times == 0) f.times = -1;  // used up
        ++faultsGiven_;
        errno = f.error;
        return true;
    }
    return false;
}

// An unknown descriptor gives an empty path, which matches just the faults set without a pathPart.
std::string FileFaults::PathOf(int fd) const {
    const auto it = paths_.find(fd);
    return it == paths_.end() ? std::string{} : it->second;
}

size_t FileFaults::Room(int fd, size_t size, off_t at) {
    if (room_ < 0) return size;
    struct stat st {};
    // The base class is asked directly, so this lookup neither fails by a planned fault nor uses
    // up its skips.
    if (FileSystemCalls::Fstat(fd, &st) != 0) return size;
    // Bytes over the old end take room; bytes written over the old ones do not.
    const long long fits = static_cast<long long>(st.st_size) + room_ - at;
    // For a file of 100 bytes with 10 left on the disk, 50 bytes at 80 give 100 + 10 - 80 = 30: 20
    // over old bytes and 10 new.
    return fits <= 0 ? 0
                     : static_cast<size_t>(std::min<long long>(fits, static_cast<long long>(size)));
}

int FileFaults::Open(const char* path, int flags, mode_t mode) {
    if (Fails(kOpen, path)) return -1;
    const int fd = FileSystemCalls::Open(path, flags, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
}

int FileFaults::Close(int fd) {
    // The host may give the same number to another file later, so the old path must go.
    paths_.erase(fd);
    return FileSystemCalls::Close(fd);
}

int FileFaults::Fstat(int fd, struct stat* st) {
    return Fails(kFstat, PathOf(fd)) ? -1 : FileSystemCalls::Fstat(fd, st);
}

int FileFaults::Stat(const char* path, struct stat* st) {
    return Fails(kStat, path) ? -1 : FileSystemCalls::Stat(path, st);
}

int FileFaults::Lstat(const char* path, struct stat* st) {
    // Shares kStat with Stat, so calls of both kinds use up the same skips and times.
    return Fails(kStat, path) ? -1 : FileSystemCalls::Lstat(path, st);
}

int FileFaults::Access(const char* path, int how) {
    return Fails(kAccess, path) ? -1 : FileSystemCalls::Access(path, how);
}

ssize_t FileFaults::Pread(int fd, void* buffer, size_t size, off_t at) {
    return Fails(kRead, PathOf(fd)) ? -1 : FileSystemCalls::Pread(fd, buffer, size, at);
}

ssize_t FileFaults::Pwrite(int fd, const void* bytes, size_t size, off_t at) {
    if (Fails(kWrite, PathOf(fd))) return -1;
    const size_t room = Room(fd, size, at);
    // An empty write is let through even on a full disk.
    if (room == 0 && size > 0) {
        errno = ENOSPC;
        return -1;
    }
    struct stat before {};
    FileSystemCalls::Fstat(fd, &before);
    const ssize_t n = FileSystemCalls::Pwrite(fd, bytes, room, at);
    // Growth alone is charged, which is why the old size is read before the write: 30 bytes at 80
    // in a file of 100 cost 10.
    if (n > 0 && room_ >= 0) room_ -= std::max<long long>(0, at + n - before.st_size);
    return n;
}

int FileFaults::Reserve(int fd, off_t at, off_t size) {
    if (Fails(kReserve, PathOf(fd))) return -1;
    // Unlike a write, a reservation is all or nothing.
    if (Room(fd, static_cast<size_t>(size), at) < static_cast<size_t>(size)) {
        errno = ENOSPC;
        return -1;
    }
    return FileSystemCalls::Reserve(fd, at, size);
}

int FileFaults::Fstatvfs(int fd, struct statvfs* st) {
    const int result = FileSystemCalls::Fstatvfs(fd, st);
    // Bytes become whole blocks, rounded down: 5000 bytes at 4096 a block show as 1.
    if (result == 0 && room_ >= 0) st->f_bavail = static_cast<fsblkcnt_t>(room_) / st->f_frsize;
    return result;
}

int FileFaults::Fsync(int fd) {
    return Fails(kFsync, PathOf(fd)) ? -1 : FileSystemCalls::Fsync(fd);
}

int FileFaults::Fchmod(int fd, mode_t mode) {
    return Fails(kFchmod, PathOf(fd)) ? -1 : FileSystemCalls::Fchmod(fd, mode);
}

int FileFaults::Fchown(int fd, uid_t owner, gid_t group) {
    return Fails(kFchown, PathOf(fd)) ? -1 : FileSystemCalls::Fchown(fd, owner, group);
}

int FileFaults::Mkstemp(char* pattern) {
    if (Fails(kMkstemp, pattern)) return -1;
    const int fd = FileSystemCalls::Mkstemp(pattern);
    // The host has by now replaced the pattern's X's, so this is the real name; the fault check
    // above saw the pattern.
    if (fd >= 0) paths_[fd] = pattern;
    return fd;
}

int FileFaults::Rename(const char* from, const char* to) {
    // Faults match the target path, not the source.
    return Fails(kRename, to) ? -1 : FileSystemCalls::Rename(from, to);
}
int FileFaults::RenameNoReplace(const char* from, const char* to) {
    return Fails(kRename, to) ? -1 : FileSystemCalls::RenameNoReplace(from, to);
}

int FileFaults::Unlink(const char* path) {
    return Fails(kUnlink, path) ? -1 : FileSystemCalls::Unlink(path);
}

int FileFaults::Mkdir(const char* path, mode_t mode) {
    return Fails(kMkdir, path) ? -1 : FileSystemCalls::Mkdir(path, mode);
}

DIR* FileFaults::Opendir(const char* path) {
    return Fails(kOpendir, path) ? nullptr : FileSystemCalls::Opendir(path);
}

bool FileFaults::Readdir(DIR* dir, std::string& name) {
    // No path is known here, so a fault set with a pathPart does not fire.
    return Fails(kReaddir, {}) ? false : FileSystemCalls::Readdir(dir, name);
}

}  // namespace platform
