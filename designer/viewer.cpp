// The design viewer: each design full screen with a note naming it, then the
// screen as it was.
#include "designer/viewer.h"

#include <string>

#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "designer/error_recovery.h"
#include "designer/fonts.h"
#include "platform/dos.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

// Shows one design file's screen; a file without the signature shows nothing.
void ShowDesignOf(const std::string& name) {
    support::HideMouse();
    try {
        const size_t bytesHeld = ReadDesignFile(name);
        const DesignRecord& record = State().record;
        if (record.HasSignature()) {
            if (FontToLoad(record.font)) SelectFont(record.font);
            support::RestoreScreenRect(1, 1, StoredScreen(bytesHeld));
        }
    } catch (...) {
        support::ShowMouse();
        throw;
    }
    support::ShowMouse();
}

}  // namespace

void ViewDesigns() {
    platform::Dos& dos = support::Hardware().dos;
    support::ScreenImage saved;
    support::SaveScreenRect(1, 1, 25, 80, saved);
    try {
        std::string name = dos.FirstMatch("*.VTD");
        if (name.empty()) {
            window::ShowAlert(4, "File not found.", 10, 10, 12, 70, "OK", "", "");
            return;
        }
        do {
            ShowDesignOf(name);
            window::ShowAlert(4, " * Press any Key *|" + Capitals(name), 19, 5, 22, 23, "OK", "",
                              "");
            name = dos.NextMatch();
        } while (!name.empty());
    } catch (const platform::DosError& error) {
        // The show ends; the screen goes back before the user is told.
        support::RestoreScreenRect(1, 1, saved);
        ShowFileError(error);
        return;
    }
    support::RestoreScreenRect(1, 1, saved);
}

}  // namespace designer
