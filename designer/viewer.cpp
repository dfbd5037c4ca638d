// The design viewer: each design full screen with a note naming it, then the
// screen as it was.
#include "designer/viewer.h"

#include <string>

#include "base/shown_names.h"
#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "designer/error_recovery.h"
#include "designer/fonts.h"
#include "machine/dos.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "window/window.h"

namespace designer {

namespace {

// Shows one design file's screen. A file without the signature shows
// nothing, and so does one that cannot be read (gone since the search, no
// longer a file, a read error): the show passes over it as over any file
// that is no design.
void ShowDesignOf(const std::string& name) {
    support::HideMouse();
    try {
        const size_t bytesHeld = ReadDesignFile(name);
        const DesignRecord& record = State().record;
        if (record.HasSignature()) {
            if (FontToLoad(record.font)) SelectFont(record.font);
            support::RestoreScreenRect(1, 1, StoredScreen(bytesHeld));
        }
    } catch (const platform::DosError&) {
        // passed over, the previous picture stays
    } catch (...) {
        support::ShowMouse();
        throw;
    }
    support::ShowMouse();
}

// The note at the lower left of each design, clear of most of it.
constexpr int16_t kNoteTop = 19, kNoteLeft = 5, kNoteBottom = 23, kNoteRight = 23;

// Waits at one design: any key or a click goes on (true), Escape ends the
// show (false), and Tab puts the note away and brings it back, so that the
// whole design can be seen.
bool GoOnAfter(const std::string& name) {
    const std::string note =
        " * Press any Key *|" + platform::ShownName(UpperCase(name)) + "|Tab: hide  Esc: end";
    int16_t box = window::OpenNoteBox(note, kNoteTop, kNoteLeft, kNoteBottom, kNoteRight);
    const auto putAway = [&box] {
        if (box != 0) window::CloseWindow(box);
        box = 0;
    };
    bool pressed = false;
    for (;;) {
        const std::string key = support::ReadKey();
        int16_t row = 0, column = 0, left = 0, right = 0;
        support::PollMouse(row, column, left, right);
        if (key == support::kTabKey) {
            if (box != 0)
                putAway();
            else
                box = window::OpenNoteBox(note, kNoteTop, kNoteLeft, kNoteBottom, kNoteRight);
        } else if (!key.empty() || (pressed && !left)) {
            putAway();
            return key != support::kEscapeKey;
        }
        pressed = left != 0;
    }
}

}  // namespace

void ViewDesigns() {
    platform::Dos& dos = support::Hardware().dos;
    // The search is the one step that can fail, before the screen changes;
    // every design after it shows or is passed over.
    std::string name;
    try {
        name = dos.FirstMatch("*.VTD");
    } catch (const platform::DosError& error) {
        ShowFileError(error);
        return;
    }
    if (name.empty()) {
        window::ShowNote("File not found.");
        return;
    }
    support::ScreenImage saved;
    support::SaveScreenRect(1, 1, 25, 80, saved);
    do {
        ShowDesignOf(name);
        if (!GoOnAfter(name)) break;
        name = dos.NextMatch();
    } while (!name.empty());
    support::RestoreScreenRect(1, 1, saved);
}

}  // namespace designer
