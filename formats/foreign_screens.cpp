// Reading ANSI art, BIN, XBin, BSAVE and plain text files into a picture,
// and recognising a file's format.
#include "formats/foreign_screens.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "base/control_sequences.h"
#include "base/dos_names.h"
#include "formats/design_record.h"
#include "formats/reading_parts.h"
#include "formats/sauce.h"
#include "formats/text_import.h"

namespace formats {

namespace {

using reading::CellRows;
using reading::Finish;
using reading::kDefaultAttr;
using reading::TextCursor;
using reading::Word;

// The 0x1A belongs to the signature. All five bytes are compared, and the width follows them at
// offset 5.
constexpr std::string_view kXBinId = "XBIN\x1A";
// One byte is a weak mark, so ReadForeignScreen also asks for a text segment in the header before
// it takes a file for BSAVE by content.
constexpr uint8_t kBsaveId = 0xFD;
using screen::kColourTextSegment;
using screen::kMonoTextSegment;
// ReadBsave measures the end of its data against this and not against kScreenBytes, so the unused
// tail of a page adds no rows to the picture.
constexpr size_t kTextPageBytes = 4096;
// The usual width of a BIN file that names none.
constexpr int kUsualBinWidth = 160;
constexpr size_t kRowBytes = kColumns * 2;

// The width a SAUCE record gives character art, or the screen's.
int CharacterWidth(const SauceSplit& split) {
    // The field counts as a width only for character data, and a zero there means that no width
    // was given.
    if (split.sauce && split.sauce->dataType == kSauceCharacter && split.sauce->info1 > 0)
        return split.sauce->info1;
    return kColumns;
}

// ---- ANSI ----

// The interpreter of ANSI art: the cursor, the colours, and the picture the
// text lands on.
class AnsiScreen {
public:
    explicit AnsiScreen(int width) : cursor_(width) {}

    // Colours, cursor and saved position live in the members and carry over from one sequence to
    // the next, so the bytes must be taken strictly in file order.
    void Feed(std::string_view data) {
        for (size_t i = 0; i < data.size(); ++i) {
            const auto c = static_cast<uint8_t>(data[i]);
            if (c == 0x1A) return;  // the end of the art; a SAUCE record may follow
            // An ESC that is the last byte, or that has no '[' after it, falls through to the
            // switch and is dropped; the byte after it is then drawn as text.
            if (c == 0x1B && i + 1 < data.size() && data[i + 1] == '[') {
                // Sequence gives the index of the last byte it used, so the loop's own ++i lands
                // on the first byte after the sequence.
                i = Sequence(data, i);
                continue;
            }
            switch (c) {
                case 0x1B: break;  // a lone escape shows nothing
                case '\r': cursor_.column = 0; break;
                case '\n': cursor_.LineEnd(); break;
                case '\t': cursor_.Tab(); break;
                default: cursor_.Put(c); break;
            }
        }
    }

    // Moves the picture out and leaves the interpreter spent, hence the && that makes callers
    // write std::move.
    PictureCanvas&& canvas() && { return std::move(cursor_.canvas); }

private:
    // Caps each number before it reaches the cursor: ESC[99999B asks for 9999 rows down.
    static constexpr int kLargestParameter = 9999;
    // Both the size of the array in Sequence and the limit given to SplitParameters; the loop that
    // fills the array relies on the two being the same.
    static constexpr size_t kMaxParameters = 16;

    // Folds the colour state into one attribute byte: bold is bit 3 of the foreground, blink bit 3
    // of the background, which ends up as bit 7. ESC[1;33;44m gives foreground 6 + 8 = 14 on
    // background 1, so 0x1E.
    void SetAttribute() {
        int fore = fore_ | (bold_ ? 8 : 0), back = back_ | (blink_ ? 8 : 0);
        // The swap comes after bold and blink are added, so the intensity bit travels with its
        // colour: 0x07 reversed is 0x70, and bold 0x0F reversed is 0xF0.
        if (reverse_) std::swap(fore, back);
        cursor_.attribute =
            static_cast<uint8_t>((back & 8 ? 0x80 : 0) | (back & 7) << 4 | (fore & 15));
    }

    // Parses the control sequence whose ESC is at `at`; returns the index of
    // its last byte. A sequence cut short by the end of the file, or broken
    // by a byte that cannot stand in one, does nothing, and that byte is
    // read again as text.
    size_t Sequence(std::string_view d, size_t at) {
        const platform::ScannedSequence s = platform::ScanSequence(d.substr(at));
        // Private sequences such as ESC[?25h are not acted on, but their length is still skipped,
        // so they leave no stray characters in the picture.
        const bool privateMode = s.parameters.find_first_of("<=>?") != std::string_view::npos;
        if (s.scan == platform::SequenceScan::kComplete && !privateMode) {
            const auto fields = platform::SplitParameters(s.parameters, kMaxParameters);
            int params[kMaxParameters] = {};
            for (size_t k = 0; k < fields.size(); ++k)
                params[k] = std::min(platform::FieldAt(fields, k, 0, 0), kLargestParameter);
            // With no digit or semicolon the count is passed as 0, which lets Final and Graphics
            // tell a bare ESC[K or ESC[m from one with parameters.
            const bool any = s.parameters.find_first_of("0123456789;") != std::string_view::npos;
            Final(s.final, params, any ? static_cast<int>(fields.size()) : 0);
        }
        // The scanned length counts from the ESC itself, hence the minus one.
        return at + s.length - 1;
    }

    // A missing or zero parameter counts as 1: ESC[A and ESC[0A both move up one row, and ESC[5H
    // means row 5, column 1.
    static int Count(const int* p, int n, int k) { return k < n && p[k] > 0 ? p[k] : 1; }

    void Final(char f, const int* p, int n) {
        switch (f) {
            case 'm': Graphics(p, n); break;
            case 'H':
            case 'f': cursor_.MoveTo(Count(p, n, 0), Count(p, n, 1)); break;
            case 'A': cursor_.Up(Count(p, n, 0)); break;
            case 'B': cursor_.Down(Count(p, n, 0)); break;
            case 'C': cursor_.Right(Count(p, n, 0)); break;
            case 'D': cursor_.Left(Count(p, n, 0)); break;
            case 'J':
                // Only ESC[2J erases; ESC[J, ESC[0J and ESC[1J leave the picture as it is.
                if (n > 0 && p[0] == 2) cursor_.ClearScreen();
                break;
            case 'K':
                if (n == 0 || p[0] == 0) cursor_.EraseToLineEnd();
                break;
            case 's':
                savedRow_ = cursor_.row;
                savedColumn_ = cursor_.column;
                break;
            case 'u':
                // Without an earlier ESC[s this goes to the top left, where the saved position
                // starts. The colours are not part of what is saved.
                cursor_.row = savedRow_;
                cursor_.column = savedColumn_;
                break;
            default: break;  // modes, scrolling regions and the like change no cell
        }
    }

    // Applies the parameters from left to right, so a later one overrides an earlier one: 0;1;31
    // resets first and then sets bright red. The body may move k on itself: for 38;5;196 it skips
    // the two numbers after the 38, which would otherwise be read as codes of their own.
    void Graphics(const int* p, int n) {
        // Reading p[0] is valid even with no parameters, because Sequence fills the whole array
        // with zeros first.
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
                // Leaves bold_ alone, so the order of 1 and 31 does not matter: either way the
                // foreground is 4 + 8 = 12.
                fore_ = kPcColor[v - 30];
            } else if (v == 39) {
                fore_ = 7;
            } else if (v >= 40 && v <= 47) {
                back_ = kPcColor[v - 40];
            } else if (v == 49) {
                back_ = 0;
            } else if (v >= 90 && v <= 97) {
                // The bright colours are the plain ones with the intensity bit, which here is
                // bold_; it stays set until a 0, 2 or 22.
                fore_ = kPcColor[v - 90];
                bold_ = true;
            } else if (v >= 100 && v <= 107) {
                back_ = kPcColor[v - 100];
                // A bright background uses the same attribute bit as blinking, so it is kept in
                // blink_: 104 gives background 1 + 8, which puts 0x90 in the attribute.
                blink_ = true;
            } else if (v == 38 || v == 48) {
                // colours of other palettes: their parameters are passed over
                if (k + 1 < n && p[k + 1] == 5)
                    k += 2;
                else if (k + 1 < n && p[k + 1] == 2)
                    k += 4;
            }
        }
        // Built once after the whole list, since reverse, bold and blink act on whatever colours
        // stand at the end.
        SetAttribute();
    }

    // The adapter's colour of each ANSI colour number.
    static constexpr int kPcColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

    // Holds the canvas and the attribute that Put draws with; SetAttribute is what keeps that
    // attribute in step with the fields below.
    TextCursor cursor_;
    int64_t savedRow_ = 0;
    int savedColumn_ = 0;
    int fore_ = 7, back_ = 0;
    bool bold_ = false, blink_ = false, reverse_ = false;
};

}  // namespace

ScreenReading ReadAnsi(std::string_view file) {
    const SauceSplit split = SplitSauce(file);
    AnsiScreen ansi(CharacterWidth(split));
    ansi.Feed(split.content);
    return Finish(std::move(ansi).canvas(), "ANSI");
}

ScreenReading ReadBin(std::string_view file) {
    const SauceSplit split = SplitSauce(file);
    // A cell takes two bytes, so anything shorter holds none.
    if (split.content.size() < 2) return ScreenReading::Refused("The file holds no screen cells.");
    // Binary text records its width as half the file type.
    if (split.sauce && split.sauce->dataType == kSauceBinaryText && split.sauce->fileType > 0)
        return CellRows(split.content, split.sauce->fileType * 2, "BIN");
    // One screen exactly is the screen's width; anything else the width
    // BIN files are usually drawn in.
    if (split.content.size() == kScreenBytes) return CellRows(split.content, kColumns, "BIN");
    // 8000 bytes, for example, make 25 rows of 160 cells.
    ScreenReading r = CellRows(split.content, kUsualBinWidth, "BIN");
    // Put in front, so that the guess about the width is read before any note CellRows has added.
    r.notes.insert(r.notes.begin(),
                   "The file names no width (it has no SAUCE record): it was read as " +
                       std::to_string(kUsualBinWidth) + " columns wide, as BIN files usually are.");
    return r;
}

ScreenReading ReadXBin(std::string_view file) {
    constexpr size_t kHeader = 11;
    // The length is tested first: the fields read below reach up to byte 10.
    if (file.size() < kHeader || file.substr(0, kXBinId.size()) != kXBinId)
        return ScreenReading::Refused("The XBin file is damaged: its header is incomplete.");
    const uint16_t width = Word(file, 5), height = Word(file, 7);
    const auto fontHeight = static_cast<uint8_t>(file[9]);
    const auto flags = static_cast<uint8_t>(file[10]);
    const bool hasPalette = flags & 0x01, hasFont = flags & 0x02, compressed = flags & 0x04;
    const int glyphCount = flags & 0x10 ? 512 : 256;
    if (width == 0 || height == 0)
        return ScreenReading::Refused("The XBin file is damaged: it claims no cells.");
    // The height matters only when a font follows; without one, any value is accepted.
    if (hasFont && (fontHeight == 0 || fontHeight > 32))
        return ScreenReading::Refused("The XBin file is damaged: its font height is not 1 to 32.");

    size_t at = kHeader;
    const size_t paletteSize = hasPalette ? 48 : 0;
    const size_t fontSize = hasFont ? static_cast<size_t>(glyphCount) * fontHeight : 0;
    // Checked before the two substr calls, which would otherwise give views shorter than the
    // palette and font they stand for.
    if (file.size() < at + paletteSize + fontSize)
        return ScreenReading::Refused(
            "The XBin file is damaged: it ends inside its palette or font.");
    // The palette comes before the font and the image after both. A part the flags leave out has
    // size 0, so `at` does not move for it.
    const std::string_view palette = file.substr(at, paletteSize);
    at += paletteSize;
    const std::string_view font = file.substr(at, fontSize);
    at += fontSize;

    // The canvas may be narrower than the file's width, which it clamps to kWidestPicture. The
    // cells below are still counted by the file's own width, so the rows stay aligned and only the
    // columns past the limit are dropped.
    PictureCanvas canvas(width);
    // Decoding stops with the last row the picture keeps: the rest of an
    // image taller than that is cut, however many cells it claims.
    const uint64_t total =
        static_cast<uint64_t>(width) * std::min<int64_t>(height, canvas.tallest() + 1);
    uint64_t cell = 0;
    // The row and column come from a running count: at width 80, cell 165 is row 2, column 5. The
    // one row beyond tallest() that `total` lets through is not kept, but it makes Put record that
    // rows were cut.
    auto put = [&](uint8_t c, uint8_t attr) {
        canvas.Put(static_cast<int64_t>(cell / width), static_cast<int64_t>(cell % width), c, attr);
        ++cell;
    };
    const std::string_view image = file.substr(at);
    size_t i = 0;
    // Gives false at the end of the data and leaves `out` untouched; every read of the image goes
    // through here, so none can run past it.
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
        // The low six bits hold the length less one, so a run covers 1 to 64 cells.
        const int count = (run & 0x3F) + 1;
        // The top two bits say what the run shares: 0 nothing, 1 the character, 2 the attribute, 3
        // both. 0x85, for example, is kind 2 with 5 + 1 = 6 cells: one attribute, then six
        // characters.
        switch (run >> 6) {
            case 0:
                // Stopping at `total` inside a run lets the last one claim more cells than the
                // image has. A run may also cross from one row to the next, as put works out the
                // place from the count alone.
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
                // Reads nothing more per cell; if the pair above was cut short, `complete` is
                // already false and no cell is drawn.
                for (int k = 0; k < count && complete && cell < total; ++k) put(c, attr);
                break;
        }
    }
    // An image cut short is refused whole, not shown in part. Data missing beyond the rows the
    // picture keeps goes unnoticed, since the loop has ended by then.
    if (!complete) return ScreenReading::Refused("The XBin file is damaged: its image ends early.");

    ScreenReading r = Finish(std::move(canvas), "XBin");
    // The font and palette are applied to the finished reading, so Finish has to come first.
    if (hasFont) reading::TakeFont(r, font, fontHeight, glyphCount);
    if (hasPalette) reading::NotePalette(r, palette);
    return r;
}

ScreenReading ReadBsave(std::string_view file) {
    constexpr size_t kHeader = 7;
    if (file.size() < kHeader || static_cast<uint8_t>(file[0]) != kBsaveId)
        return ScreenReading::Refused("The BSAVE file is damaged: its header is incomplete.");
    const uint16_t segment = Word(file, 1), offset = Word(file, 3), length = Word(file, 5);
    if (segment != kColourTextSegment && segment != kMonoTextSegment)
        return ScreenReading::Refused("The BSAVE file is not an image of the text screen.");
    // An offset past the first screen's cells would leave that screen blank, so it is refused.
    if (offset >= kScreenBytes)
        return ScreenReading::Refused("The BSAVE file holds another page of the text screen.");
    // The subtraction cannot wrap, because the header check above has made sure of at least
    // kHeader bytes. Bytes beyond the claimed length are ignored.
    if (file.size() - kHeader < length)
        return ScreenReading::Refused(
            "The BSAVE file is damaged: it holds fewer bytes than it claims.");
    // A screen's page is 4096 bytes, its last 96 unused: bytes past the page
    // are rows of a taller screen or of the next page.
    const size_t end = offset + static_cast<size_t>(length);
    // Data ending at 4096 or before gives the 25 rows of one screen; beyond that the end is
    // rounded up to whole rows: 8000 bytes from offset 0 make 50 rows, and 4097 make 26.
    const size_t pictureBytes =
        end <= kTextPageBytes ? kScreenBytes : (end + kRowBytes - 1) / kRowBytes * kRowBytes;
    std::string memory(pictureBytes, '\0');
    // Blanks first, so that cells the file does not cover, such as those before a nonzero offset,
    // show as empty and not as zero bytes.
    for (size_t k = 0; k < memory.size(); k += 2) {
        memory[k] = ' ';
        memory[k + 1] = static_cast<char>(kDefaultAttr);
    }
    const std::string_view data = file.substr(kHeader, length);
    // The bound drops the unused end of a page, which lies past pictureBytes when the data is a
    // full 4096 bytes.
    for (size_t k = 0; k < data.size() && offset + k < pictureBytes; ++k)
        memory[offset + k] = data[k];
    return CellRows(memory, kColumns, "BSAVE");
}

ScreenReading ReadText(std::string_view file) {
    const std::vector<std::string> lines = TextLines(SplitSauce(file).content);
    // Starting from the screen's width keeps a file of short lines from making a picture narrower
    // than 80.
    size_t widest = kColumns;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    TextCursor cursor(static_cast<int>(std::min<size_t>(widest, kWidestPicture)));
    for (const std::string& line : lines) {
        // Cells are placed by column and not through the cursor's Put, so a line that exactly
        // fills the width cannot wrap and leave an empty row behind it.
        for (size_t i = 0; i < line.size() && i < static_cast<size_t>(cursor.width()); ++i)
            cursor.canvas.Put(cursor.row, static_cast<int64_t>(i), static_cast<uint8_t>(line[i]),
                              kDefaultAttr);
        // A line can exceed the width only when the width is already kWidestPicture, so this Put
        // stores nothing and only marks the columns as cut.
        if (line.size() > static_cast<size_t>(cursor.width()))
            cursor.canvas.Put(cursor.row, kWidestPicture, ' ', kDefaultAttr);  // noted as cut
        cursor.LineEnd();
    }
    if (lines.empty()) return ScreenReading::Refused("The file holds no text.");
    return Finish(std::move(cursor.canvas), "text");
}

// The tests run from the surest to the weakest: signatures, then the SAUCE record, then the
// extension, then codes found in the text. Moving one up changes which reader gets a file that
// fits several.
ScreenReading ReadForeignScreen(std::string_view file, std::string_view fileName) {
    if (file.empty()) return ScreenReading::Refused("The file is empty.");
    if (file.size() > kLargestForeignFile)
        return ScreenReading::Refused("The file is too large to be a screen.");
    // A design of our own is no foreign screen, whatever it is called.
    if (file.substr(0, kDesignSignature.size()) == kDesignSignature)
        return ScreenReading::Refused(
            "The file is a Vitrano design already: Open Design opens it.");
    if (file.substr(0, kXBinId.size()) == kXBinId) return ReadXBin(file);
    // Seven bytes are the whole header, and the test on them also keeps the reads of the segment
    // inside the file.
    if (file.size() >= 7 && static_cast<uint8_t>(file[0]) == kBsaveId &&
        (Word(file, 1) == kColourTextSegment || Word(file, 1) == kMonoTextSegment))
        return ReadBsave(file);
    if (IsTundraDraw(file)) return ReadTundraDraw(file);
    if (IsIceDraw(file)) return ReadIceDraw(file);
    const std::string ext = platform::UpperCase(platform::ExtensionOf(fileName));
    // A record outranks the name: a file called .BIN whose record says character art goes to the
    // ANSI reader. Data types not listed here fall through to the extension.
    if (const SauceSplit split = SplitSauce(file); split.sauce) {
        switch (split.sauce->dataType) {
            case kSauceCharacter:
                switch (split.sauce->fileType) {
                    case kSaucePcBoard: return ReadPcBoard(file);
                    case kSauceAvatar: return ReadAvatar(file);
                    case kSauceTundraDraw: return ReadTundraDraw(file);
                    default:
                        // The extension decides here because the file type alone does not single
                        // out an ArtWorx file among character data.
                        if (ext == ".ADF") return ReadArtworx(file);
                        return ReadAnsi(file);
                }
            case kSauceBinaryText: return ReadBin(file);
            case kSauceXBin: return ReadXBin(file);
            default: break;
        }
    }
    if (ext == ".ANS" || ext == ".ICE" || ext == ".ASC") return ReadAnsi(file);
    if (ext == ".BIN") return ReadBin(file);
    // A real XBin or BSAVE file has been taken by its header above, so for .XB and .BSV the reader
    // is called for its refusal, which says what is wrong with the file.
    if (ext == ".XB") return ReadXBin(file);
    if (ext == ".BSV") return ReadBsave(file);
    if (ext == ".ADF") return ReadArtworx(file);
    if (ext == ".IDF") return ReadIceDraw(file);
    if (ext == ".TND") return ReadTundraDraw(file);
    if (ext == ".PCB") return ReadPcBoard(file);
    if (ext == ".AVT") return ReadAvatar(file);
    if (ext == ".TXT" || ext == ".NFO" || ext == ".DIZ") return ReadText(file);
    // Last resort for names that say nothing. ANSI sequences are looked for first, so a file that
    // also holds bulletin-board codes is read as ANSI.
    if (file.find("\x1b[") != std::string_view::npos) return ReadAnsi(file);
    if (HasPcBoardCodes(file)) return ReadPcBoard(file);
    if (HasAvatarCodes(file)) return ReadAvatar(file);
    return ScreenReading::Refused("The file is not a screen in a format Vitrano can convert.");
}

}  // namespace formats
