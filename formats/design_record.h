// The design file record: one fixed 4061-byte record holding a signature,
// the file name, the whole screen and the font number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/screen_geometry.h"

namespace formats {

inline constexpr size_t kDesignRecordSize = 4061;
inline constexpr size_t kSignatureSize = 43;
inline constexpr size_t kRecordNameSize = 12;
inline constexpr size_t kScreenImageSize = 4004;  // columns - 1, rows - 1, cells, two fillers
inline constexpr size_t kScreenCellBytes = screen::kBytes;  // character, attribute of each cell
inline constexpr std::string_view kDesignSignature = " Vitrano 1993, screen design file, v2.0. - ";
inline constexpr std::string_view kDesignExtension = ".VTD";

// The record, fields in file order; on disk the font is low byte first.
struct DesignRecord {
    std::array<char, kSignatureSize> signature{};
    std::array<char, kRecordNameSize> name{};     // blank-padded, written on save, never read
    std::array<char, kScreenImageSize> screen{};  // a ScreenImage of rows 1..25
    int16_t font = 0;                             // 0 = no font chosen, 1..10

    std::string Bytes() const;
    // Takes the fields from what a file held; bytes a short file lacks are 0.
    void Fill(std::string_view bytes);
    bool HasSignature() const;
    // The stored cells, row by row; the image's own header is not trusted.
    std::array<uint8_t, kScreenCellBytes> Cells() const;
};

// A design file's bytes as a record, or why they are none: a file of another
// size or without the signature. A font number outside 0..10 is kept as it
// stands; it names no font to load.
struct DecodedDesign {
    DesignRecord record;
    std::string error;  // empty when the bytes are a design
};
DecodedDesign DecodeDesign(std::string_view bytes);

// A record for a design saved under `name` (cut to the name field): the
// signature, the 4000 bytes of cells in a whole-screen image, the font.
DesignRecord MakeDesignRecord(std::string_view name, std::string_view cells, int16_t font);

}  // namespace formats
