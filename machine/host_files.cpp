// Host files shared by the DOS services and vitrano-render: opening, reading
// at an offset, and the safe replacement of a file's contents.
#include "machine/host_files.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// When this process began: temporary files changed before it belong to a
// run that is over. Taken as the program is loaded.
const timespec kProcessStart = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

// A link followed this many times leads round in a circle, as the kernel
// counts.
constexpr int kMostLinks = 40;

// Closes a descriptor, and removes a file, when it goes out of scope.
struct FileGuard {
    FileSystemCalls& sys;
    int fd = -1;
    std::string unlinkPath;
    explicit FileGuard(FileSystemCalls& s) : sys(s) {}
    ~FileGuard() { Release(); }
    void Release() {
        if (fd >= 0) sys.Close(fd);
        if (!unlinkPath.empty()) sys.Unlink(unlinkPath.c_str());
        fd = -1;
        unlinkPath.clear();
    }
};

// Writes all of `bytes` at `at`.
int WriteAllAt(FileSystemCalls& sys, int fd, std::string_view bytes, off_t at) {
    while (!bytes.empty()) {
        const ssize_t n = sys.Pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<size_t>(n));
        at += n;
    }
    return 0;
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsTemporaryFileName(std::string_view name) {
    if (!name.starts_with(kTemporaryFilePrefix)) return false;
    const std::string_view tail = name.substr(kTemporaryFilePrefix.size());
    return tail.size() == 6 && std::all_of(tail.begin(), tail.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

bool ChangedBeforeThisProcess(const struct stat& st) {
    return st.st_mtim.tv_sec < kProcessStart.tv_sec ||
           (st.st_mtim.tv_sec == kProcessStart.tv_sec &&
            st.st_mtim.tv_nsec < kProcessStart.tv_nsec);
}

// Writes the new bytes over the old file where it stands and flushes them.
int WriteInPlace(FileSystemCalls& sys, int fd, const struct stat& st, std::string_view bytes,
                 bool keepRest) {
    // What the new bytes cover (the whole file where they replace it all),
    // kept to be put back if the write fails.
    std::string old;
    const size_t covered =
        keepRest ? bytes.size() : std::max(bytes.size(), static_cast<size_t>(st.st_size));
    if (const int error = ReadAt(sys, fd, old, covered, 0)) return error;
    if (static_cast<size_t>(st.st_size) < bytes.size()) {
        // The file grows: the blocks for it are set aside first, so a full
        // disk stops the save before a byte of the old file changes.
        if (sys.Reserve(fd, 0, static_cast<off_t>(bytes.size())) != 0) {
            if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
            struct statvfs vfs {};
            const auto growth = static_cast<unsigned long long>(bytes.size()) -
                                static_cast<unsigned long long>(st.st_size);
            if (sys.Fstatvfs(fd, &vfs) == 0 &&
                static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize <
                    growth + vfs.f_frsize)
                return ENOSPC;
        }
    }
    int error = WriteAllAt(sys, fd, bytes, 0);
    if (error == 0 && !keepRest && sys.Ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        error = errno;
    if (error == 0 && sys.Fsync(fd) != 0) error = errno;
    if (error != 0) {
        // Over the bytes the file had, a rewrite takes no new room.
        WriteAllAt(sys, fd, old, 0);
        sys.Ftruncate(fd, st.st_size);
        sys.Fsync(fd);
    }
    return error;
}

}  // namespace

int OpenOrdinaryFile(FileSystemCalls& sys, const std::string& path, int access, struct stat& st) {
    // What the descriptor then is decides, so a file swapped for something
    // else after any earlier look is still refused.
    const int fd = sys.Open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (sys.Fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        sys.Close(fd);
        errno = EISDIR;  // a directory, device or pipe of that name
        return -1;
    }
    return fd;
}

int ReadAt(FileSystemCalls& sys, int fd, std::string& bytes, size_t size, off_t at) {
    bytes.assign(size, '\0');
    size_t got = 0;
    while (got < size) {
        const ssize_t n = sys.Pread(fd, bytes.data() + got, size - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return 0;
}

int FollowLinks(FileSystemCalls& sys, std::string& path) {
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        struct stat st {};
        if (sys.Lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        std::string target;
        if (sys.Readlink(path.c_str(), target) != 0) return errno;
        path = target.starts_with('/') ? target : DirectoryOf(path) + "/" + target;
    }
    return ELOOP;
}

void RemoveLeftoverTemporaryFiles(FileSystemCalls& sys, const std::string& directory) {
    DIR* dir = sys.Opendir(directory.c_str());
    if (!dir) return;  // the save itself will say what is wrong
    for (std::string name; sys.Readdir(dir, name);) {
        if (!IsTemporaryFileName(name)) continue;
        const std::string path = directory + "/" + name;
        struct stat st {};
        if (sys.Lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && ChangedBeforeThisProcess(st))
            sys.Unlink(path.c_str());
    }
    sys.Closedir(dir);
}

int ReplaceFileContents(FileSystemCalls& sys, std::string path, std::string_view bytes,
                        bool keepRest, std::string& directory, bool onlyNew) {
    directory = DirectoryOf(path);
    if (onlyNew) {
        struct stat st {};
        if (sys.Lstat(path.c_str(), &st) == 0) return EEXIST;
        if (errno != ENOENT) return errno;
    }
    // A link is kept: the file it leads to is the one replaced.
    if (const int error = FollowLinks(sys, path)) return error;
    directory = DirectoryOf(path);

    FileGuard old(sys);
    struct stat st {};
    mode_t mode = 0;
    if (sys.Stat(path.c_str(), &st) == 0) {
        old.fd = OpenOrdinaryFile(sys, path, O_RDWR, st);
        if (old.fd < 0) return errno;
        if (sys.Access(path.c_str(), W_OK) != 0) return errno;
        mode = st.st_mode & 07777;
        if (st.st_nlink > 1) return WriteInPlace(sys, old.fd, st, bytes, keepRest);
    } else if (errno != ENOENT) {
        return errno;
    } else {
        mode = ::umask(0);  // read the mask a new file gets
        ::umask(mode);
        mode = 0666 & ~mode;
    }

    RemoveLeftoverTemporaryFiles(sys, directory);
    std::string temp = directory + "/" + std::string(kTemporaryFilePrefix) + "XXXXXX";
    FileGuard out(sys);
    out.fd = sys.Mkstemp(temp.data());
    if (out.fd < 0) {
        if (old.fd >= 0 && (errno == EACCES || errno == EPERM))
            return WriteInPlace(sys, old.fd, st, bytes, keepRest);
        return errno;
    }
    out.unlinkPath = temp;
    if (old.fd >= 0) {
        struct stat made {};
        if (sys.Fstat(out.fd, &made) != 0) return errno;
        if ((made.st_uid != st.st_uid || made.st_gid != st.st_gid) &&
            sys.Fchown(out.fd, st.st_uid, st.st_gid) != 0) {
            out.Release();
            return WriteInPlace(sys, old.fd, st, bytes, keepRest);
        }
    }

    int error = WriteAllAt(sys, out.fd, bytes, 0);
    if (old.fd >= 0 && keepRest) {
        std::string chunk;
        for (off_t at = static_cast<off_t>(bytes.size()); error == 0;) {
            error = ReadAt(sys, old.fd, chunk, 8192, at);
            if (error != 0 || chunk.empty()) break;
            error = WriteAllAt(sys, out.fd, chunk, at);
            at += static_cast<off_t>(chunk.size());
        }
    }
    // The mode after the owner: a change of owner clears the set-id bits.
    if (error == 0 && sys.Fchmod(out.fd, mode) != 0) error = errno;
    if (error == 0 && sys.Fsync(out.fd) != 0) error = errno;
    if (error != 0) return error;

    if ((onlyNew ? sys.RenameNoReplace(temp.c_str(), path.c_str())
                 : sys.Rename(temp.c_str(), path.c_str())) != 0) {
        // A file that cannot be replaced (a mount point, a sticky directory
        // of someone else's) is written where it stands.
        if (old.fd >= 0 && (errno == EBUSY || errno == EPERM || errno == EACCES)) {
            out.Release();
            return WriteInPlace(sys, old.fd, st, bytes, keepRest);
        }
        return errno;
    }
    out.unlinkPath.clear();
    // The new name lasts once the directory is on the disk too.
    if (const int dir = sys.Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        dir >= 0) {
        sys.Fsync(dir);
        sys.Close(dir);
    }
    return 0;
}

}  // namespace platform
