// The Font menu loading each of the ten fonts from the font file the build
// made, as a user chooses them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "designer/fonts.h"
#include "formats/font_files.h"
#include "tests/designer/designer_fixture.h"

namespace {

using testing_harness::DesignerTest;
using Key = platform::Key;

class BuiltFontTest : public DesignerTest {
protected:
    BuiltFontTest() {
        const std::filesystem::path built = VITRANO_BUILT_FONT_FILE;
        std::ifstream in(built, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        run.machine.dos.dataDirectories = {built.parent_path().string()};
    }
    std::string file;
};

TEST_F(BuiltFontTest, EachFontOfTheMenuLoadsItsFontFromTheBuiltFile) {
    ASSERT_EQ(file.size(), 10u * formats::kFontRecordBytes);
    StartInColor();
    int loaded = 0;
    for (int16_t k = 1; k <= 10; ++k) {
        // The Font menu's items stand in the file's order, the first
        // highlighted on opening.
        OpenFontMenu();
        for (int i = 1; i < k; ++i) script().Press(Key::kDown);
        script().Press(Key::kEnter).Then([&, k] {
            const auto font = formats::GlyphsOfFontRecord(std::string_view(file).substr(
                (k - 1) * formats::kFontRecordBytes, formats::kFontRecordBytes));
            for (int c = 0; c < 256; ++c)
                EXPECT_EQ(run.machine.glyphs[c], font[static_cast<size_t>(c)])
                    << "font " << k << ", code " << c;
            const std::string said = "You've Selected the " + std::string(designer::FontName(k));
            EXPECT_NE(run.Screen().find(said), std::string::npos) << said;
            ++loaded;
        });
        script().Press(Key::kEnter);
    }
    RunDesigner();
    EXPECT_EQ(loaded, 10);
}

}  // namespace
