#include "base/dos_names.h"

#include <algorithm>
#include <cctype>

#include "base/codepage437.h"

namespace platform {

std::string DosNameFromDisk(std::string_view diskName) {
    std::string out;
    for (size_t i = 0; i < diskName.size();) {
        const char32_t cp = cp437::DecodeUtf8(diskName, i);
        const auto code = cp == 0x7F ? std::nullopt : cp437::FromUnicode(cp);
        out += code && *code >= 0x20 ? static_cast<char>(*code) : '?';
    }
    return out;
}

std::string DiskNameFromDos(std::string_view dosName) {
    std::string out;
    for (const unsigned char c : dosName)
        cp437::AppendUtf8(out, c < 0x20 ? c : cp437::kToUnicode[c]);
    return out;
}

std::string_view DirectoryPart(std::string_view path) {
    const size_t end = path.find_last_of(":\\/");
    return end == std::string_view::npos ? std::string_view{} : path.substr(0, end + 1);
}

std::string_view FileNamePart(std::string_view path) {
    return path.substr(DirectoryPart(path).size());
}

std::string_view ExtensionOf(std::string_view path) {
    const std::string_view name = FileNamePart(path);
    const size_t point = name.rfind('.');
    return point == std::string_view::npos ? std::string_view{} : name.substr(point);
}

std::string WithExtension(std::string_view path, std::string_view extension) {
    // A long name that ends in the extension already keeps its other points:
    // "my.best.vtd" is saved as itself, not as "my.VTD".
    if (!extension.empty() && HasExtension(path, extension))
        return std::string(path.substr(0, path.size() - extension.size())) + std::string(extension);
    const size_t start = DirectoryPart(path).size();
    return std::string(path.substr(0, path.find('.', start))) + std::string(extension);
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool SameFileName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

bool HasExtension(std::string_view path, std::string_view extension) {
    return path.size() >= extension.size() &&
           SameFileName(path.substr(path.size() - extension.size()), extension);
}

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// "C:" at the start of a path: the drive, which the folders follow.
size_t DriveLength(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))
               ? 2
               : 0;
}

// One part of a name: "*" stands for any run of characters, "?" for one or,
// at the part's end, none. Hand-written rather than fnmatch: there "[" would
// begin a set of characters, and names hold brackets as they are. A
// mismatch after a "*" lets that "*" take one character more and goes on
// from there, so no pattern costs more than its length times the name's.
bool PartMatches(std::string_view pattern, std::string_view text) {
    size_t p = 0, t = 0;
    size_t star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || SameFileName(pattern.substr(p, 1), text.substr(t, 1)))) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?')) ++p;
    return p == pattern.size();
}

std::pair<std::string_view, std::string_view> SplitAtLastPoint(std::string_view name) {
    const size_t point = name.rfind('.');
    if (point == std::string_view::npos) return {name, {}};
    return {name.substr(0, point), name.substr(point + 1)};
}

}  // namespace

bool IsValidPath(std::string_view path, FileField field) {
    path.remove_prefix(DriveLength(path));
    if (path.empty() || IsSeparator(path.back())) return false;
    for (size_t start = 0; start < path.size();) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::string_view part = path.substr(start, end - start);
        if (DiskNameFromDos(part).size() > kMaxNameBytes) return false;
        for (const char c : part)
            if (static_cast<unsigned char>(c) < 32) return false;
        // In a folder's name "?" stands for a character the program cannot
        // show (base/dos_names.h), as the folder is listed.
        const bool isFileName = end == path.size();
        const std::string_view wildcards = !isFileName                 ? "*"
                                           : field == FileField::kName ? "*?"
                                                                       : "";
        if (part.find_first_of(wildcards) != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

bool DosNameMatches(std::string_view pattern, std::string_view name) {
    const auto [patternName, patternExtension] = SplitAtLastPoint(pattern);
    const auto [nameName, nameExtension] = SplitAtLastPoint(name);
    return PartMatches(patternName, nameName) && PartMatches(patternExtension, nameExtension);
}

std::string InFolder(std::string_view path, std::string_view folder) {
    const size_t drive = DriveLength(path);
    std::string directory(DirectoryPart(path).substr(drive));
    const std::string_view fileName = FileNamePart(path);
    if (folder != "..") {
        directory += std::string(folder) + "/";
    } else if (!HasFolderAbove(path)) {
        // the root has none: ".." of it is itself
    } else {
        // The last folder named goes, unless it is itself a way up (or
        // none): then one more step up is added.
        size_t end = directory.size();
        while (end > 0 && IsSeparator(directory[end - 1])) --end;
        size_t start = end;
        while (start > 0 && !IsSeparator(directory[start - 1])) --start;
        const std::string_view last = std::string_view(directory).substr(start, end - start);
        if (last.empty() || last == ".." || last == ".")
            directory = directory.substr(0, last == "." ? start : directory.size()) + "../";
        else
            directory.erase(start);
    }
    return std::string(path.substr(0, drive)) + directory + std::string(fileName);
}

bool HasFolderAbove(std::string_view path) {
    const std::string_view directory = DirectoryPart(path).substr(DriveLength(path));
    return directory.empty() || !std::all_of(directory.begin(), directory.end(), IsSeparator);
}

}  // namespace platform
