// Finding and reading the font a design names.
#include "tools/render/design_glyphs.h"

#include <filesystem>

#include "base/program_directory.h"
#include "formats/font_files.h"
#include "tools/render/tool_messages.h"
#include "tools/render/whole_files.h"

namespace render {

namespace {

// Far beyond any font file (256 fonts): a bigger one is not read on.
constexpr size_t kLargestFontFile = 256 * formats::kFontRecordBytes;

// The font file: named by --font, else in the current directory, else the
// one the build put beside the program.
std::string FindFontFile(const std::string& named) {
    if (!named.empty()) return named;
    if (std::filesystem::exists(kFontFile)) return kFontFile;
    const std::string beside = platform::ProgramDirectory() + "/data/" + kFontFile;
    if (std::filesystem::exists(beside)) return beside;
    return {};
}

}  // namespace

bool DesignGlyphs(int16_t font, const std::string& namedFontFile, platform::GlyphTable& glyphs,
                  std::string& error) {
    glyphs = platform::PowerOnGlyphs();
    if (font == 0) return true;
    if (font < 1 || font > formats::kFontFileFonts) {
        error = "the design names font " + std::to_string(font) + ", which is none of 1 to " +
                std::to_string(formats::kFontFileFonts);
        return false;
    }
    const std::string path = FindFontFile(namedFontFile);
    if (path.empty()) {
        error = std::string("the design is drawn in font ") + std::to_string(font) + ", and no " +
                kFontFile + " is in the current directory or beside " + kProgram;
        return false;
    }
    std::string bytes;
    if (!ReadLimited(path, kLargestFontFile, "a font file", bytes, error)) return false;
    const formats::FontFileContents contents = formats::ReadFontFile(bytes);
    if (contents.kind != formats::FontFileKind::kFontRecords ||
        contents.fonts.size() < static_cast<size_t>(font)) {
        error = path + " holds no font " + std::to_string(font);
        return false;
    }
    const formats::FileFont& chosen = contents.fonts[static_cast<size_t>(font - 1)];
    for (size_t code = 0; code < glyphs.size(); ++code) glyphs[code] = chosen.glyphs[code];
    return true;
}

}  // namespace render
