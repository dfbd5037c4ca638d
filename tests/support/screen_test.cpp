// Text output at the cursor, reading cells, colours, the key read, keyboard
// rate, beep and tone.
#include <gtest/gtest.h>

#include <string>

#include "machine/keyboard.h"
#include "support/screen.h"
#include "tests/harness/harness.h"

using namespace support;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own HeadlessRun. The
// calls under test take no machine argument; their effects are read back through run.
class ScreenTest : public ::testing::Test {
protected:
    testing_harness::HeadlessRun run;
};

// Rows and columns count from 1, while the string Row() returns counts from 0, so column 5 is
// index 4. An attribute holds the background in its high four bits and the foreground in its low
// four: colours 14 on 1 give 1 * 16 + 14 = 0x1E.
TEST_F(ScreenTest, PrintWritesInCurrentColoursAndAdvances) {
    SetColor(14, 1);
    Locate(3, 5);
    PrintText("Hi");
    EXPECT_EQ(run.Row(3).substr(4, 2), "Hi");
    EXPECT_EQ(ScreenChar(3, 5), 'H');
    EXPECT_EQ(ScreenAttr(3, 6), 0x1E);
    EXPECT_EQ(CursorRow(), 3);
    EXPECT_EQ(CursorColumn(), 7);
    PrintLine("!");
    EXPECT_EQ(CursorRow(), 4);
    EXPECT_EQ(CursorColumn(), 1);

    SetColor(16 + 2, 0);  // blinking green
    PrintText("b");
    // Foregrounds from 16 up blink: 18 leaves colour 2 in the low bits and sets bit 7, giving 0x80
    // + 2 = 0x82.
    EXPECT_EQ(ScreenAttr(4, 1), 0x82);

    Locate(6, 1);
    PrintLine(std::string(80, '='));  // fills its row: the next line starts right below
    EXPECT_EQ(CursorRow(), 7);
    EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(ScreenTest, WritingTheLastCellNeverScrolls) {
    Locate(2, 1);
    PrintText("first");
    Locate(25, 79);
    // x lands in column 79 and y in column 80 of row 25. The cursor has no next row to wrap to, so
    // it stays on row 25 and row 2 keeps its text.
    PrintText("xy");
    EXPECT_EQ(run.Row(2).substr(0, 5), "first");
    EXPECT_EQ(ScreenChar(25, 80), 'y');
    EXPECT_EQ(CursorRow(), 25);

    Locate(24, 80);
    PrintText("z");  // wraps to the next row without scrolling
    EXPECT_EQ(CursorRow(), 25);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(run.Row(2).substr(0, 5), "first");
}

TEST_F(ScreenTest, PrintLineAtTheBottomScrolls) {
    Locate(3, 1);
    PrintText("moves up");
    Locate(25, 1);
    // Unlike filling the last cell, ending a line on row 25 moves everything up one: row 3 is then
    // found on row 2, and row 25 on row 24.
    PrintLine("last");
    EXPECT_EQ(run.Row(2).substr(0, 8), "moves up");
    EXPECT_EQ(run.Row(24).substr(0, 4), "last");
}

TEST_F(ScreenTest, CursorShapeAndVisibility) {
    // The third argument switches the cursor off or on; the two after it, when given, are its
    // first and last scan lines.
    Locate(10, 20, 0);
    EXPECT_FALSE(run.machine.cursor.visible);
    Locate(10, 21, 1, 0, 7);
    EXPECT_TRUE(run.machine.cursor.visible);
    EXPECT_EQ(run.machine.cursor.startLine, 0);
    EXPECT_EQ(run.machine.cursor.endLine, 7);
    EXPECT_EQ(run.machine.cursor.column, 21);
}

TEST_F(ScreenTest, ClearScreenUsesCurrentColours) {
    SetColor(0, 3);
    ClearScreen();
    EXPECT_EQ(ScreenChar(12, 40), ' ');
    EXPECT_EQ(ScreenAttr(25, 80), 0x30);
    EXPECT_EQ(CursorRow(), 1);
}

TEST_F(ScreenTest, KeyReadForms) {
    run.machine.PushKey(platform::KeyWordForChar('a'));
    run.machine.PushKey(platform::BiosKeyWord(platform::kScanUp, 0));
    run.machine.PushKey(platform::BiosKeyWord(0x21, platform::kAlt));  // Alt+F
    EXPECT_EQ(ReadKey(), "a");
    // An extended key reads as character zero and then its scan code. The length 2 is needed
    // because a string built from the bare literal would stop at the zero.
    EXPECT_EQ(ReadKey(), std::string("\0H", 2));
    EXPECT_EQ(ReadKey(), std::string("\0\x21", 2));
    // With the queue drained, ReadKey returns an empty string instead of waiting.
    EXPECT_EQ(ReadKey(), "");
}

TEST_F(ScreenTest, KeyboardRateBeepAndTone) {
    SetKeyboardRate(0, 0);
    EXPECT_EQ(run.machine.typematicDelay, 0);
    EXPECT_EQ(run.machine.typematicRate, 0);
    Beep();
    PlayTone(3000, 40);
    ASSERT_EQ(run.machine.speakerLog.size(), 2u);
    EXPECT_EQ(run.machine.speakerLog[0].kind, platform::SpeakerEvent::kBeep);
    EXPECT_EQ(run.machine.speakerLog[1],
              (platform::SpeakerEvent{platform::SpeakerEvent::kTone, 3000, 40}));
}

TEST_F(ScreenTest, ShiftStateBits) {
    run.machine.SetShiftState(platform::kAlt | platform::kInsertLock);
    // The argument is a bit number and a set bit reads as -1, not 1. Numbers outside 0 to 7, such
    // as 8 and -1, read as 0.
    EXPECT_EQ(IsShiftKeyDown(3), -1);
    EXPECT_EQ(IsShiftKeyDown(7), -1);
    EXPECT_EQ(IsShiftKeyDown(2), 0);
    EXPECT_EQ(IsShiftKeyDown(8), 0);
    EXPECT_EQ(IsShiftKeyDown(-1), 0);

    // Each named bit is its key's, and only its key's.
    const struct {
        int16_t bit;
        platform::ShiftBit key;
    } named[] = {{kRightShiftBit, platform::kRightShift},
                 {kLeftShiftBit, platform::kLeftShift},
                 {kAltBit, platform::kAlt},
                 {kInsertLockBit, platform::kInsertLock}};
    for (const auto& n : named) {
        SCOPED_TRACE(n.bit);
        run.machine.SetShiftState(n.key);
        EXPECT_EQ(IsShiftKeyDown(n.bit), -1);
        // Setting every bit but this one shows that no other key can make the answer true.
        run.machine.SetShiftState(static_cast<uint8_t>(~n.key));
        EXPECT_EQ(IsShiftKeyDown(n.bit), 0);
    }
}

TEST(AltScanToLetter, MapsTheTable) {
    const struct {
        int scan;
        const char* letter;
    } cases[] = {
        {33, "F"},  {120, "1"}, {129, "0"}, {16, "Q"}, {50, "M"},
        {130, "-"}, {131, "="}, {59, ""},   {0, ""},
    };
    // Scan codes from 128 up, such as 129 for "0", turn negative where char is signed, so these
    // rows fail if the lookup uses the character without making it unsigned.
    for (const auto& c : cases)
        EXPECT_EQ(AltScanToLetter(std::string{'\0', static_cast<char>(c.scan)}), c.letter)
            << c.scan;
}

// A scan code of 0 means the string is no extended key. Length counts too: a lone zero and a zero
// followed by two characters both give 0.
TEST(ExtendedKeyScan, OnlyCharacterZeroAndAScanCode) {
    const struct {
        std::string key;
        uint8_t scan;
    } cases[] = {
        {std::string("\0H", 2), platform::kScanUp},
        {std::string("\0\x0F", 2), platform::kScanTab},
        {"H", 0},
        {"", 0},
        {std::string("\0", 1), 0},
        {std::string("\0HH", 3), 0},
        {"aH", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtendedKeyScan(c.key), c.scan) << c.key.size();
}

}  // namespace
