// Screens for the codec tests.
#pragma once

#include <cstdint>
#include <string>

#include "formats/text_screen.h"

namespace testing_samples {

// Every character code and every attribute: cell i holds character i mod 256
// and attribute i * 97 mod 256 (97 is odd, so the first 256 cells already
// take every attribute once).
inline std::string EveryByteScreen() {
    std::string s(formats::kScreenBytes, '\0');
    for (size_t i = 0; i < formats::kScreenBytes / 2; ++i) {
        s[i * 2] = static_cast<char>(i % 256);
        s[i * 2 + 1] = static_cast<char>((i * 97) % 256);
    }
    return s;
}

inline uint8_t CharOf(const std::string& screen, int row, int column) {
    return static_cast<uint8_t>(screen[static_cast<size_t>(row * 80 + column) * 2]);
}
inline uint8_t AttrOf(const std::string& screen, int row, int column) {
    return static_cast<uint8_t>(screen[static_cast<size_t>(row * 80 + column) * 2 + 1]);
}

// The first cell where two screens differ, as "row R column C", or "".
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return "row " + std::to_string(i / 160 + 1) + " column " +
                   std::to_string(i % 160 / 2 + 1) + (i % 2 ? " (attribute)" : " (character)");
    return {};
}

}  // namespace testing_samples
