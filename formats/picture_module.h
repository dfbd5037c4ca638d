// The picture codecs as a module of their own (vitrano-pictures.so beside the
// program): reading a photograph takes the stb loader and libchafa with GLib,
// writing a PNG libpng, and a designer that never touches a picture should
// not load them at its start. The module hands out its codecs as one table;
// the program's stand-ins for them (picture_loader.cpp) load it the first
// time one is called.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/picture_import.h"
#include "formats/png_file.h"

namespace formats {

inline constexpr const char* kPictureModuleFile = "vitrano-pictures.so";
inline constexpr const char* kPictureCodecsName = "VitranoPictureCodecs";

struct PictureCodecs {
    bool (*isPictureFile)(std::string_view file);
    PictureImport (*importPicture)(std::string_view file, const PictureImportOptions& options);
    bool (*encodePng)(const IndexedPicture& picture, const std::array<uint32_t, 16>& palette,
                      std::string& png, std::string& error);
};

}  // namespace formats

// The module's one entry: its table of codecs.
extern "C" const formats::PictureCodecs* VitranoPictureCodecs();
