// SAUCE, the record that art files carry at their end: "SAUCE00", the title,
// author and group, the date, the file's size and kind, its width and lines,
// the number of comment lines and flags (iCE colours, letter spacing), and
// the name of the font it was drawn in. Before it stand an end-of-file byte
// 1Ah and an optional comment block ("COMNT" and 64-byte lines).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formats {

inline constexpr size_t kSauceSize = 128;

// The data types, and the file types of character data, that the readers
// tell apart.
inline constexpr uint8_t kSauceCharacter = 1;
inline constexpr uint8_t kSauceBinaryText = 5;
inline constexpr uint8_t kSauceXBin = 6;
inline constexpr uint8_t kSauceAnsi = 1;
inline constexpr uint8_t kSaucePcBoard = 4;
inline constexpr uint8_t kSauceAvatar = 5;
inline constexpr uint8_t kSauceTundraDraw = 8;

struct Sauce {
    std::string title, author, group;                     // blanks at the end dropped when read
    std::string date;                                     // CCYYMMDD
    uint32_t fileSize = 0;                                // the bytes before the end-of-file byte
    uint8_t dataType = 1;                                 // 1 character, 5 binary text, 6 XBin
    uint8_t fileType = 1;                                 // for character data: 1 ANSI
    uint16_t info1 = 0, info2 = 0, info3 = 0, info4 = 0;  // width and lines for text
    uint8_t comments = 0;
    uint8_t flags = 0;
    std::string fontName;

    static constexpr uint8_t kIceColors = 0x01;
    static constexpr uint8_t kEightPixelLetters = 0x02;  // letter spacing 01
};

// A file split into its content and its SAUCE record. Without a record the
// content is the whole file. With one, the record, the comment block (when
// the file really holds as many lines as the record claims) and the
// end-of-file byte before them are cut off.
struct SauceSplit {
    std::optional<Sauce> sauce;
    std::string_view content;
};
SauceSplit SplitSauce(std::string_view file);

// The 128 bytes of a record; texts are padded with blanks or cut to their
// fields, the font name padded with zeros.
std::string SauceBytes(const Sauce& sauce);
// Content, the end-of-file byte and the record, the size filled in.
std::string WithSauce(std::string_view content, Sauce sauce);

}  // namespace formats
