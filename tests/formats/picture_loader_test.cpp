// The program's picture codecs load from their module beside the program the
// first time one is called; without the module each says so and nothing is
// read or written. This test program stands beside the module as the
// designer does, and a copy of it in a folder of its own has none.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/picture_import.h"
#include "formats/png_file.h"

namespace formats {
namespace {

constexpr const char* kWithoutModule = "VITRANO_TEST_WITHOUT_PICTURE_MODULE";

// A picture of two colours, half and half.
IndexedPicture HalfAndHalf() {
    IndexedPicture p{64, 32, std::vector<uint8_t>(64 * 32)};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels[static_cast<size_t>(y * 64 + x)] = x < 32 ? 4 : 14;
    return p;
}

const std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

TEST(PictureLoader, TheCodecsComeFromTheModuleBesideTheProgram) {
    if (std::getenv(kWithoutModule))
        GTEST_SKIP() << "the copy without a module checks the other case";
    std::string png, error;
    ASSERT_TRUE(EncodePng(HalfAndHalf(), kPalette, png, error)) << error;
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_TRUE(IsPictureFile(png));
    const PictureImport made = ImportPicture(png, {});
    ASSERT_TRUE(made.ok()) << made.refusal;
    EXPECT_EQ(made.screen.size(), 4000u);
    // What libpng refuses (a picture of no pixels) is a failure, said.
    std::string none, why;
    EXPECT_FALSE(EncodePng(IndexedPicture{0, 0, {}}, kPalette, none, why));
    EXPECT_FALSE(why.empty());
}

// The data of a PNG file's chunks of one type, joined.
std::string ChunkData(const std::string& png, std::string_view type) {
    std::string data;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t size = static_cast<uint32_t>(static_cast<uint8_t>(png[at]) << 24 |
                                                    static_cast<uint8_t>(png[at + 1]) << 16 |
                                                    static_cast<uint8_t>(png[at + 2]) << 8 |
                                                    static_cast<uint8_t>(png[at + 3]));
        if (png.compare(at + 4, 4, type) == 0) data += png.substr(at + 8, size);
        at += 12 + size;
    }
    return data;
}

// The file holds the picture: its 16 colours as the palette, and each
// pixel's index, four bits each, the first of two in the high ones, a last
// odd pixel too. (The rows are filtered "up" or not at all.)
TEST(PictureLoader, APngHoldsThePalettesColoursAndEveryPixel) {
    if (std::getenv(kWithoutModule))
        GTEST_SKIP() << "the copy without a module checks the other case";
    IndexedPicture picture{65, 3, std::vector<uint8_t>(65 * 3)};
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<uint8_t>((i * 7 + i / 65) % 16);
    std::string png, error;
    ASSERT_TRUE(EncodePng(picture, kPalette, png, error)) << error;
    const std::string palette = ChunkData(png, "PLTE");
    ASSERT_EQ(palette.size(), 48u);
    for (size_t c = 0; c < 16; ++c)
        for (size_t part = 0; part < 3; ++part)
            EXPECT_EQ(static_cast<uint8_t>(palette[c * 3 + part]),
                      kPalette[c] >> (16 - 8 * part) & 0xFF) << "colour " << c;
    const std::string packed = ChunkData(png, "IDAT");
    const size_t rowBytes = 33;
    std::string rows(picture.height * (1 + rowBytes), '\0');
    uLongf size = rows.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                         reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
              Z_OK);
    ASSERT_EQ(size, rows.size());
    std::string above(rowBytes, '\0');
    for (int y = 0; y < picture.height; ++y) {
        const char filter = rows[y * (1 + rowBytes)];
        ASSERT_TRUE(filter == 0 || filter == 2) << "filter " << int(filter);
        std::string row = rows.substr(y * (1 + rowBytes) + 1, rowBytes);
        for (size_t k = 0; filter == 2 && k < rowBytes; ++k)
            row[k] = static_cast<char>(row[k] + above[k]);
        for (int x = 0; x < picture.width; ++x) {
            const auto byte = static_cast<uint8_t>(row[static_cast<size_t>(x) / 2]);
            EXPECT_EQ(x % 2 ? byte & 15 : byte >> 4, picture.pixels[static_cast<size_t>(y * 65 + x)])
                << "pixel " << x << ", " << y;
        }
        above = row;
    }
}

TEST(PictureLoader, AMissingModuleIsSaidAndNothingIsMade) {
    if (std::getenv(kWithoutModule)) {
        std::string png = "old", error;
        EXPECT_FALSE(EncodePng(HalfAndHalf(), kPalette, png, error));
        EXPECT_TRUE(png.empty());
        EXPECT_NE(error.find("vitrano-pictures.so"), std::string::npos) << error;
        EXPECT_FALSE(IsPictureFile("\x89PNG\r\n\x1a\n"));
        const PictureImport made = ImportPicture("\x89PNG\r\n\x1a\n", {});
        EXPECT_FALSE(made.ok());
        EXPECT_NE(made.refusal.find("could not be loaded"), std::string::npos) << made.refusal;
        return;
    }
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("vitrano-loader-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path copy = folder / "picture_loader_test";
    fs::copy_file("/proc/self/exe", copy, fs::copy_options::overwrite_existing);
    const std::string command =
        std::string(kWithoutModule) + "=1 '" + copy.string() +
        "' --gtest_filter=PictureLoader.AMissingModuleIsSaidAndNothingIsMade" + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    fs::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the copy without a module failed its checks";
}

}  // namespace
}  // namespace formats
