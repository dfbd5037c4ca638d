// Faults beneath the DOS services, for tests: the host's own calls, of which
// chosen ones fail with a chosen error number, and a disk that fills up.
// Hand it to a Dos with `dos.calls = &faults`.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "machine/file_system_calls.h"

namespace platform {

class FileFaults : public FileSystemCalls {
public:
    enum Call {
        kOpen,
        kFstat,
        kStat,
        kAccess,
        kRead,
        kWrite,
        kReserve,
        kFsync,
        kFchmod,
        kFchown,
        kMkstemp,
        kRename,
        kUnlink,
        kMkdir,
        kOpendir,
        kReaddir,
    };

    // The (skip + 1)-th call of that kind from now on fails with `error`,
    // and so do the `times - 1` after it (every one from then on when
    // `times` is 0). With `pathPart`, only calls on a path that contains it
    // count (a call on a descriptor counts by the path it was opened under).
    void Fail(Call call, int error, int skip = 0, const std::string& pathPart = {}, int times = 1);
    // From now on the disk holds only `bytes` more: a write past them writes
    // what fits and then fails with ENOSPC, as a full disk does.
    void DiskFullAfter(long long bytes);
    void Clear();
    // How many calls were made to fail so far.
    int faultsGiven() const { return faultsGiven_; }

    int Open(const char* path, int flags, mode_t mode) override;
    int Close(int fd) override;
    int Fstat(int fd, struct stat* st) override;
    int Stat(const char* path, struct stat* st) override;
    int Lstat(const char* path, struct stat* st) override;
    int Access(const char* path, int how) override;
    ssize_t Pread(int fd, void* buffer, size_t size, off_t at) override;
    ssize_t Pwrite(int fd, const void* bytes, size_t size, off_t at) override;
    int Reserve(int fd, off_t at, off_t size) override;
    int Fstatvfs(int fd, struct statvfs* st) override;
    int Fsync(int fd) override;
    int Fchmod(int fd, mode_t mode) override;
    int Fchown(int fd, uid_t owner, gid_t group) override;
    int Mkstemp(char* pattern) override;
    int Rename(const char* from, const char* to) override;
    int RenameNoReplace(const char* from, const char* to) override;  // faults as kRename
    int Unlink(const char* path) override;
    int Mkdir(const char* path, mode_t mode) override;
    DIR* Opendir(const char* path) override;
    bool Readdir(DIR* dir, std::string& name) override;

private:
    struct Fault {
        Call call;
        int error;
        int skip;
        std::string pathPart;
        int times;
    };
    // Whether this call fails; if so errno is set.
    bool Fails(Call call, const std::string& path);
    std::string PathOf(int fd) const;
    // The bytes a write of `size` at `at` may put down before the disk is full.
    size_t Room(int fd, size_t size, off_t at);

    std::vector<Fault> faults_;
    std::map<int, std::string> paths_;  // open descriptors and their paths
    long long room_ = -1;               // bytes the disk still takes; -1 for no limit
    int faultsGiven_ = 0;
};

}  // namespace platform
