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

// The parts of a file specification such as "C:\ART\PIC.VTD" or
// "art/pic.vtd": a drive, a directory (either slash) and a file name.
// The directory, drive included, with the separator that ends it ("C:\ART\");
// empty for a bare name.
std::string_view DirectoryPart(std::string_view path);
// The file name alone ("PIC.VTD").
std::string_view FileNamePart(std::string_view path);
// The file name's extension from its last point, point included (".VTD"), as
// written; empty when it has none.
std::string_view ExtensionOf(std::string_view path);
// The path with the file name's extension, from its first point, replaced by
// `extension` (added when there is none). The point is sought in the file
// name only: "..\PIC" or "OLD.DIR\PIC" keeps its directory.
std::string WithExtension(std::string_view path, std::string_view extension);

// DOS names know no letter case: "pic.vtd" and "PIC.VTD" are one file.
std::string UpperCase(std::string_view text);
bool SameFileName(std::string_view a, std::string_view b);
// Whether `path` ends in `extension` (".VTD"), in any letter case.
bool HasExtension(std::string_view path, std::string_view extension);

}  // namespace platform
