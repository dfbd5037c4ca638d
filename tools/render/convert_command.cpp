// vitrano-render's conversions: a design to BASIC, C, batch, ANSI art or a
// raw dump, and a foreign screen file to a design file. A refused input
// writes nothing; the output appears only once it is whole.
#include "tools/render/convert_command.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "formats/design_record.h"
#include "formats/foreign_screens.h"
#include "formats/screen_exports.h"
#include "tools/render/tool_messages.h"
#include "tools/render/whole_files.h"

namespace render {

const char* const kConvertHelp =
    "  --to KIND OUT write the design as a BASIC program (bas), C source (c),\n"
    "                a batch file (bat), ANSI art with a SAUCE record (ans) or\n"
    "                a raw screen dump (bin)\n"
    "  --from FOREIGN OUT.VTD\n"
    "                make a design file of ANSI art or a BIN, XBin or BSAVE\n"
    "                screen file; a refused file writes nothing\n";

namespace {

// The extension stays: "art/LOGO.VTD" gives "LOGO.VTD".
std::string BaseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Today as CCYYMMDD, for the SAUCE record.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d", &local);
    return date;
}

// Builds the whole output in memory before the output path is touched, so a design that cannot be
// read or decoded leaves an existing file there as it was.
int Export(const std::string& designPath, const std::string& kind, const std::string& outPath) {
    std::string bytes, error;
    if (!ReadLimited(designPath, formats::kDesignRecordSize, "a design file", bytes, error))
        return Fail(error);
    const formats::DecodedDesign design = formats::DecodeDesign(bytes);
    if (!design.error.empty()) return Fail(designPath + " is not a design file: " + design.error);
    const auto cells = design.record.Cells();
    // The view copies nothing: it points into `cells`, which has to live until the exporter has
    // run.
    const std::string_view screen(reinterpret_cast<const char*>(cells.data()), cells.size());
    const std::string name = BaseName(designPath);
    std::string out;
    // The last branch tests nothing because RunConversion lets only the five kinds through, which
    // leaves bin. A new kind must be added both there and here, or it would come out as a raw
    // dump.
    if (kind == "bas")
        out = formats::ExportBasic(screen, name, design.record.font);
    else if (kind == "c")
        out = formats::ExportC(screen, BaseName(outPath), design.record.font);
    else if (kind == "bat")
        out = formats::ExportBatch(screen);
    else if (kind == "ans")
        out = formats::ExportAnsi(screen, name, Today());
    else
        out = formats::ExportBin(screen);
    // The write is tried only when the check of the two paths passes; whichever of the two fails
    // leaves its reason in `error`.
    if (!IsOtherFile(designPath, outPath, error) || !WriteWhole(outPath, out, error))
        return Fail(error);
    return 0;
}

int Convert(const std::string& foreignPath, const std::string& outPath) {
    std::string bytes, error;
    if (!ReadLimited(foreignPath, formats::kLargestForeignFile, "a screen", bytes, error))
        return Fail(error);
    const formats::ScreenReading reading = formats::ReadForeignScreen(bytes, foreignPath);
    if (!reading.ok()) return Fail(foreignPath + ": " + reading.refusal);
    // The design is named after the output file, not the foreign one, and gets font 0, which the
    // renderer draws with the display's own glyphs.
    const formats::DesignRecord record =
        formats::MakeDesignRecord(BaseName(outPath), reading.screen, 0);
    if (!IsOtherFile(foreignPath, outPath, error) || !WriteWhole(outPath, record.Bytes(), error))
        return Fail(error);
    // Notes come only after the design is written. They go to standard error and leave the exit
    // status at 0.
    for (const std::string& note : reading.notes)
        std::fprintf(stderr, "%s: %s: %s\n", kProgram, foreignPath.c_str(), note.c_str());
    if (!reading.glyphs.empty())
        std::fprintf(stderr,
                     "%s: %s: its font is not kept: a design file holds only a font number\n",
                     kProgram, foreignPath.c_str());
    return 0;
}

}  // namespace

std::optional<int> RunConversion(const std::vector<std::string>& args) {
    // args.size() stands for "not given", as no index can reach it. If an option is repeated, its
    // last position counts.
    size_t to = args.size(), from = args.size();
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--to") to = i;
        if (args[i] == "--from") from = i;
    }
    // An empty result sends main on to parse the drawing options.
    if (to == args.size() && from == args.size()) return std::nullopt;
    if (to != args.size() && from != args.size())
        return UsageError("--to and --from cannot be used together");
    if (from != args.size()) {
        if (args.size() != 3 || from != 0) return UsageError("usage: --from FOREIGN OUT.VTD");
        return Convert(args[1], args[2]);
    }
    // The design comes before the option: in "A.VTD --to bas A.BAS", `to` is 1, the kind is
    // args[2] and the output args[3].
    if (args.size() != 4 || to != 1)
        return UsageError("usage: DESIGN.VTD --to bas|c|bat|ans|bin OUT");
    const std::string& kind = args[2];
    if (kind != "bas" && kind != "c" && kind != "bat" && kind != "ans" && kind != "bin")
        return UsageError("--to takes bas, c, bat, ans or bin, not '" + kind + "'");
    return Export(args[0], kind, args[3]);
}

}  // namespace render
