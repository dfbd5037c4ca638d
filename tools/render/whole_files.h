// The files vitrano-render reads and writes, each read or written whole: an
// input is refused past the bytes its kind can hold, and an output appears
// only once it is complete.
#pragma once

#include <cstddef>
#include <string>

namespace render {

// The whole file, refused past `limit` bytes as "too large to be `what`", so
// an endless or huge file is never read on.
bool ReadLimited(const std::string& path, size_t limit, const std::string& what, std::string& bytes,
                 std::string& error);

// False, saying so in `error`, when `output` names the file `input` names
// (by another name or link too): what is made of a file never replaces it.
bool IsOtherFile(const std::string& input, const std::string& output, std::string& error);

// Writes the file as the designer saves one (platform::ReplaceFileContents):
// a temporary file beside the target put in its place, a link kept and the
// file it leads to written, dangling or not, a file that may not be written
// refused with the reason and left as it was. A device or a pipe takes the
// bytes directly, and a directory is refused.
bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace render
