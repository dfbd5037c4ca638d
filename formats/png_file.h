// A picture of palette indices as an indexed-colour PNG (libpng): what
// vitrano-render draws and the designer's Save As Picture writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // one palette index per pixel, row by row
};

// The PNG file's bytes of the picture with the 16 colours given as
// 0xRRGGBB; false with what went wrong in `error`.
// (Where no PNG library is built in, the page, false with a word on it.)
bool EncodePng(const IndexedPicture& picture, const std::array<uint32_t, 16>& palette,
               std::string& png, std::string& error);

}  // namespace formats
