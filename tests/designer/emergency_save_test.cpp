// Requests to end from outside: a closed window runs Exit with its question
// where the designer can ask, and elsewhere, as for a signal, a changed
// design is kept in VITRANO.SAV; the next start says that it is there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/designer/designer_fixture.h"

namespace {

using testing_harness::DesignerTest;
using Key = platform::Key;

class EmergencySaveTest : public DesignerTest {
protected:
    bool ScreenShows(const std::string& text) {
        return run.Screen().find(text) != std::string::npos;
    }
    // What the window backend does when its close button is pressed, and the
    // terminal backend on SIGTERM.
    platform::Script& CloseWindow() {
        return script().Then([&] {
            run.machine.RequestEnd(platform::EndRequest::kWindowClosed,
                                   platform::ProgramEnd{0, "window closed"});
        });
    }
    platform::Script& Terminate() {
        return script().Then([&] {
            run.machine.RequestEnd(platform::EndRequest::kSignal,
                                   platform::ProgramEnd{143, "ended by signal 15"});
        });
    }
    // The row of the kept design, read from the rescue file.
    std::string KeptRow(int row, int count) { return KeptRow(row, count, dir); }
    std::string KeptRow(int row, int count, const testing_harness::TempDirectory& where) {
        const std::string bytes = where.Read("VITRANO.SAV");
        std::string out;
        for (int c = 0; c < count; ++c)
            out += bytes.at(static_cast<size_t>(57 + ((row - 1) * 80 + c) * 2));
        return out;
    }
};

TEST_F(EmergencySaveTest, ClosingAtRestRunsExitWithItsQuestion) {
    StartInColor();
    script().Type("HELLO");
    CloseWindow().Then([&] { EXPECT_TRUE(ScreenShows("Save changes to UNTITLED?")); });
    script().Press(Key::kEscape).Then([&] {
        EXPECT_FALSE(ScreenShows("Save changes"));
        EXPECT_EQ(run.Cells(2, 1, 5), "HELLO");
    });
    CloseWindow().Press(Key::kTab).Press(Key::kEnter);  // No
    const platform::ProgramEnd end = RunDesigner();
    EXPECT_EQ(end.reason, "Exit");
    EXPECT_TRUE(script().empty());
    EXPECT_FALSE(dir.Exists("VITRANO.SAV"));
    EXPECT_TRUE(run.machine.unsavedWork);  // No threw the changes away
}

TEST_F(EmergencySaveTest, AnUnchangedDesignEndsAtOnce) {
    StartInColor();
    CloseWindow();
    EXPECT_EQ(RunDesigner().reason, "Exit");
    EXPECT_FALSE(run.machine.unsavedWork);
}

// Where a request finds the designer, and whether nobody can be asked there.
enum class Where { kDialog, kPullDown, kShell, kRestSignal };
struct RescueCase {
    const char* what;
    bool change;
    Where where;
};

class RescueTest : public EmergencySaveTest, public testing::WithParamInterface<RescueCase> {};

TEST_P(RescueTest, WhereNobodyCanBeAskedTheChangedDesignIsKept) {
    const RescueCase& c = GetParam();
    const bool signal = c.where == Where::kRestSignal;
    StartInColor();
    if (c.change) script().Type("HELLO");
    switch (c.where) {
        case Where::kDialog: Choose('H', 'I'); break;
        case Where::kPullDown: script().Alt('C'); break;
        case Where::kShell:
            // The request comes while the shell runs.
            run.backend.shell = [this](platform::Machine&) {
                run.machine.RequestEnd(platform::EndRequest::kWindowClosed,
                                       platform::ProgramEnd{0, "window closed"});
                return 0;
            };
            Choose('F', 'D');
            break;
        case Where::kRestSignal: break;
    }
    if (signal)
        Terminate();
    else if (c.where != Where::kShell)
        CloseWindow();
    const platform::ProgramEnd end = RunDesigner();
    EXPECT_EQ(end.status, signal ? 143 : 0);
    EXPECT_TRUE(script().empty());
    EXPECT_EQ(dir.Exists("VITRANO.SAV"), c.change);
    if (!c.change) {
        EXPECT_TRUE(run.machine.endNote.empty());
        return;
    }
    // The design as it stood, no dialog or menu over it; a valid file.
    const std::string bytes = dir.Read("VITRANO.SAV");
    EXPECT_EQ(bytes.size(), 4061u);
    EXPECT_EQ(bytes.substr(0, 43), " Vitrano 1993, screen design file, v2.0. - ");
    EXPECT_EQ(bytes.substr(43, 12), "VITRANO.SAV ");
    EXPECT_EQ(KeptRow(2, 6), "HELLO ");
    for (int row : {1, 3, 10}) EXPECT_EQ(KeptRow(row, 80), std::string(80, ' ')) << row;
    EXPECT_EQ(run.machine.endNote,
              "the unsaved design was saved to VITRANO.SAV in the current directory");
}

INSTANTIATE_TEST_SUITE_P(Requests, RescueTest,
                         testing::Values(RescueCase{"InADialog", true, Where::kDialog},
                                         RescueCase{"InAPullDown", true, Where::kPullDown},
                                         RescueCase{"InTheShell", true, Where::kShell},
                                         RescueCase{"AtRestASignal", true, Where::kRestSignal},
                                         RescueCase{"InADialogUnchanged", false, Where::kDialog}),
                         [](const testing::TestParamInfo<RescueCase>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(EmergencySaveTest, TheNextStartSaysSoAndOpenBringsItBack) {
    dir.Write("VITRANO.SAV",
              testing_harness::DesignFileBytes("VITRANO.SAV", 0x1F, {{5, 5, 'K', 0x1E}}, 0));
    StartInColor().Then([&] { EXPECT_TRUE(ScreenShows("is kept in VITRANO.SAV")); });
    script().Press(Key::kEnter);
    Choose('F', 'O');
    for (int i = 0; i < 5; ++i) script().Press(Key::kBackspace);
    script().Type("VITRANO.SAV").Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Char(5, 5), 'K');
        EXPECT_EQ(run.Attr(5, 5), 0x1E);
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

// The rescued design is saved as a design file beside it: a file of that
// name is another design, written over only when the user says so.
TEST_F(EmergencySaveTest, SavingTheRescuedDesignAsksBeforeReplacingAnother) {
    dir.Write("VITRANO.SAV",
              testing_harness::DesignFileBytes("VITRANO.SAV", 0x1F, {{5, 5, 'K', 0x1E}}, 0));
    dir.Write("VITRANO.VTD", "keep me");
    StartInColor().Press(Key::kEnter);
    Choose('F', 'O');
    for (int i = 0; i < 5; ++i) script().Press(Key::kBackspace);
    script().Type("VITRANO.SAV").Press(Key::kEnter).Press(Key::kEnter);
    Choose('F', 'S').Then([&] { EXPECT_TRUE(ScreenShows("VITRANO.VTD exists. Replace it?")); });
    script().Press(Key::kEnter).Then([&] {  // No, the default
        EXPECT_TRUE(dir.Read("VITRANO.VTD") == "keep me");
    });
    // Asked again at Exit, the same question; No there goes back as Cancel.
    script().Type("Z").Ctrl('X').Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("VITRANO.VTD exists. Replace it?"));
    });
    script().Press(Key::kEnter).Then([&] {
        EXPECT_FALSE(ScreenShows("exists. Replace it?"));
        EXPECT_EQ(run.Char(5, 5), 'K');
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
    EXPECT_TRUE(dir.Read("VITRANO.VTD") == "keep me");
}

// A current directory that takes no file: the design goes to the home
// directory instead, and the note says where.
TEST_F(EmergencySaveTest, AnUnwritableDirectoryLeavesTheDesignInTheHomeDirectory) {
    const testing_harness::TempDirectory home;
    run.machine.dos.homeDirectory = home.str();
    StartInColor();
    script().Type("HELLO").Then(
        [&] { faults.Fail(platform::FileFaults::kMkstemp, EACCES, 0, dir.str(), 0); });
    Terminate();
    EXPECT_EQ(RunDesigner().status, 143);
    EXPECT_FALSE(dir.Exists("VITRANO.SAV"));
    ASSERT_EQ(home.Read("VITRANO.SAV").size(), 4061u);
    EXPECT_EQ(KeptRow(2, 5, home), "HELLO");
    EXPECT_EQ(run.machine.endNote,
              "the unsaved design could not be saved to VITRANO.SAV in the current directory "
              "(Permission denied); it was saved to " +
                  home.str() + "/VITRANO.SAV");
}

// Faults on disk meet the rescue, with no home directory to turn to: what
// became of it is said (on standard error, once the screen is given back),
// and a VITRANO.SAV already there is whole as it was or holds the design now.
enum class RescueFault { kDiskFull, kReadOnlyDisk, kReadOnlyDirectory, kWriteError, kPipe };
struct RescueFaultCase {
    const char* what;
    RescueFault fault;
    bool earlierRescue;  // a VITRANO.SAV from before is there
    const char* error;   // null where the design is kept all the same
};

class RescueFaultTest : public EmergencySaveTest,
                        public testing::WithParamInterface<RescueFaultCase> {};

TEST_P(RescueFaultTest, IsSaidAndDamagesNoEarlierRescue) {
    const RescueFaultCase& c = GetParam();
    const std::string earlier =
        testing_harness::DesignFileBytes("VITRANO.SAV", 0x1F, {{5, 5, 'K', 0x1E}}, 0);
    if (c.earlierRescue) dir.Write("VITRANO.SAV", earlier);
    StartInColor();
    if (c.earlierRescue) script().Press(Key::kEnter);  // the note that it is there
    script().Type("HELLO").Then([&] {
        using F = platform::FileFaults;
        switch (c.fault) {
            case RescueFault::kDiskFull: faults.DiskFullAfter(100); break;
            case RescueFault::kReadOnlyDisk:
                faults.Fail(F::kMkstemp, EROFS, 0, {}, 0);
                faults.Fail(F::kOpen, EROFS, 0, "VITRANO.SAV", 0);
                break;
            case RescueFault::kReadOnlyDirectory: faults.Fail(F::kMkstemp, EACCES, 0, {}, 0); break;
            case RescueFault::kWriteError: faults.Fail(F::kWrite, EIO, 0, {}, 0); break;
            case RescueFault::kPipe:
                ASSERT_EQ(::mkfifo((dir.path() / "VITRANO.SAV").c_str(), 0644), 0);
                break;
        }
    });
    Terminate();
    EXPECT_EQ(RunDesigner().status, 143);
    EXPECT_TRUE(script().empty());
    faults.Clear();
    if (!c.error) {
        EXPECT_EQ(run.machine.endNote,
                  "the unsaved design was saved to VITRANO.SAV in the current directory");
        EXPECT_EQ(KeptRow(2, 5), "HELLO");
        return;
    }
    EXPECT_EQ(run.machine.endNote,
              std::string("the unsaved design could not be saved to VITRANO.SAV: ") + c.error);
    if (c.fault == RescueFault::kPipe)
        EXPECT_FALSE(std::filesystem::is_regular_file(dir.path() / "VITRANO.SAV"));
    else if (c.earlierRescue)
        EXPECT_EQ(dir.Read("VITRANO.SAV"), earlier);
    else
        EXPECT_FALSE(dir.Exists("VITRANO.SAV"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().rfind(".vitrano", 0), std::string::npos)
            << "a temporary file left: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RescueFaultTest,
    testing::Values(
        RescueFaultCase{"DiskFull", RescueFault::kDiskFull, false, "Disk full"},
        RescueFaultCase{"DiskFullOverAnEarlier", RescueFault::kDiskFull, true, "Disk full"},
        RescueFaultCase{"ReadOnlyDisk", RescueFault::kReadOnlyDisk, false, "Permission denied"},
        RescueFaultCase{"ReadOnlyDiskOverAnEarlier", RescueFault::kReadOnlyDisk, true,
                        "Permission denied"},
        RescueFaultCase{"ReadOnlyDirectory", RescueFault::kReadOnlyDirectory, false,
                        "Permission denied"},
        // The file itself may be written: the design goes in where it stands.
        RescueFaultCase{"ReadOnlyDirectoryOverAnEarlier", RescueFault::kReadOnlyDirectory, true,
                        nullptr},
        RescueFaultCase{"WriteError", RescueFault::kWriteError, false, "Device I/O error"},
        RescueFaultCase{"WriteErrorOverAnEarlier", RescueFault::kWriteError, true,
                        "Device I/O error"},
        RescueFaultCase{"APipeInItsPlace", RescueFault::kPipe, false, "Path/File access error"}),
    [](const testing::TestParamInfo<RescueFaultCase>& info) {
        return std::string(info.param.what);
    });

}  // namespace
