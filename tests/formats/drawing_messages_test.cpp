// The messages of drawing together: every kind round trips, the bytes are
// the documented layout, and what a hostile peer could send is refused
// saying why.
#include "formats/drawing_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace formats;

// Multiplying by 7, which is odd, gives 256 different values before the pattern repeats, so bytes
// that are moved or swapped nearby do not go unnoticed.
std::string NumberedScreen() {
    std::string screen(kScreenBytes, '\0');
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<char>(i * 7);
    return screen;
}

TEST(DrawingMessages, EveryKindReadsBackAsWritten) {
    // Cell 1, 1 is listed twice on purpose: a short edit must keep its cells in order, repeats
    // included, because the later one wins when it is applied. An absent font is also kept apart
    // from font 0, which one of the cases below sends.
    DesignEdit few{{{1, 1, 'A', 0x1F}, {25, 80, 219, 0x4E}, {1, 1, 'B', 0x07}}, std::nullopt};
    DesignEdit whole = WholeScreenEdit(NumberedScreen());
    whole.font = 10;
    const DrawingMessage cases[] = {
        Hello{0x0123456789ABCDEFull, "Ann \x82"},
        Welcome{3, DrawingRole::kWatch, 77, 4, "DESIGN.VTD", NumberedScreen()},
        Change{1, few},
        Change{0xFFFFFFFFu, DesignEdit{{}, 0}},
        Changed{65535, 9, whole},
        Pointer{25, 80},
        Pointer{0, 0},
        PointerMoved{2, 1, 1},
        Joined{4, DrawingRole::kDraw, true, "Bo"},
        Joined{5, DrawingRole::kWatch, false, ""},
        Left{4},
        Sync{42},
        Synced{42},
    };
    for (const DrawingMessage& m : cases) {
        const std::string bytes = EncodeDrawingMessage(m);
        EXPECT_LE(bytes.size(), kLargestDrawingMessage);
        const DecodedDrawingMessage back = DecodeDrawingMessage(bytes);
        // The error is asserted first because the next line dereferences the message, which is
        // absent after a refusal.
        ASSERT_EQ(back.error, "") << "kind " << m.index();
        EXPECT_EQ(*back.message, m) << "kind " << m.index();
    }
    // A longer name goes as its first 24 characters, which the peer takes.
    const DecodedDrawingMessage named =
        DecodeDrawingMessage(EncodeDrawingMessage(Hello{1, std::string(30, 'n')}));
    ASSERT_EQ(named.error, "");
    EXPECT_EQ(std::get<Hello>(*named.message).name, std::string(24, 'n'));
}

TEST(DrawingMessages, ChangeBytesAreLowByteFirstCellByCell) {
    // The expected bytes are the kind 3, the four-byte number, the flags with the font bit set,
    // the font 5, the two-byte cell count 1, then row, column, character and attribute.
    const std::string bytes =
        EncodeDrawingMessage(Change{0x01020304, DesignEdit{{{2, 3, 'x', 0x1E}}, 5}});
    // The length of 13 is given because the count's high byte is zero, where a plain C string
    // would end.
    const std::string expected{"\x03\x04\x03\x02\x01\x01\x05\x01\x00\x02\x03x\x1E", 13};
    EXPECT_EQ(bytes, expected);
}

TEST(DrawingMessages, AWholeScreenGoesAsAMaskNoLargerThanTheScreen) {
    DesignEdit edit = WholeScreenEdit(NumberedScreen());
    edit.font = 3;
    const std::string bytes = EncodeDrawingMessage(Changed{1, 1, edit});
    // A full screen that also carries a font is the largest message there is, so adding a field to
    // Changed would also mean raising the limit.
    EXPECT_EQ(bytes.size(), kLargestDrawingMessage);
    // Set twice, a cell of a masked edit keeps its last value.
    edit.cells.push_back({1, 1, 'z', 0x70});
    const auto back = DecodeDrawingMessage(EncodeDrawingMessage(Change{1, edit}));
    ASSERT_EQ(back.error, "");
    const auto& cells = std::get<Change>(*back.message).edit.cells;
    // The edit lists one cell more than the screen has, yet a mask has one place per cell, so the
    // repeat is folded into the first cell with its last value.
    ASSERT_EQ(cells.size(), kScreenCells);
    EXPECT_EQ(cells[0], (SharedCell{1, 1, 'z', 0x70}));
    // ApplyEdit on the unsent edit must agree with the mask: the z at the end of the list
    // overwrites the first cell.
    std::string screen = BlankScreen();
    ApplyEdit(edit, screen);
    std::string expected = NumberedScreen();
    expected[0] = 'z';
    expected[1] = 0x70;
    EXPECT_EQ(screen, expected);
}

TEST(DrawingMessages, WhatAHostilePeerSendsIsRefusedSayingWhy) {
    // Without a font the layout is fixed: flags at byte 5, the count at 6 and 7, the row at 8 and
    // the column at 9. The calls to with below depend on these offsets.
    const std::string change = EncodeDrawingMessage(Change{1, DesignEdit{{{2, 3, 'x', 7}}, std::nullopt}});
    auto with = [&](size_t at, char value) {
        std::string bytes = change;
        bytes[at] = value;
        return bytes;
    };
    // In a hello the protocol is byte 1, eight bytes follow it, the name's length is byte 10 and
    // the name starts at byte 11.
    std::string hello = EncodeDrawingMessage(Hello{1, "Ann"});
    std::string controlName = hello;
    controlName[11] = '\n';
    std::string blankName = hello;  // 255, past the names' 32 to 254
    blankName[11] = '\xFF';
    std::string oldHello = hello;
    oldHello[1] = 9;
    std::string longList = EncodeDrawingMessage(Change{1, DesignEdit{}});
    // The count 0x03E9 is written low byte first. All 1001 cells of four bytes are then appended,
    // so the refusal comes from the count and not from a message cut short.
    longList[6] = '\xE9';  // 1001 cells listed
    longList[7] = '\x03';
    longList.append(4 * 1001, '\x01');
    const struct {
        std::string bytes;
        const char* error;
    } cases[] = {
        {"", "empty message"},
        {std::string(kLargestDrawingMessage + 1, '\x03'), "message too large"},
        {"\x63", "unknown message kind 99"},
        {change.substr(0, change.size() - 1), "message cut short"},
        {change + "x", "bytes after the message's end"},
        {with(8, 26), "row 26 out of range"},
        {with(8, 0), "row 0 out of range"},
        {with(9, 81), "column 81 out of range"},
        {with(5, 4), "unknown change flags"},
        {EncodeDrawingMessage(Change{1, DesignEdit{{}, 99}}), "font 99 out of range"},
        {EncodeDrawingMessage(Pointer{0, 5}), "row 0 out of range"},
        {controlName, "name holds a control character"},
        {blankName, "name holds a control character"},
        {oldHello, "protocol 9 is not this host's"},
        {std::string("\x07\x01\x00\x02\x00\x00", 6), "unknown role 2"},
        {std::string("\x07\x01\x00\x01\x02\x00", 6), "unknown arrival 2"},
        {std::string("\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x19", 11) + std::string(25, 'a'),
         "name longer than 24 characters"},
        {longList, "change lists too many cells"},
        {std::string("\x0B\x05\x00\x09\x01\x00\x00\x00", 8), "several messages where one was expected"},
    };
    for (const auto& c : cases) {
        const DecodedDrawingMessage decoded = DecodeDrawingMessage(c.bytes);
        EXPECT_FALSE(decoded.message.has_value()) << c.error;
        // The whole text is compared, so changing an error's wording means changing it here too.
        EXPECT_EQ(decoded.error, c.error);
    }
}

// A host's batch: the messages it holds in order, as many as fit in the
// largest message and no more; what is wrong inside one is refused.
TEST(DrawingMessages, ABatchCarriesSeveralMessagesInOrder) {
    // In the expected batch each message follows its own two-byte length: 14 for the change and 3
    // for the leaving. With the leading 0x0B that makes 1 + 16 + 5 = 22 bytes.
    const std::string left = EncodeDrawingMessage(Left{4});
    const std::string changed = EncodeDrawingMessage(Changed{2, 7, DesignEdit{{{3, 4, 'x', 0x1E}}, std::nullopt}});
    std::string batch;
    ASSERT_TRUE(AddToBatch(batch, changed));
    ASSERT_TRUE(AddToBatch(batch, left));
    EXPECT_EQ(batch, "\x0B" + std::string("\x0E\x00", 2) + changed + std::string("\x03\x00", 2) + left);
    const DecodedDrawingMessages back = DecodeHostMessages(batch);
    ASSERT_EQ(back.error, "");
    EXPECT_EQ(back.messages, (std::vector<DrawingMessage>{
                                 Changed{2, 7, DesignEdit{{{3, 4, 'x', 0x1E}}, std::nullopt}}, Left{4}}));
    // One message alone is itself.
    const DecodedDrawingMessages alone = DecodeHostMessages(left);
    ASSERT_EQ(alone.error, "");
    EXPECT_EQ(alone.messages, std::vector<DrawingMessage>{Left{4}});

    // Filled to the largest message, a batch takes no more and is unchanged.
    std::string full;
    // The loop stops when the 16 bytes of another change no longer fit. The shorter message needs
    // only 5, so refusing it as well is the closer test of the limit.
    size_t held = 0;
    while (AddToBatch(full, changed)) ++held;
    const std::string before = full;
    EXPECT_FALSE(AddToBatch(full, left));
    EXPECT_EQ(full, before);
    EXPECT_LE(full.size(), kLargestDrawingMessage);
    // Shows the refusal was necessary: the length and the message together would have gone past
    // the limit.
    EXPECT_GT(full.size() + 2 + left.size(), kLargestDrawingMessage);
    EXPECT_EQ(DecodeHostMessages(full).messages.size(), held);
    // A whole screen has no room left for the batch byte and its length. The batch stays empty,
    // without even its leading byte, so the message can go alone.
    std::string whole;
    EXPECT_FALSE(AddToBatch(whole, EncodeDrawingMessage(Changed{1, 1, WholeScreenEdit(NumberedScreen())})));
    EXPECT_EQ(whole, "");

    // The nested batch holds two entries, so it passes the rule on fewer than two messages and is
    // refused for the nesting itself.
    std::string nested;
    ASSERT_TRUE(AddToBatch(nested, left));
    ASSERT_TRUE(AddToBatch(nested, batch));
    const struct {
        std::string bytes;
        const char* error;
    } broken[] = {
        {"\x0B", "message cut short"},
        {batch.substr(0, batch.size() - 1), "message cut short"},
        {"\x0B" + std::string("\x03\x00", 2) + left, "a batch of fewer than two messages"},
        {nested, "a batch inside a batch"},
        {batch + std::string("\x01\x00\x63", 3), "unknown message kind 99"},
        {batch + std::string("\x02\x00\x08\x01", 4), "message cut short"},
        {batch + std::string("\x00\x00", 2), "empty message"},
        {"\x0B" + std::string(kLargestDrawingMessage, '\0'), "message too large"},
    };
    for (const auto& c : broken) {
        const DecodedDrawingMessages decoded = DecodeHostMessages(c.bytes);
        // Several of these begin with two good messages, and even those are not handed out: a
        // batch is taken whole or not at all.
        EXPECT_TRUE(decoded.messages.empty()) << c.error;
        EXPECT_EQ(decoded.error, c.error);
    }
}

}  // namespace
