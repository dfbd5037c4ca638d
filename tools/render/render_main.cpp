// vitrano-render: draws a design file as the window shows it, into a PNG
// picture or as coloured text for a terminal.
//
//   vitrano-render DESIGN.VTD OUT.png [--scale N] [--font FILE] [--font-number K]
//   vitrano-render DESIGN.VTD --ansi
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/design_record.h"
#include "formats/font_files.h"
#include "formats/png_file.h"
#include "formats/screen_exports.h"
#include "machine/frame_renderer.h"
#include "machine/machine.h"
#include "tools/render/convert_command.h"
#include "tools/render/design_glyphs.h"
#include "tools/render/tool_messages.h"
#include "tools/render/whole_files.h"

namespace {

using render::Fail;
using render::kProgram;
using render::UsageError;

using render::kFontFile;
// The help, the range check and its message all use this limit. At 16 the 640x350 picture becomes
// 10240x5600 pixels.
constexpr int kMaxScale = 16;

// The arguments after the text must follow the order of its placeholders: the program name four
// times, then the largest scale, then the font file name.
void PrintHelp() {
    std::printf(
        "Usage: %s DESIGN.VTD OUT.png [--scale N] [--font FILE] [--font-number K]\n"
        "       %s DESIGN.VTD --ansi\n"
        "       %s DESIGN.VTD --to bas|c|bat|ans|bin|xb|utf8|txt OUT\n"
        "       %s --from FOREIGN [--at ROW,COLUMN] [--dither KIND] OUT.VTD\n"
        "Draws a Vitrano design file as the designer's window shows it, exports\n"
        "it, or makes one of another program's screen.\n\n"
        "  OUT.png       write a picture of 640x350 pixels times the scale, in\n"
        "                the design's own font and the EGA colours\n"
        "  --scale N     draw every pixel as N x N (1 to %d; default 1)\n"
        "  --font FILE   take the design's font from FILE instead of %s in the\n"
        "                current directory or beside this program (data/)\n"
        "  --font-number K\n"
        "                draw in font K of the font file (1 to 10, or 0 for the\n"
        "                display's own) instead of the design's font\n"
        "  --ansi        write the design to standard output as UTF-8 text with\n"
        "                24-bit colour sequences, one line per row\n",
        kProgram, kProgram, kProgram, kProgram, kMaxScale, kFontFile);
    std::fputs(render::kConvertHelp, stdout);
    std::fputs(
        "  --help        show this help and exit\n"
        "  --version     show the version and exit\n",
        stdout);
}

// Reads a decimal number that fills the whole text and lies within the two limits, both included;
// otherwise the result is empty.
std::optional<int> WholeNumber(const std::string& text, int lowest, int highest) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an older error would make a good
    // number look bad.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test: strtol gives 0 for it with end at the terminator, which would
    // pass where 0 is allowed. "4x" leaves end at the x and is refused. The range is checked on
    // the long, before the cast to int.
    if (text.empty() || *end || errno || value < lowest || value > highest) return std::nullopt;
    return static_cast<int>(value);
}

struct Options {
    std::string design, png, fontFile;
    bool ansi = false;
    int scale = 1;
    // Empty means the design's own font. 0 cannot say that, since it is a valid choice: the
    // display's font.
    std::optional<int16_t> fontNumber;
};

// Parses the arguments; returns an exit status when the run ends here.
std::optional<int> ParseArguments(const std::vector<std::string>& args, Options& options) {
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A value option that comes last fails this test and falls through to the unknown option
        // branch, which adds "without its value".
        const bool hasValue = i + 1 < args.size();
        // Acts as soon as it is reached, so a wrong option further left is reported instead of the
        // help.
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (arg == "--version") {
            std::printf("%s %s\n", kProgram, VITRANO_VERSION);
            return 0;
        } else if (arg == "--ansi") {
            options.ansi = true;
        } else if (arg == "--scale" && hasValue) {
            // Moves i on to the value, so the loop does not take it for a file name and args[i] in
            // the message is the value refused.
            const auto scale = WholeNumber(args[++i], 1, kMaxScale);
            if (!scale)
                return UsageError("--scale takes a whole number from 1 to " +
                                  std::to_string(kMaxScale) + ", not '" + args[i] + "'");
            options.scale = *scale;
        } else if (arg == "--font-number" && hasValue) {
            const auto font = WholeNumber(args[++i], 0, formats::kFontFileFonts);
            if (!font)
                return UsageError("--font-number takes a font from 0 to " +
                                  std::to_string(formats::kFontFileFonts) + ", not '" + args[i] +
                                  "'");
            // The range check above keeps the number small enough for the narrower type.
            options.fontNumber = static_cast<int16_t>(*font);
        } else if (arg == "--font" && hasValue) {
            options.fontFile = args[++i];
        } else if (arg.starts_with("-") && arg.size() > 1) {
            return UsageError("unknown option '" + arg + "'" +
                              (arg == "--scale" || arg == "--font" || arg == "--font-number"
                                   ? " without its value"
                                   : ""));
        } else {
            // A lone "-" also ends up here and is treated as an ordinary file name.
            files.push_back(arg);
        }
    }
    if (files.empty()) return UsageError("no design file named");
    options.design = files[0];
    // The file count can be judged only after the loop, because --ansi may stand after the names.
    if (options.ansi) {
        if (files.size() > 1) return UsageError("--ansi writes to standard output: no OUT.png");
    } else if (files.size() != 2) {
        return UsageError(files.size() < 2 ? "no picture file named (OUT.png), nor --ansi"
                                           : "too many files named");
    } else {
        options.png = files[1];
    }
    return std::nullopt;
}

// Decodes the design, then either prints it as text or draws it: glyphs, pixels, PNG bytes and
// last the file. Each step returns through Fail before the next one starts.
int Render(const Options& options) {
    std::string bytes, error;
    if (!render::ReadLimited(options.design, formats::kDesignRecordSize, "a design file", bytes,
                             error))
        return Fail(error);
    const formats::DecodedDesign design = formats::DecodeDesign(bytes);
    if (!design.error.empty())
        return Fail(options.design + " is not a design file: " + design.error);
    const auto cells = design.record.Cells();

    // Text needs no glyphs, so this way out comes before the font is looked up and a missing font
    // file does not stop it.
    if (options.ansi) {
        const std::string text = formats::ExportText(
            std::string_view(reinterpret_cast<const char*>(cells.data()), cells.size()),
            platform::kColumns, formats::TextColours::kTrueColour);
        // fwrite may only fill the buffer; a full disk or a closed output can show up first at the
        // flush, so both are checked.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            return Fail(std::string("cannot write the text: ") + std::strerror(errno));
        return 0;
    }

    platform::GlyphTable glyphs;
    // --font-number replaces the design's font even when it is 0, which DesignGlyphs answers
    // without a font file.
    if (!render::DesignGlyphs(options.fontNumber.value_or(design.record.font), options.fontFile, glyphs,
                      error))
        return Fail(options.design + ": " + error);
    // The scale must be the same in all three places, or the pixel count would not match width
    // times height. Scale 2 gives 1280x700.
    const formats::IndexedPicture picture{platform::kFrameWidth * options.scale,
                                          platform::kFrameHeight * options.scale,
                                          platform::RasteriseScreen(cells, glyphs, options.scale)};
    std::string png;
    // Encoded in memory first, so an encoding error leaves an existing output file alone.
    if (!formats::EncodePng(picture, platform::kEgaPalette, png, error))
        return Fail("cannot draw the picture: " + error);
    if (!render::IsOtherFile(options.design, options.png, error) ||
        !render::WriteWhole(options.png, png, error))
        return Fail(error);
    return 0;
}

}  // namespace

// Conversions are tried first because ParseArguments would refuse --to and --from as unknown
// options. Both tests ask whether there is a status, not whether it is nonzero: 0 after --help
// ends the run too.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto status = render::RunConversion(args)) return *status;
    Options options;
    if (const auto status = ParseArguments(args, options)) return *status;
    return Render(options);
}
