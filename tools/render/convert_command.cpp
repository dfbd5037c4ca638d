// vitrano-render's conversions: a design to BASIC, C, batch, ANSI art, a raw
// dump, XBin or UTF-8 text, and a window of a foreign file's picture to a
// design file. A refused input
// writes nothing; the output appears only once it is whole.
#include "tools/render/convert_command.h"

#include <cstdio>
#include <filesystem>

#include "formats/design_record.h"
#include "formats/foreign_screens.h"
#include "formats/picture_import.h"
#include "formats/screen_exports.h"
#include "machine/dos.h"
#include "tools/render/design_glyphs.h"
#include "tools/render/tool_messages.h"
#include "tools/render/whole_files.h"

namespace render {

// PrintHelp sends this through fputs, not printf, so a percent sign in it would print as it
// stands.
const char* const kConvertHelp =
    "  --to KIND OUT write the design as a BASIC program (bas), C source (c),\n"
    "                a batch file (bat), ANSI art with a SAUCE record (ans),\n"
    "                a raw screen dump with a SAUCE record (bin), an XBin with\n"
    "                the design's font (xb), UTF-8 text with 16-colour codes\n"
    "                (utf8) or UTF-8 text without colours (txt)\n"
    "  --from FOREIGN [--at ROW,COLUMN] [--dither KIND] OUT.VTD\n"
    "                make a design file of ANSI art, a BIN, XBin, BSAVE, ADF,\n"
    "                IDF, TND, PCBoard or Avatar file, or text: the 80 x 25\n"
    "                cells from ROW, COLUMN of its picture (default 1,1); or\n"
    "                of a PNG, JPEG, GIF or BMP picture drawn in blocks,\n"
    "                shades and lines, dithered as KIND says (none, ordered\n"
    "                or diffusion, the default); a refused file writes nothing\n";

namespace {

// Drops the directories, so the names put into exports and design records do not tell where the
// files lay.
std::string BaseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The kinds --to writes, in the order the help names them.
constexpr const char* kKinds[] = {"bas", "c", "bat", "ans", "bin", "xb", "utf8", "txt"};

// Guards Export, whose last branch takes whatever it does not name as xb: a new kind needs an
// entry in kKinds and a branch of its own there.
bool IsKind(const std::string& kind) {
    for (const char* k : kKinds)
        if (kind == k) return true;
    return false;
}

// Reads and decodes the design, builds the whole export in memory and touches the output only at
// the end, so a failure on the way leaves an existing file as it was. Gives 0, or 1 through Fail.
int Export(const std::string& designPath, const std::string& kind, const std::string& outPath) {
    std::string bytes, error;
    if (!ReadLimited(designPath, formats::kDesignRecordSize, "a design file", bytes, error))
        return Fail(error);
    const formats::DecodedDesign design = formats::DecodeDesign(bytes);
    if (!design.error.empty()) return Fail(designPath + " is not a design file: " + design.error);
    const auto cells = design.record.Cells();
    // A view into cells, not a copy: cells has to outlive every use of it below.
    const std::string_view screen(reinterpret_cast<const char*>(cells.data()), cells.size());
    const std::string name = BaseName(designPath);
    std::string out;
    // C source is named after the output file; the other kinds that carry a name take the
    // design's.
    if (kind == "bas")
        out = formats::ExportBasic(screen, name, design.record.font);
    else if (kind == "c")
        out = formats::ExportC(screen, BaseName(outPath), design.record.font);
    else if (kind == "bat")
        out = formats::ExportBatch(screen);
    else if (kind == "ans")
        out = formats::ExportAnsi(screen, name, platform::TodayDate());
    else if (kind == "bin")
        out = formats::ExportBin(screen, name, platform::TodayDate());
    else if (kind == "utf8")
        out = formats::ExportText(screen, formats::kColumns, formats::TextColours::kSixteen);
    else if (kind == "txt")
        out = formats::ExportText(screen, formats::kColumns, formats::TextColours::kNone);
    else {
        // Only xb gets here, as RunConversion has checked the kind. The empty file name makes
        // DesignGlyphs look for the font file in the current directory and then beside the
        // program; font 0 needs no file.
        platform::GlyphTable glyphs;
        if (!DesignGlyphs(design.record.font, "", glyphs, error))
            return Fail(designPath + ": " + error);
        // Strings the glyphs together in code order, from code 0 up, with nothing between them.
        std::string font;
        for (const auto& glyph : glyphs) font.append(glyph.begin(), glyph.end());
        out = formats::ExportXBin(screen, font);
    }
    // The order matters: when both paths lead to the same file, IsOtherFile fails first and
    // WriteWhole is not run, so the design is not overwritten.
    if (!IsOtherFile(designPath, outPath, error) || !WriteWhole(outPath, out, error))
        return Fail(error);
    return 0;
}

// "ROW,COLUMN", each from 1: the cell of the picture at the window's top left.
std::optional<std::pair<int, int>> CellPlace(const std::string& text) {
    // The third conversion is there to catch trailing text: "30,1" converts two items and passes,
    // "30,1x" converts three and "30" one, and both are refused.
    int row = 0, column = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%d,%d%c", &row, &column, &end) != 2 || row < 1 || column < 1)
        return std::nullopt;
    return std::pair{row, column};
}

// What --from takes beside the file names.
struct ConvertOptions {
    std::pair<int, int> at{1, 1};  // the window's top left cell, from 1
    formats::PictureImportOptions picture;
    // Kept apart from the picture options because their default dithering cannot tell whether the
    // user asked for one; Convert refuses --dither on a file that is no picture.
    bool dithered = false;  // --dither given
};

// Names match exactly, in lower case; for others the empty result becomes a usage error in
// RunConversion.
std::optional<formats::Dithering> DitheringNamed(const std::string& name) {
    if (name == "none") return formats::Dithering::kNone;
    if (name == "ordered") return formats::Dithering::kOrdered;
    if (name == "diffusion") return formats::Dithering::kDiffusion;
    return std::nullopt;
}

// A photograph or drawing made into a design: the whole picture in one
// screen, so no window of it is chosen.
int ConvertPicture(const std::string& picturePath, const std::string& bytes,
                   const ConvertOptions& options, const std::string& outPath) {
    // 1,1 is also the default, so an explicit --at 1,1 passes here just as no --at does.
    if (options.at != std::pair{1, 1})
        return Fail(picturePath + ": a picture is made into one whole screen: --at takes none");
    const formats::PictureImport made = formats::ImportPicture(bytes, options.picture);
    if (!made.ok()) return Fail(picturePath + ": " + made.refusal);
    std::string error;
    const formats::DesignRecord record =
        formats::MakeDesignRecord(BaseName(outPath), made.screen, 0);
    if (!IsOtherFile(picturePath, outPath, error) || !WriteWhole(outPath, record.Bytes(), error))
        return Fail(error);
    return 0;
}

// Takes either of two ways: a picture goes to ConvertPicture, anything else is read as a character
// screen and a window of it is cut out. Both end in a design record written whole.
int Convert(const std::string& foreignPath, const ConvertOptions& options,
            const std::string& outPath) {
    std::string bytes, error;
    if (!ReadLimited(foreignPath, formats::kLargestPictureFile, "a screen or a picture", bytes, error))
        return Fail(error);
    // Decided by the file's bytes alone, so a picture with a misleading extension is still taken
    // as one.
    if (formats::IsPictureFile(bytes)) return ConvertPicture(foreignPath, bytes, options, outPath);
    if (options.dithered)
        return Fail(foreignPath + ": it is no picture: --dither is for pictures only");
    const std::pair<int, int> at = options.at;
    const formats::ScreenReading reading = formats::ReadForeignScreen(bytes, foreignPath);
    if (!reading.ok()) return Fail(foreignPath + ": " + reading.refusal);
    const formats::Picture& picture = reading.picture;
    // From the user's count from 1 to indexes from 0. In a picture of 100 rows --at 100,1 gives
    // row 99 and passes, --at 101,1 gives row 100 and is refused. Row 0 and column 0 are let
    // through even when the picture is empty, so the default place is not refused here. Only the
    // top left cell is checked, not the window's far edge.
    const int row = at.first - 1, column = at.second - 1;
    if ((row > 0 && row >= picture.height) || (column > 0 && column >= picture.width))
        return Fail(foreignPath + ": its picture is " + std::to_string(picture.width) +
                    " columns by " + std::to_string(picture.height) + " rows: --at " +
                    std::to_string(at.first) + "," + std::to_string(at.second) +
                    " lies outside it");
    const formats::DesignRecord record = formats::MakeDesignRecord(
        BaseName(outPath), formats::PictureWindow(picture, row, column), 0);
    if (!IsOtherFile(foreignPath, outPath, error) || !WriteWhole(outPath, record.Bytes(), error))
        return Fail(error);
    // Notes are printed only after the file is written, so a failed run shows just its error. They
    // go to standard error and leave the status at 0.
    std::vector<std::string> notes = reading.notes;
    for (std::string& note : formats::WindowNotes(picture, row, column))
        notes.push_back(std::move(note));
    for (const std::string& note : notes)
        std::fprintf(stderr, "%s: %s\n", kProgram, Shown(foreignPath + ": " + note).c_str());
    if (!reading.glyphs.empty())
        std::fprintf(stderr, "%s: %s: its font is not kept: a design file holds only a font number\n",
                     kProgram, Shown(foreignPath).c_str());
    return 0;
}

}  // namespace

// Looks for --to and --from anywhere in the line, before any other option is parsed. The empty
// result tells main to go on to drawing; a usage error counts as a result and ends the run.
std::optional<int> RunConversion(const std::vector<std::string>& args) {
    // The argument count stands for "not found", as no index can equal it.
    size_t to = args.size(), from = args.size();
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--to") to = i;
        if (args[i] == "--from") from = i;
    }
    if (to == args.size() && from == args.size()) return std::nullopt;
    if (to != args.size() && from != args.size())
        return UsageError("--to and --from cannot be used together");
    if (from != args.size()) {
        const char* usage =
            "usage: --from FOREIGN [--at ROW,COLUMN] [--dither none|ordered|diffusion] OUT.VTD";
        // --from FOREIGN OUT.VTD makes three arguments and each option adds two, so a valid count
        // is odd: 3, 5 or 7. An even count means an option without its value or a missing output.
        if (from != 0 || args.size() < 3 || args.size() % 2 == 0) return UsageError(usage);
        ConvertOptions options;
        // Steps over option and value pairs and stops short of the last argument, the output: with
        // five arguments only i = 2 is visited. A repeated option overrides the earlier one.
        for (size_t i = 2; i + 1 < args.size(); i += 2) {
            const std::string &option = args[i], &value = args[i + 1];
            if (option == "--at") {
                const auto place = CellPlace(value);
                if (!place)
                    return UsageError("--at takes a row and a column from 1, as 30,1, not '" +
                                      value + "'");
                options.at = *place;
            } else if (option == "--dither") {
                const auto dithering = DitheringNamed(value);
                if (!dithering)
                    return UsageError("--dither takes none, ordered or diffusion, not '" + value +
                                      "'");
                options.picture.dithering = *dithering;
                options.dithered = true;
            } else {
                return UsageError(usage);
            }
        }
        return Convert(args[1], options, args.back());
    }
    // The form is fixed: the design first, then --to, the kind and the output, with no other
    // options.
    if (args.size() != 4 || to != 1)
        return UsageError("usage: DESIGN.VTD --to bas|c|bat|ans|bin|xb|utf8|txt OUT");
    const std::string& kind = args[2];
    if (!IsKind(kind))
        return UsageError("--to takes bas, c, bat, ans, bin, xb, utf8 or txt, not '" + kind + "'");
    return Export(args[0], kind, args[3]);
}

}  // namespace render
