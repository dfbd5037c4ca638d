// Never losing a design: the questions before a changed design is thrown
// away or a file is written over, and nothing asked when nothing changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/designer/designer_fixture.h"

namespace {

using testing_harness::DesignerTest;
using Key = platform::Key;

class ChangesTest : public DesignerTest {
protected:
    // A change to the design: the background repainted black.
    platform::Script& Change() { return ChooseRightOfFile(3, 'B'); }
    platform::Script& SaveAs(const std::string& name) {
        return Choose('F', 'A').Type(name).Press(Key::kEnter).Press(Key::kEnter);
    }
    // The program ended as expected with every scripted step used, so every
    // check on the way was reached.
    void ExpectEnd(const platform::ProgramEnd& end, const std::string& reason) {
        EXPECT_EQ(end.reason, reason);
        EXPECT_TRUE(script().empty()) << script().size() << " steps left";
    }
};

constexpr const char* kAskUntitled = "Save changes to UNTITLED?";

// The bar marks a changed design beside its name; the mark goes when the
// design is saved, or undone back to what was saved.
TEST_F(ChangesTest, TheBarMarksAChangedDesignUntilItIsSaved) {
    const auto title = [&] { return run.Row(1).substr(61, 15); };
    const struct {
        std::function<void()> step;
        const char* shown;
    } steps[] = {
        {[] {}, "(UNTITLED)     "},
        {[&] { script().Type("A"); }, "(UNTITLED)*    "},
        {[&] { script().Ctrl('Z'); }, "(UNTITLED)     "},
        {[&] { script().Ctrl('Y'); }, "(UNTITLED)*    "},
        {[&] { Choose('F', 'A').Type("PIC").Press(Key::kEnter); }, "(PIC.VTD)      "},  // "Saved:"
        {[&] { script().Press(Key::kEnter); }, "(PIC.VTD)      "},
        {[&] { script().Type("B"); }, "(PIC.VTD)*     "},
        {[&] { Choose('F', 'S'); }, "(PIC.VTD)      "},
    };
    StartInColor();
    std::vector<std::string> seen;
    for (const auto& s : steps) {
        s.step();
        script().Then([&] { seen.push_back(title()); });
    }
    script().Press(Key::kEnter);
    ExpectEnd(RunDesigner(), std::string(platform::kScriptExhausted));
    ASSERT_EQ(seen.size(), std::size(steps));
    for (size_t n = 0; n < seen.size(); ++n) EXPECT_EQ(seen[n], steps[n].shown) << "step " << n;
    EXPECT_EQ(run.Attr(1, 71), run.Attr(1, 62));  // the mark's cell in the title's colours
}

TEST_F(ChangesTest, ExitAsksOnlyWhenTheDesignChanged) {
    struct Case {
        const char* what;
        bool change;
        std::function<void(platform::Script&)> answer;  // null: nothing is asked
        const char* reason;
    };
    const Case cases[] = {
        {"unchanged", false, nullptr, "Exit"},
        {"changed, No", true, [](platform::Script& s) { s.Press(Key::kTab).Press(Key::kEnter); },
         "Exit"},
        {"changed, Cancel", true, [](platform::Script& s) { s.Press(Key::kEscape); },
         platform::kScriptExhausted.data()},
        {"changed, Cancel button", true,
         [](platform::Script& s) { s.Press(Key::kTab).Press(Key::kTab).Press(Key::kEnter); },
         platform::kScriptExhausted.data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_harness::HeadlessRun fresh;
        fresh.machine.dos.currentDirectory = dir.str();
        fresh.script().Press(Key::kEnter);
        if (c.change)
            fresh.script()
                .Alt('F')
                .Press(Key::kRight)
                .Press(Key::kRight)
                .Press(Key::kRight)
                .Type("B");
        // Unchanged, Exit ends at once: a check after it would never be reached.
        fresh.script().Alt('F').Type("x");
        if (c.answer) {
            fresh.script().Then(
                [&] { EXPECT_NE(fresh.Screen().find(kAskUntitled), std::string::npos); });
            c.answer(fresh.script());
        }
        const bool stays = std::string(c.reason) != "Exit";
        if (stays)
            fresh.script().Then([&] {
                EXPECT_EQ(fresh.Screen().find(kAskUntitled), std::string::npos);
                EXPECT_EQ(fresh.Attr(2, 1), 0x0F);  // the repainted design is still there
            });
        const platform::ProgramEnd end = fresh.Run([] { designer::StartDesigner(); });
        EXPECT_EQ(end.reason, c.reason);
        EXPECT_TRUE(fresh.script().empty());
        EXPECT_FALSE(dir.Exists("PIC.VTD")) << c.what;
    }
}

TEST_F(ChangesTest, YesSavesThroughSaveAsThenExits) {
    StartInColor();
    Change();
    Choose('F', 'x').Then([&] { EXPECT_TRUE(ScreenShows(kAskUntitled)); });
    script().Press(Key::kEnter).Then([&] { EXPECT_TRUE(ScreenShows("Save as:")); });
    script().Type("PIC").Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("Saved: PIC.VTD"));
    });
    script().Press(Key::kEnter);
    ExpectEnd(RunDesigner(), "Exit");
    EXPECT_EQ(dir.Read("PIC.VTD").size(), 4061u);
}

TEST_F(ChangesTest, YesThenCancellingSaveAsGoesBackWithNothingLost) {
    StartInColor();
    Change();
    Choose('F', 'x').Press(Key::kEnter).Press(Key::kEscape).Then([&] {
        EXPECT_FALSE(ScreenShows("Save as:"));
        EXPECT_EQ(run.Attr(2, 1), 0x0F);
    });
    // Still changed: the next Exit asks again, and this time Yes saves
    // under the name the design now has.
    SaveAs("PIC");
    Choose('F', 'x');
    ExpectEnd(RunDesigner(), "Exit");
    EXPECT_TRUE(dir.Exists("PIC.VTD"));
}

// Yes to the question, and the save fails (the disk is full): nothing is
// thrown away and the file keeps what it held.
TEST_F(ChangesTest, AFailedSaveUnderYesGoesBackWithNothingLost) {
    StartInColor();
    SaveAs("PIC").Then([&] { faults.DiskFullAfter(0); });
    Change();
    std::string before;
    for (const char item : {'x', 'N'}) {
        Choose('F', item).Then([&] {
            EXPECT_TRUE(ScreenShows("Save changes to PIC.VTD?"));
            before = dir.Read("PIC.VTD");
        });
        script().Press(Key::kEnter).Then([&] { EXPECT_TRUE(ScreenShows("Disk full")); });
        script().Press(Key::kEnter).Then([&] {
            EXPECT_FALSE(ScreenShows("Disk full"));
            EXPECT_EQ(run.Attr(2, 1), 0x0F);  // the repainted design is still there
            EXPECT_TRUE(dir.Read("PIC.VTD") == before);
        });
    }
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
    EXPECT_EQ(dir.Read("PIC.VTD").size(), 4061u);
}

// A design file keeps its font number, so a font chosen after the last
// save is a change Exit asks about, until the design is saved with it.
TEST_F(ChangesTest, AFontChoiceIsAChange) {
    StartInColor();
    SaveAs("PIC");
    // Helvetica, the third font, from the Font menu; no font
    // file is there, which leaves the number chosen all the same.
    auto chooseFont = [&](char letter) {
        OpenFontMenu().Type(std::string(1, letter));
        script().Press(Key::kEnter);  // the alert that the font file is missing
    };
    chooseFont('H');
    Choose('F', 'x').Then([&] { EXPECT_TRUE(ScreenShows("Save changes to PIC.VTD?")); });
    script().Press(Key::kEscape);
    Choose('F', 'S').Press(Key::kEnter);
    Choose('F', 'x');
    ExpectEnd(RunDesigner(), "Exit");
    const std::string saved = dir.Read("PIC.VTD");
    EXPECT_EQ(static_cast<uint8_t>(saved.at(4059)) | static_cast<uint8_t>(saved.at(4060)) << 8, 3);
}

TEST_F(ChangesTest, NewAndOpenAskFirst) {
    dir.Write("OLD.VTD", testing_harness::DesignFileBytes("OLD.VTD", 0x4E, {}, 0));
    StartInColor();
    // Opening a design into an unchanged one asks nothing.
    Choose('F', 'O').Press(Key::kEnter).Then([&] {
        EXPECT_FALSE(ScreenShows(kAskUntitled));
        EXPECT_TRUE(ScreenShows("OLD.VTD"));
    });
    script().Press(Key::kEnter).Then([&] { EXPECT_EQ(run.Attr(2, 1), 0x4E); });
    // Changed: New asks; Cancel keeps the design, No makes it new.
    Change();
    Choose('F', 'N').Then([&] { EXPECT_TRUE(ScreenShows("Save changes to OLD.VTD?")); });
    script().Press(Key::kEscape).Then([&] { EXPECT_EQ(run.Attr(2, 1), 0x0E); });
    Choose('F', 'N').Press(Key::kTab).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Attr(2, 1), 0x07);
    });
    // A new design has nothing to lose: Open asks nothing.
    Choose('F', 'O').Then([&] {
        EXPECT_FALSE(ScreenShows(kAskUntitled));
        EXPECT_TRUE(ScreenShows("Enter a file specification:"));
    });
    script().Press(Key::kEnter).Press(Key::kEnter).Then([&] { EXPECT_EQ(run.Attr(2, 1), 0x4E); });
    // Changed after the open: the question names the file.
    Change();
    Choose('F', 'O').Then([&] { EXPECT_TRUE(ScreenShows("Save changes to OLD.VTD?")); });
    script().Press(Key::kEscape).Then([&] {
        EXPECT_FALSE(ScreenShows("Enter a file specification:"));
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
}

TEST_F(ChangesTest, SavedDesignsAskNothing) {
    StartInColor();
    Change();
    SaveAs("PIC");
    Choose('F', 'x');
    ExpectEnd(RunDesigner(), "Exit");
}

TEST_F(ChangesTest, SaveAsOverAnotherFileAsksToReplaceIt) {
    dir.Write("OTHER.VTD", "keep me");
    StartInColor();
    // No, the default; Right (it stops at the last button) and Enter; and
    // Escape: the dialog asks for another name; the file stays.
    const std::vector<std::vector<Key>> answers = {
        {Key::kEnter}, {Key::kRight, Key::kEnter}, {Key::kEscape}};
    for (const std::vector<Key>& answer : answers) {
        Choose('F', 'A').Type("other").Press(Key::kEnter).Then([&] {
            EXPECT_TRUE(ScreenShows("OTHER.VTD exists. Replace it?"));
        });
        for (const Key key : answer) script().Press(key);
        script().Then([&] {
            EXPECT_TRUE(ScreenShows("Save as:"));
            EXPECT_TRUE(ScreenShows("other"));  // offered again, to be changed
            EXPECT_EQ(dir.Read("OTHER.VTD"), "keep me");
        });
        script().Press(Key::kEscape);
    }
    // Yes: written over (the file keeps the name it has on disk).
    Choose('F', 'A').Type("other").Press(Key::kEnter);
    script().Press(Key::kLeft).Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("Saved: other.VTD"));
    });
    script().Press(Key::kEnter);
    // Its own name again, however written: no question.
    Choose('F', 'A').Type("Other.vtd").Press(Key::kEnter).Then([&] {
        EXPECT_FALSE(ScreenShows("exists. Replace it?"));
        EXPECT_TRUE(ScreenShows("Saved: Other.VTD"));
    });
    script().Press(Key::kEnter);
    Choose('F', 'S').Then([&] { EXPECT_FALSE(ScreenShows("exists. Replace it?")); });
    script().Press(Key::kEnter);
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
    EXPECT_EQ(dir.Read("OTHER.VTD").size(), 4061u);
}


// A name on disk may hold any byte: its control codes come to the program
// as "?" (code page 437 has no character for them), and what would still
// break a box's line ("|") is escaped wherever the designer shows the name.
TEST_F(ChangesTest, NamesWithControlBytesAreShownEscaped) {
    dir.Write("a\x1b[31m|b.vtd", testing_harness::DesignFileBytes("x", 0x1F, {}, 0));
    StartInColor();
    Choose('F', 'O').Press(Key::kEnter).Press(Key::kEnter).Then([&] {  // the one listed
        EXPECT_TRUE(ScreenShows("(31M\\x7CB.VTD)")) << run.Screen();
    });
    Change().Then([] {});
    Choose('F', 'x').Then([&] {
        EXPECT_TRUE(ScreenShows("Save changes to A?[31M\\x7CB.VTD?")) << run.Screen();
    });
    script().Press(Key::kEscape);
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
}

// Save notices that its file was written by another program (another
// designer saving the same file) since the design was opened or last saved
// here, and asks before replacing it; No, the default, keeps the other's
// work. A file left as it was, or gone, is saved without a question.
enum class OnDisk { kUntouched, kReplaced, kGrown, kRewrittenLater, kRemoved };
struct ChangedOnDiskCase {
    const char* what;
    OnDisk change;
    bool savedFirst;  // the design saved here once before the other wrote
};

class ChangedOnDiskTest : public ChangesTest,
                          public testing::WithParamInterface<ChangedOnDiskCase> {};

TEST_P(ChangedOnDiskTest, SaveAsksBeforeReplacingWorkItDidNotSee) {
    const ChangedOnDiskCase& c = GetParam();
    const std::string theirs =
        testing_harness::DesignFileBytes("PIC.VTD", 0x1F, {{5, 5, 'T', 0x1E}}, 0);
    dir.Write("PIC.VTD", testing_harness::DesignFileBytes("PIC.VTD", 0x1F, {}, 0));
    const std::filesystem::path file = dir.path() / "PIC.VTD";
    const bool asks = c.change != OnDisk::kUntouched && c.change != OnDisk::kRemoved;
    StartInColor();
    Choose('F', 'O');
    for (int i = 0; i < 5; ++i) script().Press(Key::kBackspace);
    script().Type("PIC.VTD").Press(Key::kEnter).Press(Key::kEnter);
    if (c.savedFirst) {
        Change();
        Choose('F', 'S').Press(Key::kEnter);
    }
    script().Type("MINE").Then([&] {
        switch (c.change) {
            case OnDisk::kUntouched: break;
            case OnDisk::kReplaced:  // a new file renamed over it, as a save makes one
                dir.Write("theirs.tmp", theirs);
                std::filesystem::rename(dir.path() / "theirs.tmp", file);
                break;
            case OnDisk::kGrown: {
                std::ofstream(file, std::ios::binary | std::ios::app) << "more";
                break;
            }
            case OnDisk::kRewrittenLater: {
                // The same size, in place, a while later.
                std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out) << theirs;
                const timespec later[2] = {{::time(nullptr) + 60, 0}, {::time(nullptr) + 60, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
                break;
            }
            case OnDisk::kRemoved: std::filesystem::remove(file); break;
        }
    });
    std::string before;
    Choose('F', 'S').Then([&] {
        EXPECT_EQ(ScreenShows("PIC.VTD was changed on disk since it"), asks);
        EXPECT_EQ(ScreenShows("Saved: PIC.VTD"), !asks);
        before = dir.Read("PIC.VTD");
    });
    if (asks) {
        script().Press(Key::kEnter).Then([&] {  // No
            EXPECT_FALSE(ScreenShows("changed on disk"));
            EXPECT_FALSE(ScreenShows("Saved:"));
            EXPECT_EQ(dir.Read("PIC.VTD"), before);
        });
        Choose('F', 'S').Press(Key::kLeft).Press(Key::kEnter).Then([&] {  // Yes
            EXPECT_TRUE(ScreenShows("Saved: PIC.VTD"));
        });
    }
    script().Press(Key::kEnter);
    // Saved here, the file is ours again: the next save asks nothing.
    Choose('F', 'S').Then([&] { EXPECT_TRUE(ScreenShows("Saved: PIC.VTD")); });
    script().Press(Key::kEnter);
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
    // The design saved is this one (whatever the file held past its record
    // stays, as every save keeps it).
    const std::string saved = dir.Read("PIC.VTD");
    ASSERT_GE(saved.size(), 4061u);
    std::string characters;
    for (size_t at = 57; at < 4057; at += 2) characters += saved[at];
    EXPECT_NE(characters.find("MINE"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, ChangedOnDiskTest,
    testing::Values(ChangedOnDiskCase{"Untouched", OnDisk::kUntouched, false},
                    ChangedOnDiskCase{"ReplacedByAnotherSave", OnDisk::kReplaced, false},
                    ChangedOnDiskCase{"ReplacedAfterOurSave", OnDisk::kReplaced, true},
                    ChangedOnDiskCase{"GrownInPlace", OnDisk::kGrown, false},
                    ChangedOnDiskCase{"RewrittenInPlaceLater", OnDisk::kRewrittenLater, true},
                    ChangedOnDiskCase{"Removed", OnDisk::kRemoved, false}),
    [](const testing::TestParamInfo<ChangedOnDiskCase>& info) {
        return std::string(info.param.what);
    });

}  // namespace
