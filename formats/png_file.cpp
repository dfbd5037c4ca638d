#include "formats/png_file.h"

#include <png.h>

#include <zlib.h>

#include <csetjmp>

namespace formats {

namespace {

// libpng reports a failure by a long jump back to the writer; the message
// is kept where the writer can read it.
void OnError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

void AppendBytes(png_structp png, png_bytep data, size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}
void FlushNothing(png_structp) {}

// The writing itself, between the jump's set-up and its target: only plain
// data lives here, so the jump skips no destructor.
bool WriteRows(png_structp png, png_infop info, std::string* out, const IndexedPicture& picture,
               const png_color* colours, uint8_t* row, size_t rowBytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, AppendBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, 16);
    // Flat runs of few colours: the up filter and run-length matching give
    // small files fast. The default matching took a busy screen (every cell
    // its own colours) twice the time of a plain one, searching back for
    // matches that seldom pay; runs cost the same on any screen, for a file
    // a fifth larger.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    const size_t pairs = static_cast<size_t>(picture.width) / 2;
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* from = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
        for (size_t i = 0; i < pairs; ++i)
            row[i] = static_cast<uint8_t>(from[2 * i] << 4 | from[2 * i + 1]);
        if (rowBytes > pairs) row[pairs] = static_cast<uint8_t>(from[2 * pairs] << 4);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool EncodePng(const IndexedPicture& picture, const std::array<uint32_t, 16>& palette,
               std::string& png, std::string& error) {
    png.clear();
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        error = "out of memory";
        return false;
    }
    png_color colours[16];
    for (size_t i = 0; i < palette.size(); ++i)
        colours[i] = {static_cast<png_byte>(palette[i] >> 16),
                      static_cast<png_byte>(palette[i] >> 8), static_cast<png_byte>(palette[i])};
    // Two pixels a byte: 16 colours need four bits.
    std::vector<uint8_t> row(static_cast<size_t>(picture.width + 1) / 2);
    const bool encoded = WriteRows(writer, info, &png, picture, colours, row.data(), row.size());
    png_destroy_write_struct(&writer, &info);
    return encoded;
}

}  // namespace formats
