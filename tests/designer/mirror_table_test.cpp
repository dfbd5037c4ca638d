// The mirror table: every box character, the half blocks and the look-alike
// pairs, across both axes.
#include "designer/mirror_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/codepage437.h"

namespace {

using designer::MirrorAxis;
using designer::MirroredChar;

uint8_t Code(const char* utf8) {
    const std::string c = cp437::FromUtf8(utf8);
    EXPECT_EQ(c.size(), 1u) << utf8;
    return c.empty() ? 0 : static_cast<uint8_t>(c[0]);
}

std::string Shown(uint8_t c) { return cp437::ToUtf8(std::string(1, static_cast<char>(c))); }

// Each character and its mirror image; a character listed with itself is
// symmetric across the axis.
struct Mirror {
    const char* character;
    const char* mirrored;
};

void ExpectMirrors(MirrorAxis axis, const std::vector<Mirror>& cases) {
    for (const Mirror& m : cases) {
        EXPECT_EQ(Shown(MirroredChar(Code(m.character), axis)), m.mirrored) << m.character;
        EXPECT_EQ(Shown(MirroredChar(Code(m.mirrored), axis)), m.character) << m.mirrored;
    }
}

TEST(MirrorTable, LeftRight) {
    ExpectMirrors(MirrorAxis::kLeftRight, {
        // The box characters, every single/double mix.
        {"│", "│"}, {"║", "║"}, {"─", "─"}, {"═", "═"},
        {"┤", "├"}, {"╡", "╞"}, {"╢", "╟"}, {"╣", "╠"},
        {"┐", "┌"}, {"╕", "╒"}, {"╖", "╓"}, {"╗", "╔"},
        {"┘", "└"}, {"╛", "╘"}, {"╜", "╙"}, {"╝", "╚"},
        {"┴", "┴"}, {"┬", "┬"}, {"╩", "╩"}, {"╦", "╦"},
        {"╧", "╧"}, {"╨", "╨"}, {"╤", "╤"}, {"╥", "╥"},
        {"┼", "┼"}, {"╬", "╬"}, {"╫", "╫"}, {"╪", "╪"},
        // Half blocks: the left and right halves swap, the others stay.
        {"▌", "▐"}, {"▀", "▀"}, {"▄", "▄"}, {"█", "█"}, {"░", "░"},
        // Look-alike pairs.
        {"<", ">"}, {"(", ")"}, {"[", "]"}, {"{", "}"}, {"/", "\\"}, {"◄", "►"},
        {"←", "→"}, {"«", "»"}, {"⌐", "¬"}, {"▲", "▲"}, {"A", "A"},
    });
}

TEST(MirrorTable, TopBottom) {
    ExpectMirrors(MirrorAxis::kTopBottom, {
        {"│", "│"}, {"║", "║"}, {"─", "─"}, {"═", "═"},
        {"┤", "┤"}, {"╡", "╡"}, {"╢", "╢"}, {"╣", "╣"},
        {"├", "├"}, {"╞", "╞"}, {"╟", "╟"}, {"╠", "╠"},
        {"┐", "┘"}, {"╕", "╛"}, {"╖", "╜"}, {"╗", "╝"},
        {"┌", "└"}, {"╒", "╘"}, {"╓", "╙"}, {"╔", "╚"},
        {"┬", "┴"}, {"╤", "╧"}, {"╥", "╨"}, {"╦", "╩"},
        {"┼", "┼"}, {"╬", "╬"}, {"╫", "╫"}, {"╪", "╪"},
        {"▀", "▄"}, {"▌", "▌"}, {"▐", "▐"}, {"█", "█"},
        {"/", "\\"}, {"▲", "▼"}, {"↑", "↓"}, {"⌠", "⌡"}, {"<", "<"}, {"◄", "◄"},
    });
}

TEST(MirrorTable, MirroringTwiceGivesEveryCharacterBack) {
    for (MirrorAxis axis : {MirrorAxis::kLeftRight, MirrorAxis::kTopBottom})
        for (int c = 0; c < 256; ++c) {
            const auto code = static_cast<uint8_t>(c);
            EXPECT_EQ(MirroredChar(MirroredChar(code, axis), axis), code) << Shown(code);
        }
}

}  // namespace
