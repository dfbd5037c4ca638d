// The undo history: the design as it stood before each change, kept as
// whole-screen images, and the changes undone since, for redo. Every design
// the history knows carries a version number, so that whether the design
// differs from the one last saved can be told after any undo or redo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace designer {

class UndoHistory {
public:
    using Image = std::string;
    static constexpr size_t kDefaultDepth = 100;

    UndoHistory() = default;
    explicit UndoHistory(size_t depth) : depth_(depth) {}

    // Before a change: keeps the design as it stands (its image) and gives
    // the design to come a new version. What was undone can no longer be
    // redone. Beyond the depth the oldest step is dropped.
    void Record(Image current);
    // Back one step: current is replaced by the design before the last
    // change, and kept for redo. False (current untouched) when there is
    // nothing to undo.
    bool Undo(Image& current);
    // Forward again over the last undo; false when nothing was undone.
    bool Redo(Image& current);

    // The version of the design now shown.
    uint32_t version() const { return version_; }
    size_t undoSteps() const { return undo_.size(); }
    size_t redoSteps() const { return redo_.size(); }

private:
    struct Step {
        Image image;
        uint32_t version;
    };
    static bool Move(std::deque<Step>& from, std::deque<Step>& to, Image& current,
                     uint32_t& version);

    size_t depth_ = kDefaultDepth;
    std::deque<Step> undo_, redo_;
    uint32_t version_ = 0, lastVersion_ = 0;
};

// The designer's undo and redo, on the design on screen (row 1 included,
// wherever it is kept) and the designer's history.
//
// Records the design as it stands as one undo step, before a change: a
// stroke, a typed run, a repaint, New, Open, a box, an import. The step
// keeps the lines its cells remember too, so that lines drawn after an undo
// meet what the design then shows.
void RecordUndoStep();
// Ctrl-Z and Ctrl-Y: put back the design before the last change, or the one
// undone last. Nothing happens when there is none.
void UndoDesignChange();
void RedoDesignChange();

}  // namespace designer
