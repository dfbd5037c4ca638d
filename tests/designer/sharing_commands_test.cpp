// The Share menu's Join Drawing dialog on a display without a network: its
// answers, and what a join that cannot happen says.
#include <gtest/gtest.h>

#include <string>

#include "designer/sharing.h"
#include "tests/designer/designer_fixture.h"
#include "window/window.h"

namespace {

using testing_harness::DesignerTest;
using Key = platform::Key;

class JoinDrawingTest : public DesignerTest {
protected:
    platform::Script& JoinDrawing() { return Choose('S', 'J'); }
};

TEST_F(JoinDrawingTest, AChangedDesignIsOfferedToBeSavedAndAFailedJoinSaysWhy) {
    int reached = 0;
    StartInColor().Type("Q");
    JoinDrawing().Then([&] { EXPECT_TRUE(ScreenShows("Save changes to UNTITLED?")) << run.Screen(); });
    // No: the dialog asks where to join.
    script().Press(Key::kTab).Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("Join Drawing"));
        EXPECT_EQ(window::GetEditFieldText(1), "ws://");
    });
    script().Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("Could not join the drawing:"));
        EXPECT_TRUE(ScreenShows("This display has no network."));
        EXPECT_FALSE(designer::DrawingShared());
        ++reached;
    });
    script().Press(Key::kEnter);
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_EQ(reached, 1);
}

// Escape, and Enter with CANCEL focused (Tab past both fields and OK), join
// nothing; a click in the name field types there.
TEST_F(JoinDrawingTest, CancelJoinsNothingAndAClickChoosesTheField) {
    int reached = 0;
    StartInColor();
    for (const bool escape : {true, false}) {
        JoinDrawing().Then([&] { EXPECT_TRUE(ScreenShows("Join Drawing")); });
        if (escape)
            script().Press(Key::kEscape);
        else
            script().Press(Key::kTab).Press(Key::kTab).Press(Key::kTab).Press(Key::kEnter);
        script().Then([&] {
            EXPECT_FALSE(ScreenShows("Join Drawing")) << escape;
            EXPECT_FALSE(ScreenShows("Could not join")) << escape;
            ++reached;
        });
    }
    // The name field stands at the dialog's row 4, column 12: on the
    // screen, row 11 and column 19.
    JoinDrawing().Then([&] { EXPECT_NE(run.Row(11).find("Name:"), std::string::npos) << run.Screen(); });
    script().Click(11, 19);
    // The click selects the name, and what is typed takes its place.
    script().Type("X").Then([&] {
        EXPECT_NE(run.Row(11).find("Name:    X "), std::string::npos) << run.Screen();
        EXPECT_NE(run.Row(9).find("Address: ws:// "), std::string::npos) << run.Screen();
        ++reached;
    });
    script().Press(Key::kEscape);
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_EQ(reached, 3);
}

}  // namespace
