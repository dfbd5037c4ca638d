// Reading the files of other art editors: ArtWorx (ADF), iCE Draw (IDF) and
// TundraDraw (TND).
#include <cstdint>
#include <string>

#include "formats/foreign_screens.h"
#include "formats/reading_parts.h"
#include "formats/sauce.h"

namespace formats {

namespace {

using reading::Finish;
using reading::TextCursor;
using reading::Word;

// ---- ArtWorx ----

// A version byte, 64 colours of three 6-bit levels, 256 glyphs of 16 lines.
constexpr size_t kAdfPalette = 64 * 3;
constexpr size_t kAdfFont = 256 * 16;
constexpr size_t kAdfHeader = 1 + kAdfPalette + kAdfFont;
// The 64-colour palette entries the 16 text colours show, as the adapter's
// palette registers choose them.
constexpr int kAdfTextColours[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// ---- iCE Draw ----

constexpr std::string_view kIdfId = "\x04" "1.";
constexpr size_t kIdfHeader = 12;  // the id, then left, top, right, bottom
constexpr size_t kIdfFont = 256 * 16;
constexpr size_t kIdfPalette = 16 * 3;
// A cell whose character is 01h begins a run: its length in the next byte
// (the byte after it unused), then the cell repeated. So the format's other
// readers take it, whatever the attribute beside the 01h.
constexpr uint8_t kIdfRun = 0x01;

// ---- TundraDraw ----

constexpr std::string_view kTundraId = "\x18TUNDRA24";
enum TundraCommand : uint8_t {
    kTundraPosition = 1,    // row, column: 32 bits each, big-endian
    kTundraForeground = 2,  // a character in a new foreground: 0, red, green, blue
    kTundraBackground = 4,  // a character on a new background
    kTundraBoth = 6,        // a character with both
};

uint32_t BigEndian32(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<uint8_t>(b[at + k]);
    return v;
}

}  // namespace

ScreenReading ReadArtworx(std::string_view file) {
    const std::string_view content = SplitSauce(file).content;
    if (content.size() < kAdfHeader)
        return ScreenReading::Refused(
            "The ADF file is damaged: it ends inside its palette or font.");
    const std::string_view cells = content.substr(kAdfHeader);
    if (cells.size() < 2) return ScreenReading::Refused("The ADF file holds no screen cells.");
    ScreenReading r = reading::CellRows(cells, kColumns, "ArtWorx");
    reading::TakeFont(r, content.substr(1 + kAdfPalette, kAdfFont), 16, 256);
    std::string textColours;
    for (const int entry : kAdfTextColours)
        textColours += content.substr(1 + static_cast<size_t>(entry) * 3, 3);
    reading::NotePalette(r, textColours);
    return r;
}

bool IsIceDraw(std::string_view file) { return file.substr(0, kIdfId.size()) == kIdfId; }

ScreenReading ReadIceDraw(std::string_view file) {
    const std::string_view content = SplitSauce(file).content;
    if (content.size() < kIdfHeader + kIdfFont + kIdfPalette || !IsIceDraw(content))
        return ScreenReading::Refused(
            "The IDF file is damaged: its header, font or palette is incomplete.");
    const uint16_t left = Word(content, 4), right = Word(content, 8);
    if (right < left)
        return ScreenReading::Refused("The IDF file is damaged: its area has no columns.");
    // The image is drawn from the screen's left edge up to the area's right.
    const int width = right + 1;
    const std::string_view image =
        content.substr(kIdfHeader, content.size() - kIdfHeader - kIdfFont - kIdfPalette);
    PictureCanvas canvas(width);
    int64_t cell = 0;
    const int64_t last = static_cast<int64_t>(width) * (canvas.tallest() + 1);
    auto put = [&](uint8_t c, uint8_t attr) {
        canvas.Put(cell / width, cell % width, c, attr);
        ++cell;
    };
    for (size_t i = 0; i + 1 < image.size() && cell < last; i += 2) {
        if (static_cast<uint8_t>(image[i]) != kIdfRun) {
            put(static_cast<uint8_t>(image[i]), static_cast<uint8_t>(image[i + 1]));
            continue;
        }
        if (i + 6 > image.size())
            return ScreenReading::Refused("The IDF file is damaged: its image ends inside a run.");
        const auto length = static_cast<uint8_t>(image[i + 2]);
        for (int k = 0; k < length && cell < last; ++k)
            put(static_cast<uint8_t>(image[i + 4]), static_cast<uint8_t>(image[i + 5]));
        i += 4;
    }
    ScreenReading r = Finish(std::move(canvas), "iCE Draw");
    const std::string_view font = content.substr(content.size() - kIdfFont - kIdfPalette, kIdfFont);
    reading::TakeFont(r, font, 16, 256);
    reading::NotePalette(r, content.substr(content.size() - kIdfPalette));
    return r;
}

bool IsTundraDraw(std::string_view file) { return file.substr(0, kTundraId.size()) == kTundraId; }

ScreenReading ReadTundraDraw(std::string_view file) {
    const SauceSplit split = SplitSauce(file);
    const std::string_view content = split.content;
    if (!IsTundraDraw(content))
        return ScreenReading::Refused("The TND file is damaged: its header is incomplete.");
    int width = kColumns;
    if (split.sauce && split.sauce->dataType == kSauceCharacter && split.sauce->info1 > 0)
        width = split.sauce->info1;
    TextCursor cursor(width);
    uint8_t fore = 7, back = 0;
    bool allExact = true;
    auto colour = [&](size_t at, bool background) {
        bool exact = false;
        const int c = reading::NearestColour(BigEndian32(content, at) & 0xFFFFFF, exact);
        allExact = allExact && exact;
        if (background)
            back = static_cast<uint8_t>(c);
        else
            fore = static_cast<uint8_t>(c);
    };
    auto damaged = [] {
        return ScreenReading::Refused("The TND file is damaged: it ends inside a command.");
    };
    for (size_t i = kTundraId.size(); i < content.size(); ++i) {
        const auto command = static_cast<uint8_t>(content[i]);
        uint8_t character = command;
        switch (command) {
            case kTundraPosition:
                if (i + 8 >= content.size()) return damaged();
                cursor.row = std::min<int64_t>(BigEndian32(content, i + 1), cursor.canvas.tallest());
                cursor.column = static_cast<int>(
                    std::min<uint32_t>(BigEndian32(content, i + 5), static_cast<uint32_t>(width - 1)));
                i += 8;
                continue;
            case kTundraForeground:
            case kTundraBackground:
                if (i + 5 >= content.size()) return damaged();
                character = static_cast<uint8_t>(content[i + 1]);
                colour(i + 2, command == kTundraBackground);
                i += 5;
                break;
            case kTundraBoth:
                if (i + 9 >= content.size()) return damaged();
                character = static_cast<uint8_t>(content[i + 1]);
                colour(i + 2, false);
                colour(i + 6, true);
                i += 9;
                break;
            default: break;
        }
        // The command codes cannot be drawn, even as the character of a
        // colour change: the editor writes none there.
        if (character == kTundraPosition || character == kTundraForeground ||
            character == kTundraBackground || character == kTundraBoth)
            continue;
        cursor.attribute = static_cast<uint8_t>((back & 8 ? 0x80 : 0) | (back & 7) << 4 | fore);
        cursor.Put(character);
    }
    ScreenReading r = Finish(std::move(cursor.canvas), "TundraDraw");
    if (!allExact)
        r.notes.push_back(
            "Colours other than the 16 of the palette were shown as the nearest of them.");
    return r;
}

}  // namespace formats
