// Pictures for the tests of Import Picture, and what a screen shows of them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testing_samples {

// A 24-bit BMP file of `width` x `height` pixels coloured by `rgb(x, y)`.
inline std::string Bmp(int width, int height, const std::function<uint32_t(int, int)>& rgb) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t dataBytes = static_cast<uint32_t>(rowBytes * height);
    std::string out = "BM";
    auto put32 = [&out](uint32_t v) {
        for (int k = 0; k < 4; ++k) out += static_cast<char>(v >> (8 * k));
    };
    auto put16 = [&out](uint16_t v) { out += {static_cast<char>(v), static_cast<char>(v >> 8)}; };
    put32(54 + dataBytes);
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(height));
    put16(1);
    put16(24);
    put32(0);
    put32(dataBytes);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int y = height - 1; y >= 0; --y) {  // bottom row first
        std::string row;
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgb(x, y);
            row += {static_cast<char>(c), static_cast<char>(c >> 8), static_cast<char>(c >> 16)};
        }
        row.resize(static_cast<size_t>(rowBytes), '\0');
        out += row;
    }
    return out;
}

// The colour a cell shows most of: its background for a blank, its
// foreground for a full block; none for anything between.
inline int ShownColour(const std::string& screen, int row, int column) {
    const size_t at = static_cast<size_t>(row * 80 + column) * 2;
    const auto c = static_cast<uint8_t>(screen[at]), attr = static_cast<uint8_t>(screen[at + 1]);
    if (c == ' ') return (attr >> 4 & 7) | (attr & 0x80 ? 8 : 0);
    if (c == 0xDB) return attr & 15;
    return -1;
}

}  // namespace testing_samples
