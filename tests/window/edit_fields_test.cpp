// Edit fields: colours replaced and written back, texts longer than the
// field or the record, replacing and closing across windows, the refusals.
#include "tests/window/window_fixture.h"

using namespace window;

namespace window_tests {
namespace {

// Window 1 is open before each test body runs. Its frame colours, 3 x 16 + 1 = 31h, are what
// erased cells and fields without colours of their own are compared with. Field positions count
// from 1 inside the interior, so row 2, column 3 is screen row 6, column 13.
class EditFields : public WindowTest {
protected:
    // Interior from row 5, column 11; frame 1 on 3.
    void SetUp() override { ASSERT_TRUE(Open(1, 5, 11, 15, 60, {.frameFore = 1, .frameBack = 3})); }
    void Field(int16_t handle, std::string_view text, int16_t row, int16_t col, int16_t width,
               int16_t fore = 0, int16_t back = 0, int16_t maxLength = 60) {
        // OpenEditField writes the colours back into the variables it is given. Here those are
        // Field's own parameters, so the result is dropped; a test that checks it calls
        // OpenEditField directly.
        OpenEditField(handle, text, row, col, fore, back, width, maxLength);
    }
};

TEST_F(EditFields, ColoursZeroOnZeroBecomeTheFrameColoursWrittenBack) {
    const struct {
        int16_t fore, back, keptFore, keptBack;
    } cases[] = {{0, 0, 1, 3}, {0, 7, 0, 7}, {14, 0, 14, 0}};
    // Both colours must be zero for the frame's to be taken: 0 on 7 and 14 on 0 stay as given.
    for (const auto& c : cases) {
        int16_t fore = c.fore, back = c.back;
        OpenEditField(1, "name", 2, 3, fore, back, 8, 20);
        EXPECT_EQ(fore, c.keptFore);
        EXPECT_EQ(back, c.keptBack);
        EXPECT_EQ(run.Cells(6, 13, 9), "name     ");
        EXPECT_EQ(run.Attr(6, 13), c.keptBack * 16 + c.keptFore);
        // Column 20 is the last of the eight cells, 13 + 8 - 1, so the colour must reach past the
        // text.
        EXPECT_EQ(run.Attr(6, 20), c.keptBack * 16 + c.keptFore);
    }
}

TEST_F(EditFields, LongTextsAreShownCutAndKeptWhole) {
    const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    Field(1, thirty, 1, 1, 23, 0, 7, 10);
    // maxLength 10 does not shorten the text on opening. The width of 23 decides what is drawn,
    // and cell 24 stays blank.
    EXPECT_EQ(run.Cells(5, 11, 24), thirty.substr(0, 23) + " ");
    EXPECT_EQ(GetEditFieldText(1), thirty);

    const struct { size_t length, kept; } cases[] = {{254, 254}, {255, 255}, {300, 255}};
    for (const auto& c : cases) {
        std::string text(c.length, 'x');
        // A different first letter shows that the text is cut at its end, not its front.
        text[0] = 'a';
        Field(2, text, 2, 1, 10);
        EXPECT_EQ(GetEditFieldText(2), text.substr(0, c.kept)) << c.length;
    }
    EXPECT_EQ(GetEditFieldText(9), "");
}

TEST_F(EditFields, ReopeningAHandleReplacesTheField) {
    Field(1, "first text", 1, 1, 12);
    Field(1, "second", 3, 1, 8);
    EXPECT_EQ(run.Cells(5, 11, 12), std::string(12, ' '));
    EXPECT_EQ(run.Attr(5, 11), 0x31);  // erased in the frame colours
    EXPECT_EQ(GetEditFieldText(1), "second");
    EXPECT_EQ(FindEditField(1), 1);
}

TEST_F(EditFields, ClosingAllFieldsKeepsThoseOfOtherWindows) {
    Field(1, "a1", 1, 1, 5);
    Field(2, "a2", 2, 1, 5);
    ASSERT_TRUE(Open(2, 18, 11, 22, 60));
    Field(1, "b1", 3, 4, 6, 14, 1);
    // Closing with handle 0 and the lookups act on the current window, so the windows must change
    // places before each group of checks.
    BringWindowToFront(1);
    CloseEditField(0);
    EXPECT_EQ(FindEditField(1), 0);
    EXPECT_EQ(FindEditField(2), 0);
    EXPECT_EQ(run.Cells(5, 11, 5), "     ");
    BringWindowToFront(2);
    EXPECT_EQ(FindEditField(1), 1);
    EXPECT_EQ(GetEditFieldText(1), "b1");
    EXPECT_EQ(run.Cells(20, 14, 6), "b1    ");
    EXPECT_EQ(run.Attr(20, 14), 0x1E);
}

TEST_F(EditFields, SizableWindowsRefuseFieldsWithAMessage) {
    ASSERT_TRUE(Open(2, 18, 11, 22, 60, {.sizable = 1}));
    // The refusal is printed at the cursor, here below both windows, and moves it on to row 25.
    support::Locate(24, 1);
    Field(1, "text", 1, 1, 6);
    EXPECT_EQ(FindEditField(1), 0);
    EXPECT_EQ(run.Cells(24, 1, 60), "EditField cannot be opened on a window that can be re-sized!");
    EXPECT_EQ(support::CursorRow(), 25);
}

TEST_F(EditFields, AFullTableRefusesTheTwentyFirst) {
    for (int16_t h = 1; h <= 20; ++h) Field(h, "f", 1, static_cast<int16_t>(h * 2), 1);
    Field(21, "extra", 3, 1, 6);
    EXPECT_EQ(FindEditField(21), 0);
    EXPECT_EQ(run.Cells(7, 11, 6), std::string(6, ' '));
    EXPECT_EQ(FindEditField(20), 20);
}

}  // namespace
}  // namespace window_tests
