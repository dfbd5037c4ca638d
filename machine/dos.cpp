// DOS-style file services over the host's POSIX file system.
#include "machine/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "base/dos_names.h"
#include "base/program_directory.h"
#include "machine/host_files.h"

namespace platform {

namespace {

enum FileMode { kClosed = 0, kRecords, kInput, kBinary };

constexpr std::pair<int16_t, std::string_view> kErrorTexts[] = {
    {kBadFileNumber, "Bad file name or number"},
    {kFileNotFound, "File not found"},
    {kFileAlreadyOpen, "File already open"},
    {kFileAlreadyExists, "File already exists"},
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

bool IsDirectory(FileSystemCalls& sys, const std::string& path) {
    struct stat st {};
    return sys.Stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The DOS error for a failed host call on a file inside `directory`.
[[noreturn]] void FailFromErrno(FileSystemCalls& sys, int error, const std::string& directory) {
    switch (error) {
        case ENOENT: Fail(IsDirectory(sys, directory) ? kFileNotFound : kPathNotFound);
        case ENOTDIR: Fail(kPathNotFound);
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: Fail(kPermissionDenied);
        case EISDIR:
        case ENXIO:  // a pipe with no reader, or a device without its unit
        case EWOULDBLOCK: Fail(kPathFileAccessError);
        case ENOSPC:
        case EDQUOT:
        case EFBIG: Fail(kDiskFull);
        case EIO: Fail(kDeviceIoError);
        case ENOMEDIUM: Fail(kDiskNotReady);
        case ENODEV: Fail(kDeviceUnavailable);
        case ENAMETOOLONG: Fail(kBadFileName);
        case EEXIST: Fail(kFileAlreadyExists);
        case EMFILE:
        case ENFILE: Fail(kTooManyFiles);
        default: Fail(kPathFileAccessError);
    }
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool LessNoCase(const std::string& a, const std::string& b) {
    const auto cmp = [](char x, char y) {  // as bytes: the code page 437 letters after ASCII
        return static_cast<unsigned char>(Upper(x)) < static_cast<unsigned char>(Upper(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), cmp)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), cmp)) return false;
    return a < b;  // same letters: a stable order all the same
}

// A directory being read, closed when it goes out of scope.
struct DirectoryReader {
    FileSystemCalls& sys;
    DIR* dir;
    DirectoryReader(FileSystemCalls& s, const std::string& path)
        : sys(s), dir(s.Opendir(path.c_str())) {}
    ~DirectoryReader() {
        if (dir) sys.Closedir(dir);
    }
};

// The entry of a directory that the program's `name` (code page 437) stands
// for, case ignored: the name in UTF-8 when it exists so, else the first
// entry the program sees under that name (a "?" in it standing for a
// character it cannot show), else the name in UTF-8 (a file about to be
// created). `found` tells whether an entry was found.
std::string SpelledOnDisk(FileSystemCalls& sys, const std::string& directory,
                          const std::string& name, bool* found = nullptr) {
    const std::string asGiven = DiskNameFromDos(name);
    struct stat st {};
    bool exists = sys.Lstat((directory + "/" + asGiven).c_str(), &st) == 0;
    std::string spelled = asGiven;
    if (!exists) {
        DirectoryReader reader(sys, directory);
        std::vector<std::string> same;
        for (std::string entry; reader.dir && sys.Readdir(reader.dir, entry);)
            if (SameFileName(DosNameFromDisk(entry), name)) same.push_back(entry);
        exists = !same.empty();
        if (exists) spelled = *std::min_element(same.begin(), same.end(), LessNoCase);
    }
    if (found) *found = exists;
    return spelled;
}

// Lists the ordinary files of a directory: not hidden, not directories.
std::vector<std::string> OrdinaryFiles(FileSystemCalls& sys, const std::string& directory) {
    DirectoryReader reader(sys, directory);
    if (!reader.dir) FailFromErrno(sys, errno, {});
    std::vector<std::string> names;
    std::string name;
    while (sys.Readdir(reader.dir, name)) {
        if (name.empty() || name[0] == '.') continue;
        struct stat st {};
        if (sys.Stat((directory + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    if (errno != 0) FailFromErrno(sys, errno, directory);
    std::sort(names.begin(), names.end(), LessNoCase);
    return names;
}

}  // namespace

std::string_view DosErrorText(int16_t number) {
    for (const auto& [n, text] : kErrorTexts)
        if (n == number) return text;
    return "Unprintable error";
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
#ifdef VITRANO_PAGE_DATA_DIR
    // A page has no program file: the files that ship with it are packed
    // into its own file system.
    dataDirectories.push_back(VITRANO_PAGE_DATA_DIR);
    // Its working directory is kept in the browser's storage; the dot keeps
    // the folder off the page's list of files.
    configDirectory = ".vitrano";
#else
    if (const std::string exe = ProgramDirectory(); !exe.empty())
        dataDirectories.push_back(exe + "/data");
    if (const char* home = std::getenv("HOME")) homeDirectory = home;
    // The XDG base directories: $XDG_CONFIG_HOME when it is an absolute
    // path, else ~/.config.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        configDirectory = std::string(config) + "/vitrano";
    else if (!homeDirectory.empty())
        configDirectory = homeDirectory + "/.config/vitrano";
#endif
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
    if (!IsValidPath(text, FileField::kSearch)) Fail(kBadFileName);
    std::replace(text.begin(), text.end(), '\\', '/');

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
        if (!component.empty()) p.directory += "/" + SpelledOnDisk(*calls, p.directory, component);
        start = slash + 1;
    }
    p.path = p.directory + "/" + SpelledOnDisk(*calls, p.directory, p.base, &p.onDisk);
    return p;
}

void Dos::OpenExisting(std::string_view name, int mode) {
    if (fd_ >= 0) Fail(kFileAlreadyOpen);
    const Path p = Resolve(name);
    if (!p.onDisk && p.base.find_first_of("*?") != std::string::npos) Fail(kBadFileName);
    struct stat st {};
    const int fd = OpenOrdinaryFile(*calls, p.path, O_RDONLY, st);
    if (fd < 0) FailFromErrno(*calls, errno, p.directory);
    fd_ = fd;
    mode_ = mode;
}

void Dos::OpenRecords(std::string_view name, int16_t recordLength) {
    if (recordLength <= 0) Fail(kBadRecordNumber);
    OpenExisting(name, kRecords);
    recordLength_ = recordLength;
}

std::string Dos::ReadRecord(int32_t record) {
    if (fd_ < 0 || mode_ != kRecords) Fail(kBadFileNumber);
    if (record < 1) Fail(kBadRecordNumber);
    std::string bytes;
    const off_t start = static_cast<off_t>(record - 1) * recordLength_;
    if (const int error = ReadAt(*calls, fd_, bytes, static_cast<size_t>(recordLength_), start))
        FailFromErrno(*calls, error, {});
    return bytes;
}

void Dos::OpenInput(std::string_view name) { OpenExisting(name, kInput); }

void Dos::OpenBinary(std::string_view name) { OpenExisting(name, kBinary); }

void Dos::ReadBytes(int32_t position, std::string& buffer) {
    if (fd_ < 0 || mode_ != kBinary) Fail(kBadFileNumber);
    if (position < 1) Fail(kBadRecordNumber);
    std::string bytes;
    if (const int error = ReadAt(*calls, fd_, bytes, buffer.size(), position - 1))
        FailFromErrno(*calls, error, {});
    if (bytes.size() < buffer.size()) Fail(kInputPastEnd);
    buffer = std::move(bytes);
}

int32_t Dos::LengthOfFile() {
    if (fd_ < 0 || mode_ != kBinary) Fail(kBadFileNumber);
    struct stat st {};
    if (calls->Fstat(fd_, &st) != 0) FailFromErrno(*calls, errno, {});
    return static_cast<int32_t>(std::min<off_t>(st.st_size, INT32_MAX));
}

void Dos::Close() {
    if (fd_ >= 0) calls->Close(fd_);
    fd_ = -1;
    mode_ = kClosed;
}

void Dos::SaveRecordFile(std::string_view name, std::string_view record) {
    ReplaceFile(name, record, true);
    if (changed) changed();
}

void Dos::SaveFile(std::string_view name, std::string_view bytes) {
    ReplaceFile(name, bytes, false);
    if (changed) changed();
}

std::string TodayDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d", &local);
    return date;
}

std::string Dos::ReadFile(std::string_view name, size_t limit) {
    OpenExisting(name, kBinary);
    // What the file holds and a byte more, never past limit + 1: the buffer
    // is as large as the file, not as the limit.
    struct stat st {};
    size_t wanted = limit + 1;
    if (calls->Fstat(fd_, &st) == 0 && st.st_size >= 0)
        wanted = std::min(wanted, static_cast<size_t>(st.st_size) + 1);
    std::string bytes;
    const int error = ReadAt(*calls, fd_, bytes, wanted, 0);
    Close();
    if (error != 0) FailFromErrno(*calls, error, {});
    return bytes;
}

void Dos::SaveNewFile(std::string_view name, std::string_view bytes) {
    ReplaceFile(name, bytes, false, true);
    if (changed) changed();
}

void Dos::ReplaceFile(std::string_view name, std::string_view bytes, bool keepRest,
                      bool onlyNew) {
    if (fd_ >= 0) Fail(kFileAlreadyOpen);
    const Path p = Resolve(name);
    // A name that is all extension (".VTD") is no DOS name; here it would make
    // a hidden file that no search lists.
    if ((!p.onDisk && p.base.find_first_of("*?") != std::string::npos) || p.base[0] == '.')
        Fail(kBadFileName);
    if (!IsDirectory(*calls, p.directory)) Fail(kPathNotFound);
    std::string directory;
    if (const int error =
            ReplaceFileContents(*calls, p.path, bytes, keepRest, directory, onlyNew))
        FailFromErrno(*calls, error, directory);
}

bool Dos::NameTaken(std::string_view name) const {
    try {
        return Resolve(name).onDisk;
    } catch (const DosError&) { return false; }
}

std::optional<FileStamp> Dos::StampOf(std::string_view name) const {
    struct stat st {};
    try {
        if (calls->Stat(Resolve(name).path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
    } catch (const DosError&) { return std::nullopt; }
    return FileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                     static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec),
                     static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

std::string Dos::HostDirectoryOf(std::string_view name) const { return Resolve(name).directory; }

void Dos::MakeDirectories(std::string_view name) {
    std::string text(name);
    std::replace(text.begin(), text.end(), '\\', '/');
    for (size_t slash = text.find('/', 1);; slash = text.find('/', slash + 1)) {
        const std::string part = text.substr(0, slash);
        if (!part.empty()) {
            const Path p = Resolve(part);
            if (!IsDirectory(*calls, p.path) && calls->Mkdir(p.path.c_str(), 0700) != 0 &&
                !(errno == EEXIST && IsDirectory(*calls, p.path)))
                FailFromErrno(*calls, errno, p.directory);
        }
        if (slash == std::string::npos) break;
    }
    if (changed) changed();
}

void Dos::Delete(std::string_view fileSpec) {
    const Path p = Resolve(fileSpec);
    if (!IsDirectory(*calls, p.directory)) Fail(kPathNotFound);
    bool any = false;
    for (const std::string& name : OrdinaryFiles(*calls, p.directory)) {
        if (!DosNameMatches(p.base, DosNameFromDisk(name))) continue;
        if (calls->Unlink((p.directory + "/" + name).c_str()) != 0) {
            if (any && changed) changed();  // what went before is gone all the same
            FailFromErrno(*calls, errno, p.directory);
        }
        any = true;
    }
    if (!any) Fail(kFileNotFound);
    if (changed) changed();
}

std::string Dos::FirstMatch(std::string_view fileSpec) {
    matches_.clear();
    nextMatch_ = 0;
    const Path p = Resolve(fileSpec);
    if (!IsDirectory(*calls, p.directory)) Fail(kPathNotFound);
    for (const std::string& name : OrdinaryFiles(*calls, p.directory)) {
        std::string shown = DosNameFromDisk(name);
        if (DosNameMatches(p.base, shown)) matches_.push_back(std::move(shown));
    }
    std::sort(matches_.begin(), matches_.end(), LessNoCase);  // as the program sees them
    return NextMatch();
}

std::vector<std::string> Dos::Folders(std::string_view fileSpec) {
    const Path p = Resolve(fileSpec);
    DirectoryReader reader(*calls, p.directory);
    if (!reader.dir) FailFromErrno(*calls, errno, p.directory);
    std::vector<std::string> folders;
    for (std::string name; calls->Readdir(reader.dir, name);) {
        if (name.empty() || name[0] == '.') continue;
        if (IsDirectory(*calls, p.directory + "/" + name)) folders.push_back(DosNameFromDisk(name));
    }
    if (errno != 0) FailFromErrno(*calls, errno, p.directory);
    std::sort(folders.begin(), folders.end(), LessNoCase);
    return folders;
}

std::string Dos::NextMatch() {
    if (nextMatch_ >= matches_.size()) return {};
    return matches_[nextMatch_++];
}

}  // namespace platform
