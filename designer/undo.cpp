// The undo history and the designer's undo and redo.
#include "designer/undo.h"

#include <utility>

#include "designer/box_modes.h"
#include "designer/canvas.h"
#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "designer/sharing.h"
#include "support/mouse.h"

namespace designer {

// Undo and redo are two stacks of whole design images, each stored with a version number; moving
// between them swaps the current image for a stored one. Record needs the image from before the
// change. Numbers are not reused: after undoing from version 2 to 1, a new change gets 3.
void UndoHistory::Record(Image current) {
    undo_.push_back({std::move(current), version_});
    if (undo_.size() > depth_) undo_.pop_front();
    redo_.clear();
    version_ = ++lastVersion_;
}

bool UndoHistory::Move(std::deque<Step>& from, std::deque<Step>& to, Image& current,
                       uint32_t& version) {
    // With nothing to move, the image and version stay untouched.
    if (from.empty()) return false;
    Step step = std::move(from.back());
    from.pop_back();
    to.push_back({std::move(current), version});
    current = std::move(step.image);
    version = step.version;
    return true;
}

bool UndoHistory::Undo(Image& current) { return Move(undo_, redo_, current, version_); }
bool UndoHistory::Redo(Image& current) { return Move(redo_, undo_, current, version_); }

namespace {

// A step: the design's image, then the lines its cells remember.
UndoHistory::Image DesignStep() { return DesignImage() + DrawnLinesBytes(); }

}  // namespace

void RecordUndoStep() {
    // While shared, the step is also the user's own change to send.
    NoteSharedUndoStep();
    State().history.Record(DesignStep());
}

namespace {

void Travel(bool (UndoHistory::*step)(UndoHistory::Image&)) {
    UndoHistory::Image design = DesignStep();
    if (!(State().history.*step)(design)) return;
    support::HideMouse();
    // The step is cut where DesignStep joined it: the first kScreenImageSize bytes are the image,
    // the rest the remembered lines.
    ShowDesign(design.substr(0, kScreenImageSize));
    RestoreDrawnLines(std::string_view(design).substr(kScreenImageSize));
    support::ShowMouse();
}

}  // namespace

// While shared, only the user's own changes are taken back.
void UndoDesignChange() {
    if (DrawingShared()) return UndoOwnChange();
    Travel(&UndoHistory::Undo);
}
void RedoDesignChange() {
    if (DrawingShared()) return RedoOwnChange();
    Travel(&UndoHistory::Redo);
}

}  // namespace designer
