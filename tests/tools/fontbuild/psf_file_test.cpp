// The font builder's reading of console font files, compressed or not.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/temp_directory.h"
#include "tools/fontbuild/psf_file.h"

namespace {

// A PSF 1 font of 256 glyphs two lines high, each glyph its code twice.
std::vector<uint8_t> Psf1Fixture() {
    // Four header bytes, the last being the glyph height, come before 256 * 2 glyph bytes, 516 in
    // all. Glyph 65 therefore starts at offset 4 + 130 and holds 65 twice.
    std::vector<uint8_t> b = {0x36, 0x04, 0x00, 0x02};
    for (int code = 0; code < 256; ++code) b.insert(b.end(), 2, static_cast<uint8_t>(code));
    return b;
}

TEST(PsfFile, ReadsCompressedAndPlainFilesAlike) {
    const testing_harness::TempDirectory scratch;  // its own: builds tested at once never meet
    const auto& dir = scratch.path();
    const auto bytes = Psf1Fixture();
    const auto plain = (dir / "fixture.psf").string();
    const auto packed = (dir / "fixture.psf.gz").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(plain, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    gzFile gz = gzopen(packed.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    // gzwrite returns the count of uncompressed bytes it took, so it is compared with the size of
    // the input, not of the packed file.
    ASSERT_EQ(gzwrite(gz, bytes.data(), static_cast<unsigned>(bytes.size())),
              static_cast<int>(bytes.size()));
    // Closing writes out the remaining compressed data and the gzip trailer; reading the file
    // before this would find it incomplete.
    gzclose(gz);

    const auto fromPlain = fontbuild::ReadPsfFile(plain);
    const auto fromPacked = fontbuild::ReadPsfFile(packed);
    EXPECT_EQ(fromPlain.glyphs, fromPacked.glyphs);
    EXPECT_EQ(fromPlain.unicode, fromPacked.unicode);
    EXPECT_EQ(fromPacked.glyphs.size(), 256u);
    EXPECT_EQ(fromPacked.glyphs[65], (std::vector<uint8_t>{65, 65}));
}

TEST(PsfFile, AMissingFileIsReportedByName) {
    const testing_harness::TempDirectory scratch;
    const auto path = (scratch.path() / "no-such-font.psf.gz").string();
    try {
        fontbuild::ReadPsfFile(path);
        // Reached only if nothing was thrown; without it a silent success would pass the test.
        ADD_FAILURE() << "read a missing file";
    } catch (const fontbuild::FontError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(PsfFile, AReadErrorIsReportedWithItsReason) {
    const testing_harness::TempDirectory scratch;
    const auto path = scratch.path().string();  // a directory opens, but reads fail
    try {
        fontbuild::ReadPsfFile(path);
        ADD_FAILURE() << "read a directory as a font";
    } catch (const fontbuild::FontError& e) {
        // The whole message is compared, so the reader has to keep the errno of the failed read,
        // EISDIR, until it builds the text.
        EXPECT_EQ(std::string(e.what()), path + ": cannot read: " + std::strerror(EISDIR));
    }
}

}  // namespace
