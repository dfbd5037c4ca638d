// A photograph or drawing (PNG, JPEG, GIF, BMP) made into a design's screen:
// decoded by the stb image loader, drawn by libchafa in what a design holds,
// code page 437's blocks, half blocks, shades and line characters, its
// colours matched to the 16 foreground and 8 background colours (16 with iCE
// colours) and dithered over the cells as asked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace formats {

// The largest picture taken, in pixels a side and in all: far beyond any
// photograph's detail an 80 x 25 screen can show, and the most a decoder is
// asked to hold (a hostile header can claim billions).
inline constexpr int kWidestPicturePixels = 16384;
// The largest picture file read: a photograph's may be larger than any
// screen's file.
inline constexpr size_t kLargestPictureFile = 64u << 20;
inline constexpr long long kLargestPicturePixels = 64ll << 20;

enum class Dithering { kNone, kOrdered, kDiffusion };

struct PictureImportOptions {
    Dithering dithering = Dithering::kDiffusion;
    bool iceColours = false;  // backgrounds of all 16 colours, as attribute bit 7
};

struct PictureImport {
    std::string screen;   // kScreenBytes when made, empty when refused
    std::string refusal;  // why the file was refused
    bool ok() const { return refusal.empty(); }
};

// Whether the bytes start as a picture file the loader reads.
bool IsPictureFile(std::string_view file);
// The picture fitted into the screen's 640 x 350 pixels, its proportions
// kept and centred on black.
PictureImport ImportPicture(std::string_view file, const PictureImportOptions& options);

}  // namespace formats
