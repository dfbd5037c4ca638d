// Real file systems with real faults for tests that run as root: a small
// tmpfs that fills up and a read-only bind mount, both in a mount namespace
// of the test process's own (gone when it ends, seen by no one else), and a
// child process without privileges for the permission cases.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testing_harness {

// Why the machine cannot give these cases, or "" when it can.
inline std::string PrivateMountsUnavailable() {
    static const std::string why = [] {
        if (::geteuid() != 0) return std::string("needs root for its own mounts");
        if (::unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace of its own");
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mounts cannot be made private");
        return std::string();
    }();
    return why;
}

// A tmpfs of `kilobytes` over the directory.
inline bool MountSmallDisk(const std::string& directory, int kilobytes) {
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    return ::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// The directory, bound over itself, read-only.
inline bool MountReadOnly(const std::string& directory) {
    return ::mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, directory.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                   nullptr) == 0;
}

inline void Unmount(const std::string& directory) { ::umount2(directory.c_str(), MNT_DETACH); }

// The user that owns nothing.
inline constexpr uid_t kNobody = 65534;

// Runs `body` in a child process as user and group nobody; its result is the
// child's exit status (0..255), or -1 when the child could not drop root.
inline int RunUnprivileged(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setresgid(kNobody, kNobody, kNobody) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(255);
        ::_exit(body() & 0xFF);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

}  // namespace testing_harness
