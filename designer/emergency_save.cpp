// The rescue of a changed design when the program is ended from outside.
#include "designer/emergency_save.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "designer/canvas.h"
#include "designer/changes.h"
#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "formats/design_record.h"
#include "menu/menu.h"
#include "machine/dos.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

// The rescue file's record of the changed design.
formats::DesignRecord RescueRecord() {
    const DesignerState& s = State();
    // Inside a command the screen shows its dialogs: the design is the one
    // the main loop last held at rest. While drawing it is the screen.
    const support::ScreenImage design = s.activity == Activity::kDrawing || s.restingDesign.empty()
                                            ? DesignImage()
                                            : s.restingDesign;
    return formats::MakeDesignRecord(kRescueFile,
                                     std::string_view(design).substr(2, formats::kScreenCellBytes),
                                     s.draw.fontNumber);
}

// Writes the changed design to the rescue file; what became of it goes to
// standard error once the screen is given back.
void KeepDesign() {
    if (!DesignChanged()) return;
    const formats::DesignRecord record = RescueRecord();
    std::string& note = support::Hardware().endNote;
    platform::Dos& dos = support::Hardware().dos;
    const std::string rescue(kRescueFile);
    try {
        dos.SaveRecordFile(rescue, record.Bytes());
        note = "the unsaved design was saved to " + rescue + " in the current directory";
        return;
    } catch (const platform::DosError& error) {
        note = "the unsaved design could not be saved to " + rescue;
        if (dos.homeDirectory.empty()) {
            note += ": " + std::string(error.text());
            return;
        }
        note += " in the current directory (" + std::string(error.text()) + ")";
    }
    // A directory that takes no file (a read-only one, a full disk) must not
    // lose the design: it goes to the home directory instead.
    const std::string elsewhere = dos.homeDirectory + "/" + rescue;
    try {
        dos.SaveRecordFile(elsewhere, record.Bytes());
        note += "; it was saved to " + elsewhere;
    } catch (const platform::DosError& error) {
        note += ", nor to " + elsewhere + " (" + std::string(error.text()) + ")";
    }
}

// A window closed in the main loop at rest runs Exit there, with its
// question; anywhere else, and for a signal, the design is kept now.
bool EndRequested(platform::EndRequest why) {
    if (why == platform::EndRequest::kWindowClosed && State().activity == Activity::kResting &&
        !menu::MenuRunning())
        return true;
    KeepDesign();
    return false;
}

// The rescue file's bytes for a backend that writes them itself, later.
std::string RescueRecordBytes() { return DesignChanged() ? RescueRecord().Bytes() : std::string(); }

}  // namespace

void InstallEndRequestHook() {
    support::Hardware().endRequestHook = EndRequested;
    support::Hardware().rescueRecordHook = RescueRecordBytes;
}

void NoteResting() {
    DesignerState& s = State();
    s.activity = Activity::kResting;
    if (DesignChanged()) s.restingDesign = DesignImage();
}

void ReportRescuedDesign() {
    if (!FileExists(kRescueFile)) return;
    window::ShowNote(
        " A design that was not saved when Vitrano was ended|"
        " is kept in VITRANO.SAV. Open Design with the name|"
        " VITRANO.SAV brings it back.",
        window::BoxText::kAsWritten);
}

bool IsRescueFile(std::string_view name) {
    return platform::SameFileName(name, kRescueFile);
}

}  // namespace designer
