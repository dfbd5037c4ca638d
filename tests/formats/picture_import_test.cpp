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

TEST(PictureImport, AWidePictureKeepsItsProportionsOnBlack) {
    // 1280 x 175 pixels: half the screen's height at its width.
    const formats::PictureImport made =
        formats::ImportPicture(Bmp(1280, 175, [](int, int) { return 0xFFFFFFu; }), {});
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(ShownColour(made.screen, 0, 40), 0) << "above it: black";
    EXPECT_EQ(ShownColour(made.screen, 24, 40), 0) << "below it";
    EXPECT_NE(ShownColour(made.screen, 12, 40), 0) << "the picture";
}

TEST(PictureImport, DamagedAndHugePicturesAreRefused) {
    const std::string good = Bmp(16, 16, [](int, int) { return 0x123456u; });
    std::string huge = good;
    huge[18] = '\x00';  // the width: 16 x 65536 x 64 pixels and more
    huge[20] = '\x01';
    huge[21] = '\x40';
    // A PNG of 4 x 4 pixels, cut inside its image data.
    const std::string png(
        "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x04\0\0\0\x04\x08\x02\0\0\0\x26\x93\x09\x29"
        "\0\0\0\x14IDAT\x08\xD7\x63\x34\x4E\x9B\xC9\x00\x03\x4C\x0C\x48\x00\x37\x07\x00\x3C"
        "\x62\x01\x3A\xCB\x83\x2B\x7E\0\0\0\0IEND\xAE\x42\x60\x82",
        77);
    ASSERT_TRUE(formats::ImportPicture(png, {}).ok()) << "whole, it is a picture";
    const std::pair<const char*, std::string> cases[] = {
        {"no picture", "not a picture"}, {"cut short", png.substr(0, 50)}, {"huge", huge}};
    for (const auto& [what, file] : cases) {
        const formats::PictureImport made = formats::ImportPicture(file, {});
        EXPECT_FALSE(made.ok()) << what;
        EXPECT_FALSE(made.refusal.empty());
        EXPECT_TRUE(made.screen.empty());
    }
}

}  // namespace
