#include "tools/render/whole_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "machine/host_files.h"

namespace render {

namespace {

namespace fs = std::filesystem;

// Writes all the bytes to an open descriptor; false with errno set when a
// write fails.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string CannotWrite(const std::string& path, int error) {
    return "cannot write " + path + ": " + std::strerror(error);
}

// A device or a pipe: the bytes go straight in.
bool WriteInto(const std::string& path, const std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        error = CannotWrite(path, errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes);
    const int writeError = errno;
    if (::close(fd) != 0 && written) {
        error = CannotWrite(path, errno);
        return false;
    }
    if (!written) error = CannotWrite(path, writeError);
    return written;
}

}  // namespace

bool ReadLimited(const std::string& path, size_t limit, const std::string& what, std::string& bytes,
                 std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    bytes.clear();
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        if (bytes.size() > limit) {
            error = path + " is too large to be " + what;
            return false;
        }
    }
    if (in.bad()) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool IsOtherFile(const std::string& input, const std::string& output, std::string& error) {
    std::error_code ec;
    if (!fs::equivalent(input, output, ec) || ec) return true;
    error = "cannot write " + output + ": " + output + " is the file read";
    return false;
}

bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error) {
    platform::FileSystemCalls& host = platform::FileSystemCalls::Host();
    std::string target = path;
    if (const int failure = platform::FollowLinks(host, target)) {
        error = CannotWrite(path, failure);  // a link that leads round in a circle
        return false;
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return WriteInto(target, bytes, error);
    // As the designer saves: the file's permissions honoured, a link kept
    // and the file it leads to written, no failure leaving a half file.
    std::string directory;
    if (const int failure = platform::ReplaceFileContents(host, target, bytes, false, directory)) {
        error = CannotWrite(path, failure);
        return false;
    }
    return true;
}

}  // namespace render
