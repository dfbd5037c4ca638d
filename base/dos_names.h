// File names as the program holds them (code page 437 bytes, as DOS had
// them) and as the host's file system holds them (UTF-8), converted both
// ways by the file services.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A name on disk as the program sees it: each character as its code page
// 437 code, and "?" for one that has none, for a control character, and for
// each byte that is not UTF-8. Only a name of such characters changes on
// the way back; the file services find it by this form all the same.
std::string DosNameFromDisk(std::string_view diskName);

// A name the program gives, as the disk holds it: each code as its
// character in UTF-8 (the control codes below 32, which no DOS name holds,
// as they stand).
std::string DiskNameFromDos(std::string_view dosName);

}  // namespace platform
