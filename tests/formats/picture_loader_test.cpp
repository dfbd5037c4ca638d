// The program's picture codecs load from their module beside the program the
// first time one is called; without the module each says so and nothing is
// read or written. This test program stands beside the module as the
// designer does, and a copy of it in a folder of its own has none.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
