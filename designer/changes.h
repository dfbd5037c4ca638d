// Whether the design has changed since it was last saved, opened or made
// new, and the two questions that keep a user's work: "Save changes to
// NAME?" before the design is thrown away, and "NAME exists. Replace it?"
// before a file other than the design's own is written over (or the design's
// own, once another program has written it).
#pragma once

#include <string_view>

namespace designer {

// True when the design on screen differs from the one last saved, opened or
// made new (an undo back to that design makes it false again).
bool DesignChanged();
// The design on screen is the one just saved, opened or made new.
void NoteDesignSaved();
// The bar marks a changed design with an asterisk beside its name, and the
// mark goes once the design is saved (or undone back to what was saved).
void ShowChangeMark();

// Before the design is thrown away (Exit, New, Open, Convert): when it has
// changed, asks "Save changes to NAME?". Yes saves as Save does (through Save
// As for a design without a name). True when the caller may go on: nothing
// changed, No, or the design was saved; false for Cancel or a save that did
// not happen. Called with the pointer hidden, as commands run.
bool SaveChangesFirst();
// Save: the design written under its own name. A design opened from a file
// that is no design file (the rescue file) is written as one beside it, and
// a file of that name is replaced only when the user says so. True when it
// was saved.
bool SaveUnderItsName();
// Before writing a file: when it exists and is not the design's own file,
// asks "NAME exists. Replace it?"; the design's own file, when something
// else wrote it since it was opened or saved here, asks whether to replace
// it all the same. True when the file may be written. Called with the
// pointer shown, as dialogs run.
bool MayReplaceFile(std::string_view name);
// The design's own file is as it was just opened or saved: a save over it
// asks nothing until another program writes it.
void NoteFileStamp(std::string_view name);

}  // namespace designer
