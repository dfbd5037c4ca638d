// The unsaved-changes flag and the questions before work is lost.
#include "designer/changes.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "designer/file_dialogs.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

enum Answer : int16_t { kYes = 1, kNo = 2 };

// A one-line question centred on row 11, wide enough for its text and buttons.
int16_t Ask(const std::string& question, std::string_view yes, std::string_view no,
            std::string_view cancel) {
    const int width = std::clamp(static_cast<int>(question.size()) + 4, 41, 80);
    const auto left = static_cast<int16_t>((80 - width) / 2 + 1);
    const auto right = static_cast<int16_t>(left + width - 1);
    return window::ShowAlert(4, question, 10, left, 12, right, yes, no, cancel);
}

}  // namespace

bool DesignChanged() {
    const DesignerState& s = State();
    return s.history.version() != s.savedVersion || s.draw.fontNumber != s.savedFontNumber;
}

void NoteDesignSaved() {
    DesignerState& s = State();
    s.savedVersion = s.history.version();
    s.savedFontNumber = s.draw.fontNumber;
}

bool SaveChangesFirst() {
    if (!DesignChanged()) return true;
    DesignerState& s = State();
    const std::string name = s.CurrentFileName.empty() ? "UNTITLED" : UpperCase(s.CurrentFileName);
    support::ShowMouse();
    const int16_t answer = Ask("Save changes to " + name + "?", "Yes", "No", "Cancel");
    if (answer == kYes) {
        if (s.CurrentFileName.empty())
            SaveAsDialog();
        else
            SaveUnderItsName();
        support::ShowMouse();  // Save As leaves the pointer hidden
    }
    support::HideMouse();
    return answer == kNo || (answer == kYes && !DesignChanged());
}

bool SaveUnderItsName() {
    const std::string name = State().CurrentFileName;
    return MayReplaceFile(AddDesignExtension(name)) && SaveDesign(name);
}

bool MayReplaceFile(std::string_view name) {
    const std::string& own = State().CurrentFileName;
    if ((!own.empty() && platform::SameFileName(name, own)) || !FileExists(name)) return true;
    return Ask(UpperCase(name) + " exists. Replace it?", "Yes", "No", "") == kYes;
}

}  // namespace designer
