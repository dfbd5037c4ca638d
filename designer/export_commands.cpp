// The export commands: a file name dialog, the design made into the file's
// bytes by formats/, and the file written by the safe save.
#include "designer/export_commands.h"

#include <optional>
#include <string>
#include <string_view>

#include "designer/canvas.h"
#include "designer/changes.h"
#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "designer/error_recovery.h"
#include "designer/file_dialogs.h"
#include "formats/screen_exports.h"
#include "formats/text_screen.h"
#include "machine/dos.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

struct Export {
    std::string_view title;      // the dialog's, naming the command
    std::string_view extension;  // given to the typed name as Save gives ".VTD"
    // The file's bytes from the design's cells and the name it is written under.
    std::string (*make)(std::string_view cells, const std::string& fileName);
};

// The design's name as the exports name it.
std::string DesignName() {
    const DesignerState& s = State();
    return s.currentFileName.empty() ? "UNTITLED" : s.currentFileName;
}

constexpr Export kBasic{"Save As .BAS", ".BAS", [](std::string_view cells, const std::string&) {
                            return formats::ExportBasic(cells, DesignName(),
                                                        State().draw.fontNumber);
                        }};
constexpr Export kC{"Save As .C", ".C", [](std::string_view cells, const std::string& fileName) {
                        return formats::ExportC(cells, fileName, State().draw.fontNumber);
                    }};
constexpr Export kBatch{"Save As .BAT", ".BAT", [](std::string_view cells, const std::string&) {
                            return formats::ExportBatch(cells);
                        }};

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
        try {
            support::Hardware().dos.SaveFile(fileName, e.make(cells, fileName));
        } catch (const platform::DosError& error) {
            ShowFileError(error);
            break;
        }
        window::ShowNote("Saved: " + fileName);
        break;
    }
    support::HideMouse();
}

}  // namespace

void SaveAsBasicCommand() { RunExport(kBasic); }
void SaveAsCCommand() { RunExport(kC); }
void SaveAsBatchCommand() { RunExport(kBatch); }

}  // namespace designer
