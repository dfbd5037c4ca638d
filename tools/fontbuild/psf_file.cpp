/*
 * Reads a whole console font file into memory through zlib, 16384 bytes at a time, and hands the
 * bytes with the path to ParsePsf.
 */
#include "tools/fontbuild/psf_file.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace fontbuild {

PsfFont ReadPsfFile(const std::string& path) {
    // gzopen reads uncompressed files transparently as well.
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
    if (!file) throw FontError(path + ": cannot open: " + std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    for (;;) {
        const int n = gzread(file.get(), chunk, sizeof chunk);
        if (n < 0) {
            int code = 0;
            const char* message = gzerror(file.get(), &code);
            // Z_ERRNO means the system call failed, so errno has the reason. The text is copied
            // before unwinding closes the file, which owns zlib's message.
            throw FontError(path +
                            ": cannot read: " + (code == Z_ERRNO ? std::strerror(errno) : message));
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return ParsePsf(bytes, path);
}

}  // namespace fontbuild
