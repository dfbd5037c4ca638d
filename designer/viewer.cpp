// The design viewer: each design full screen with a note naming it, then the
// screen as it was.
#include "designer/viewer.h"

#include <string>

#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "designer/error_recovery.h"
#include "designer/fonts.h"
#include "machine/dos.h"
#include "support/hardware.h"
#include "support/mouse.h"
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
        window::ShowAlert(4, " * Press any Key *|" + UpperCase(name), 19, 5, 22, 23, "OK", "", "");
        name = dos.NextMatch();
    } while (!name.empty());
    support::RestoreScreenRect(1, 1, saved);
}

}  // namespace designer
