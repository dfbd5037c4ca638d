// The exports: what each file holds, and the screen read back out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "formats/foreign_screens.h"
#include "formats/picture.h"
#include "formats/sauce.h"
#include "formats/screen_exports.h"
#include "tests/formats/screen_samples.h"

namespace {

using testing_samples::EveryByteScreen;
using testing_samples::FirstDifference;

// Returns the text between the CR LF pairs: "a\r\nb\r\n" gives {"a", "b"} and leaves `at` at 6,
// the size of the text. What follows the last pair is not returned but fails the test. A CR or LF
// standing alone stays inside its line, where the callers' byte checks find it.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    EXPECT_EQ(at, text.size()) << "the text ends without a line end";
    return lines;
}

// A screen with its characters put through a substitution.
template <typename Substitute>
std::string Substituted(std::string screen, Substitute substitute) {
    // Characters stand at the even offsets, so the step of two leaves the attributes alone.
    for (size_t i = 0; i < screen.size(); i += 2)
        screen[i] = static_cast<char>(substitute(static_cast<unsigned char>(screen[i])));
    return screen;
}

// A drawing: a double-line box in yellow on blue around a bright title,
// blinking shade below, the last column filled down the screen.
std::string ScreenWithText() {
    std::string screen = formats::BlankScreen(0x07);
    auto put = [&screen](int row, int column, char c, uint8_t attr) {
        screen[static_cast<size_t>(row * 80 + column) * 2] = c;
        screen[static_cast<size_t>(row * 80 + column) * 2 + 1] = static_cast<char>(attr);
    };
    for (int c = 10; c < 70; ++c) {
        put(2, c, '\xCD', 0x1E);
        put(8, c, '\xCD', 0x1E);
        put(12, c, '\xB1', 0x87);
    }
    for (int r = 3; r < 8; ++r) {
        put(r, 10, '\xBA', 0x1E);
        put(r, 69, '\xBA', 0x1E);
    }
    const std::string title = "VITRANO";
    for (size_t i = 0; i < title.size(); ++i) put(5, 36 + static_cast<int>(i), title[i], 0x1F);
    for (int r = 0; r < 25; ++r) put(r, 79, '\xDB', static_cast<uint8_t>(r % 16));
    return screen;
}

// The lines a BASIC program must keep to, whatever the design's name: plain
// ASCII, under 255 characters, numbered upwards; its DATA the screen.
void ExpectBasicProgramOf(const std::string& program, const std::string& screen) {
    std::string data;
    int lastNumber = 0;
    for (const std::string& line : CrLfLines(program)) {
        EXPECT_LT(line.size(), 255u) << line.substr(0, 20);
        for (const char c : line) EXPECT_TRUE(c >= 32 && c < 127) << line.substr(0, 20);
        const int number = std::atoi(line.c_str());
        EXPECT_GT(number, lastNumber) << "line numbers rise: " << line.substr(0, 20);
        lastNumber = number;
        const size_t at = line.find(" DATA ");
        if (at != std::string::npos) data += line.substr(at + 6) + ",";
    }
    for (const char* statement :
         {"SCREEN 0", "WIDTH 80", "DEF SEG = &HB800", "POKE", "INKEY$", "END"})
        EXPECT_NE(program.find(statement), std::string::npos) << statement;
    std::string back;
    std::istringstream values(data);
    for (std::string v; std::getline(values, v, ',');) back += static_cast<char>(std::stoi(v));
    EXPECT_EQ(FirstDifference(back, screen), "");
    // The loop READs every value of the DATA and no more: one short leaves
    // the last cell unset, one over stops the program with "Out of DATA".
    constexpr std::string_view kLoop = "FOR I% = 0 TO ";
    const size_t loop = program.find(kLoop);
    ASSERT_NE(loop, std::string::npos);
    EXPECT_EQ(std::atoi(program.c_str() + loop + kLoop.size()) + 1, static_cast<int>(back.size()));
}

TEST(BasicExport, IsPlainAsciiWithShortNumberedLinesThatHoldTheScreen) {
    const std::string screen = EveryByteScreen();
    const std::string program = formats::ExportBasic(screen, "PIC.VTD", 3);
    ExpectBasicProgramOf(program, screen);
    // rfind from position 0 can match at the very start and nowhere else, so this asks whether the
    // program begins with the text.
    EXPECT_EQ(program.rfind("10 REM PIC.VTD", 0), 0u) << program.substr(0, 80);
    EXPECT_NE(program.find("font 3"), std::string::npos);
}

// The three names are 254, 124 and 247 bytes long. The first would fill a line by itself, the
// second holds bytes outside ASCII, and the third has backslashes and no extension.
TEST(BasicExport, ANameOfAnyLengthOrLettersKeepsTheLinesShortAndPlain) {
    const std::string screen = EveryByteScreen();
    for (const std::string& name :
         {std::string(250, 'A') + ".VTD", std::string(120, '\xE9') + ".VTD",
          "C:\\ART\\" + std::string(240, 'z')}) {
        SCOPED_TRACE(name.substr(0, 12));
        ExpectBasicProgramOf(formats::ExportBasic(screen, name, 10), screen);
    }
}

// The names the export declares are NAME_screen, NAME_show and NAME_SCREEN_*:
// no double underscore (C++ keeps those for itself) and, for the linkers of
// C99, the two external names distinct within their first 31 characters.
TEST(CExport, IdentifiersFromFileNames) {
    // Among the cases: a name that starts with a digit gets "screen_" in front, and one with
    // nothing usable becomes "screen". "int" may stay because a suffix is added to it in each
    // declared name. The last case would be cut to 23 letters and an underscore; that underscore
    // goes too, which leaves 23.
    const std::pair<std::string, std::string> cases[] = {
        {"PIC.C", "PIC"},
        {"dir/my-pic.c", "my_pic"},
        {"C:\\ART\\2NEW.C", "screen_2NEW"},
        {".C", "screen"},
        {"a b.c", "a_b"},
        {"\xE9t\xE9.c", "t"},
        {"a__b_.c", "a_b"},
        {"_x.c", "x"},
        {"-- 9 --.c", "screen_9"},
        {"int.c", "int"},
        {std::string(40, 'w') + ".c", std::string(24, 'w')},
        {std::string(23, 'w') + "-x.c", std::string(23, 'w')},
    };
    for (const auto& [file, name] : cases) {
        const std::string id = formats::CIdentifier(file);
        EXPECT_EQ(id, name) << file;
        EXPECT_EQ(id.find("__"), std::string::npos) << file;
        EXPECT_NE(id.back(), '_') << file;
        // "_screen" has 7 characters, so the longest identifier allowed is 24: 24 + 7 = 31.
        EXPECT_LE((id + "_screen").size(), 31u) << file;
    }
}

TEST(CExport, HoldsTheScreenUnderItsNamedConstants) {
    const std::string screen = EveryByteScreen();
    const std::string source = formats::ExportC(screen, "my-pic.c", 7);
    for (const char* part :
         {"const unsigned char my_pic_screen[4000] = {", "#define MY_PIC_SCREEN_WIDTH 80",
          "#define MY_PIC_SCREEN_HEIGHT 25", "#define MY_PIC_SCREEN_FONT 7",
          "void my_pic_show(volatile unsigned char *video)"})
        EXPECT_NE(source.find(part), std::string::npos) << part;
    // The first opening brace belongs to the array, so the text up to the next closing brace is
    // the list of values.
    const size_t open = source.find('{'), close = source.find('}', open);
    std::string back;
    // Line breaks between values do no harm: stoi skips leading white space, and in base 16 it
    // accepts a 0x prefix.
    std::istringstream values(source.substr(open + 1, close - open - 1));
    for (std::string v; std::getline(values, v, ',');)
        back += static_cast<char>(std::stoi(v, nullptr, 16));
    EXPECT_EQ(FirstDifference(back, screen), "");
}

// The rules of the command interpreter that a batch line must keep to: it
// echoes text only. Percent signs come in pairs, the operators stand only
// inside quotes, and no byte ends or breaks the line.
void ExpectOnlyEchoes(const std::string& line) {
    static const std::vector<std::string> kCommands = {"@ECHO OFF", "CLS", "PAUSE >NUL"};
    // A line that does not start with "ECHO " must equal one of the three commands exactly, so an
    // empty line fails here.
    if (line.rfind("ECHO ", 0) != 0) {
        EXPECT_NE(std::find(kCommands.begin(), kCommands.end(), line), kCommands.end()) << line;
        return;
    }
    EXPECT_LE(line.size(), 126u);
    EXPECT_EQ(line.find("/?"), std::string::npos) << "ECHO's help switch";
    bool quoted = false;
    // Index 5 is the first byte after "ECHO ". The quote state starts afresh with each line.
    for (size_t i = 5; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        EXPECT_TRUE(c != 0 && c != 8 && c != 10 && c != 13 && c != 26)
            << "byte " << int(c) << " at " << i;
        // Refused inside quotes as well, unlike ^ and & below.
        EXPECT_TRUE(c != '|' && c != '<' && c != '>') << "operator at " << i;
        // For an escape in the last position line[i + 1] is the string's terminating NUL, so the
        // comparison fails without reading past the end.
        if (c == 27) { EXPECT_EQ(line[i + 1], '[') << "an escape starts a sequence"; }
        if (c == '"') quoted = !quoted;
        if (c == '^' || c == '&') { EXPECT_TRUE(quoted) << "operator outside quotes at " << i; }
        if (c == '%') {
            // ASSERT leaves the function, so the next line does not run for a percent sign that
            // ends the line.
            ASSERT_LT(i + 1, line.size());
            EXPECT_EQ(line[i + 1], '%') << "a lone percent sign at " << i;
            // Steps over the second sign of the pair. Of three in a row the first two match and
            // the third is reported, unless a fourth follows.
            ++i;
        }
    }
}

TEST(BatchExport, EveryLineOnlyEchoesAndTheEchoesDrawTheScreen) {
    std::string screen = EveryByteScreen();
    // Quotes, operators and percent signs next to each other and at row ends.
    const std::string tricky = "/?\"&\"^%%\"|<>\"/?%";
    // In one colour, so that no colour change stands between them.
    for (size_t k = 0; k < tricky.size(); ++k) {
        screen[(80 * 3 - tricky.size() + k) * 2] = tricky[k];
        screen[(80 * 3 - tricky.size() + k) * 2 + 1] = 0x1F;
    }
    screen[(80 * 25 - 1) * 2] = '"';  // and a quote in the screen's last cell
    const std::string batch = formats::ExportBatch(screen);
    const std::vector<std::string> lines = CrLfLines(batch);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "@ECHO OFF");
    for (const std::string& line : lines) ExpectOnlyEchoes(line);
    // The last cell's quote ends its line: a step back from the last column
    // would write the second quote over the cell before it.
    const std::string& lastCells = lines[lines.size() - 3];
    EXPECT_TRUE(lastCells.ends_with("\"\x1b[H") && !lastCells.ends_with("\x1b[D\"\x1b[H"))
        << lastCells;
    const formats::ScreenReading shown = formats::ReadAnsi(formats::BatchAnsiPart(batch));
    ASSERT_TRUE(shown.ok());
    EXPECT_TRUE(shown.notes.empty()) << "nothing is drawn below the last row";
    EXPECT_EQ(FirstDifference(shown.screen, Substituted(screen, formats::BatchCharacter)), "");
}

// The stand-ins of one export (ansi or batch), from the list the round trips
// through the peer programs read too.
std::map<int, int> StandIns(const std::string& exportName) {
    std::ifstream list(VITRANO_EXPORT_STAND_INS);
    EXPECT_TRUE(list) << "cannot read " << VITRANO_EXPORT_STAND_INS;
    std::map<int, int> standIns;
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        std::string character, drawnAs, exports;
        if (line.empty() || line[0] == '#' || !(fields >> character >> drawnAs >> exports))
            continue;
        if (("," + exports + ",").find("," + exportName + ",") != std::string::npos)
            standIns[std::stoi(character, nullptr, 16)] = std::stoi(drawnAs, nullptr, 16);
    }
    return standIns;
}

TEST(TextExports, DrawTheListedLookAlikesAndEveryOtherCharacterAsItself) {
    using Character = unsigned char (*)(unsigned char);
    for (const auto& [name, character] :
         {std::pair<std::string, Character>{"ansi", formats::AnsiCharacter},
          {"batch", formats::BatchCharacter}}) {
        const std::map<int, int> standIns = StandIns(name);
        EXPECT_FALSE(standIns.empty()) << name;
        for (int c = 0; c < 256; ++c) {
            const auto listed = standIns.find(c);
            const int shown = character(static_cast<unsigned char>(c));
            EXPECT_EQ(shown, listed == standIns.end() ? c : listed->second) << name << " " << c;
            EXPECT_EQ(character(static_cast<unsigned char>(shown)), shown)
                << name << ": a stand-in needs none: " << c;
        }
    }
}

TEST(AnsiExport, ReadsBackAsTheScreenWithItsSauceRecord) {
    const std::string screen = EveryByteScreen();
    const std::string art = formats::ExportAnsi(screen, "PIC.VTD", "20261224");
    const formats::SauceSplit split = formats::SplitSauce(art);
    ASSERT_TRUE(split.sauce);
    EXPECT_EQ(split.sauce->title, "PIC.VTD");
    EXPECT_EQ(split.sauce->date, "20261224");
    EXPECT_EQ(split.sauce->dataType, 1);
    EXPECT_EQ(split.sauce->fileType, 1);
    EXPECT_EQ(split.sauce->info1, 80);
    EXPECT_EQ(split.sauce->info2, 25);
    // The size in the record counts the art alone, without the record that follows it.
    EXPECT_EQ(split.sauce->fileSize, split.content.size());
    EXPECT_EQ(split.sauce->flags & formats::Sauce::kIceColors, formats::Sauce::kIceColors);
    const formats::ScreenReading back = formats::ReadAnsi(art);
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(back.notes.empty());
    EXPECT_EQ(FirstDifference(back.screen, Substituted(screen, formats::AnsiCharacter)), "");
}

// What makes ANSI art safe for the DOS console and bulletin boards: every
// line ends CR LF and shows at most 80 characters, no wrap is relied on (a
// viewer wrapping at once, as the console does, and one that never wraps
// show the same), only 16-colour SGR codes and cursor places are sent, and
// the SAUCE record gives the width and the iCE flag.
TEST(AnsiExport, KeepsToTheDosSafeRules) {
    for (const std::string& screen : {EveryByteScreen(), ScreenWithText()}) {
        const std::string art = formats::ExportAnsi(screen, "A", "20260101");
        const formats::SauceSplit split = formats::SplitSauce(art);
        const std::string content(split.content);
        size_t lineStart = 0;
        int shown = 0;
        for (size_t i = 0; i < content.size(); ++i) {
            const char c = content[i];
            if (c == '\r') {
                ASSERT_EQ(content[i + 1], '\n') << "a CR alone at " << i;
                EXPECT_LE(shown, 80) << "the line from " << lineStart;
                shown = 0;
                lineStart = ++i + 1;
            } else if (c == '\n') {
                FAIL() << "an LF alone at " << i;
            } else if (c == '\x1b') {
                ASSERT_EQ(content[i + 1], '[');
                const size_t end = content.find_first_not_of("0123456789;?", i + 2);
                const std::string params = content.substr(i + 2, end - i - 2);
                const char final = content[end];
                if (final == 'm') {
                    std::istringstream codes(params);
                    for (std::string code; std::getline(codes, code, ';');) {
                        const int v = std::stoi(code);
                        EXPECT_TRUE(v == 0 || v == 1 || v == 5 || (v >= 30 && v <= 37) ||
                                    (v >= 40 && v <= 47))
                            << "SGR " << v;
                    }
                } else {
                    EXPECT_TRUE(final == 'H' || (final == 'J' && params == "2") ||
                                ((final == 'l' || final == 'h') && params == "?7"))
                        << params << final;
                }
                i = end;
            } else {
                ++shown;
            }
        }
        EXPECT_LE(shown, 80) << "the last line";
        const std::string want = Substituted(screen, formats::AnsiCharacter);
        EXPECT_EQ(FirstDifference(formats::ReadAnsi(art).screen, want), "") << "wrapping at once";
        formats::Sauce wide;
        wide.info1 = 200;
        const formats::ScreenReading unwrapped = formats::ReadAnsi(formats::WithSauce(content, wide));
        EXPECT_EQ(FirstDifference(formats::PictureWindow(unwrapped.picture, 0, 0), want), "")
            << "never wrapping";
        ASSERT_TRUE(split.sauce);
        EXPECT_EQ(split.sauce->info1, 80);
        EXPECT_EQ(split.sauce->flags & formats::Sauce::kIceColors, formats::Sauce::kIceColors);
    }
}

TEST(AnsiExport, TheTitleCarriesNoControlCharacterOfTheName) {
    // A file name may hold any byte but the slash; a viewer that prints the
    // title must not be handed an escape sequence.
    const std::string title =
        formats::SplitSauce(formats::ExportAnsi(formats::BlankScreen(),
                                                "A\x1b]2;x\x07\r\x7f\x9b\xDB.VTD", "20260101"))
            .sauce->title;
    // The escape becomes one question mark, and bell, carriage return and delete become the three
    // after the x. 0x9B stays because it is a letter in code page 437.
    EXPECT_EQ(title, "A?]2;x???\x9B\xDB.VTD") << "code page 437 letters stay";
}

TEST(AnsiExport, FlagsIceColoursOnlyWhenAnAttributeHasBitSeven) {
    std::string screen = formats::BlankScreen(0x1F);
    EXPECT_EQ(formats::SplitSauce(formats::ExportAnsi(screen, "A", "20260101")).sauce->flags &
                  formats::Sauce::kIceColors,
              0);
    // Offset 1001 is odd, so it is an attribute: that of cell 500, row 7 column 21. 0x9F is 0x1F
    // with bit 7 set, so this one bit in one cell must turn the flag on.
    screen[1001] = static_cast<char>(0x9F);
    EXPECT_NE(formats::SplitSauce(formats::ExportAnsi(screen, "A", "20260101")).sauce->flags &
                  formats::Sauce::kIceColors,
              0);
}

TEST(AnsiExport, BlankRowEndsAreLeftOutAndStillReadBack) {
    std::string screen = formats::BlankScreen(0x07);
    screen[0] = 'A';
    // With a character in the first and the last cell the reader has to cross the whole screen,
    // and the last column of the last row is where a wrap or scroll would show.
    screen[(80 * 24 + 79) * 2] = 'Z';  // the last cell
    const std::string art = formats::ExportAnsi(screen, "A", "20260101");
    // The screen has 2000 cells, so a limit of 200 bytes can hold only when the blank stretches
    // are not written out.
    EXPECT_LT(formats::SplitSauce(art).content.size(), 200u);
    EXPECT_EQ(FirstDifference(formats::ReadAnsi(art).screen, screen), "");
}

TEST(BinExport, IsTheScreenWithASauceRecordOfItsWidth) {
    const std::string screen = EveryByteScreen();
    const std::string bin = formats::ExportBin(screen, "PIC.VTD", "20261224");
    const formats::SauceSplit split = formats::SplitSauce(bin);
    EXPECT_EQ(split.content, screen);
    ASSERT_TRUE(split.sauce);
    EXPECT_EQ(split.sauce->dataType, formats::kSauceBinaryText);
    EXPECT_EQ(split.sauce->fileType, 40) << "half the width";
    EXPECT_EQ(split.sauce->title, "PIC.VTD");
    const formats::ScreenReading back = formats::ReadBin(bin);
    EXPECT_EQ(FirstDifference(back.screen, screen), "");
    EXPECT_EQ(back.picture.width, 80);
    EXPECT_EQ(back.picture.height, 25);
    EXPECT_TRUE(back.notes.empty()) << "its width is no guess";
}

TEST(XBinExport, ReadsBackAsTheScreenWithItsFont) {
    std::string glyphs(256 * 14, '\0');
    for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<char>(i * 7);
    struct Case {
        const char* what;
        std::string screen;
        bool compressed;
    } cases[] = {
        {"every byte: runs would not pay", EveryByteScreen(), false},
        {"a blank screen", formats::BlankScreen(0x1F), true},
        {"a drawing", ScreenWithText(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string xb = formats::ExportXBin(c.screen, glyphs);
        ASSERT_EQ(xb.substr(0, 11), std::string("XBIN\x1A\x50\x00\x19\x00\x0E", 10) + xb[10]);
        EXPECT_EQ((xb[10] & 0x04) != 0, c.compressed);
        EXPECT_EQ(xb[10] & 0x03, 0x03) << "palette and font";
        if (c.compressed) {
            EXPECT_LT(xb.size(), 11 + 48 + glyphs.size() + 4000);
        }
        const formats::ScreenReading back = formats::ReadXBin(xb);
        ASSERT_TRUE(back.ok()) << back.refusal;
        EXPECT_EQ(FirstDifference(back.screen, c.screen), "");
        EXPECT_EQ(back.glyphs, glyphs);
        EXPECT_TRUE(back.notes.empty()) << "the EGA palette is no other palette";
    }
}

// The text without colours reads back as the screen's characters (code 0 as
// the blank it shows as), every one of the 256 through the one table.
TEST(TextExport, ReadsBackAsTheScreensCharacters) {
    const std::string screen = EveryByteScreen();
    const formats::ScreenReading back =
        formats::ReadText(formats::ExportText(screen, 80, formats::TextColours::kNone));
    ASSERT_TRUE(back.ok()) << back.refusal;
    for (size_t i = 0; i < formats::kScreenBytes; i += 2) {
        const char want = screen[i] == '\0' ? ' ' : screen[i];
        ASSERT_EQ(back.screen[i], want) << "cell " << i / 2;
    }
}

TEST(TextExport, EachRowALineOfUtf8) {
    std::string screen = formats::BlankScreen(0x07);
    const std::string row0("\xDA\xC4\x01\x00" "A", 5);  // corner, line, face, code 0, letter
    for (size_t i = 0; i < row0.size(); ++i) screen[i * 2] = row0[i];
    screen[1] = static_cast<char>(0x1E);  // yellow on blue
    screen[3] = static_cast<char>(0x9C);  // bright red on blue, blinking
    const std::string plain = formats::ExportText(screen, 80, formats::TextColours::kNone);
    EXPECT_EQ(plain, "┌─☺ A\n" + std::string(24, '\n')) << "blank line ends left out";
    const std::string sixteen = formats::ExportText(screen, 80, formats::TextColours::kSixteen);
    EXPECT_EQ(sixteen.substr(0, sixteen.find('\n')),
              "\x1b[0;93;44m┌\x1b[0;91;44;5m─\x1b[0;37;40m☺ A" + std::string(75, ' ') +
                  "\x1b[0m");
    for (const auto colours : {formats::TextColours::kNone, formats::TextColours::kSixteen,
                               formats::TextColours::kTrueColour}) {
        const std::string text = formats::ExportText(EveryByteScreen(), 80, colours);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
        // No byte below 32 but the line ends and the escapes of the colours:
        // nothing moves the cursor.
        for (size_t i = 0; i < text.size(); ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (b == 0x1b) {
                const size_t end = text.find_first_not_of("0123456789;", i + 2);
                ASSERT_EQ(text[i + 1], '[');
                ASSERT_EQ(text[end], 'm');
                i = end;
            } else if (b != '\n') {
                ASSERT_GE(b, 32) << i;
            }
        }
    }
}

TEST(Sauce, CommentBlocksAreCutOnlyWhereTheyStand) {
    formats::Sauce sauce;
    sauce.title = "T";
    const std::string art = "ART";
    const std::string comment = "COMNT" + std::string(64, 'c');
    std::string withComment = art + "\x1A" + comment;
    sauce.comments = 1;
    withComment += formats::SauceBytes(sauce);
    EXPECT_EQ(formats::SplitSauce(withComment).content, art);
    // A record that claims three comment lines the file does not hold.
    sauce.comments = 3;
    const std::string claims = art + "\x1A" + formats::SauceBytes(sauce);
    const formats::SauceSplit split = formats::SplitSauce(claims);
    ASSERT_TRUE(split.sauce);
    EXPECT_EQ(split.content, art);
    // Content long enough to hold the lines claimed, but no block there.
    const std::string longArt(400, 'a');
    sauce.comments = 1;
    EXPECT_EQ(formats::SplitSauce(longArt + "\x1A" + formats::SauceBytes(sauce)).content, longArt);
    EXPECT_FALSE(formats::SplitSauce("short").sauce);
}

// Each field as written, its padding (blanks, and zeros after the font's
// name) gone, and a size past 64 KiB whole.
TEST(Sauce, EveryFieldReadsBackAsWritten) {
    formats::Sauce sauce;
    sauce.title = "A TITLE";
    sauce.author = "AUTHOR";
    sauce.group = "GROUP";
    sauce.date = "20270102";
    sauce.fileSize = 0x012345;
    sauce.dataType = formats::kSauceBinaryText;
    sauce.fileType = 40;
    sauce.info1 = 0x0102;
    sauce.info2 = 0x0304;
    sauce.info3 = 0x0506;
    sauce.info4 = 0x0708;
    sauce.flags = formats::Sauce::kIceColors;
    sauce.fontName = "IBM VGA";
    const std::string file = "x\x1A" + formats::SauceBytes(sauce);
    const formats::SauceSplit split = formats::SplitSauce(file);
    ASSERT_TRUE(split.sauce);
    const auto fields = [](const formats::Sauce& s) {
        return std::tuple(s.title, s.author, s.group, s.date, s.fileSize, s.dataType, s.fileType,
                          s.info1, s.info2, s.info3, s.info4, s.flags, s.fontName);
    };
    EXPECT_EQ(fields(*split.sauce), fields(sauce));
    EXPECT_EQ(split.content, "x");
}

}  // namespace
