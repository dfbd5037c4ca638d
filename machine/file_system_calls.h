// The host system calls the DOS services make, behind one table: each
// returns as the call does (-1 or null with errno set), so what the services
// make of an error number is the same code whether the host or a test gave it.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <string>

namespace platform {

class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual int Close(int fd);
    virtual int Fstat(int fd, struct stat* st);
    virtual int Stat(const char* path, struct stat* st);
    virtual int Lstat(const char* path, struct stat* st);
    virtual int Access(const char* path, int how);
    virtual ssize_t Pread(int fd, void* buffer, size_t size, off_t at);
    virtual ssize_t Pwrite(int fd, const void* bytes, size_t size, off_t at);
    virtual int Ftruncate(int fd, off_t size);
    // Sets aside the blocks of [at, at + size) without changing the size.
    virtual int Reserve(int fd, off_t at, off_t size);
    virtual int Fstatvfs(int fd, struct statvfs* st);
    virtual int Fsync(int fd);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fchown(int fd, uid_t owner, gid_t group);
    // A new file of a unique name from the pattern's trailing XXXXXX.
    virtual int Mkstemp(char* pattern);
    virtual int Rename(const char* from, const char* to);
    // The same where nothing stands at `to`; EEXIST where something does.
    virtual int RenameNoReplace(const char* from, const char* to);
    virtual int Unlink(const char* path);
    virtual int Mkdir(const char* path, mode_t mode);
    virtual DIR* Opendir(const char* path);
    // The next entry's name, or false at the end (errno 0) or on an error.
    virtual bool Readdir(DIR* dir, std::string& name);
    virtual int Closedir(DIR* dir);
    // What a symbolic link holds: 0, or -1 with errno set.
    virtual int Readlink(const char* path, std::string& target);

    // The host's own calls, for every Dos that is given no other table.
    static FileSystemCalls& Host();
};

}  // namespace platform
