// Screen rectangles, frames, scrolling, the shift state and the Alt letters.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/codepage437.h"
#include "platform/keyboard.h"
#include "support/hardware.h"
#include "support/screen.h"
#include "support/screen_rects.h"
#include "tests/harness/harness.h"

using namespace support;

namespace {

// Fills every cell with a character and attribute of its own, so any cell
// moved or lost shows.
void FillPattern() {
    auto& video = Hardware().videoMemory;
    for (int i = 0; i < 2000; ++i) {
        video[static_cast<size_t>(i * 2)] = static_cast<uint8_t>(i * 7 + 1);
        video[static_cast<size_t>(i * 2 + 1)] = static_cast<uint8_t>(i % 127 + 1);
    }
}

class GeneralTest : public ::testing::Test {
protected:
    testing_harness::HeadlessRun run;
};

TEST_F(GeneralTest, WholeScreenImageIs4004BytesAndRestoresTheScreen) {
    FillPattern();
    const auto before = run.machine.videoMemory;
    ScreenImage image;
    SaveScreenRect(1, 1, 25, 80, image);
    ASSERT_EQ(image.size(), 4004u);
    EXPECT_EQ(static_cast<uint8_t>(image[0]), 79);
    EXPECT_EQ(static_cast<uint8_t>(image[1]), 24);
    EXPECT_EQ(image.substr(4002), "  ");
    EXPECT_EQ(0, std::memcmp(image.data() + 2, before.data(), 4000));

    SelectTextMode();  // clears the screen
    ASSERT_NE(run.machine.videoMemory, before);
    RestoreScreenRect(1, 1, image);
    EXPECT_EQ(run.machine.videoMemory, before);
}

TEST_F(GeneralTest, OneCellImageHoldsSixBytes) {
    Locate(5, 7);
    SetColor(14, 4);
    PrintText("Q");
    ScreenImage image;
    SaveScreenRect(5, 7, 5, 7, image);
    EXPECT_EQ(image, std::string({0, 0, 'Q', static_cast<char>(0x4E), ' ', ' '}));
}

TEST_F(GeneralTest, RectanglesOffTheScreenAreIgnored) {
    ScreenImage image = "unchanged";
    SaveScreenRect(0, 1, 5, 5, image);
    EXPECT_EQ(image, "unchanged");
    SaveScreenRect(1, 1, 5, 81, image);
    EXPECT_EQ(image, "unchanged");
    SaveScreenRect(1, 0, 5, 5, image);
    SaveScreenRect(1, 1, 26, 5, image);
    EXPECT_EQ(image, "unchanged");

    FillPattern();
    const auto before = run.machine.videoMemory;
    SaveScreenRect(2, 2, 3, 3, image);
    RestoreScreenRect(26, 1, image);
    RestoreScreenRect(1, 0, image);
    RestoreScreenRect(0, 5, image);
    RestoreScreenRect(5, 81, image);
    EXPECT_EQ(run.machine.videoMemory, before);
}

TEST_F(GeneralTest, RestoreLeavesOutCellsPastTheScreenEdge) {
    FillPattern();
    ScreenImage image;
    SaveScreenRect(2, 1, 4, 10, image);  // 3 rows, 10 columns
    auto expected = run.machine.videoMemory;
    RestoreScreenRect(24, 75, image);  // only 2 rows and 6 columns fit
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            for (int b = 0; b < 2; ++b)
                expected[static_cast<size_t>(((23 + r) * 80 + 74 + c) * 2 + b)] =
                    static_cast<uint8_t>(image[static_cast<size_t>(2 + (r * 10 + c) * 2 + b)]);
    EXPECT_EQ(run.machine.videoMemory, expected);
}

TEST_F(GeneralTest, PaintAttributesKeepsCharacters) {
    FillPattern();
    const auto before = run.machine.videoMemory;
    PaintAttributes(3, 4, 5, 6, 8);
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            const size_t at = static_cast<size_t>(((r - 1) * 80 + c - 1) * 2);
            EXPECT_EQ(run.machine.videoMemory[at], before[at]);
            const bool inside = r >= 3 && r <= 5 && c >= 4 && c <= 6;
            EXPECT_EQ(run.machine.videoMemory[at + 1], inside ? 8 : before[at + 1])
                << r << "," << c;
        }
}

TEST_F(GeneralTest, FrameDrawsBorderFillAndLeavesCursorInside) {
    SetColor(7, 0);
    ClearScreen();
    DrawFrame(3, 5, 6, 12, 14, 1, "╔═╗║.║╚═╝"_cp, -1);
    EXPECT_EQ(cp437::FromUtf8(run.Row(3)).substr(4, 8), "╔══════╗"_cp.str());
    EXPECT_EQ(cp437::FromUtf8(run.Row(4)).substr(4, 8), "║......║"_cp.str());
    EXPECT_EQ(cp437::FromUtf8(run.Row(6)).substr(4, 8), "╚══════╝"_cp.str());
    EXPECT_EQ(run.Attr(4, 8), 0x1E);
    EXPECT_EQ(run.machine.cursor.row, 4);
    EXPECT_EQ(run.machine.cursor.column, 6);

    // Without fill the interior keeps what it had.
    Locate(10, 10);
    PrintText("keep");
    DrawFrame(9, 8, 11, 15, 7, 0, "", 0);
    EXPECT_EQ(run.Row(10).substr(7, 12), "│ keep │");
}

TEST_F(GeneralTest, FrameRefusesTooSmallOrRowOneAndDefaultsShortBorders) {
    ClearScreen();
    const auto before = run.machine.videoMemory;
    DrawFrame(5, 5, 6, 20, 7, 0, "", -1);  // only two rows
    DrawFrame(1, 5, 4, 20, 7, 0, "", -1);  // on row 1
    DrawFrame(5, 5, 8, 6, 7, 0, "", -1);   // only two columns
    EXPECT_EQ(run.machine.videoMemory, before);

    DrawFrame(5, 5, 7, 9, 7, 0, "#####", -1);
    EXPECT_EQ(run.Row(5).substr(4, 5 * 3), "┌───┐");
    EXPECT_EQ(run.Row(7).substr(4, 5 * 3), "└───┘");
}

TEST_F(GeneralTest, FrameInTheLastCornerNeverScrolls) {
    ClearScreen();
    Locate(2, 1);
    PrintText("top line");
    DrawFrame(23, 78, 25, 80, 7, 0, "", -1);
    EXPECT_EQ(run.Row(2).substr(0, 8), "top line");
    EXPECT_EQ(run.Row(25).substr(77 * 1), "└─┘");
    EXPECT_EQ(run.Char(25, 80), 0xD9);
}

TEST_F(GeneralTest, ScrollBlanksInBackgroundModEightAndOrdersCorners) {
    FillPattern();
    ScrollRect(10, 20, 5, 10, 0, 12);  // corners given reversed
    for (int r = 5; r <= 10; ++r)
        for (int c = 10; c <= 20; ++c) {
            EXPECT_EQ(run.Char(r, c), ' ');
            EXPECT_EQ(run.Attr(r, c), 0x40);  // background 12 mod 8 = 4, foreground 0
        }
    EXPECT_NE(run.Attr(11, 10), 0x40);

    const auto before = run.machine.videoMemory;
    ScrollRect(1, 1, 5, 5, 0, 1);  // row 1 belongs to the menu bar
    ScrollRect(2, 1, 26, 5, 0, 1);
    EXPECT_EQ(run.machine.videoMemory, before);
}

TEST_F(GeneralTest, ScrollUpMovesLinesAndBlanksTheBottom) {
    FillPattern();
    const uint8_t below = run.Char(4, 3);
    ScrollRect(3, 2, 6, 8, 1, 2);
    EXPECT_EQ(run.Char(3, 3), below);
    EXPECT_EQ(run.Char(6, 3), ' ');
    EXPECT_EQ(run.Attr(6, 3), 0x20);
}

TEST_F(GeneralTest, ShiftStateBits) {
    run.machine.SetShiftState(platform::kAlt | platform::kInsertLock);
    EXPECT_EQ(IsShiftKeyDown(3), -1);
    EXPECT_EQ(IsShiftKeyDown(7), -1);
    EXPECT_EQ(IsShiftKeyDown(2), 0);
    EXPECT_EQ(IsShiftKeyDown(8), 0);
    EXPECT_EQ(IsShiftKeyDown(-1), 0);
}

TEST(AltScanToLetter, MapsTheTable) {
    const struct {
        int scan;
        const char* letter;
    } cases[] = {
        {33, "F"},  {120, "1"}, {129, "0"}, {16, "Q"}, {50, "M"},
        {130, "-"}, {131, "="}, {59, ""},   {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AltScanToLetter(std::string{'\0', static_cast<char>(c.scan)}), c.letter)
            << c.scan;
}

TEST_F(GeneralTest, InterruptNumberOutOfRange) {
    RegisterRecord in{0x0F00, 1, 2, 3, 4, 5, 6, 0}, out{9, 9, 9, 9, 9, 9, 9, 9};
    int16_t number = 256;
    CallInterrupt(number, in, out);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(out.ax, 9);
    EXPECT_EQ(out.flags, 9);
    number = -5;
    CallInterrupt(number, in, out);
    EXPECT_EQ(number, -1);
}

TEST_F(GeneralTest, InterruptReadsVideoModeAndIgnoresUnknownServices) {
    RegisterRecord r;
    r.ax = 0x0F00;
    int16_t number = 0x10;
    CallInterrupt(number, r, r);
    EXPECT_EQ(number, 0x10);
    EXPECT_EQ(r.ax & 0xFF, 3);
    EXPECT_EQ((r.ax >> 8) & 0xFF, 80);

    RegisterRecord other{0x1234, 1, 2, 3, 4, 5, 6, 0};
    RegisterRecord out;
    number = 0x21;
    CallInterrupt(number, other, out);
    EXPECT_EQ(out.ax, 0x1234);
    EXPECT_EQ(out.di, 6);
}

TEST_F(GeneralTest, FontLoadThroughTheVideoServiceReplacesGlyphs) {
    std::string table(256 * 14, '\0');
    for (int c = 0; c < 256; ++c)
        for (int line = 0; line < 14; ++line)
            table[static_cast<size_t>(c * 14 + line)] = static_cast<char>(c ^ line);
    const FarAddress address = LendBuffer(table);
    RegisterRecordX r;
    r.ax = 0x1100;
    r.bx = 14 << 8;
    r.cx = 256;
    r.dx = 0;
    r.es = static_cast<int16_t>(address.segment);
    r.bp = static_cast<int16_t>(address.offset);
    int16_t number = 0x10;
    const auto generation = run.machine.glyphGeneration;
    CallInterruptWithSegments(number, r, r);
    EXPECT_NE(run.machine.glyphGeneration, generation);
    EXPECT_EQ(run.machine.glyphs[65][3], 65 ^ 3);
    EXPECT_EQ(run.machine.glyphs[255][13], 255 ^ 13);
}

}  // namespace
