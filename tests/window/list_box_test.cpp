// The list box: moving the selection by keys and mouse, the view and thumb
// that follow it, the focus of "OK" and "Cancel", and the screen put back.
#include <functional>

#include "testing/headless.h"
#include "tests/window/window_fixture.h"

using namespace window;
using platform::Key;

namespace window_tests {
namespace {

// Screen places of the list box: list row r is screen row 4 + r from column
// 33; the scroll bar's track cell k is screen row 5 + k in column 49.
constexpr int kListColumn = 33, kBarColumn = 49;
int ListRow(int r) { return 4 + r; }

// Entry 0 is filler, because the list counts from 1. Adding 100 and dropping the first digit pads
// the number: 5 gives 105, then "05" and "E05", so names stay three cells wide up to 99 entries.
std::vector<std::string> Entries(int count) {
    std::vector<std::string> entries{"unused"};
    for (int i = 1; i <= count; ++i) entries.push_back("E" + std::to_string(100 + i).substr(1));
    return entries;
}

class ListBox : public WindowTest {
protected:
    // Input must be queued before this call, since the box takes it from the script while it runs.
    // If ShowListBox does not return, the result stays -1 and the check of the ending fails too.
    int16_t Show(const std::vector<std::string>& entries, int16_t count) {
        int16_t result = -1;
        const auto end = run.Run([&] { result = ShowListBox(entries, count); });
        EXPECT_EQ(end.reason, "returned");
        return result;
    }
    // The entry shown on a list row, and whether it is drawn selected.
    std::string Shown(int r) const { return run.Cells(ListRow(r), kListColumn, 3); }
    bool Selected(int r) const { return run.Attr(ListRow(r), kListColumn) == 0x07; }
};

TEST_F(ListBox, KeysMoveTheSelection) {
    const struct {
        int count;
        std::vector<Key> keys;
        int16_t result;
    } cases[] = {
        {5, {Key::kDown, Key::kDown, Key::kDown, Key::kDown}, 5},
        {5, {Key::kDown, Key::kDown, Key::kDown, Key::kDown, Key::kDown}, 5},
        {5, {Key::kPageDown}, 5},
        {5, {Key::kUp}, 1},
        {5, {Key::kRight, Key::kRight, Key::kLeft}, 2},
        {5, {Key::kEnd, Key::kHome}, 1},
        {30, {Key::kPageDown}, 13},
        {30, {Key::kPageDown, Key::kPageDown}, 30},
        {30, {Key::kPageDown, Key::kPageDown, Key::kDown}, 30},
        {30, {Key::kEnd}, 30},
        {30, {Key::kEnd, Key::kHome}, 1},
        {30, {Key::kPageDown, Key::kPageUp}, 1},
        {30, {Key::kPageDown, Key::kUp}, 12},
        {30, {Key::kTab, Key::kDown, Key::kDown}, 1},  // arrows do nothing on "OK"
        {30, {Key::kTab, Key::kEnd}, 30},              // End still moves
        {30, {Key::kShiftTab, Key::kShiftTab, Key::kPageDown}, 13},
    };
    // With 30 entries in 12 rows, the first Page Down goes from 1 to 13 and the second to 30,
    // because the last view starts at 19. Two Shift+Tabs lead from the list over "Cancel" to "OK",
    // where Page Down still moves the selection and Enter returns it.
    for (const auto& c : cases) {
        for (Key k : c.keys) run.script().Press(k);
        run.script().Press(Key::kEnter);
        EXPECT_EQ(Show(Entries(c.count), static_cast<int16_t>(c.count)), c.result)
            << c.count << ", " << c.keys.size();
        EXPECT_EQ(run.machine.videoMemory, pattern);
    }
}

TEST_F(ListBox, TheViewFollowsPageDownEndAndHome) {
    struct View {
        std::string first, last;
        int selectedRow = 0;
    };
    std::vector<View> views;
    // This runs from the script while the box is open, because its rows are gone from the screen
    // once ShowListBox returns. selectedRow stays 0 if no row is drawn selected.
    auto look = [&] {
        View v{Shown(1), Shown(12)};
        for (int r = 1; r <= 12; ++r)
            if (Selected(r)) v.selectedRow = r;
        views.push_back(v);
    };
    run.script().Then(look).Press(Key::kPageDown).Then(look).Press(Key::kPageDown).Then(look);
    run.script().Press(Key::kHome).Then(look).Press(Key::kEnd).Then(look).Press(Key::kEscape);
    EXPECT_EQ(Show(Entries(30), 30), 0);
    // The last view starts at 30 - 12 + 1 = 19. The second Page Down reaches it with the selection
    // on the bottom row, not on the top one.
    const View expected[] = {{"E01", "E12", 1},
                             {"E13", "E24", 1},
                             {"E19", "E30", 12},
                             {"E01", "E12", 1},
                             {"E19", "E30", 12}};
    ASSERT_EQ(views.size(), std::size(expected));
    for (size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i].first, expected[i].first) << i;
        EXPECT_EQ(views[i].last, expected[i].last) << i;
        EXPECT_EQ(views[i].selectedRow, expected[i].selectedRow) << i;
    }
}

TEST_F(ListBox, TheThumbFollowsTheSelection) {
    std::vector<std::string> tracks;
    auto look = [&] {
        std::string t;
        for (int k = 1; k <= 10; ++k) t += run.Char(5 + k, kBarColumn) == 0xDB ? '#' : '.';
        tracks.push_back(t);
    };
    run.script().Then(look).Press(Key::kPageDown);
    // Page Down selects 13 and seven Downs make it 20. For entry 1 the place would be round(10 /
    // 30) = 0, but the thumb is held at cell 1.
    for (int i = 0; i < 7; ++i) run.script().Press(Key::kDown);
    run.script().Then(look).Press(Key::kEnd).Then(look).Press(Key::kEnter);
    EXPECT_EQ(Show(Entries(30), 30), 30);
    const std::vector<std::string> expected = {"#.........", "......#...",
                                               ".........#"};  // entry 20: round(200 / 30) = 7
    EXPECT_EQ(tracks, expected);
}

TEST_F(ListBox, FocusDecidesWhatEnterAnswers) {
    const struct {
        std::vector<Key> keys;
        int16_t result;
    } cases[] = {
        {{Key::kTab, Key::kTab}, 0},
        {{Key::kTab}, 3},
        {{Key::kTab, Key::kTab, Key::kTab}, 3},
        {{Key::kShiftTab}, 0},
        {{Key::kShiftTab, Key::kShiftTab}, 3},
    };
    for (const auto& c : cases) {
        // Two Downs select entry 3, so the answer cannot be confused with the first entry. The
        // ring is list, "OK", "Cancel": three Tabs come back to the list, where Enter answers as
        // on "OK".
        run.script().Press(Key::kDown).Press(Key::kDown);
        for (Key k : c.keys) run.script().Press(k);
        uint8_t okLook = 0, cancelLook = 0;
        // The looks are taken just before Enter, while the buttons are still on the screen. With
        // the focus on the list, "OK" carries 7Fh as well; it loses it only to "Cancel".
        run.script()
            .Then([&] { okLook = run.Attr(19, 31), cancelLook = run.Attr(19, 40); })
            .Press(Key::kEnter);
        EXPECT_EQ(Show(Entries(5), 5), c.result) << c.keys.size();
        const bool onCancel = c.result == 0;
        EXPECT_EQ(okLook, onCancel ? 0x70 : 0x7F) << c.keys.size();
        EXPECT_EQ(cancelLook, onCancel ? 0x7F : 0x70) << c.keys.size();
    }
}

TEST_F(ListBox, TheMouseSelectsRowsAndPressesButtons) {
    const struct {
        int count;
        int row, col;
        Key then;
        int16_t result;
    } cases[] = {
        {5, ListRow(3), 36, Key::kEnter, 3},
        {5, ListRow(8), 36, Key::kEnter, 5},       // below a short list: the last entry
        {30, 5 + 5, kBarColumn, Key::kEnter, 15},  // track cell 5: round(30 x 5 / 10)
        {5, 5 + 5, kBarColumn, Key::kEnter, 2},    // round(2.5): halves go to the even one
        {5, 5 + 7, kBarColumn, Key::kEnter, 4},    // round(3.5)
        {30, 19, 43, Key::kF1, 0},                 // "Cancel"
        {30, 19, 33, Key::kF1, 1},                 // "OK"
    };
    for (const auto& c : cases) {
        run.script().Click(c.row, c.col).Press(c.then);
        EXPECT_EQ(Show(Entries(c.count), static_cast<int16_t>(c.count)), c.result)
            << c.row << "," << c.col;
        // The loop has no exit of its own; the run ends when the script is used up. A click on a
        // button has already closed the box, so F1 is left over and must not reach the next case.
        run.Run([] {
            for (int16_t r, col, l, rr;;) support::PollMouse(r, col, l, rr);
        });
        run.machine.keyBuffer.clear();
    }
}

// Held on an arrow of the scroll bar, the list goes on to its very end (or
// top), and stays there however long the button is held.
TEST_F(ListBox, AHeldArrowScrollsToTheEnd) {
    const struct {
        int arrowRow;
        Key first;  // where the selection starts from
        int16_t result;
    } cases[] = {{16, Key::kF1, 30}, {5, Key::kEnd, 1}};
    for (const auto& c : cases) {
        run.script()
            .Press(c.first)
            .MoveTo(c.arrowRow, kBarColumn)
            .ButtonDown(platform::kLeftButton);
        for (int i = 0; i < 100; ++i) run.script().Then([] {});
        run.script().ButtonUp(platform::kLeftButton).MoveTo(1, 1).Press(Key::kEnter);
        EXPECT_EQ(Show(Entries(30), 30), c.result) << c.arrowRow;
    }
}

TEST_F(ListBox, LongEntriesAreShownWholeOrCutWithAMarkAndTheIndexStands) {
    // The window widens, centred, to show the longest entry whole, up to
    // what the screen holds; an entry longer still ends in a mark.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string hundred = std::string(99, 'n') + "Z";
    const struct {
        std::string entry;
        int column;         // where the entries start on the screen
        std::string shown;  // the long entry as its row shows it
        int barColumn;      // the scroll bar's column
    } cases[] = {
        {"short", kListColumn, "short          ", kBarColumn},
        {alphabet, 27, alphabet, 54},
        {hundred, 10, std::string(60, 'n') + "\xAF", 72},
    };
    for (const auto& c : cases) {
        std::string shown, arrow;
        run.script()
            .Press(Key::kDown)
            .Then([&] {
                shown = run.Cells(ListRow(2), c.column, static_cast<int>(c.shown.size()));
                arrow = run.Cells(ListRow(1), c.barColumn, 1);
            })
            .Press(Key::kEnter);
        EXPECT_EQ(Show({"", "first", c.entry}, 2), 2) << c.entry;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(arrow, "\x18") << "the scroll bar's up arrow beside the list";
        EXPECT_EQ(run.machine.videoMemory, pattern);
    }
}

TEST_F(ListBox, EveryWindowClosesAndTheCountStaysWithinTheEntries) {
    ASSERT_TRUE(Open(2, 3, 2, 10, 20));
    ASSERT_TRUE(Open(3, 15, 50, 20, 70));
    // The box closes the windows that were open before it as well, so a caller has to open its own
    // again.
    run.script().Press(Key::kEnter);
    EXPECT_EQ(Show(Entries(3), 3), 1);
    EXPECT_EQ(CurrentWindow(), 0);
    EXPECT_EQ(run.machine.videoMemory, pattern);

    // No input is queued for these two calls, so they must return 0 without waiting: one has a
    // count of 0, the other a vector with nothing but the filler.
    EXPECT_EQ(Show(Entries(3), 0), 0);
    EXPECT_EQ(Show(Entries(0), 1), 0);
    EXPECT_EQ(run.machine.videoMemory, pattern);
    // A count of 9 is cut to the three entries that exist, so End stops at 3 instead of running
    // past the vector.
    run.script().Press(Key::kEnd).Press(Key::kEnter);
    EXPECT_EQ(Show(Entries(3), 9), 3);
}

}  // namespace
}  // namespace window_tests
