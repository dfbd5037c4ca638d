// Pictures made into screens: areas of known colours come out as those
// colours in the cells they cover, and damaged or huge pictures are refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "formats/picture_import.h"
#include "formats/screen_size.h"
#include "tests/formats/picture_samples.h"

namespace {

using testing_samples::Bmp;
using testing_samples::ShownColour;

TEST(PictureImport, AreasOfKnownColoursComeOutAsThoseColours) {
    // Quadrants of red, green, blue and white, 640 x 350: a cell is 8 x 14.
    const std::string bmp = Bmp(640, 350, [](int x, int y) -> uint32_t {
        if (y < 175) return x < 320 ? 0xAA0000 : 0x00AA00;
        return x < 320 ? 0x0000AA : 0xFFFFFF;
    });
    ASSERT_TRUE(formats::IsPictureFile(bmp));
    const formats::PictureImport made = formats::ImportPicture(bmp, {formats::Dithering::kNone});
    ASSERT_TRUE(made.ok()) << made.refusal;
    ASSERT_EQ(made.screen.size(), formats::kScreenBytes);
    const struct {
        int top, left;
        std::vector<int> colours;
    } quadrants[] = {{0, 0, {4}}, {0, 40, {2}}, {13, 0, {1}}, {13, 40, {7, 15}}};
    for (const auto& q : quadrants)
        for (int row = q.top + 1; row < q.top + 11; ++row)
            for (int column = q.left + 1; column < q.left + 39; ++column) {
                const int shown = ShownColour(made.screen, row, column);
                EXPECT_NE(std::find(q.colours.begin(), q.colours.end(), shown), q.colours.end())
                    << "row " << row + 1 << " column " << column + 1 << " shows " << shown;
            }
    // Only code page 437's blocks, shades and lines are drawn, whatever the
    // dithering.
    const std::string allowed = " \xDB\xDF\xDC\xDD\xDE\xB0\xB1\xB2";
    for (const auto d : {formats::Dithering::kOrdered, formats::Dithering::kDiffusion}) {
        const formats::PictureImport dithered = formats::ImportPicture(bmp, {d});
        ASSERT_TRUE(dithered.ok());
        for (size_t i = 0; i < dithered.screen.size(); i += 2) {
            const auto c = static_cast<uint8_t>(dithered.screen[i]);
            EXPECT_TRUE(allowed.find(static_cast<char>(c)) != std::string::npos ||
                        (c >= 0xB3 && c <= 0xDA))
                << "cell " << i / 2 << " holds " << int(c);
            EXPECT_EQ(static_cast<uint8_t>(dithered.screen[i + 1]) & 0x80, 0) << "8 backgrounds";
        }
    }
}

// Cells half bright blue, half grey (the lighter), each way round: the
// bright half is the foreground's, on its own side, the half block turned
// round where it must be.
TEST(PictureImport, ABrightHalfOfACellIsShownOnItsSide) {
    for (const bool brightLeft : {true, false}) {
        const formats::PictureImport made = formats::ImportPicture(
            Bmp(640, 350,
                [brightLeft](int x, int) { return (x % 8 < 4) == brightLeft ? 0x5555FFu : 0xAAAAAAu; }),
            {formats::Dithering::kNone});
        ASSERT_TRUE(made.ok());
        for (int column = 1; column < 79; ++column) {
            const size_t at = static_cast<size_t>(12 * 80 + column) * 2;
            EXPECT_EQ(static_cast<uint8_t>(made.screen[at]), brightLeft ? 0xDD : 0xDE)
                << "column " << column + 1;
            EXPECT_EQ(static_cast<uint8_t>(made.screen[at + 1]), 0x79) << "column " << column + 1;
        }
    }
}

// A picture keeps its proportions, centred on black: one as wide as the
// screen and half its height, one as high and half its width (in a bright
// colour, which a full block's foreground shows).
TEST(PictureImport, APictureKeepsItsProportionsCentredOnBlack) {
    const struct {
        const char* what;
        int width, height;
        uint32_t rgb;
        int colour;  // the colour the picture's middle shows; -1: any but black
        std::pair<int, int> outside[2];
    } cases[] = {
        {"wide", 1280, 175, 0xFFFFFF, -1, {{0, 40}, {24, 40}}},
        {"tall", 320, 350, 0xFFFF55, 14, {{12, 5}, {12, 74}}},
    };
    for (const auto& c : cases) {
        const formats::PictureImport made =
            formats::ImportPicture(Bmp(c.width, c.height, [&c](int, int) { return c.rgb; }), {});
        ASSERT_TRUE(made.ok()) << c.what;
        for (const auto& [row, column] : c.outside)
            EXPECT_EQ(ShownColour(made.screen, row, column), 0)
                << c.what << ": black at row " << row + 1 << " column " << column + 1;
        const int middle = ShownColour(made.screen, 12, 40);
        if (c.colour < 0)
            EXPECT_GT(middle, 0) << c.what;
        else
            EXPECT_EQ(middle, c.colour) << c.what;
    }
}

TEST(PictureImport, DamagedAndHugePicturesAreRefused) {
    const std::string good = Bmp(16, 16, [](int, int) { return 0x123456u; });
    std::string huge = good;
    huge[18] = '\x00';  // the width: 16 x 65536 x 64 pixels and more
    huge[20] = '\x01';
    huge[21] = '\x40';
    std::string tall = good;  // 16 x 16385 pixels: few, but too tall
    tall[22] = '\x01';
    tall[23] = '\x40';
    // A PNG of 4 x 4 pixels, cut inside its image data.
    const std::string png(
        "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x04\0\0\0\x04\x08\x02\0\0\0\x26\x93\x09\x29"
        "\0\0\0\x14IDAT\x08\xD7\x63\x34\x4E\x9B\xC9\x00\x03\x4C\x0C\x48\x00\x37\x07\x00\x3C"
        "\x62\x01\x3A\xCB\x83\x2B\x7E\0\0\0\0IEND\xAE\x42\x60\x82",
        77);
    ASSERT_TRUE(formats::ImportPicture(png, {}).ok()) << "whole, it is a picture";
    const struct {
        const char* what;
        std::string file;
        const char* refusal;  // a part of it
    } cases[] = {{"no picture", "not a picture", "not a picture"},
                 {"cut short", png.substr(0, 50), "damaged"},
                 {"huge", huge, "too large"},
                 {"too tall", tall, "too large"}};
    for (const auto& c : cases) {
        const formats::PictureImport made = formats::ImportPicture(c.file, {});
        EXPECT_FALSE(made.ok()) << c.what;
        EXPECT_NE(made.refusal.find(c.refusal), std::string::npos) << c.what << ": " << made.refusal;
        EXPECT_TRUE(made.screen.empty());
    }
}

}  // namespace
