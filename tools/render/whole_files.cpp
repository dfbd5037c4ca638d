#include "tools/render/whole_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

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
    std::error_code ec;
    const fs::file_status old = fs::status(path, ec);  // through a link
    // A name that cannot be followed (a link to itself) is refused, not
    // replaced by the picture.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        error = CannotWrite(path, ec.value());
        return false;
    }
    if (fs::is_directory(old)) {
        error = CannotWrite(path, EISDIR);
        return false;
    }
    if (fs::exists(old) && !fs::is_regular_file(old)) return WriteInto(path, bytes, error);
    fs::path target(path);
    if (fs::exists(old) && fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path linked = fs::canonical(path, ec);
        if (!ec) target = linked;
    }
    // The temporary file takes a name no entry has (mkstemp creates it
    // exclusively): under a fixed name, a link left there by anyone who may
    // write the directory would have been opened and written through.
    std::string temp = target.string() + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = CannotWrite(path, errno);
        return false;
    }
    mode_t mode = static_cast<mode_t>(old.permissions()) & 07777;
    if (!fs::exists(old)) {
        const mode_t mask = ::umask(0);  // read the mask a new file gets
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool written = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0;
    int failure = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written) {
        fs::rename(temp, target, ec);
        if (!ec) return true;
        failure = ec.value();
    }
    error = CannotWrite(path, failure);
    fs::remove(temp, ec);
    return false;
}

}  // namespace render
