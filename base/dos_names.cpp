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

}  // namespace platform
