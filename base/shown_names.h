// A file name as a message shows it. A name on the host may hold any byte
// but "/" and NUL, so a newline or an escape sequence in one must not reach
// a terminal, nor break a message box's lines: such bytes are shown as
// \xNN, the rest as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class ShownOn : uint8_t {
    // The program's own screen, code page 437: control codes, DEL and the
    // "|" that ends a line of a box are escaped; codes 128..255 are letters.
    kScreen,
    // Standard error, UTF-8: control codes, DEL, the C1 controls and every
    // byte that is no part of a UTF-8 character are escaped.
    kTerminal,
};

// The name (or a message holding names) made safe to show there.
std::string ShownName(std::string_view name, ShownOn where = ShownOn::kScreen);

}  // namespace platform
