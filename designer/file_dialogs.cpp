// The file name dialogs.
#include "designer/file_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/dos_names.h"
#include "designer/changes.h"
#include "designer/design_file.h"
#include "designer/export_commands.h"
#include "designer/designer_state.h"
#include "designer/emergency_save.h"
#include "designer/error_recovery.h"
#include "machine/dos.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

using window::EventKind;

constexpr std::string_view kDesignFileSpec = "*.VTD";

// What a file name dialog holds, in its window's interior coordinates.
struct DialogLayout {
    int16_t top, left, bottom, right;  // the window's interior on the screen
    bool titleColoredFrame;            // frame in the menu bar's title colours
    std::string_view title;
    int16_t labelRow, labelColumn, labelMode;
    std::string_view label;
    int16_t boxTop, boxLeft, boxBottom, boxRight;  // around the field
    int16_t fieldRow, fieldColumn, fieldWidth, fieldMaxLength;
    std::string_view fieldText;
    int16_t dividerRow, buttonRow, okColumn, cancelColumn;  // no "CANCEL" when 0
};

// A field takes a path as long as an edit field holds (it scrolls): a
// folder's way down and a long name with it.
constexpr int16_t kPathLength = window::kEditTextLength;

constexpr DialogLayout kOpenLayout{
    8, 20, 15, 60,          false, "", 2, 1,  4, "Enter a file specification:", 3, 4, 5, 38,
    4, 5,  23, kPathLength, "",    7,  8, 17, 0};
constexpr DialogLayout kSaveAsLayout{8, 20, 13, 58, true, "Save As",   2,  2, 2, "Save as:", 1, 14,
                                     3, 38, 2,  15, 23,   kPathLength, "", 5, 6, 9,          22};

void OpenCommandButton(int16_t handle, std::string_view caption, int16_t row, int16_t column) {
    int16_t state = 2;
    window::OpenButton(handle, state, caption, row, column, row, column, window::kCommandButton);
}

// Opens window 1 with the label, the boxed edit field, the divider and the buttons.
void OpenDialog(const DialogLayout& d) {
    const DrawState& draw = State().draw;
    int16_t top = d.top, left = d.left, bottom = d.bottom, right = d.right;
    window::OpenWindow(1, top, left, bottom, right, 0, 7,
                       d.titleColoredFrame ? draw.titleForeColor : 0,
                       d.titleColoredFrame ? draw.titleBackColor : 7, 15, 0, 0, 0, 1, 1, d.title);
    window::LocateInWindow(d.labelRow, d.labelColumn);
    window::PrintInWindow(d.labelMode, d.label);
    window::DrawBoxInWindow(d.boxTop, d.boxLeft, d.boxBottom, d.boxRight);
    int16_t fore = 0, back = 0;  // 0 on 0: the window's frame colours
    window::OpenEditField(1, d.fieldText, d.fieldRow, d.fieldColumn, fore, back, d.fieldWidth,
                          d.fieldMaxLength);
    window::DrawWindowLine(d.dividerRow);
    OpenCommandButton(1, "OK", d.buttonRow, d.okColumn);
    if (d.cancelColumn != 0) OpenCommandButton(2, "CANCEL", d.buttonRow, d.cancelColumn);
}

bool EndsInDesignExtension(std::string_view name) {
    return platform::HasExtension(name.substr(0, name.find_last_not_of(' ') + 1), kDesignExtension);
}

// The drive and directory a file specification names, to open a listed bare name
// from the same place.
using platform::DirectoryPart;

// What the list shows for a file specification: the matching files of its
// folder, then the folders to walk into, "../" first where there is one
// above, each with a "/" after it as the host writes them.
struct Listing {
    std::vector<std::string> entries{1};  // from 1, as the list box takes them
    size_t files = 0;
    size_t Count() const { return entries.size() - 1; }
    bool HoldsFolder(size_t choice) const { return choice > files; }
};

// Throws platform::DosError.
Listing ListFolder(std::string_view fileSpec) {
    platform::Dos& dos = support::Hardware().dos;
    Listing listing;
    std::vector<std::string>& list = listing.entries;
    const int16_t count = CountMatches(fileSpec);
    if (count > 0) {
        list.push_back(dos.FirstMatch(fileSpec));
        while (static_cast<int16_t>(list.size()) <= count && !list.back().empty())
            list.push_back(dos.NextMatch());
        if (list.back().empty()) list.pop_back();  // a file went away meanwhile
    }
    listing.files = listing.Count();
    if (platform::HasFolderAbove(fileSpec)) list.push_back("../");
    for (const std::string& folder : dos.Folders(fileSpec)) list.push_back(folder + "/");
    // The list box counts in 16 bits.
    if (list.size() > static_cast<size_t>(INT16_MAX)) list.resize(INT16_MAX);
    return listing;
}

// The focus of a dialog with one field (place 1) and buttons 1.. (places
// 2..): moved by Tab or Shift+Tab among `places` places.
void MoveFocus(int16_t& button, int16_t& field, int16_t places, int16_t eventKind) {
    const int16_t place = field == 1 ? 1 : static_cast<int16_t>(button + 1);
    const int16_t next = window::RotateFocus(place, places, eventKind);
    button = static_cast<int16_t>(next - 1);
    field = next == 1 ? 1 : 0;
}

// The Open dialog's question, the field starting as `startSpec`; returns the
// file specification, or false on Escape.
bool AskFileSpec(std::string_view startSpec, std::string_view title, std::string& fileSpec) {
    DialogLayout layout = kOpenLayout;
    layout.fieldText = startSpec;
    layout.title = title;
    OpenDialog(layout);
    int16_t button = 0, field = 1;
    for (;;) {
        window::RunWindowEvents(button, field);
        const int16_t kind = window::QueryDialogEvent(0);
        if (kind == window::kButtonEvent || kind == window::kEnterEvent ||
            (kind == window::kSpaceEvent && button == 1))
            break;
        if (kind == window::kEditFieldEvent) {
            button = 0;
            field = 1;
        } else if (kind == window::kTabEvent || kind == window::kShiftTabEvent) {
            MoveFocus(button, field, 2, kind);
        } else if (kind == window::kEscapeEvent) {
            window::CloseWindow(1);
            return false;
        }
    }
    fileSpec = window::GetEditFieldText(1);
    return true;
}

// One showing of a dialog that asks for a name: true and the typed text
// when it was accepted, false when cancelled. The window is closed either way.
bool AskName(const DialogLayout& layout, std::string& typed) {
    OpenDialog(layout);
    int16_t button = 0, field = 1;
    bool accepted = false;
    for (bool done = false; !done;) {
        window::RunWindowEvents(button, field);
        const int16_t kind = window::QueryDialogEvent(0);
        switch (kind) {
            case window::kButtonEvent:
            case window::kEnterEvent:
                accepted = !(window::QueryDialogEvent(window::kEventButton) == 2 || button == 2);
                done = true;
                break;
            case window::kEditFieldEvent:
                button = 0;
                field = 1;
                break;
            case window::kTabEvent:
            case window::kShiftTabEvent:
                // Both go the same way: field -> OK -> CANCEL -> field.
                MoveFocus(button, field, 3, window::kTabEvent);
                break;
            case window::kSpaceEvent:
                // Space works the button that has the focus.
                if (button != 0) {
                    accepted = button == 1;
                    done = true;
                }
                break;
            case window::kEscapeEvent: done = true; break;
            default: break;
        }
    }
    if (accepted) typed = window::GetEditFieldText(1);
    window::CloseWindow(1);
    return accepted;
}

void ShowInvalidName() { window::ShowNote("Invalid file specification."); }

// A name to write: the one rule of the file fields, no wildcards, so that
// what is written can be opened again by the name it was given.
bool IsFileName(std::string_view typed) {
    return platform::IsValidPath(typed, platform::FileField::kName);
}

}  // namespace

int16_t CountMatches(std::string_view fileSpec) {
    platform::Dos& dos = support::Hardware().dos;
    int16_t n = 0;
    for (std::string name = dos.FirstMatch(fileSpec); !name.empty(); name = dos.NextMatch()) ++n;
    return n;
}

std::optional<std::string> ChooseMatchingFile(std::string_view startSpec, std::string_view title) {
    std::string fileSpec;
    if (!AskFileSpec(startSpec, title, fileSpec)) return std::nullopt;
    if (!platform::IsValidPath(fileSpec, platform::FileField::kSearch)) {
        window::CloseWindow(1);
        window::ShowNote("Not a valid file specification");
        return std::nullopt;
    }
    // A folder chosen in the list is listed in turn, with the same pattern.
    for (bool walked = false;; walked = true) {
        Listing listing;
        try {
            listing = ListFolder(fileSpec);
        } catch (const platform::DosError& error) {
            window::CloseWindow(1);
            ShowFileError(error);
            return std::nullopt;
        }
        // The name as typed must find a file or a folder below;
        // a folder walked into is listed even when empty, to walk out of.
        const bool onlyWayUp = listing.Count() == 1 && listing.entries[1] == "../";
        if (listing.Count() == 0 || (!walked && listing.files == 0 && onlyWayUp)) {
            window::CloseWindow(1);
            window::ShowNote("No match to your file specification could be found.");
            return std::nullopt;
        }
        const int16_t choice =
            window::ShowListBox(listing.entries, static_cast<int16_t>(listing.Count()));
        if (choice == 0) return std::nullopt;
        const std::string& chosen = listing.entries[static_cast<size_t>(choice)];
        if (!listing.HoldsFolder(static_cast<size_t>(choice)))
            return std::string(DirectoryPart(fileSpec)) + chosen;
        fileSpec =
            platform::InFolder(fileSpec, std::string_view(chosen).substr(0, chosen.size() - 1));
    }
}

void OpenDesignDialog() {
    DesignerState& s = State();
    support::ShowMouse();
    if (const auto name = ChooseMatchingFile(kDesignFileSpec)) {
        if (!EndsInDesignExtension(*name) && !IsRescueFile(*name)) {
            window::ShowNote("Not a valid '.VTD' file.");
        } else if (LoadDesign(*name)) {
            s.currentFileName = *name;
            NoteFileStamp(*name);
        }
    }
    support::HideMouse();
}

void SaveAsDialog() {
    support::ShowMouse();
    DialogLayout layout = kSaveAsLayout;
    // The design's own name first, then the name refused last, to be changed.
    std::string offered = State().currentFileName;
    layout.fieldText = offered;
    for (;;) {
        std::string typed;
        if (!AskName(layout, typed)) break;
        if (!typed.empty()) {
            // Another file of that name is written over only when the user
            // says so; otherwise the dialog asks again, the name still typed.
            offered = typed;
            layout.fieldText = offered;
            if (!IsFileName(typed)) {
                ShowInvalidName();
                continue;
            }
            // A name of an export's kind is no design's: the user is told
            // which command writes it, and asked again.
            if (const auto e = ExportOfName(typed)) {
                window::ShowNote("A name ending " + std::string(e->extension) +
                                 " belongs to File, " + std::string(e->item) + ".");
                continue;
            }
            if (!MayReplaceFile(AddDesignExtension(typed))) continue;
            // The name Save writes to changes only when the design was saved.
            SaveDesign(typed);
            break;
        }
        State().currentFileName.clear();
        ShowInvalidName();
    }
    support::HideMouse();
}

std::optional<std::string> AskFileName(std::string_view title, std::string_view offered) {
    DialogLayout layout = kSaveAsLayout;
    layout.title = title;
    layout.fieldText = offered;
    std::string refused;  // offered again to be mended
    for (;;) {
        std::string typed;
        if (!AskName(layout, typed)) return std::nullopt;
        if (!typed.empty() && IsFileName(typed)) return typed;
        refused = typed;
        layout.fieldText = refused;
        ShowInvalidName();
    }
}

}  // namespace designer
