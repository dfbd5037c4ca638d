// DOS-style file services over the host's POSIX file system.
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/dos_names.h"

namespace platform {

namespace {

enum FileMode { kClosed = 0, kRecords, kInput, kBinary };

constexpr std::pair<int16_t, std::string_view> kErrorTexts[] = {
    {kBadFileNumber, "Bad file name or number"},
    {kFileNotFound, "File not found"},
    {kFileAlreadyOpen, "File already open"},
    {kDeviceIoError, "Device I/O error"},
    {kDiskFull, "Disk full"},
    {kInputPastEnd, "Input past end of file"},
    {kBadRecordNumber, "Bad record number"},
    {kBadFileName, "Bad file name"},
    {kTooManyFiles, "Too many files"},
    {kDeviceUnavailable, "Device unavailable"},
    {kPermissionDenied, "Permission denied"},
    {kDiskNotReady, "Disk not ready"},
    {kPathFileAccessError, "Path/File access error"},
    {kPathNotFound, "Path not found"},
};

[[noreturn]] void Fail(int16_t number) { throw DosError{number}; }

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The DOS error for a failed host call on `path` inside `directory`.
[[noreturn]] void FailFromErrno(int error, const std::string& directory) {
    switch (error) {
        case ENOENT: Fail(IsDirectory(directory) ? kFileNotFound : kPathNotFound);
        case ENOTDIR: Fail(kPathNotFound);
        case EACCES:
        case EPERM:
        case EROFS: Fail(kPermissionDenied);
        case EISDIR: Fail(kPathFileAccessError);
        case ENOSPC:
        case EDQUOT:
        case EFBIG: Fail(kDiskFull);
        case EIO: Fail(kDeviceIoError);
        case ENAMETOOLONG: Fail(kBadFileName);
        case EMFILE:
        case ENFILE: Fail(kTooManyFiles);
        default: Fail(kPathFileAccessError);
    }
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Upper(x) == Upper(y); });
}

bool LessNoCase(const std::string& a, const std::string& b) {
    const auto cmp = [](char x, char y) {  // as bytes: the code page 437 letters after ASCII
        return static_cast<unsigned char>(Upper(x)) < static_cast<unsigned char>(Upper(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), cmp)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), cmp)) return false;
    return a < b;  // same letters: a stable order all the same
}

// The entry of a directory that the program's `name` (code page 437) stands
// for, case ignored: the name in UTF-8 when it exists so, else the first
// entry the program sees under that name (a "?" in it standing for a
// character it cannot show), else the name in UTF-8 (a file about to be
// created). `found` tells whether an entry was found.
std::string SpelledOnDisk(const std::string& directory, const std::string& name,
                          bool* found = nullptr) {
    const std::string asGiven = DiskNameFromDos(name);
    struct stat st {};
    bool exists = ::lstat((directory + "/" + asGiven).c_str(), &st) == 0;
    std::string spelled = asGiven;
    if (!exists) {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
        std::vector<std::string> same;
        while (const dirent* entry = dir ? ::readdir(dir.get()) : nullptr)
            if (EqualNoCase(DosNameFromDisk(entry->d_name), name)) same.emplace_back(entry->d_name);
        exists = !same.empty();
        if (exists) spelled = *std::min_element(same.begin(), same.end(), LessNoCase);
    }
    if (found) *found = exists;
    return spelled;
}

// One part (name or extension) of a DOS pattern: "*" matches the rest of the
// part, "?" one character or none at the part's end.
bool PartMatches(std::string_view pattern, std::string_view text) {
    size_t j = 0;
    for (const char p : pattern) {
        if (p == '*') return true;
        if (j >= text.size()) {
            if (p == '?') continue;
            return false;
        }
        if (p != '?' && Upper(p) != Upper(text[j])) return false;
        ++j;
    }
    return j == text.size();
}

std::pair<std::string_view, std::string_view> SplitAtPoint(std::string_view name) {
    const size_t point = name.find('.');
    if (point == std::string_view::npos) return {name, {}};
    return {name.substr(0, point), name.substr(point + 1)};
}

// Lists the ordinary files of a directory: not hidden, not directories.
std::vector<std::string> OrdinaryFiles(const std::string& directory) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
    if (!dir) FailFromErrno(errno, {});
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        struct stat st {};
        if (::stat((directory + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), LessNoCase);
    return names;
}

// Closes a descriptor, and removes a file, when it goes out of scope.
struct FileGuard {
    int fd = -1;
    std::string unlinkPath;
    ~FileGuard() {
        if (fd >= 0) ::close(fd);
        if (!unlinkPath.empty()) ::unlink(unlinkPath.c_str());
    }
};

void WriteAll(int fd, std::string_view bytes, const std::string& directory) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            FailFromErrno(errno, directory);
        }
        if (n == 0) Fail(kDiskFull);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// The directory of the running executable, from the kernel's link to it.
std::string ExecutableDirectory() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

}  // namespace

std::string_view DosErrorText(int16_t number) {
    for (const auto& [n, text] : kErrorTexts)
        if (n == number) return text;
    return "Unprintable error";
}

bool DosNameMatches(std::string_view pattern, std::string_view name) {
    const auto [patternName, patternExtension] = SplitAtPoint(pattern);
    const auto [nameName, nameExtension] = SplitAtPoint(name);
    return PartMatches(patternName, nameName) && PartMatches(patternExtension, nameExtension);
}

// A DOS name taken apart: the host directory, the last component as given,
// and the host path of the file (the existing file's own spelling if one
// matches without regard to case). `onDisk`: such a file exists, so a "?" in
// the name is one of its characters that the program cannot show.
struct Dos::Path {
    std::string directory;
    std::string base;
    std::string path;
    bool onDisk = false;
};

Dos::Dos() {
    if (const std::string exe = ExecutableDirectory(); !exe.empty())
        dataDirectories.push_back(exe + "/data");
#ifdef VITRANO_SOURCE_DATA_DIR
    dataDirectories.push_back(VITRANO_SOURCE_DATA_DIR);
#endif
}

Dos::~Dos() { Close(); }

Dos::Path Dos::Resolve(std::string_view name) const {
    std::string text(name);
    if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) {
        if (Upper(text[0]) != 'C') Fail(kDeviceUnavailable);  // the machine has one drive
        text.erase(0, 2);
    }
    std::replace(text.begin(), text.end(), '\\', '/');
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32 || c == '"' || c == '<' || c == '>' || c == '|')
            Fail(kBadFileName);
    if (text.empty() || text.back() == '/') Fail(kBadFileName);

    // Start where the name is relative to, then take it one component at a
    // time, each spelled as it stands on disk.
    Path p;
    p.directory = text[0] == '/' ? "/" : currentDirectory.empty() ? "." : currentDirectory;
    size_t start = text.find_first_not_of('/');
    for (;;) {
        const size_t slash = text.find('/', start);
        const std::string component = text.substr(start, slash - start);
        if (slash == std::string::npos) {
            p.base = component;
            break;
        }
        if (!component.empty()) p.directory += "/" + SpelledOnDisk(p.directory, component);
        start = slash + 1;
    }
    p.path = p.directory + "/" + SpelledOnDisk(p.directory, p.base, &p.onDisk);
    return p;
}

void Dos::FailOperation(int16_t number, int skip) {
    faultNumber_ = number;
    faultCountdown_ = skip;
}

void Dos::CheckInjectedFault() {
    if (faultCountdown_ < 0) return;
    if (faultCountdown_-- == 0) Fail(faultNumber_);
}

void Dos::OpenExisting(std::string_view name, int mode) {
    CheckInjectedFault();
    if (fd_ >= 0) Fail(kFileAlreadyOpen);
    const Path p = Resolve(name);
    if (!p.onDisk && p.base.find_first_of("*?") != std::string::npos) Fail(kBadFileName);
    const int fd = ::open(p.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) FailFromErrno(errno, p.directory);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail(kPathFileAccessError);  // a directory or device of that name
    }
    fd_ = fd;
    mode_ = mode;
}

void Dos::OpenRecords(std::string_view name, int16_t recordLength) {
    if (recordLength <= 0) Fail(kBadRecordNumber);
    OpenExisting(name, kRecords);
    recordLength_ = recordLength;
}

std::string Dos::ReadRecord(int32_t record) {
    CheckInjectedFault();
    if (fd_ < 0 || mode_ != kRecords) Fail(kBadFileNumber);
    if (record < 1) Fail(kBadRecordNumber);
    std::string bytes(static_cast<size_t>(recordLength_), '\0');
    const off_t start = static_cast<off_t>(record - 1) * recordLength_;
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(fd_, bytes.data() + got, bytes.size() - got, start + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(kDeviceIoError);
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

void Dos::OpenInput(std::string_view name) { OpenExisting(name, kInput); }

void Dos::OpenBinary(std::string_view name) { OpenExisting(name, kBinary); }

void Dos::ReadBytes(int32_t position, std::string& buffer) {
    CheckInjectedFault();
    if (fd_ < 0 || mode_ != kBinary) Fail(kBadFileNumber);
    if (position < 1) Fail(kBadRecordNumber);
    size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::pread(fd_, buffer.data() + got, buffer.size() - got,
                                  position - 1 + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(kDeviceIoError);
        if (n == 0) Fail(kInputPastEnd);
        got += static_cast<size_t>(n);
    }
}

void Dos::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    mode_ = kClosed;
}

void Dos::SaveRecordFile(std::string_view name, std::string_view record) {
    CheckInjectedFault();  // step 1: the temporary file
    if (fd_ >= 0) Fail(kFileAlreadyOpen);
    Path p = Resolve(name);
    // A name that is all extension (".VTD") is no DOS name; here it would make
    // a hidden file that no search lists.
    if ((!p.onDisk && p.base.find_first_of("*?") != std::string::npos) || p.base[0] == '.')
        Fail(kBadFileName);
    if (!IsDirectory(p.directory)) Fail(kPathNotFound);
    // A link is kept: the file it leads to is the one replaced.
    if (char* real = ::realpath(p.path.c_str(), nullptr)) {
        p.path = real;
        std::free(real);
        p.directory = p.path.substr(0, p.path.rfind('/'));
        if (p.directory.empty()) p.directory = "/";
    }

    FileGuard old;
    mode_t mode = 0;
    struct stat st {};
    if (::stat(p.path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) Fail(kPathFileAccessError);
        if (::access(p.path.c_str(), W_OK) != 0) Fail(kPermissionDenied);
        old.fd = ::open(p.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (old.fd < 0) FailFromErrno(errno, p.directory);
        mode = st.st_mode & 07777;
    } else {
        mode = ::umask(0);  // read the mask a new file gets
        ::umask(mode);
        mode = 0666 & ~mode;
    }

    std::string temp = p.directory + "/.vitrano-save-XXXXXX";
    FileGuard out;
    out.fd = ::mkstemp(temp.data());
    if (out.fd < 0) FailFromErrno(errno, p.directory);
    out.unlinkPath = temp;

    CheckInjectedFault();  // step 2: writing the new contents
    WriteAll(out.fd, record, p.directory);
    if (old.fd >= 0) {
        char chunk[8192];
        off_t at = static_cast<off_t>(record.size());
        for (;;) {
            const ssize_t n = ::pread(old.fd, chunk, sizeof chunk, at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) Fail(kDeviceIoError);
            if (n == 0) break;
            WriteAll(out.fd, std::string_view(chunk, static_cast<size_t>(n)), p.directory);
            at += n;
        }
    }
    if (::fchmod(out.fd, mode) != 0 || ::fsync(out.fd) != 0) FailFromErrno(errno, p.directory);

    CheckInjectedFault();  // step 3: the new file replaces the old one
    if (::rename(temp.c_str(), p.path.c_str()) != 0) FailFromErrno(errno, p.directory);
    out.unlinkPath.clear();
}

void Dos::Delete(std::string_view fileSpec) {
    CheckInjectedFault();
    const Path p = Resolve(fileSpec);
    if (!IsDirectory(p.directory)) Fail(kPathNotFound);
    bool any = false;
    for (const std::string& name : OrdinaryFiles(p.directory)) {
        if (!DosNameMatches(p.base, DosNameFromDisk(name))) continue;
        if (::unlink((p.directory + "/" + name).c_str()) != 0) FailFromErrno(errno, p.directory);
        any = true;
    }
    if (!any) Fail(kFileNotFound);
}

std::string Dos::FirstMatch(std::string_view fileSpec) {
    CheckInjectedFault();
    matches_.clear();
    nextMatch_ = 0;
    const Path p = Resolve(fileSpec);
    if (!IsDirectory(p.directory)) Fail(kPathNotFound);
    for (const std::string& name : OrdinaryFiles(p.directory)) {
        std::string shown = DosNameFromDisk(name);
        if (DosNameMatches(p.base, shown)) matches_.push_back(std::move(shown));
    }
    std::sort(matches_.begin(), matches_.end(), LessNoCase);  // as the program sees them
    return NextMatch();
}

std::string Dos::NextMatch() {
    if (nextMatch_ >= matches_.size()) return {};
    return matches_[nextMatch_++];
}

}  // namespace platform
