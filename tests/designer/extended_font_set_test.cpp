// Font, Extended Font Set: a console font, a raw file of 14-line glyphs, a
// file of ten fonts (one chosen from the list) and files that are no font.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>

#include "designer/designer_state.h"
#include "formats/font_files.h"
#include "tests/designer/designer_fixture.h"

namespace {

using testing_harness::DesignerTest;
using Key = platform::Key;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

formats::FontGlyphs BuiltFont(int k) {
    static const std::string built = ReadFile(VITRANO_BUILT_FONT_FILE);
    return formats::GlyphsOfFontRecord(std::string_view(built).substr(
        static_cast<size_t>(k - 1) * formats::kFontRecordBytes, formats::kFontRecordBytes));
}

std::string RawFont() {
    std::string raw;
    for (int code = 0; code < 256; ++code) raw.append(14, static_cast<char>(code ^ 0x5A));
    return raw;
}

// A PSF 2 font of 256 glyphs of 8x16 pixels.
std::string Psf2Of8x16() {
    std::string b = "\x72\xB5\x4A\x86";
    for (uint32_t v : {0u, 32u, 0u, 256u, 16u, 16u, 8u})
        for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
    return b + std::string(256 * 16, '\xFF');
}

struct FontFileCase {
    const char* name;
    std::function<std::string()> file;  // the bytes of F.FNT
    int listChoice;                     // the font chosen from the list; 0: none is offered
    const char* said;                   // the alert's text
    // Whether the generator holds what the file should load; null for a
    // refused file, which must change nothing.
    std::function<bool(const platform::GlyphTable&)> loaded;
    const char* refusal = "F.FNT is not a font of 8x14 glyphs:";  // a refused file's first line
};

void PrintTo(const FontFileCase& c, std::ostream* os) { *os << c.name; }

bool SameAsBuiltFont(const platform::GlyphTable& glyphs, int k, bool lettersOnly) {
    const formats::FontGlyphs font = BuiltFont(k);
    for (int c = 0; c < 256; ++c)
        if ((!lettersOnly || std::isalpha(c)) && glyphs[c] != font[static_cast<size_t>(c)])
            return false;
    return true;
}

const FontFileCase kCases[] = {
    // The Letter font is made from this console font: their letters agree.
    {"DebianConsoleFontCompressed", [] { return ReadFile(VITRANO_CONSOLE_FONT_FIXED14); }, 0,
     "You've Selected the Font of F.FNT",
     [](const platform::GlyphTable& g) { return SameAsBuiltFont(g, 4, true); }},
    {"RawFileOf14LineGlyphs", RawFont, 0, "You've Selected the Font of F.FNT",
     [](const platform::GlyphTable& g) {
         for (int c = 0; c < 256; ++c)
             for (int line = 0; line < 14; ++line)
                 if (g[c][line] != (c ^ 0x5A)) return false;
         return true;
     }},
    {"FontFileOfTenTheThirdChosen", [] { return ReadFile(VITRANO_BUILT_FONT_FILE); }, 3,
     "You've Selected Font 3 of F.FNT",
     [](const platform::GlyphTable& g) { return SameAsBuiltFont(g, 3, false); }},
    {"ConsoleFontOf8x16", Psf2Of8x16, 0, "a PSF 2 font of 8x16 glyphs", nullptr},
    {"RawFontOf16LineGlyphs", [] { return std::string(4096, '\x18'); }, 0,
     "4096 bytes, a raw font of 16-line glyphs", nullptr},
    {"RawFontOf8LineGlyphs", [] { return std::string(2048, '\x01'); }, 0,
     "2048 bytes, a raw font of 8-line glyphs", nullptr},
    {"TextFile", [] { return std::string("not a font\r\n"); }, 0,
     "12 bytes, not a font of 8x14 glyphs", nullptr},
    // Longer than a file of 256 fonts: refused by its length, unread.
    {"FileLongerThanAnyFontFile", [] { return std::string(256 * 4096 + 1, '\0'); }, 0,
     "1048577 bytes is more than any font file holds", nullptr, "F.FNT is not a font file:"},
};

class ExtendedFontSetTest : public DesignerTest,
                            public ::testing::WithParamInterface<FontFileCase> {};

TEST_P(ExtendedFontSetTest, LoadsWhatTheFileHoldsOrSaysWhatItIs) {
    const FontFileCase& c = GetParam();
    dir.Write("F.FNT", c.file());
    const platform::GlyphTable before = run.machine.glyphs;
    int reached = 0;
    StartInColor().Then([] { designer::State().draw.fontNumber = 7; });
    // Extended Font Set is the Font menu's last item, above the
    // first as the highlight wraps round. The dialog's field starts as
    // "*.FNT": Enter lists the font files, Enter again takes the only one.
    OpenFontMenu().Press(Key::kUp).Press(Key::kEnter);
    script().Press(Key::kEnter).Press(Key::kEnter);
    if (c.listChoice) {
        script().Then(
            [&] { EXPECT_NE(run.Screen().find("Font 10"), std::string::npos) << run.Screen(); });
        for (int i = 1; i < c.listChoice; ++i) script().Press(Key::kDown);
        script().Press(Key::kEnter);
    }
    script().Then([&] {
        const std::string screen = run.Screen();
        EXPECT_NE(screen.find(c.said), std::string::npos) << screen;
        if (c.loaded) {
            EXPECT_TRUE(c.loaded(run.machine.glyphs));
        } else {
            EXPECT_NE(screen.find(c.refusal), std::string::npos) << screen;
            EXPECT_EQ(run.machine.glyphs, before) << "a refused file changes nothing";
        }
        EXPECT_EQ(designer::State().draw.fontNumber, 7) << "a design records fonts 0..10 only";
        ++reached;
    });
    script().Press(Key::kEnter);
    RunDesigner();
    EXPECT_EQ(reached, 1);
}

// Its file dialog is titled as Import Text's and Convert's are, and Escape
// leaves it with nothing loaded.
TEST_F(DesignerTest, ExtendedFontSetsDialogIsTitledAndEscapeCancelsIt) {
    const platform::GlyphTable before = run.machine.glyphs;
    StartInColor();
    OpenFontMenu().Press(Key::kUp).Press(Key::kEnter);
    script().Then([&] {
        EXPECT_NE(run.Screen().find("Enter a file specification:"), std::string::npos);
        EXPECT_NE(run.Row(7).find(" Extended Font "), std::string::npos) << run.Screen();
    });
    script().Press(Key::kEscape).Then([&] {
        EXPECT_EQ(run.Screen().find("Enter a file specification:"), std::string::npos);
        EXPECT_EQ(run.machine.glyphs, before);
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

INSTANTIATE_TEST_SUITE_P(FontFiles, ExtendedFontSetTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
