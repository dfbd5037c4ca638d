// Reading ANSI art, BIN, XBin and BSAVE files into a screen.
#include "formats/foreign_screens.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "base/dos_names.h"
#include "formats/design_record.h"
#include "formats/sauce.h"

namespace formats {

namespace {

constexpr uint8_t kDefaultAttr = 0x07;
constexpr std::string_view kXBinId = "XBIN\x1A";
constexpr uint8_t kBsaveId = 0xFD;
using screen::kColourTextSegment;
using screen::kMonoTextSegment;
constexpr size_t kTextPageBytes = 4096;

std::string CutRowsNote() { return "Only the first 25 rows of the file could be shown."; }
std::string CutColumnsNote() { return "Only the first 80 columns of the file could be shown."; }

uint16_t Word(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

void PutCell(std::string& screen, int row, int column, uint8_t c, uint8_t attr) {
    const size_t at = (static_cast<size_t>(row) * kColumns + static_cast<size_t>(column)) * 2;
    screen[at] = static_cast<char>(c);
    screen[at + 1] = static_cast<char>(attr);
}

ScreenReading Read(std::string screen, std::string_view format) {
    ScreenReading r;
    r.screen = std::move(screen);
    r.format = format;
    return r;
}

// ---- ANSI ----

// The interpreter of ANSI art: the cursor, the colours, and the screen the
// text lands on. Rows below the screen are counted, not kept.
class AnsiScreen {
public:
    AnsiScreen() : screen_(BlankScreen(kDefaultAttr)) {}

    void Feed(std::string_view data) {
        for (size_t i = 0; i < data.size(); ++i) {
            const auto c = static_cast<uint8_t>(data[i]);
            if (c == 0x1A) return;  // the end of the art; a SAUCE record may follow
            if (c == 0x1B && i + 1 < data.size() && data[i + 1] == '[') {
                i = Sequence(data, i + 2);
                continue;
            }
            switch (c) {
                case 0x1B: break;  // a lone escape shows nothing
                case '\r': column_ = 0; break;
                case '\n':
                    Down(1);
                    column_ = 0;
                    break;
                case '\t':
                    for (int n = 8 - column_ % 8; n > 0; --n) Put(' ');
                    break;
                default: Put(c); break;
            }
        }
    }

    std::string screen() && { return std::move(screen_); }
    bool cut() const { return cut_; }

private:
    static constexpr int kFarRow = 1 << 20;  // rows past it all count as cut
    static constexpr int kLargestParameter = 9999;

    void Down(int n) { row_ = std::min(row_ + n, kFarRow); }

    void Put(uint8_t c) {
        if (row_ < kRows)
            PutCell(screen_, row_, column_, c, Attribute());
        else
            cut_ = true;
        if (++column_ == kColumns) {
            column_ = 0;
            Down(1);
        }
    }

    uint8_t Attribute() const {
        int fore = fore_ | (bold_ ? 8 : 0), back = back_ | (blink_ ? 8 : 0);
        if (reverse_) std::swap(fore, back);
        return static_cast<uint8_t>((back & 8 ? 0x80 : 0) | (back & 7) << 4 | (fore & 15));
    }

    // Parses a control sequence whose parameters start at `at`; returns the
    // index of its last byte. A sequence cut short by the end of the file,
    // or broken by a byte that cannot stand in one, does nothing.
    size_t Sequence(std::string_view d, size_t at) {
        int params[16] = {};
        int count = 0;
        bool any = false, privateMode = false;
        size_t i = at;
        for (; i < d.size(); ++i) {
            const auto c = static_cast<uint8_t>(d[i]);
            if (c >= '0' && c <= '9') {
                if (count < 16)
                    params[count] = std::min(params[count] * 10 + (c - '0'), kLargestParameter);
                any = true;
            } else if (c == ';') {
                if (count < 16) ++count;
                any = true;
            } else if (c >= 0x3C && c <= 0x3F) {
                privateMode = true;
            } else if (c >= 0x20 && c <= 0x2F) {
                // intermediate bytes: carried along, meaning nothing here
            } else if (c >= 0x40 && c <= 0x7E) {
                if (!privateMode)
                    Final(static_cast<char>(c), params, any ? std::min(count + 1, 16) : 0);
                return i;
            } else {
                return i - 1;  // the byte is read again as text
            }
        }
        return d.size() - 1;
    }

    static int Count(const int* p, int n, int k) { return k < n && p[k] > 0 ? p[k] : 1; }

    void Final(char f, const int* p, int n) {
        switch (f) {
            case 'm': Graphics(p, n); break;
            case 'H':
            case 'f':
                row_ = std::min(Count(p, n, 0) - 1, kFarRow);
                column_ = std::min(Count(p, n, 1), kColumns) - 1;
                break;
            case 'A': row_ = std::max(0, row_ - Count(p, n, 0)); break;
            case 'B': Down(Count(p, n, 0)); break;
            case 'C': column_ = std::min(kColumns - 1, column_ + Count(p, n, 0)); break;
            case 'D': column_ = std::max(0, column_ - Count(p, n, 0)); break;
            case 'J':
                if (n > 0 && p[0] == 2) {
                    screen_ = BlankScreen(kDefaultAttr);
                    row_ = column_ = 0;
                }
                break;
            case 'K':
                if (row_ < kRows && (n == 0 || p[0] == 0))
                    for (int c = column_; c < kColumns; ++c)
                        PutCell(screen_, row_, c, ' ', Attribute());
                break;
            case 's':
                savedRow_ = row_;
                savedColumn_ = column_;
                break;
            case 'u':
                row_ = savedRow_;
                column_ = savedColumn_;
                break;
            default: break;  // modes, scrolling regions and the like change no cell
        }
    }

    void Graphics(const int* p, int n) {
        if (n == 0) n = 1;  // ESC[m is ESC[0m
        for (int k = 0; k < n; ++k) {
            const int v = p[k];
            if (v == 0) {
                fore_ = 7;
                back_ = 0;
                bold_ = blink_ = reverse_ = false;
            } else if (v == 1) {
                bold_ = true;
            } else if (v == 2 || v == 22) {
                bold_ = false;
            } else if (v == 5 || v == 6) {
                blink_ = true;
            } else if (v == 25) {
                blink_ = false;
            } else if (v == 7) {
                reverse_ = true;
            } else if (v == 27) {
                reverse_ = false;
            } else if (v >= 30 && v <= 37) {
                fore_ = kPcColor[v - 30];
            } else if (v == 39) {
                fore_ = 7;
            } else if (v >= 40 && v <= 47) {
                back_ = kPcColor[v - 40];
            } else if (v == 49) {
                back_ = 0;
            } else if (v >= 90 && v <= 97) {
                fore_ = kPcColor[v - 90];
                bold_ = true;
            } else if (v >= 100 && v <= 107) {
                back_ = kPcColor[v - 100];
                blink_ = true;
            } else if (v == 38 || v == 48) {
                // colours of other palettes: their parameters are passed over
                if (k + 1 < n && p[k + 1] == 5)
                    k += 2;
                else if (k + 1 < n && p[k + 1] == 2)
                    k += 4;
            }
        }
    }

    // The adapter's colour of each ANSI colour number.
    static constexpr int kPcColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

    std::string screen_;
    int row_ = 0, column_ = 0, savedRow_ = 0, savedColumn_ = 0;
    int fore_ = 7, back_ = 0;
    bool bold_ = false, blink_ = false, reverse_ = false;
    bool cut_ = false;
};

// ---- cells of a given width ----

// Copies cell pairs laid out `width` cells a row into the screen.
ScreenReading CellRows(std::string_view cells, uint64_t width, std::string_view format) {
    std::string screen = BlankScreen(kDefaultAttr);
    const uint64_t count = cells.size() / 2;
    const uint64_t rows = (count + width - 1) / width;
    for (uint64_t r = 0; r < std::min<uint64_t>(rows, kRows); ++r)
        for (uint64_t c = 0; c < std::min<uint64_t>(width, kColumns); ++c) {
            const uint64_t cell = r * width + c;
            if (cell >= count) break;
            PutCell(screen, static_cast<int>(r), static_cast<int>(c),
                    static_cast<uint8_t>(cells[cell * 2]),
                    static_cast<uint8_t>(cells[cell * 2 + 1]));
        }
    ScreenReading r = Read(std::move(screen), format);
    if (rows > kRows) r.notes.push_back(CutRowsNote());
    if (width > kColumns) r.notes.push_back(CutColumnsNote());
    return r;
}

}  // namespace

ScreenReading ReadAnsi(std::string_view file) {
    const SauceSplit split = SplitSauce(file);
    AnsiScreen ansi;
    ansi.Feed(split.content);
    const bool cut = ansi.cut();
    ScreenReading r = Read(std::move(ansi).screen(), "ANSI");
    if (cut) r.notes.push_back(CutRowsNote());
    return r;
}

ScreenReading ReadBin(std::string_view file) {
    const SauceSplit split = SplitSauce(file);
    if (split.content.size() < 2) return ScreenReading::Refused("The file holds no screen cells.");
    uint64_t width = kColumns;
    // Binary text records its width as half the file type.
    if (split.sauce && split.sauce->dataType == 5 && split.sauce->fileType > 0)
        width = split.sauce->fileType * 2u;
    return CellRows(split.content, width, "BIN");
}

ScreenReading ReadXBin(std::string_view file) {
    constexpr size_t kHeader = 11;
    if (file.size() < kHeader || file.substr(0, kXBinId.size()) != kXBinId)
        return ScreenReading::Refused("The XBin file is damaged: its header is incomplete.");
    const uint16_t width = Word(file, 5), height = Word(file, 7);
    const auto fontHeight = static_cast<uint8_t>(file[9]);
    const auto flags = static_cast<uint8_t>(file[10]);
    const bool hasPalette = flags & 0x01, hasFont = flags & 0x02, compressed = flags & 0x04;
    const int glyphCount = flags & 0x10 ? 512 : 256;
    if (width == 0 || height == 0)
        return ScreenReading::Refused("The XBin file is damaged: it claims no cells.");
    if (hasFont && (fontHeight == 0 || fontHeight > 32))
        return ScreenReading::Refused("The XBin file is damaged: its font height is not 1 to 32.");

    size_t at = kHeader;
    const size_t paletteSize = hasPalette ? 48 : 0;
    const size_t fontSize = hasFont ? static_cast<size_t>(glyphCount) * fontHeight : 0;
    if (file.size() < at + paletteSize + fontSize)
        return ScreenReading::Refused(
            "The XBin file is damaged: it ends inside its palette or font.");
    at += paletteSize;
    const std::string_view font = file.substr(at, fontSize);
    at += fontSize;

    // The image, decoded cell by cell; only the cells on the screen are kept.
    std::string screen = BlankScreen(kDefaultAttr);
    // Decoding stops with the last row the screen shows: the rest of a tall
    // image is cut, however many cells it claims.
    const uint64_t total = static_cast<uint64_t>(width) * std::min<uint16_t>(height, kRows);
    uint64_t cell = 0;
    auto put = [&](uint8_t c, uint8_t attr) {
        const uint64_t r = cell / width, col = cell % width;
        if (r < kRows && col < kColumns)
            PutCell(screen, static_cast<int>(r), static_cast<int>(col), c, attr);
        ++cell;
    };
    const std::string_view image = file.substr(at);
    size_t i = 0;
    auto byte = [&](uint8_t& out) {
        if (i >= image.size()) return false;
        out = static_cast<uint8_t>(image[i++]);
        return true;
    };
    bool complete = true;
    while (cell < total && complete) {
        uint8_t c = 0, attr = 0;
        if (!compressed) {
            complete = byte(c) && byte(attr);
            if (complete) put(c, attr);
            continue;
        }
        uint8_t run = 0;
        if (!(complete = byte(run))) break;
        const int count = (run & 0x3F) + 1;
        switch (run >> 6) {
            case 0:
                for (int k = 0; k < count && complete && cell < total; ++k)
                    if ((complete = byte(c) && byte(attr))) put(c, attr);
                break;
            case 1:
                complete = byte(c);
                for (int k = 0; k < count && complete && cell < total; ++k)
                    if ((complete = byte(attr))) put(c, attr);
                break;
            case 2:
                complete = byte(attr);
                for (int k = 0; k < count && complete && cell < total; ++k)
                    if ((complete = byte(c))) put(c, attr);
                break;
            default:
                complete = byte(c) && byte(attr);
                for (int k = 0; k < count && complete && cell < total; ++k) put(c, attr);
                break;
        }
    }
    if (!complete) return ScreenReading::Refused("The XBin file is damaged: its image ends early.");

    ScreenReading r = Read(std::move(screen), "XBin");
    if (height > kRows) r.notes.push_back(CutRowsNote());
    if (width > kColumns) r.notes.push_back(CutColumnsNote());
    if (hasFont) {
        if (fontHeight == 14) {
            r.glyphs = std::string(font.substr(0, 256 * 14));
            if (glyphCount > 256)
                r.notes.push_back("Only the first 256 characters of the file's font were used.");
        } else {
            r.notes.push_back("The file's font is " + std::to_string(fontHeight) +
                              " lines high, not 14: it was not used.");
        }
    }
    if (hasPalette) r.notes.push_back("The file's own palette was not used.");
    return r;
}

ScreenReading ReadBsave(std::string_view file) {
    constexpr size_t kHeader = 7;
    if (file.size() < kHeader || static_cast<uint8_t>(file[0]) != kBsaveId)
        return ScreenReading::Refused("The BSAVE file is damaged: its header is incomplete.");
    const uint16_t segment = Word(file, 1), offset = Word(file, 3), length = Word(file, 5);
    if (segment != kColourTextSegment && segment != kMonoTextSegment)
        return ScreenReading::Refused("The BSAVE file is not an image of the text screen.");
    if (offset >= kScreenBytes)
        return ScreenReading::Refused("The BSAVE file holds another page of the text screen.");
    if (file.size() - kHeader < length)
        return ScreenReading::Refused(
            "The BSAVE file is damaged: it holds fewer bytes than it claims.");
    std::string screen = BlankScreen(kDefaultAttr);
    const std::string_view data = file.substr(kHeader, length);
    for (size_t k = 0; k < data.size() && offset + k < kScreenBytes; ++k)
        screen[offset + k] = data[k];
    ScreenReading r = Read(std::move(screen), "BSAVE");
    // A screen's page is 4096 bytes, its last 96 unused: bytes past the page
    // are rows of a taller screen or of the next page.
    if (offset + static_cast<size_t>(length) > kTextPageBytes) r.notes.push_back(CutRowsNote());
    return r;
}

ScreenReading ReadForeignScreen(std::string_view file, std::string_view fileName) {
    if (file.empty()) return ScreenReading::Refused("The file is empty.");
    if (file.size() > kLargestForeignFile)
        return ScreenReading::Refused("The file is too large to be a screen.");
    // A design of our own is no foreign screen, whatever it is called.
    if (file.substr(0, kDesignSignature.size()) == kDesignSignature)
        return ScreenReading::Refused(
            "The file is a Vitrano design already: Open Design opens it.");
    if (file.substr(0, kXBinId.size()) == kXBinId) return ReadXBin(file);
    if (file.size() >= 7 && static_cast<uint8_t>(file[0]) == kBsaveId &&
        (Word(file, 1) == kColourTextSegment || Word(file, 1) == kMonoTextSegment))
        return ReadBsave(file);
    if (const SauceSplit split = SplitSauce(file); split.sauce) {
        switch (split.sauce->dataType) {
            case 1: return ReadAnsi(file);
            case 5: return ReadBin(file);
            case 6: return ReadXBin(file);
            default: break;
        }
    }
    const std::string ext = platform::UpperCase(platform::ExtensionOf(fileName));
    if (ext == ".ANS" || ext == ".ICE" || ext == ".ASC") return ReadAnsi(file);
    if (ext == ".BIN") return ReadBin(file);
    if (ext == ".XB") return ReadXBin(file);
    if (ext == ".BSV") return ReadBsave(file);
    if (file.find("\x1b[") != std::string_view::npos) return ReadAnsi(file);
    return ScreenReading::Refused("The file is not a screen in a format Vitrano can convert.");
}

}  // namespace formats
