// The rescue on a fatal signal. The handler reads only what was set up
// before it could run, and calls only async-signal-safe functions: open
// with O_EXCL (no file is replaced), write, fsync, close, unlink, sigaction,
// sigprocmask, raise.
#include "machine/crash_rescue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGABRT};
constexpr size_t kFatalSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];
// Room for a record; a design record is 4061 bytes.
constexpr size_t kLargestRecord = 8192;

struct CrashRescueState {
    struct sigaction previous[kFatalSignalCount]{};
    bool installed = false;
    std::vector<CrashRescueFile> files;
    size_t nameAt = 0, nameSize = 0;
    // Two buffers: one is filled while the other stays whole for a fault.
    char records[2][kLargestRecord]{};
    size_t sizes[2]{};
    volatile sig_atomic_t kept = -1;  // the buffer that holds the record, or -1
    volatile sig_atomic_t tried = 0;  // a handler has taken the record
};
CrashRescueState g;

bool WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The record into the first file that can be made for it.
void WriteKeptRecord() {
    const sig_atomic_t which = g.kept;
    if (which < 0 || g.tried) return;
    g.tried = 1;
    char* record = g.records[which];
    const size_t size = g.sizes[which];
    for (const CrashRescueFile& file : g.files) {
        const char* path = file.path.c_str();
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) continue;  // taken, or a directory that takes no file
        const char* base = std::strrchr(path, '/');
        base = base ? base + 1 : path;
        const size_t baseSize = std::strlen(base);
        for (size_t i = 0; i < g.nameSize && g.nameAt + i < size; ++i)
            record[g.nameAt + i] = i < baseSize ? base[i] : ' ';
        const bool written = WriteAll(fd, record, size) && ::fsync(fd) == 0;
        if (::close(fd) == 0 && written) {
            WriteAll(STDERR_FILENO, file.note.data(), file.note.size());
            return;
        }
        ::unlink(path);  // a part of a record is no rescue: try the next file
    }
}

// Ends as the signal would have: what handled it before takes it now.
void PassOn(int sig, const siginfo_t* info) {
    for (size_t i = 0; i < kFatalSignalCount; ++i)
        if (kFatalSignals[i] == sig) ::sigaction(sig, &g.previous[i], nullptr);
    // A fault of the program itself happens again as the handler returns;
    // one sent (kill, abort) is sent once more.
    if (info && info->si_code > 0 && sig != SIGABRT) return;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
    const int savedErrno = errno;
    WriteKeptRecord();
    errno = savedErrno;
    PassOn(sig, info);
}

}  // namespace

void InstallCrashRescue() {
    if (g.installed) return;
    for (size_t i = 0; i < kFatalSignalCount; ++i) {
        struct sigaction sa {};
        sa.sa_sigaction = OnFatalSignal;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        ::sigaction(kFatalSignals[i], &sa, &g.previous[i]);
    }
    g.installed = true;
}

void SetCrashRescueFiles(std::vector<CrashRescueFile> files, size_t nameAt, size_t nameSize) {
    g.kept = -1;
    g.files = std::move(files);
    g.nameAt = nameAt;
    g.nameSize = nameSize;
    g.tried = 0;
}

void KeepForCrash(std::string_view record) {
    if (record.empty() || record.size() > kLargestRecord) {
        g.kept = -1;
        return;
    }
    const sig_atomic_t next = g.kept == 0 ? 1 : 0;
    std::memcpy(g.records[next], record.data(), record.size());
    g.sizes[next] = record.size();
    g.kept = next;
}

}  // namespace platform
