#include "designer/extended_font_set.h"

#include <optional>
#include <string>
#include <vector>

#include "designer/design_file.h"
#include "designer/error_recovery.h"
#include "designer/file_dialogs.h"
#include "designer/fonts.h"
#include "formats/font_files.h"
#include "machine/dos.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

constexpr std::string_view kFontFileSpec = "*.FNT";
// Far beyond any font file (256 fonts): a bigger file is no font to read whole.
constexpr int32_t kLargestFontFile = 256 * static_cast<int32_t>(formats::kFontRecordBytes);
constexpr size_t kLongestFinding = 70;  // what fits an alert's line

// A note of one or two lines.
void ShowLines(const std::string& first, const std::string& second = {}) {
    window::ShowNote(second.empty() ? first : first + "|" + second);
}

// The whole file, or nothing when the file services failed (the user told).
std::optional<std::string> ReadWholeFile(const std::string& name) {
    platform::Dos& dos = support::Hardware().dos;
    std::string bytes;
    try {
        dos.OpenBinary(name);
        const int32_t length = dos.LengthOfFile();
        if (length > kLargestFontFile) {
            dos.Close();
            ShowLines(UpperCase(name) + " is not a font file:",
                      std::to_string(length) + " bytes is more than any font file holds");
            return std::nullopt;
        }
        bytes.resize(static_cast<size_t>(length));
        if (length > 0) dos.ReadBytes(1, bytes);
    } catch (const platform::DosError& error) {
        dos.Close();
        ShowFileError(error);
        return std::nullopt;
    }
    dos.Close();
    return bytes;
}

// Which font of a file of several: 1.., or 0 when the user gave up.
int16_t ChooseFontNumber(size_t fonts) {
    std::vector<std::string> list(1);
    for (size_t k = 1; k <= fonts; ++k) list.push_back("Font " + std::to_string(k));
    return window::ShowListBox(list, static_cast<int16_t>(fonts));
}

// Loads the glyphs the font has, in runs of consecutive codes; the codes it
// lacks keep the glyphs the generator has now.
void LoadFileFont(const formats::FileFont& font) {
    support::HideMouse();
    for (int first = 0; first < 256;) {
        if (!font.present[static_cast<size_t>(first)]) {
            ++first;
            continue;
        }
        std::string run;
        int code = first;
        for (; code < 256 && font.present[static_cast<size_t>(code)]; ++code)
            run.append(font.glyphs[static_cast<size_t>(code)].begin(),
                       font.glyphs[static_cast<size_t>(code)].end());
        LoadCharacterSet(run, static_cast<int16_t>(first));
        first = code;
    }
    support::ShowMouse();
}

void LoadFontFrom(const std::string& name) {
    const auto bytes = ReadWholeFile(name);
    if (!bytes) return;
    const formats::FontFileContents contents = formats::ReadFontFile(*bytes);
    if (contents.kind == formats::FontFileKind::kNone) {
        ShowLines(UpperCase(name) + " is not a font of 8x14 glyphs:",
                  contents.found.substr(0, kLongestFinding));
        return;
    }
    size_t chosen = 1;
    if (contents.fonts.size() > 1) {
        chosen = static_cast<size_t>(ChooseFontNumber(contents.fonts.size()));
        if (chosen == 0) return;
    }
    LoadFileFont(contents.fonts[chosen - 1]);
    ShowLines(contents.fonts.size() > 1
                  ? "You've Selected Font " + std::to_string(chosen) + " of " + UpperCase(name)
                  : "You've Selected the Font of " + UpperCase(name));
}

}  // namespace

void ExtendedFontSetCommand() {
    support::ShowMouse();
    // Titled as Import Text's and Convert's file dialogs are: the item's name
    // without its last word, in the 15 characters a title holds.
    if (const auto name = ChooseMatchingFile(kFontFileSpec, "Extended Font")) LoadFontFrom(*name);
    support::HideMouse();
}

}  // namespace designer
