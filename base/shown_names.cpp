/*
 * Copies a name and escapes what would act on the place that shows it, judging single bytes for
 * the screen and decoded UTF-8 characters for the terminal.
 */
#include "base/shown_names.h"

#include <cstdint>
#include <cstdio>

#include "base/codepage437.h"

namespace platform {

namespace {

void AppendEscaped(std::string& out, std::string_view bytes) {
    for (const unsigned char c : bytes) {
        // Four characters and the closing NUL: byte 0x0A becomes "\x0A".
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        out += escaped;
    }
}

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

}  // namespace

std::string ShownName(std::string_view name, ShownOn where) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        if (where == ShownOn::kScreen) {
            const auto c = static_cast<unsigned char>(name[i]);
            if (c < 0x20 || c == 0x7F || c == '|')
                AppendEscaped(out, name.substr(i, 1));
            else
                out += name[i];
            ++i;
            continue;
        }
        const size_t start = i;
        const char32_t c = cp437::DecodeUtf8(name, i);
        // The length tells a malformed byte from a real U+FFFD in the name, which takes three
        // bytes and is kept.
        const std::string_view bytes = name.substr(start, i - start);
        // A byte that is no UTF-8 decodes alone as the replacement character.
        if (IsControl(c) || (c == U'\uFFFD' && bytes.size() == 1))
            AppendEscaped(out, bytes);
        else
            out += bytes;
    }
    return out;
}

}  // namespace platform
