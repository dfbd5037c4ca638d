// The undo history on its own: steps, redo, the depth, and the versions that
// tell a changed design from the one saved.
#include "designer/undo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using designer::UndoHistory;

TEST(UndoHistory, UndoAndRedoWalkTheStepsBothWays) {
    UndoHistory h;
    std::string design = "a";
    for (const char* next : {"b", "c", "d"}) {
        h.Record(design);
        design = next;
    }
    const struct {
        bool undo;
        bool moves;
        const char* after;
    } steps[] = {
        {true, true, "c"},   {true, true, "b"},  {false, true, "c"},
        {true, true, "b"},   {true, true, "a"},  {true, false, "a"},  // past the oldest: nothing
        {false, true, "b"},  {false, true, "c"}, {false, true, "d"},
        {false, false, "d"},  // past the newest: nothing
    };
    for (const auto& s : steps) {
        EXPECT_EQ(s.undo ? h.Undo(design) : h.Redo(design), s.moves);
        EXPECT_EQ(design, s.after);
    }
}

TEST(UndoHistory, ANewChangeDropsWhatWasUndone) {
    UndoHistory h;
    std::string design = "a";
    h.Record(design);
    design = "b";
    ASSERT_TRUE(h.Undo(design));
    h.Record(design);
    design = "x";
    EXPECT_FALSE(h.Redo(design));
    EXPECT_EQ(design, "x");
    ASSERT_TRUE(h.Undo(design));
    EXPECT_EQ(design, "a");
}

TEST(UndoHistory, KeepsItsDepthAndDropsTheOldest) {
    UndoHistory h(3);
    std::string design = "0";
    for (int i = 1; i <= 5; ++i) {
        h.Record(design);
        design = std::to_string(i);
    }
    EXPECT_EQ(h.undoSteps(), 3u);
    while (h.Undo(design)) {}
    EXPECT_EQ(design, "2");
    EXPECT_EQ(UndoHistory{}.undoSteps(), 0u);
    UndoHistory deep;
    for (size_t i = 0; i < 150; ++i) deep.Record("x");
    EXPECT_EQ(deep.undoSteps(), UndoHistory::kDefaultDepth);
    EXPECT_GE(UndoHistory::kDefaultDepth, 100u);
}

TEST(UndoHistory, VersionsComeBackWithTheirDesigns) {
    UndoHistory h;
    std::string design = "saved";
    const uint32_t saved = h.version();
    h.Record(design);
    design = "changed";
    const uint32_t changed = h.version();
    EXPECT_NE(changed, saved);
    h.Undo(design);
    EXPECT_EQ(h.version(), saved);
    h.Redo(design);
    EXPECT_EQ(h.version(), changed);
    // A change made after an undo is a design never seen before.
    h.Undo(design);
    h.Record(design);
    EXPECT_NE(h.version(), saved);
    EXPECT_NE(h.version(), changed);
}

}  // namespace
