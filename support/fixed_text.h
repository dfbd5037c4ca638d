// A fixed-length text field of the tables (titles, items, captions, edit
// texts): a longer text is cut, a shorter one padded with blanks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace support {

template <size_t N>
struct FixedText {
    std::array<char, N> bytes;

    constexpr FixedText() { bytes.fill(' '); }
    constexpr void Set(std::string_view s) {
        bytes.fill(' ');
        s.copy(bytes.data(), std::min(s.size(), N));
    }
    constexpr std::string_view view() const { return {bytes.data(), N}; }
    // The text without trailing blanks.
    constexpr std::string_view Trimmed() const {
        const std::string_view v = view();
        const size_t end = v.find_last_not_of(' ');
        return end == std::string_view::npos ? std::string_view{} : v.substr(0, end + 1);
    }
    constexpr const char* data() const { return bytes.data(); }
    static constexpr size_t size() { return N; }
    constexpr char operator[](size_t i) const { return bytes[i]; }
};

}  // namespace support
