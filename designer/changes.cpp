// The unsaved-changes flag and the questions before work is lost.
#include "designer/changes.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/shown_names.h"
#include "designer/canvas.h"
#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "designer/file_dialogs.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

// Numbered by the order of the captions given to Ask, from 1, so reordering those lists means
// changing these too.
enum Answer : int16_t { kYes = 1, kNo = 2 };

constexpr char kChangeMark = '*';

}  // namespace

// The font number is compared apart from the history's version, so choosing another font counts as
// a change even when no cell differs.
bool DesignChanged() {
    const DesignerState& s = State();
    return s.history.version() != s.savedVersion || s.draw.fontNumber != s.savedFontNumber;
}

void NoteDesignSaved() {
    DesignerState& s = State();
    s.savedVersion = s.history.version();
    s.savedFontNumber = s.draw.fontNumber;
}

void ShowChangeMark() {
    DesignerState& s = State();
    const bool changed = DesignChanged();
    // Only a change of state writes to the bar, so repeated calls cost little. Column 0 means
    // there is no place for the mark yet; WriteTitle sets it to the cell after the title.
    if (changed == s.changeMarkShown || s.changeMarkColumn == 0) return;
    const DrawState& draw = s.draw;
    WriteBarCell(s.changeMarkColumn, changed ? kChangeMark : ' ',
                 static_cast<uint8_t>(draw.titleBackColor << 4 | draw.titleForeColor));
    s.changeMarkShown = changed;
}

bool SaveChangesFirst() {
    if (!DesignChanged()) return true;
    DesignerState& s = State();
    const std::string name =
        s.currentFileName.empty() ? "UNTITLED" : platform::ShownName(UpperCase(s.currentFileName));
    support::ShowMouse();
    const int16_t answer =
        window::Ask({.text = "Save changes to " + name + "?", .answers = {"Yes", "No", "Cancel"}});
    if (answer == kYes) {
        if (s.currentFileName.empty())
            SaveAsDialog();
        else
            SaveUnderItsName();
        support::ShowMouse();  // Save As leaves the pointer hidden
    }
    support::HideMouse();
    // After Yes the design itself is asked, not the save: SaveDesign notes the design as saved
    // only once the file is written, so a failed or abandoned save leaves it changed and gives
    // false.
    return answer == kNo || (answer == kYes && !DesignChanged());
}

bool SaveUnderItsName() {
    // A copy, since SaveDesign takes a view and assigns currentFileName while it runs.
    const std::string name = State().currentFileName;
    // The question is put for the name with its extension, the one SaveDesign will write. A
    // refusal skips the save.
    return MayReplaceFile(AddDesignExtension(name)) && SaveDesign(name);
}

bool MayReplaceFile(std::string_view name) {
    const DesignerState& s = State();
    const std::string& own = s.currentFileName;
    std::string question;
    if (!own.empty() && platform::SameFileName(name, own)) {
        // Written since by someone else (another designer saving the same
        // file): replacing it would lose that work unseen.
        const auto now = support::Hardware().dos.StampOf(name);
        // It asks only when two stamps of this same file differ. With no stamp noted, none to be
        // had now, or one noted for another file, there is nothing to compare and the write goes
        // ahead.
        if (!s.fileStamp || !now || !platform::SameFileName(name, s.stampedFile) ||
            *now == *s.fileStamp)
            return true;
        question = platform::ShownName(UpperCase(name)) +
                   " was changed on disk since it|was opened or saved here. Replace it?";
    } else if (FileExists(name)) {
        question = platform::ShownName(UpperCase(name)) + " exists. Replace it?";
    } else {
        return true;
    }
    // No is the default: Enter alone never writes over a file.
    return window::Ask({.text = question, .answers = {"Yes", "No"}, .defaultAnswer = kNo}) == kYes;
}

void NoteFileStamp(std::string_view name) {
    DesignerState& s = State();
    // The name is kept with the stamp so that MayReplaceFile does not compare it with another
    // file's.
    s.stampedFile = std::string(name);
    s.fileStamp = support::Hardware().dos.StampOf(name);
}

}  // namespace designer
