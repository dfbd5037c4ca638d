// The readers of the art editors' files, bulletin-board codes and text, the
// widths of ANSI and BIN files, and the windows a design takes of a picture.
#include <gtest/gtest.h>

#include "formats/foreign_screens.h"
#include "formats/picture.h"
#include "formats/sauce.h"
#include "tests/formats/screen_samples.h"

namespace {

using testing_samples::AttrOf;
using testing_samples::CharOf;
using testing_samples::EveryByteScreen;
using testing_samples::FirstDifference;

// Each number becomes two bytes, low byte first, so 100 is written as 0x64 0x00. Bits above the
// low 16 are dropped.
std::string Words(std::initializer_list<int> words) {
    std::string out;
    for (const int w : words) out += {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
    return out;
}

// The EGA's 16 colours as 6-bit levels, three bytes each.
std::string EgaLevels() {
    // Shifting right by two brings 8-bit levels into the range 0 to 63: 0xAA becomes 42, 0x55
    // becomes 21 and 0xFF becomes 63. Entry 6, 0xAA5500, is written as 42, 21, 0.
    const uint32_t rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                              0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                              0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    std::string out;
    for (const uint32_t c : rgb)
        for (int shift = 16; shift >= 0; shift -= 8) out += static_cast<char>((c >> shift & 0xFF) >> 2);
    return out;
}

// The adapter's 64 colours as 6-bit levels: bits 0 to 2 of an entry give
// blue, green and red two thirds, bits 3 to 5 one third.
std::string AdapterLevels() {
    // The bits are taken in the order 2, 1, 0 so that red is written before green and blue. Entry
    // 20 has bits 4 and 2 set: red is 42, green is 21 and blue is 0, the same brown as entry 6 of
    // EgaLevels.
    std::string out;
    for (int entry = 0; entry < 64; ++entry)
        for (const int bit : {2, 1, 0})
            out += static_cast<char>(42 * (entry >> bit & 1) + 21 * (entry >> (bit + 3) & 1));
    return out;
}

// The layout is one leading byte, 192 palette bytes, 4096 font bytes and then the cells, which
// start at offset 4289. The damaged-file cases depend on these sizes: a cut at 3000 falls inside
// the font. Without adapterPalette all 64 entries are black.
std::string Artworx(const std::string& cells, bool adapterPalette = true) {
    const std::string palette = adapterPalette ? AdapterLevels() : std::string(64 * 3, '\0');
    return "\x01" + palette + std::string(4096, '\x18') + cells;
}

// Four signature bytes come first, then four words: left at offset 4, top, right and bottom. The
// right edge is the last column, not a width, so 39 means 40 columns. The signature is split into
// two literals because the digit 1 would otherwise be taken into the hex escape.
std::string IceDraw(const std::string& image, int right = 79) {
    return "\x04" "1.4" + Words({0, 0, right, 24}) + image + std::string(4096, 'f') + EgaLevels();
}

std::string Tundra(const std::string& body) { return "\x18TUNDRA24" + body; }
// A colour takes four bytes: a zero, then red, green and blue. The braced list keeps the zero,
// where a plain C string would end.
std::string Rgb(uint32_t c) {
    return {0, static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
}
// High byte first, the opposite of Words. Tundra moves give their row and column this way.
std::string BigEndian(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

TEST(ArtworxReader, CellsEightyARowWithTheFontAndPaletteNoted) {
    const std::string screen = EveryByteScreen();
    const formats::ScreenReading r = formats::ReadForeignScreen(Artworx(screen), "PIC.ADF");
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.format, "ArtWorx");
    EXPECT_EQ(FirstDifference(r.screen, screen), "");
    ASSERT_EQ(r.notes.size(), 1u) << "its font is 16 lines high; its palette is the EGA's";
    EXPECT_EQ(r.notes[0], "The file's font is 16 lines high, not 14: it was not used.");
    // An all-black palette differs from the EGA's, so a second note joins the one about the font.
    EXPECT_EQ(formats::ReadArtworx(Artworx(screen, false)).notes.size(), 2u) << "another palette";
}

TEST(IceDrawReader, CellsAndRunsUpToTheAreasRightEdge) {
    // A run of 100 blue A's, then two cells; 40 columns a row.
    const std::string image = Words({1, 100}) + "A\x1F" + "B\x02" "C\x03";
    // The word 1 starts a run, the next word is its count, and the cell after that is repeated. At
    // 40 columns the 100 A's fill rows 0 and 1 and columns 0 to 19 of row 2, so B lands at column
    // 20 and C at column 21.
    const formats::ScreenReading r = formats::ReadForeignScreen(IceDraw(image, 39), "X");
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.format, "iCE Draw");
    EXPECT_EQ(r.picture.width, 40);
    // The header's bottom row is 24, yet the height is 3: it follows from the 102 cells present.
    EXPECT_EQ(r.picture.height, 3);
    EXPECT_EQ(CharOf(r.screen, 2, 19), 'A');
    EXPECT_EQ(AttrOf(r.screen, 2, 19), 0x1F);
    EXPECT_EQ(CharOf(r.screen, 2, 20), 'B');
    EXPECT_EQ(AttrOf(r.screen, 2, 21), 0x03);
    EXPECT_EQ(CharOf(r.screen, 0, 40), ' ') << "past the area's edge";
}

TEST(TundraReader, TrueColoursTakeTheNearestOfTheSixteen) {
    // Byte 2 brings a foreground, 4 a background and 6 both, with the character ahead of its
    // colours. Byte 1 moves to a row and column counted from zero. Colours hold until changed, so
    // the plain x keeps 0x1C.
    const std::string body = std::string("\x02") + "R" + Rgb(0xFF5555) +      // bright red
                             "\x04" "B" + Rgb(0x0000AA) +                       // on blue
                             "x" +                                              // the same colours
                             "\x06" "N" + Rgb(0xFEFE50) + Rgb(0x5A5A5A) +      // near yellow on grey
                             "\x01" + BigEndian(30) + BigEndian(2) + "P";      // moved to row 31
    const formats::ScreenReading r = formats::ReadForeignScreen(Tundra(body), "ART");
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.format, "TundraDraw");
    EXPECT_EQ(AttrOf(r.screen, 0, 0), 0x0C);
    EXPECT_EQ(AttrOf(r.screen, 0, 1), 0x1C);
    EXPECT_EQ(CharOf(r.screen, 0, 2), 'x');
    EXPECT_EQ(AttrOf(r.screen, 0, 2), 0x1C);
    // 0xFEFE50 is nearest to yellow, 14, and 0x5A5A5A to dark grey, 8, which gives 8 * 16 + 14 =
    // 0x8E.
    EXPECT_EQ(AttrOf(r.screen, 0, 3), 0x8E) << "bright backgrounds as bit 7";
    EXPECT_EQ(r.picture.height, 31);
    // Row 30 lies below the 25 rows of a screen, so P is seen only through a window that starts
    // there.
    EXPECT_EQ(CharOf(formats::PictureWindow(r.picture, 30, 0), 0, 2), 'P');
    ASSERT_EQ(r.notes.size(), 1u) << "colours outside the palette";
}

TEST(PcBoardReader, ColourCodesClearAndPlace) {
    // The clear removes "junk", so B is the first cell. Colour codes take exactly two hex digits
    // in either case, which leaves the B of "Blue" as text. Columns in @POS count from 1, so 10
    // puts the h at index 9, and "here" ends just before the stray @ at index 13.
    const std::string file = "junk@CLS@@X1FBlue@x0cred\r\nnext@POS:10@here@Xzz";
    const formats::ScreenReading r = formats::ReadForeignScreen(file, "NEWS.PCB");
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.format, "PCBoard");
    EXPECT_EQ(CharOf(r.screen, 0, 0), 'B');
    EXPECT_EQ(AttrOf(r.screen, 0, 0), 0x1F);
    EXPECT_EQ(AttrOf(r.screen, 0, 4), 0x0C);
    EXPECT_EQ(CharOf(r.screen, 1, 9), 'h');
    EXPECT_EQ(CharOf(r.screen, 1, 13), '@') << "a code that is none is text";
    // This name has no extension to go by, so the colour code in the text has to identify the
    // format.
    EXPECT_EQ(formats::ReadForeignScreen("Hello @X4Eyou", "NOTES").format, "PCBoard");
}

TEST(AvatarReader, CommandsRunsAndClear) {
    // The attribute 0x9E loses bit 7 and shows as 0x1E until the separate blink command turns it
    // into 0x9E. The run fills columns 3 to 7. Moves count from 1, so D lands at index 2, 9 and
    // leaves the cursor at 2, 10; up and then left bring E to 1, 9.
    const std::string file = std::string("old\x0C") + "A" +              // cleared: cyan
                             "\x16\x01\x9E" "B" +                          // yellow on blue: blink is ^B's
                             "\x16\x02" "C" +                              // blinking
                             "\x19" "=" "\x05" +                           // five of '='
                             "\x16\x08\x03\x0A" "D" +                      // to row 3, column 10
                             "\x16\x03\x16\x05" "E";                       // up, left
    const formats::ScreenReading r = formats::ReadForeignScreen(file, "MENU.AVT");
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.format, "Avatar");
    EXPECT_EQ(CharOf(r.screen, 0, 0), 'A');
    EXPECT_EQ(AttrOf(r.screen, 0, 0), 0x03);
    EXPECT_EQ(AttrOf(r.screen, 0, 1), 0x1E);
    EXPECT_EQ(AttrOf(r.screen, 0, 2), 0x9E);
    EXPECT_EQ(CharOf(r.screen, 0, 7), '=');
    EXPECT_EQ(CharOf(r.screen, 0, 8), ' ');
    EXPECT_EQ(CharOf(r.screen, 2, 9), 'D');
    EXPECT_EQ(CharOf(r.screen, 1, 9), 'E');
    EXPECT_EQ(formats::ReadForeignScreen("\x16\x01\x1FHi", "NOTES").format, "Avatar");
    // Codes cut short by the end of the file do nothing.
    for (const char* cut : {"A\x16", "A\x16\x01", "A\x19" "x", "A\x16\x08\x01"}) {
        // Each string ends before its command has all its arguments, so the A before it is the
        // only thing drawn and the picture stays one row high.
        const formats::ScreenReading c = formats::ReadAvatar(cut);
        ASSERT_TRUE(c.ok());
        EXPECT_EQ(c.picture.height, 1) << cut;
    }
}

TEST(TextReader, CodePage437OrUtf8AsWideAsTheLongestLine) {
    const std::string wide(120, 'w');
    // The tab advances to column 8, and 8 + 120 gives the width of 128. The newline at the end
    // does not add a third row.
    const formats::ScreenReading r =
        formats::ReadForeignScreen("┌─┐ UTF-8\r\n\t" + wide + "\n", "README.TXT");
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.format, "text");
    EXPECT_EQ(CharOf(r.screen, 0, 0), 0xDA);
    EXPECT_EQ(CharOf(r.screen, 0, 2), 0xBF);
    EXPECT_EQ(r.picture.width, 128);
    EXPECT_EQ(r.picture.height, 2);
    // A window 80 columns wide from column 48 ends at column 127, which holds the last w.
    EXPECT_EQ(CharOf(formats::PictureWindow(r.picture, 0, 48), 1, 79), 'w');
    // These bytes are not valid UTF-8, since 0xC4 cannot continue the sequence 0xDA begins, so
    // they are kept as code page 437.
    const formats::ScreenReading cp437 = formats::ReadText("\xDA\xC4\xBF");
    EXPECT_EQ(CharOf(cp437.screen, 0, 1), 0xC4);
}

TEST(Widths, SauceWidthsAreHonouredAndBinFilesWithoutOneAre160Wide) {
    formats::Sauce wide;
    wide.info1 = 160;
    // At 160 columns the 170 letters take two rows, 160 and 10; at 80 they would take three.
    const formats::ScreenReading ansi = formats::ReadAnsi(formats::WithSauce(std::string(170, 'a'), wide));
    EXPECT_EQ(ansi.picture.width, 160);
    EXPECT_EQ(ansi.picture.height, 2) << "wrapped at 160, not 80";
    // Two screens are 8000 bytes, and a row of 160 cells takes 320, which gives 25 rows.
    const std::string twoScreens = EveryByteScreen() + EveryByteScreen();
    const formats::ScreenReading bin = formats::ReadBin(twoScreens);
    EXPECT_EQ(bin.picture.width, 160);
    EXPECT_EQ(bin.picture.height, 25);
    ASSERT_EQ(bin.notes.size(), 1u) << "it says its width is a guess";
    EXPECT_NE(bin.notes[0].find("160 columns"), std::string::npos);
    const formats::ScreenReading one = formats::ReadBin(EveryByteScreen());
    EXPECT_EQ(one.picture.width, 80) << "exactly one screen";
    EXPECT_TRUE(one.notes.empty());
}

TEST(PictureWindows, TakeAnyScreenAndSayWhatIsLeftOut) {
    std::string art;
    for (int row = 0; row < 200; ++row) art += "row " + std::to_string(row + 1) + "\r\n";
    const formats::ScreenReading r = formats::ReadAnsi(art);
    ASSERT_EQ(r.picture.height, 200);
    // The top row counts from 0 while the text and the notes count from 1, so a window from 175
    // begins with "row 176".
    const std::string window = formats::PictureWindow(r.picture, 175, 0);
    EXPECT_EQ(CharOf(window, 0, 4), '1');
    EXPECT_EQ(CharOf(window, 24, 6), '0') << "row 200";
    EXPECT_EQ(formats::WindowNotes(r.picture, 175, 0),
              std::vector<std::string>{"Only rows 176 to 200 of the file's 200 could be shown."});
    EXPECT_EQ(formats::WindowNotes(r.picture, 0, 0),
              std::vector<std::string>{"Only the first 25 rows of the file could be shown."});
    // The window from row 190 has only ten rows of picture, so its row 20 is blank.
    EXPECT_EQ(CharOf(formats::PictureWindow(r.picture, 190, 0), 20, 0), ' ') << "past the end";
}

// A cell past the canvas's width is cut and said to be, not put at the
// start of the next row.
TEST(PictureWindows, ACellPastTheCanvasWidthIsCutAndNoted) {
    formats::PictureCanvas canvas(10);
    // N is put first so that an X wrapping from column 10 to the next row would overwrite it and
    // be noticed.
    canvas.Put(1, 0, 'N', 0x07);
    canvas.Put(0, 9, 'L', 0x1F);
    canvas.Put(0, 10, 'X', 0x1F);
    std::vector<std::string> notes;
    const formats::Picture picture = std::move(canvas).Take(notes);
    // Two rows of ten cells at two bytes each make 40. Column 9 of row 0 starts at byte 18, and
    // row 1 starts at byte 20.
    ASSERT_EQ(picture.cells.size(), 40u);
    EXPECT_EQ(picture.cells[18], 'L');
    EXPECT_EQ(picture.cells[20], 'N') << "the next row's first cell";
    EXPECT_EQ(notes, std::vector<std::string>{"The picture is wider than Vitrano reads: only its "
                                              "first 10 columns were read."});
}

TEST(ArtFormats, DamagedFilesAreRefusedWithAReason) {
    const struct {
        const char* what;
        std::string file;
        const char* name;
    } cases[] = {
        {"ADF cut inside its font", Artworx("").substr(0, 3000), "A.ADF"},
        {"ADF without cells", Artworx(""), "A.ADF"},
        {"IDF without its font and palette", "\x04" "1.4" + Words({0, 0, 79, 24}) + "AB", "A.IDF"},
        {"IDF whose area ends before it starts", IceDraw("A\x07", 0).replace(4, 2, Words({5})), "A.IDF"},
        {"IDF run cut short", IceDraw(Words({1, 5})), "A.IDF"},
        {"TND cut inside a colour", Tundra("\x02" "A\x00\xFF"), "A.TND"},
        {"TND cut inside a move", Tundra("\x01\x00\x00"), "A.TND"},
        {"TND header cut short", "\x18TUND", "A.TND"},
        {"text that is empty but for its end byte", "\x1A", "A.TXT"},
    };
    // A refusal must carry a reason and no screen, so that a caller cannot show a half-read
    // picture.
    for (const auto& c : cases) {
        const formats::ScreenReading r = formats::ReadForeignScreen(c.file, c.name);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_FALSE(r.refusal.empty()) << c.what;
        EXPECT_TRUE(r.screen.empty()) << c.what;
    }
}

}  // namespace
