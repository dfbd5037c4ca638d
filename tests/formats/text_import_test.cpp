// The text import: lines, tabs, encodings, and where the lines land.
#include <gtest/gtest.h>

#include "formats/text_import.h"
#include "formats/text_screen.h"
#include "tests/formats/screen_samples.h"

namespace {

// Each row feeds one raw text through TextLines and compares the whole list of lines, so a stray
// extra line fails as well as a wrong character. In the tab row the first tab fills columns 0 to
// 7, x stands in column 8, seven spaces reach column 16, y stands there, and seven more end the
// line at 24 characters.
TEST(TextLines, LineEndsTabsAndEncodings) {
    struct Case {
        const char* what;
        // A hex escape takes in every hex digit after it, so a text where a, b or another such
        // digit follows one is written as two joined literals, as in the row for "?".
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"LF and CR LF end lines", "a\nb\r\nc", {"a", "b", "c"}},
        {"a last line end adds no line", "a\r\n", {"a"}},
        {"empty lines stay", "\n\n", {"", ""}},
        {"tabs to the next multiple of 8",
         "\tx\ty\t",
         {std::string(8, ' ') + "x" + std::string(7, ' ') + "y" + std::string(7, ' ')}},
        {"UTF-8 to code page 437", "\xE2\x94\x8C\xE2\x94\x80\xC3\xA9", {"\xDA\xC4\x82"}},
        {"UTF-8 without a form shows ?",
         "a\xE2\x82\xAC"
         "b",
         {"a?b"}},
        {"a byte order mark is dropped", "\xEF\xBB\xBFhi", {"hi"}},
        {"not UTF-8: bytes as they are", "\xDA\xC4\xBF", {"\xDA\xC4\xBF"}},
        {"overlong forms are not UTF-8", "\xC0\xAF\xB0", {"\xC0\xAF\xB0"}},
        {"controls stay as glyphs; a lone CR too", "\x01\x1B\rz", {"\x01\x1B\rz"}},
        {"a final end-of-file byte is dropped", "hi\r\n\x1A", {"hi"}},
    };
    for (const Case& c : cases) EXPECT_EQ(formats::TextLines(c.text), c.lines) << c.what;
}

TEST(PlaceText, FromTheCursorCellCutAtTheEdgeWithLinesLeftOutCounted) {
    const std::string screen = formats::BlankScreen(0x17);
    // Five lines, since the final line end adds none. From row 22 they meet three rows, 22 to 24,
    // so d and e are the two left out. Of the 100 w's only ten fit, in columns 70 to 79.
    const std::string text = std::string(100, 'w') + "\nab\nc\nd\ne\n";
    const formats::TextPlacement placed = formats::PlaceText(screen, text, 22, 70, 0x4E);
    EXPECT_EQ(placed.linesLeftOut, 2);
    using testing_samples::AttrOf;
    using testing_samples::CharOf;
    EXPECT_EQ(CharOf(placed.screen, 22, 69), ' ');
    EXPECT_EQ(AttrOf(placed.screen, 22, 69), 0x17);
    EXPECT_EQ(CharOf(placed.screen, 22, 79), 'w');
    EXPECT_EQ(AttrOf(placed.screen, 22, 79), 0x4E);
    EXPECT_EQ(CharOf(placed.screen, 23, 0), ' ') << "the long line stops at the edge";
    EXPECT_EQ(AttrOf(placed.screen, 23, 0), 0x17);
    // The second line starts in column 70 too: the start column holds for the following lines, not
    // only for the first.
    EXPECT_EQ(CharOf(placed.screen, 23, 70), 'a');
    EXPECT_EQ(CharOf(placed.screen, 23, 72), ' ') << "a short line leaves the rest";
    EXPECT_EQ(AttrOf(placed.screen, 23, 72), 0x17);
    EXPECT_EQ(CharOf(placed.screen, 24, 70), 'c');
    EXPECT_EQ(CharOf(placed.screen, 0, 0), ' ');
    // The last row still takes a line, so one line placed there leaves none out.
    EXPECT_EQ(formats::PlaceText(screen, "x", 24, 0, 7).linesLeftOut, 0);
    EXPECT_FALSE(placed.noText);
    // Line ends, a byte order mark and an end-of-file byte count as no text, though "\r\n\n" does
    // make lines. A single space, checked below, is text.
    for (const char* empty : {"", "\r\n\n", "\xEF\xBB\xBF\x1A"})
        EXPECT_TRUE(formats::PlaceText(screen, empty, 0, 0, 7).noText) << empty;
    EXPECT_FALSE(formats::PlaceText(screen, "\n ", 0, 0, 7).noText);
}

TEST(PlaceText, TenMegabytesOfTextAreCountedNotShown) {
    std::string text;
    text.reserve(10u << 20);
    while (text.size() < (10u << 20)) text += "a line of text\r\n";
    const formats::TextPlacement placed =
        formats::PlaceText(formats::BlankScreen(), text, 0, 0, 0x07);
    // Each line is 14 characters and CR LF, 16 bytes, which divides the 10,485,760 bytes evenly:
    // 655,360 lines, of which the 25 rows take the first and 655,335 are counted as left out.
    EXPECT_EQ(placed.linesLeftOut, static_cast<int>(text.size() / 16) - 25);
    EXPECT_EQ(placed.screen.substr(0, 4), "a\x07 \x07");
}

}  // namespace
