// Writing a picture of palette indices as an indexed-colour PNG (libpng).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace render {

struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // one palette index per pixel, row by row
};

// Writes the picture with the 16 colours given as 0xRRGGBB; returns an empty
// string, or what went wrong.
std::string WritePng(const std::string& path, const IndexedPicture& picture,
                     const std::array<uint32_t, 16>& palette);

}  // namespace render
