// The export commands: a file name dialog, the design made into the file's
// bytes by formats/, and the file written by the safe save.
#include "designer/export_commands.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "base/shown_names.h"
#include "designer/canvas.h"
#include "designer/changes.h"
#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "designer/error_recovery.h"
#include "designer/file_dialogs.h"
#include "designer/fonts.h"
#include "formats/png_file.h"
#include "formats/screen_exports.h"
#include "formats/text_screen.h"
#include "machine/dos.h"
#include "machine/frame_renderer.h"
#include "machine/machine.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

struct Export {
    std::string_view title;      // the dialog's, naming the command (15 characters)
    std::string_view item;       // the File menu's item
    std::string_view extension;  // given to the typed name as Save gives ".VTD"
    // The file's bytes from the design's cells and the name it is written
    // under; nothing, with the reason in `error`, when they cannot be made.
    std::string (*make)(std::string_view cells, const std::string& fileName, std::string& error);
};

// The design's name as the exports name it.
std::string DesignName() {
    const DesignerState& s = State();
    return s.currentFileName.empty() ? "UNTITLED" : s.currentFileName;
}

constexpr Export kExports[] = {
    {"Save As .BAS", "Save As .BAS", ".BAS",
     [](std::string_view cells, const std::string&, std::string&) {
         return formats::ExportBasic(cells, DesignName(), State().draw.fontNumber);
     }},
    {"Save As .C", "Save As .C", ".C",
     [](std::string_view cells, const std::string& fileName, std::string&) {
         return formats::ExportC(cells, fileName, State().draw.fontNumber);
     }},
    {"Save As .BAT", "Save As .BAT", ".BAT",
     [](std::string_view cells, const std::string&, std::string&) {
         return formats::ExportBatch(cells);
     }},
    {"Save As .ANS", "Save As .ANS", ".ANS",
     [](std::string_view cells, const std::string&, std::string&) {
         return formats::ExportAnsi(cells, DesignName(), platform::TodayDate());
     }},
    {"Save As .BIN", "Save As .BIN", ".BIN",
     [](std::string_view cells, const std::string&, std::string&) {
         return formats::ExportBin(cells, DesignName(), platform::TodayDate());
     }},
    {"Save As .XB", "Save As .XB", ".XB",
     [](std::string_view cells, const std::string&, std::string&) {
         return formats::ExportXBin(cells, GlyphsInForce());
     }},
    {"Save As .TXT", "Save As .TXT (UTF-8)", ".TXT",
     [](std::string_view cells, const std::string&, std::string&) {
         return formats::ExportText(cells, formats::kColumns, formats::TextColours::kSixteen);
     }},
    // The design as the window shows it, in the font in force, blinking
    // cells steady: what vitrano-render draws.
    {"Save As .PNG", "Save As Picture (.PNG)", ".PNG",
     [](std::string_view cells, const std::string&, std::string& error) {
         std::array<uint8_t, platform::kVideoBytes> page;
         std::copy_n(cells.begin(), page.size(), page.begin());
         const formats::IndexedPicture picture{
             platform::kFrameWidth, platform::kFrameHeight,
             platform::RasteriseScreen(page, support::Hardware().glyphs, 1)};
         std::string png;
         if (!formats::EncodePng(picture, platform::kEgaPalette, png, error))
             error = "The picture could not be made: " + error + ".";
         return png;
     }},
};
static_assert(std::size(kExports) == static_cast<size_t>(ExportKind::kPicture) + 1,
              "one export for each kind, in the order of the kinds");

const Export& ExportOf(ExportKind kind) { return kExports[static_cast<size_t>(kind)]; }

// Asks for the name (the design's own, with the export's extension, is
// offered), then writes the file; an existing file other than the design's
// is replaced only when the user says so. A file error is shown and leaves
// any old file as it was.
void RunExport(const Export& e) {
    const DesignerState& s = State();
    std::string offered =
        s.currentFileName.empty() ? std::string() : WithExtension(s.currentFileName, e.extension);
    support::ShowMouse();
    for (;;) {
        const std::optional<std::string> typed = AskFileName(e.title, offered);
        if (!typed) break;
        const std::string fileName = WithExtension(*typed, e.extension);
        if (!MayReplaceFile(fileName)) {
            offered = fileName;  // asked again with the name to be mended
            continue;
        }
        const std::string cells = DesignCells();
        std::string error;
        const std::string bytes = e.make(cells, fileName, error);
        if (!error.empty()) {
            ShowMessage(error);
            break;
        }
        try {
            support::Hardware().dos.SaveFile(fileName, bytes);
        } catch (const platform::DosError& error) {
            ShowFileError(error);
            break;
        }
        window::ShowNote("Saved: " + platform::ShownName(fileName));
        break;
    }
    support::HideMouse();
}

}  // namespace

void SaveAsExportCommand(ExportKind kind) { RunExport(ExportOf(kind)); }

std::optional<ExportName> ExportOfName(std::string_view name) {
    // From the first point, as WithExtension replaces it: A.B.C is a design A.
    const std::string_view file = platform::FileNamePart(name);
    const size_t point = file.find('.');
    if (point == std::string_view::npos) return std::nullopt;
    const std::string extension = platform::UpperCase(file.substr(point));
    for (const Export& e : kExports)
        if (extension == e.extension) return ExportName{e.extension, e.item};
    return std::nullopt;
}

}  // namespace designer
