// File names as the program holds them (code page 437 bytes, as DOS had
// them) and as the host's file system holds them (UTF-8), converted both
// ways by the file services.
#pragma once

#include <cstddef>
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
// name only: "..\PIC" or "OLD.DIR\PIC" keeps its directory. A name that
// ends in the extension in any letter case keeps every point before it.
std::string WithExtension(std::string_view path, std::string_view extension);

// DOS names know no letter case: "pic.vtd" and "PIC.VTD" are one file.
std::string UpperCase(std::string_view text);
bool SameFileName(std::string_view a, std::string_view b);
// Whether `path` ends in `extension` (".VTD"), in any letter case.
bool HasExtension(std::string_view path, std::string_view extension);

// --- what a file field takes ---

// The most bytes one name in a folder may take on disk: the limit of the
// host's file systems, and of the page's.
inline constexpr size_t kMaxNameBytes = 255;

// A field that searches (its file name may hold wildcards) or one that names
// the one file to write.
enum class FileField { kSearch, kName };

// The one rule of every file field: a path as the host has it, folders
// separated by "/" ("\" serves too) after an optional drive ("C:"), ending
// in a file name; each part at most kMaxNameBytes on disk, and no control
// character; "*" and "?" only in the file name, and only where the field
// searches. A "?" in a folder's name is the character it stands for where
// the name has one the program cannot show, as the folder is listed.
bool IsValidPath(std::string_view path, FileField field);

// Whether a file name (no folder) matches a wildcard pattern, case ignored.
// Name and extension (from the last point) are matched each on its own: "*"
// stands for any run of characters, "?" for one, or none at a part's end.
// So "*.*" takes every name, "*" and "*." the names without an extension.
bool DosNameMatches(std::string_view pattern, std::string_view name);

// The path with its file name put into the folder `folder` of its own
// folder, ".." the one above: "art/*.ANS" into "old" is "art/old/*.ANS", and
// back with ".." is "art/*.ANS" again, as a user walking the folders expects.
std::string InFolder(std::string_view path, std::string_view folder);
// Whether the path's folder has one above it: not so for the root ("/*.VTD").
bool HasFolderAbove(std::string_view path);

}  // namespace platform
