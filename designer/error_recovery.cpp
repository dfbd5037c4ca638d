// The font loader's error trap, the fatal error screen, and the alerts of
// file service errors.
#include "designer/error_recovery.h"

#include "base/codepage437.h"
#include "machine/machine.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "window/window.h"

namespace designer {

namespace {

// The four errors a missing font file or an unusable drive produces.
struct TrappedMessage {
    int16_t number;
    std::string_view message;
};
constexpr TrappedMessage kTrappedMessages[] = {
    {platform::kFileNotFound, "Can't find VITRANO.FNT"},
    {platform::kBadFileName, "The drive specified is not correct."},
    {platform::kDeviceUnavailable, "The drive you named is unavailable."},
    {platform::kDiskNotReady, "The drive is not ready. Check the drive!"},
};

// Errors of the font file itself that its standard text explains well
// enough: the user can mend them and carry on.
constexpr int16_t kReportedErrors[] = {
    platform::kDeviceIoError, platform::kDiskFull,         platform::kInputPastEnd,
    platform::kTooManyFiles,  platform::kPermissionDenied, platform::kPathFileAccessError,
    platform::kPathNotFound,
};

}  // namespace

void ShowMessage(std::string_view message) { window::ShowNote(message); }

void ShowFileError(const platform::DosError& error) { ShowMessage(error.text()); }

void FontErrorTrap::Trap(int16_t number) {
    failed = true;
    support::ShowMouse();
    for (const TrappedMessage& t : kTrappedMessages) {
        if (t.number == number) {
            message = t.message;
            return;
        }
    }
    for (const int16_t reported : kReportedErrors) {
        if (reported == number) {
            message = platform::DosErrorText(number);
            return;
        }
    }
    ShowFatalErrorScreen();
}

void ShowFatalErrorScreen() {
    support::SelectTextMode();
    support::ClearScreen();
    support::Beep();
    support::SetColor(0, 7);
    for (const std::string_view line : {
             "(Unresolved Error encountered)",
             "Please Send SASE along with Discription",
             "of your computer and what you did when this",
             "Error was encounterd.",
             "",
             "The Vitrano project",
             "Issue tracker: open a new issue there",
             "with the steps that led to this error.",
         })
        support::PrintLine(line);
    throw platform::ProgramEnd{1, "Unresolved error"};
}

}  // namespace designer
