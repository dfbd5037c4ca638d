#include "base/dos_names.h"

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

}  // namespace platform
