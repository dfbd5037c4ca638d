// The readers of foreign screens: what each format shows, how a file is
// recognised, and damaged or hostile files.
#include <gtest/gtest.h>

#include "formats/design_record.h"
#include "formats/foreign_screens.h"
#include "formats/picture.h"
#include "formats/sauce.h"
#include "formats/screen_exports.h"
#include "tests/formats/screen_samples.h"

namespace {

using testing_samples::AttrOf;
using testing_samples::CharOf;
using testing_samples::EveryByteScreen;
using testing_samples::FirstDifference;

// An expected cell of the screen. The attribute holds the foreground in bits 0 to 3, the
// background in bits 4 to 6 and blink in bit 7, so 0x49 is bright blue (9) on red (4).
struct Cell {
    int row, column;  // 0-based
    char character;
    uint8_t attribute;
};

// One piece of art and what must come of it. Only the listed cells are compared, so an empty list
// checks none; `cut` says whether the window at the top left must report anything left out.
struct AnsiCase {
    const char* what;
    std::string art;
    std::vector<Cell> cells;
    bool cut;
};

// Each case feeds the ANSI reader directly, so no file name or recognition plays a part. The cells
// are read from the 80 by 25 screen, the cut from the whole picture.
TEST(AnsiReader, SequencesPlaceAndColourTheText) {
    // ANSI numbers red 1 and blue 4, the attribute the other way round: "1;34;41" gives blue 1
    // plus 8 for bold, on red 4, hence 0x49. A bright background uses the same bit as blink, so
    // "92;104" gives 0x9A. In "moves", X lands at row 2, column 10 and leaves the cursor at column
    // 11; one up and three left puts Y at row 1, column 8.
    const AnsiCase cases[] = {
        {"plain text in the default colours", "AB", {{0, 0, 'A', 0x07}, {0, 1, 'B', 0x07}}, false},
        {"colours: bold, blue on red", "\x1b[1;34;41mX", {{0, 0, 'X', 0x49}}, false},
        {"blink is attribute bit 7", "\x1b[5;32mX", {{0, 0, 'X', 0x82}}, false},
        {"bright codes", "\x1b[92;104mX", {{0, 0, 'X', 0x9A}}, false},
        {"bold and blink each ended on its own",
         "\x1b[1;5;31mA\x1b[22mB\x1b[25mC",
         {{0, 0, 'A', 0x8C}, {0, 1, 'B', 0x84}, {0, 2, 'C', 0x04}},
         false},
        {"reset and reverse", "\x1b[31m\x1b[0;7mX", {{0, 0, 'X', 0x70}}, false},
        {"cursor position, 1-based",
         "\x1b[3;5HX\x1b[HY",
         {{2, 4, 'X', 0x07}, {0, 0, 'Y', 0x07}},
         false},
        {"moves", "\x1b[2B\x1b[10CX\x1b[A\x1b[3DY", {{2, 10, 'X', 0x07}, {1, 8, 'Y', 0x07}}, false},
        {"CR LF and LF",
         "A\r\nB\nC",
         {{0, 0, 'A', 0x07}, {1, 0, 'B', 0x07}, {2, 0, 'C', 0x07}},
         false},
        {"wrap at column 80", std::string(80, '.') + "W", {{1, 0, 'W', 0x07}}, false},
        {"tab to the next multiple of 8", "A\tB", {{0, 8, 'B', 0x07}}, false},
        {"saved and restored position",
         "\x1b[5;5H\x1b[s\x1b[HA\x1b[uB",
         {{4, 4, 'B', 0x07}},
         false},
        {"control glyphs shown",
         "\x01\x07\x7F",
         {{0, 0, 1, 0x07}, {0, 1, 7, 0x07}, {0, 2, 0x7F, 0x07}},
         false},
        {"text stops at the end-of-file byte",
         "A\x1A"
         "B",
         {{0, 0, 'A', 0x07}, {0, 1, ' ', 0x07}},
         false},
        {"rows past 25 are cut", std::string(30, '\n') + "X", {}, true},
        {"a full last row does not count as cut",
         "\x1b[25;1H" + std::string(80, 'x'),
         {{24, 79, 'x', 0x07}},
         false},
        {"a sequence cut short does nothing", "AB\x1b[3", {{0, 1, 'B', 0x07}}, false},
        {"a broken sequence lets its text through", "\x1b[3\rX", {{0, 0, 'X', 0x07}}, false},
        {"huge numbers are held to the screen",
         "\x1b[99999999999;99999999999HX\x1b[1;999999999HY",
         {{0, 79, 'Y', 0x07}},
         true},
        {"far moves up stop at the top", "\x1b[99999AX", {{0, 0, 'X', 0x07}}, false},
        {"far moves right stop at the last column",
         "\x1b[99999CX",
         {{0, 79, 'X', 0x07}, {1, 0, ' ', 0x07}},
         false},
        {"and on the last row too", "\x1b[25;1H\x1b[99999CX", {{24, 79, 'X', 0x07}}, false},
        {"private modes and other palettes",
         "\x1b[?7l\x1b[38;5;200;1mX",
         {{0, 0, 'X', 0x0F}},
         false},
        {"clear screen", "ABC\x1b[2JD", {{0, 0, 'D', 0x07}, {0, 1, ' ', 0x07}}, false},
    };
    for (const AnsiCase& c : cases) {
        SCOPED_TRACE(c.what);
        const formats::ScreenReading r = formats::ReadAnsi(c.art);
        ASSERT_TRUE(r.ok());
        // Checked before any cell is looked up, as the cells are found by their place in these
        // bytes. Short art too must fill the screen, the untouched cells being blanks.
        ASSERT_EQ(r.screen.size(), formats::kScreenBytes);
        for (const Cell& cell : c.cells) {
            EXPECT_EQ(CharOf(r.screen, cell.row, cell.column), static_cast<uint8_t>(cell.character))
                << cell.row << "," << cell.column;
            EXPECT_EQ(AttrOf(r.screen, cell.row, cell.column), cell.attribute)
                << cell.row << "," << cell.column;
        }
        // Empty even for the cases that are cut: rows outside the window are still in the picture,
        // so the reader itself has lost nothing to note.
        EXPECT_TRUE(r.notes.empty());
        // The cut belongs to the window, here the one starting at row 0, column 0. Thirty line
        // feeds put X on row 30, below the last shown row 24, so that case must give a note.
        EXPECT_EQ(!formats::WindowNotes(r.picture, 0, 0).empty(), c.cut);
    }
}

TEST(AnsiReader, SauceAndCommentsAreNotShown) {
    formats::Sauce sauce;
    // The record's count of comment lines. One line means a block of 5 + 64 bytes, "COMNT" and its
    // text, standing just before the record.
    sauce.comments = 1;
    const std::string file =
        "HI\x1A"
        "COMNT" +
        std::string(64, 'c') + formats::SauceBytes(sauce);
    const formats::ScreenReading r = formats::ReadAnsi(file);
    EXPECT_EQ(r.screen.substr(0, 6), std::string("H\x07I\x07 \x07", 6));
    EXPECT_EQ(r.screen.find('c'), std::string::npos);
}

TEST(AnsiReader, TenMegabytesOfArtAreReadWithoutTrouble) {
    // Each piece added is one row and ends in an unfinished "\x1b[", which the next piece's own
    // escape interrupts.
    std::string art;
    art.reserve(10u << 20);
    while (art.size() < (10u << 20)) art += "\x1b[1;31mAB\x1b[5CC\r\n\x1b[";
    const formats::ScreenReading r = formats::ReadForeignScreen(art, "BIG.ANS");
    ASSERT_TRUE(r.ok());
    // Far more rows than a picture keeps: the first of them, and a note.
    EXPECT_EQ(static_cast<size_t>(r.picture.height), formats::kLargestPictureCells / 80);
    // Unlike rows outside a window, rows past the picture's limit are dropped on reading, so this
    // note comes from the reader itself.
    EXPECT_EQ(r.notes.size(), 1u);
    // A and B fill columns 0 and 1, and the move of 5 goes from column 2 to 7. C stands there only
    // if the unfinished sequence of the row before drew nothing.
    EXPECT_EQ(CharOf(r.screen, 24, 7), 'C');
}

// Builds the 11 bytes that open an XBin file. Of the flags, 0x01 announces a palette of 48 bytes,
// 0x02 a font of 256 glyphs and 0x04 compressed cells; the caller must append those parts in that
// order.
std::string XBinHeader(uint16_t width, uint16_t height, uint8_t fontHeight, uint8_t flags) {
    std::string h = "XBIN\x1A";
    // Low byte first: a width of 80 becomes 50 00. The braces append exactly two characters, so a
    // zero byte is kept, where a C string would end at it.
    h += {static_cast<char>(width & 0xFF), static_cast<char>(width >> 8)};
    h += {static_cast<char>(height & 0xFF), static_cast<char>(height >> 8)};
    h += {static_cast<char>(fontHeight), static_cast<char>(flags)};
    return h;
}

TEST(XBinReader, PlainAndCompressedImagesGiveTheSameScreen) {
    const std::string screen = EveryByteScreen();
    const formats::ScreenReading plain = formats::ReadXBin(XBinHeader(80, 25, 16, 0) + screen);
    ASSERT_TRUE(plain.ok()) << plain.refusal;
    EXPECT_EQ(FirstDifference(plain.screen, screen), "");

    // Four cells in each kind of run: as they are, one character, one
    // attribute, one pair repeated.
    std::string runs = XBinHeader(16, 1, 16, 0x04);
    // The top two bits of a run's first byte give its kind, the low six its cells less one: 0x03
    // is kind 0 with 4 cells, each a character and its attribute, 9 bytes in all.
    runs += std::string(
        "\x03"
        "a\x01"
        "b\x02"
        "c\x03"
        "d\x04",
        9);
    // Kind 1: one character, then an attribute for each cell. The literal is split after \x43
    // because the letter e is a hexadecimal digit and would join the escape.
    runs += std::string(
        "\x43"
        "e\x11\x12\x13\x14",
        6);
    // Kind 2: one attribute, 0x21, then a character for each cell.
    runs += std::string(
        "\x83\x21"
        "fghi",
        6);
    // Kind 3: a single pair for all four cells. The attribute 0x31 is the digit 1 as a character,
    // which is why the expected text reads "j1j1j1j1".
    runs += std::string(
        "\xC3"
        "j\x31",
        3);
    const formats::ScreenReading r = formats::ReadXBin(runs);
    ASSERT_TRUE(r.ok()) << r.refusal;
    const std::string expect = std::string(
                                   "a\x01"
                                   "b\x02"
                                   "c\x03"
                                   "d\x04",
                                   8) +
                               "e\x11"
                               "e\x12"
                               "e\x13"
                               "e\x14" +
                               "f\x21"
                               "g\x21"
                               "h\x21"
                               "i\x21" +
                               "j1j1j1j1";
    // The image's 16 cells take 32 bytes, all of them in the screen's first row.
    EXPECT_EQ(r.screen.substr(0, 32), expect);
    EXPECT_EQ(r.screen.substr(32, 2), std::string(" \x07", 2)) << "cells past the image stay blank";
}

TEST(XBinReader, AFourteenLineFontIsTakenAndOthersAreNoted) {
    const std::string image(4000, 'x');
    const formats::ScreenReading fourteen =
        formats::ReadXBin(XBinHeader(80, 25, 14, 0x02) + std::string(256 * 14, '\x55') + image);
    ASSERT_TRUE(fourteen.ok());
    EXPECT_EQ(fourteen.glyphs, std::string(256 * 14, '\x55'));
    EXPECT_TRUE(fourteen.notes.empty());
    // Palette, font and image follow the header in this order. A font of 16 lines is not kept, but
    // its 4096 bytes must still be stepped over.
    const formats::ScreenReading sixteen = formats::ReadXBin(
        XBinHeader(80, 25, 16, 0x03) + std::string(48, '\0') + std::string(256 * 16, 'f') + image);
    ASSERT_TRUE(sixteen.ok());
    EXPECT_TRUE(sixteen.glyphs.empty());
    EXPECT_EQ(sixteen.notes.size(), 2u) << "the font and the palette";
    // The image is all x and the font all f: a reader that took the cells from where the font
    // begins would find f here.
    EXPECT_EQ(CharOf(sixteen.screen, 24, 79), 'x');
}

TEST(XBinReader, LargerImagesAreCutWithANote) {
    // Every row has its own letter up to the 26th and every column its own attribute, so a cell
    // tells where in the image it came from.
    std::string image;
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 100; ++c)
            image += {static_cast<char>('A' + r % 26), static_cast<char>(c)};
    const formats::ScreenReading r = formats::ReadXBin(XBinHeader(100, 30, 16, 0) + image);
    ASSERT_TRUE(r.ok());
    // The picture keeps all 100 by 30 cells, so the reader has nothing to note; the loss appears
    // only when a window is taken.
    EXPECT_TRUE(r.notes.empty());
    EXPECT_EQ(r.picture.width, 100);
    EXPECT_EQ(r.picture.height, 30);
    // One note for the columns past 80 and one for the rows past 25.
    EXPECT_EQ(formats::WindowNotes(r.picture, 0, 0).size(), 2u);
    // Rows must be stepped over by the image's width of 100. Counting 80 to a row would end at
    // cell 1999, which is row 19, column 99, the letter T.
    EXPECT_EQ(CharOf(r.screen, 24, 79), 'A' + 24);
    EXPECT_EQ(AttrOf(r.screen, 24, 79), 79);
}

TEST(BsaveReader, TextScreenImages) {
    const std::string screen = EveryByteScreen();
    // After the mark FD come segment, offset and length, low byte first: B800, 0 and 0FA0, which
    // is 4000. The explicit 7 is needed because the bytes hold zeros.
    const std::string header4000("\xFD\x00\xB8\x00\x00\xA0\x0F", 7);
    const std::string header4096("\xFD\x00\xB8\x00\x00\x00\x10", 7);
    // The end-of-file byte after the 4000 counted ones must not be taken for part of the image.
    const formats::ScreenReading r4000 = formats::ReadBsave(header4000 + screen + "\x1A");
    EXPECT_EQ(FirstDifference(r4000.screen, screen), "");
    EXPECT_TRUE(r4000.notes.empty());
    EXPECT_TRUE(formats::WindowNotes(r4000.picture, 0, 0).empty());
    // The page of 4096 bytes the adapter keeps for one screen: nothing cut.
    const formats::ScreenReading r4096 =
        formats::ReadBsave(header4096 + screen + std::string(96, '\0'));
    EXPECT_EQ(FirstDifference(r4096.screen, screen), "");
    EXPECT_TRUE(formats::WindowNotes(r4096.picture, 0, 0).empty());
    // 50 rows of 80 columns: the first 25 shown, the rest noted as cut.
    const std::string header8000("\xFD\x00\xB8\x00\x00\x40\x1F", 7);
    const formats::ScreenReading r8000 = formats::ReadBsave(header8000 + screen + screen);
    EXPECT_EQ(FirstDifference(r8000.screen, screen), "");
    EXPECT_EQ(r8000.picture.height, 50);
    // A window starting at row 25 shows the second copy, so the rows below the first screen were
    // kept.
    EXPECT_EQ(FirstDifference(formats::PictureWindow(r8000.picture, 25, 0), screen), "");
    EXPECT_EQ(formats::WindowNotes(r8000.picture, 0, 0).size(), 1u);
}

// A file that must be refused, with the name it is given under, since the name can decide which
// reader gets it.
struct Refused {
    const char* what;
    std::string file;
    const char* name;
};

TEST(ForeignScreens, DamagedFilesAreRefusedWithAReason) {
    const std::string full(4000, 'x');
    // A record claiming 200 comment lines, a block of 5 + 200 * 64 = 12805 bytes, in a file of
    // 129. Taking that off the file's size without a check would go below zero.
    formats::Sauce claimsMore;
    claimsMore.dataType = 5;
    claimsMore.fileType = 40;
    claimsMore.comments = 200;
    // Several cases miss by the least amount: 3999 of 4000 image bytes, or one byte over the
    // largest file. The huge image claims 65535 * 65535 cells, more than a signed 32-bit number
    // holds. The font of 40 lines is complete, so its height alone is the reason to refuse it.
    const Refused cases[] = {
        {"empty", "", "A.ANS"},
        {"XBin header cut short", "XBIN\x1A\x50", "A.XB"},
        {"XBin without cells", XBinHeader(0, 25, 16, 0), "A.XB"},
        {"XBin image ends early", XBinHeader(80, 25, 16, 0) + full.substr(0, 3999), "A.XB"},
        {"XBin compressed run ends early",
         XBinHeader(80, 25, 16, 0x04) + "\x3F"
                                        "ab",
         "A.XB"},
        {"XBin claims a huge image",
         XBinHeader(65535, 65535, 16, 0x04) + "\xFF"
                                              "ab",
         "A.XB"},
        {"XBin font ends early", XBinHeader(80, 25, 14, 0x02) + std::string(100, 'f'), "A.XB"},
        {"XBin font of 40 lines", XBinHeader(80, 25, 40, 0x02) + std::string(256 * 40, 'f') + full,
         "A.XB"},
        {"BSAVE shorter than it claims", std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7) + "ab",
         "A.BSV"},
        {"BSAVE of a later page of the text memory",
         std::string("\xFD\x00\xB8\x00\x10\xA0\x0F", 7) + full, "A.BSV"},
        {"BSAVE of other memory", std::string("\xFD\x00\xA0\x00\x00\xA0\x0F", 7) + full, "A.BSV"},
        {"BIN of one byte", "x", "A.BIN"},
        {"BIN that is only a SAUCE record claiming more", "\x1A" + formats::SauceBytes(claimsMore),
         "A.BIN"},
        {"plain words with no known name", "hello there", "NOTES"},
        {"too large", std::string(formats::kLargestForeignFile + 1, ' '), "A.ANS"},
    };
    for (const Refused& c : cases) {
        const formats::ScreenReading r = formats::ReadForeignScreen(c.file, c.name);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_FALSE(r.refusal.empty()) << c.what;
        // A refusal must not hand over a half-read screen along with its reason.
        EXPECT_TRUE(r.screen.empty()) << c.what;
    }
}

// A design file given to Convert is no foreign screen, whatever its name:
// it is refused with the way to open it, never read as a BIN dump.
TEST(ForeignScreens, AVitranoDesignIsRefusedAsOne) {
    const std::string design =
        formats::MakeDesignRecord("A.VTD", std::string(4000, 'x'), 0).Bytes();
    for (const char* name : {"A.VTD", "A.BIN", "A.ANS"}) {
        const formats::ScreenReading r = formats::ReadForeignScreen(design, name);
        EXPECT_FALSE(r.ok()) << name;
        // The whole sentence is compared, so a change to the message has to be made here too.
        EXPECT_EQ(r.refusal, "The file is a Vitrano design already: Open Design opens it.") << name;
    }
}

// Most names here contradict the content, and the content must win. The bare screen and the plain
// "Hello" have no mark of their own and go by the name; an escape sequence is enough for "NOTES",
// a name under which plain words are refused.
TEST(ForeignScreens, RecognisedByContentFirstAndNameSecond) {
    const std::string screen = EveryByteScreen();
    formats::Sauce binary;
    binary.dataType = 5;
    // For a binary screen the SAUCE file type is half the width, so 40 means 80 columns.
    binary.fileType = 40;
    struct Case {
        std::string file;
        const char* name;
        std::string_view format;
    } table[] = {
        {XBinHeader(80, 25, 16, 0) + screen, "PIC.ANS", "XBin"},
        {std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7) + screen, "PIC.BIN", "BSAVE"},
        {formats::WithSauce(screen, binary), "PIC.ANS", "BIN"},
        {formats::ExportAnsi(screen, "T", "20260101"), "PIC.BIN", "ANSI"},
        {screen, "PIC.BIN", "BIN"},
        {"Hello", "PIC.ANS", "ANSI"},
        {"Hello \x1b[1mthere", "NOTES", "ANSI"},
    };
    for (const Case& c : table) {
        const formats::ScreenReading r = formats::ReadForeignScreen(c.file, c.name);
        ASSERT_TRUE(r.ok()) << c.name << ": " << r.refusal;
        EXPECT_EQ(r.format, c.format) << c.name;
    }
}

}  // namespace

namespace {

// Files of every format, damaged at random places in a fixed sequence: each
// is read as a whole screen or refused with a reason, never anything between.
TEST(ForeignScreens, DamagedCopiesAreReadWholeOrRefused) {
    const std::string screen = EveryByteScreen();
    const std::pair<std::string, const char*> sources[] = {
        {formats::ExportAnsi(screen, "T", "20260101"), "A.ANS"},
        {formats::ExportBatch(screen), "A.ANS"},
        {screen, "A.BIN"},
        {XBinHeader(80, 25, 14, 0x07) + std::string(48, '\x3F') + std::string(256 * 14, 'f') +
             "\xC0"
             "ab" +
             screen,
         "A.XB"},
        {std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7) + screen, "A.BSV"},
        {"\x01" + std::string(192 + 4096, '\x15') + screen, "A.ADF"},
        {std::string("\x04" "1.4\0\0\0\0\x4F\0\x18\0\x01\0\x09\0" "ab", 18) + screen +
             std::string(4096 + 48, '\x15'),
         "A.IDF"},
        {std::string("\x18TUNDRA24\x06x\0\xFF\0\0\0\0\0\xAA\x01\0\0\0\x05\0\0\0\x09", 28) +
             screen,
         "A.TND"},
        {"@CLS@@X1Fblue\r\n@POS:12@@X0Cred\x1A", "A.PCB"},
        {std::string("\x0C" "A\x16\x01\x1E" "B\x19=\x09\x16\x08\x05\x05" "C", 15), "A.AVT"},
    };
    // A fixed start lets a failing copy be met again on the next run; the messages give its name
    // and number.
    uint32_t seed = 12345;
    // The unsigned arithmetic wraps at 32 bits, which the sequence relies on.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    int read = 0, refused = 0;
    for (const auto& [source, name] : sources) {
        for (int copy = 0; copy < 200; ++copy) {
            // The damage is done in place, so each copy starts again from the whole source and not
            // from the copy before.
            std::string file = source;
            const int damage = static_cast<int>(next() % 8) + 1;
            // One to eight changes are made, but a cut at position 0 leaves nothing, and the
            // remainder by a size of zero below would be undefined.
            for (int d = 0; d < damage && !file.empty(); ++d) {
                const size_t at = next() % file.size();
                switch (next() % 3) {
                    case 0: file[at] = static_cast<char>(next()); break;
                    case 1: file.resize(at); break;  // cut short
                    default:
                        // Up to 39 equal bytes pushed in, possibly none: everything behind them
                        // moves, so counts and offsets in the file no longer fit.
                        file.insert(at, std::string(next() % 40, static_cast<char>(next())));
                        break;
                }
            }
            const formats::ScreenReading r = formats::ReadForeignScreen(file, name);
            if (r.ok()) {
                ASSERT_EQ(r.screen.size(), formats::kScreenBytes) << name << " copy " << copy;
                // A font is either absent or whole, 256 glyphs of 14 lines, even when the file was
                // cut inside it.
                ASSERT_TRUE(r.glyphs.empty() || r.glyphs.size() == 256 * 14)
                    << name << " copy " << copy;
                ++read;
            } else {
                ASSERT_TRUE(r.screen.empty()) << name << " copy " << copy;
                ++refused;
            }
        }
    }
    // Both outcomes must occur over the 2000 copies; otherwise one branch above would have checked
    // nothing.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
