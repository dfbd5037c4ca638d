// Half-block pixels: the colours a cell shows in its two halves, and the cell
// chosen for a new pixel, from a table of old pixel pairs and new pixels.
#include "designer/half_blocks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/codepage437.h"

namespace {

using designer::CellLook;
using designer::CellPixels;
using designer::Half;

constexpr Half U = Half::kUpper, L = Half::kLower;

std::string Shown(CellLook cell) {
    char attribute[8];
    std::snprintf(attribute, sizeof attribute, "%02X", cell.attribute);
    return cp437::ToUtf8(std::string(1, static_cast<char>(cell.character))) + " " + attribute;
}

CellLook Look(const char* utf8, uint8_t attribute) {
    const std::string c = cp437::FromUtf8(utf8);
    return {static_cast<uint8_t>(c.at(0)), attribute};
}

struct PixelCase {
    const char* character;
    uint8_t attribute;
    CellPixels pixels;  // what the cell shows before
    Half half;
    uint8_t colour;
    const char* newCharacter;
    uint8_t newAttribute;
};

TEST(HalfBlocks, ANewPixelKeepsTheOtherHalfsColour) {
    const PixelCase cases[] = {
        // A blank shows its background twice.
        {" ", 0x17, {1, 1}, U, 4, "▀", 0x14},
        {" ", 0x17, {1, 1}, L, 4, "▄", 0x14},
        // A bright pixel can only be a foreground: the dark half is the background.
        {" ", 0x17, {1, 1}, L, 12, "▄", 0x1C},
        {" ", 0x17, {1, 1}, U, 12, "▀", 0x1C},
        // Both halves one colour: a blank where it can be the background, a block where not.
        {"▀", 0x14, {4, 1}, L, 4, " ", 0x44},
        {"▀", 0x1E, {14, 1}, L, 14, "█", 0x1E},
        {"▄", 0x1E, {1, 14}, L, 1, " ", 0x1E},
        // A half block that still serves is kept, colours swapped as need be.
        {"▄", 0x12, {1, 2}, U, 3, "▄", 0x32},
        {"▀", 0x12, {2, 1}, L, 3, "▀", 0x32},
        {"▄", 0x12, {1, 2}, L, 5, "▄", 0x15},
        // A full block shows its foreground twice.
        {"█", 0x0F, {15, 15}, U, 0, "▄", 0x0F},
        {"█", 0x04, {4, 4}, L, 2, "▄", 0x42},
        // Two bright pixels cannot share a cell: the other takes its dark counterpart.
        {"▀", 0x1E, {14, 1}, L, 12, "▄", 0x6C},
        {"█", 0x09, {9, 9}, U, 10, "▀", 0x1A},
        // Anything else shows its background in both halves, and is drawn over.
        {"A", 0x47, {4, 4}, U, 15, "▀", 0x4F},
        {"╬", 0x30, {3, 3}, L, 3, " ", 0x30},
        // Blinking stays.
        {" ", 0x97, {1, 1}, U, 2, "▀", 0x92},
        // The same colour again changes nothing.
        {"▀", 0x14, {4, 1}, U, 4, "▀", 0x14},
    };
    for (const PixelCase& c : cases) {
        const CellLook before = Look(c.character, c.attribute);
        EXPECT_EQ(designer::PixelsOf(before), c.pixels) << Shown(before);
        const CellLook after = designer::SetPixel(before, c.half, c.colour);
        EXPECT_EQ(Shown(after), Shown(Look(c.newCharacter, c.newAttribute)))
            << Shown(before) << (c.half == U ? " upper " : " lower ") << int{c.colour};
        CellPixels wanted = c.pixels;
        (c.half == U ? wanted.upper : wanted.lower) = c.colour;
        const CellPixels shown = designer::PixelsOf(after);
        EXPECT_EQ(c.half == U ? shown.upper : shown.lower, c.colour) << Shown(before);
        if (wanted.upper < 8 || wanted.lower < 8) {
            EXPECT_EQ(shown, wanted) << Shown(before) << " the other half changed";
        }
    }
}

TEST(HalfBlocks, PixelRowsAreTwoToAScreenRow) {
    EXPECT_EQ(designer::PixelRow(1, U), 1);
    EXPECT_EQ(designer::PixelRow(1, L), 2);
    EXPECT_EQ(designer::PixelRow(25, L), 50);
    for (int16_t pixel = 1; pixel <= 50; ++pixel)
        EXPECT_EQ(designer::PixelRow(designer::RowOfPixel(pixel), designer::HalfOfPixel(pixel)),
                  pixel);
}

}  // namespace
