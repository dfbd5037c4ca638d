// Requests to end from outside: a closed window runs Exit with its question
// where the designer can ask, and elsewhere, as for a signal, a changed
// design is kept in VITRANO.SAV; the next start says that it is there.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "designer/emergency_save.h"
#include "machine/crash_rescue.h"
#include "tests/designer/designer_fixture.h"

namespace {

using testing_harness::DesignerTest;
using Key = platform::Key;

class EmergencySaveTest : public DesignerTest {
protected:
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
    std::string KeptRow(int row, int count, const testing_harness::TempDirectory& where,
                        const std::string& file = "VITRANO.SAV") {
        const std::string bytes = where.Read(file);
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
enum class Where { kDialog, kPullDown, kShell, kRestSignal, kStrokeSignal };
struct RescueCase {
    const char* what;
    bool change;
    Where where;
};

class RescueTest : public EmergencySaveTest, public testing::WithParamInterface<RescueCase> {};

TEST_P(RescueTest, WhereNobodyCanBeAskedTheChangedDesignIsKept) {
    const RescueCase& c = GetParam();
    const bool signal = c.where == Where::kRestSignal || c.where == Where::kStrokeSignal;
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
        case Where::kStrokeSignal:  // the button still down
            script().MoveTo(12, 5).ButtonDown(platform::kLeftButton).MoveTo(12, 8);
            break;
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
    if (c.where == Where::kStrokeSignal) {
        EXPECT_NE(KeptRow(12, 8), std::string(8, ' ')) << "the stroke drawn so far is kept";
    }
    EXPECT_EQ(run.machine.endNote,
              "the unsaved design was saved to VITRANO.SAV in the current directory");
}

INSTANTIATE_TEST_SUITE_P(Requests, RescueTest,
                         testing::Values(RescueCase{"InADialog", true, Where::kDialog},
                                         RescueCase{"InAPullDown", true, Where::kPullDown},
                                         RescueCase{"InTheShell", true, Where::kShell},
                                         RescueCase{"AtRestASignal", true, Where::kRestSignal},
                                         RescueCase{"ASignalDuringAStroke", true, Where::kStrokeSignal},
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

// A rescue never replaces a rescue: with earlier ones in the folder, the
// design goes to the first rescue file's name that nothing stands at.
struct NextRescueCase {
    const char* what;
    std::vector<std::string> earlier;
    const char* expected;
};

class NextRescueTest : public EmergencySaveTest,
                       public testing::WithParamInterface<NextRescueCase> {};

TEST_P(NextRescueTest, TakesTheFirstFreeNameAndLeavesTheEarlierOnes) {
    const NextRescueCase& c = GetParam();
    const std::string earlier =
        testing_harness::DesignFileBytes("VITRANO.SAV", 0x1F, {{5, 5, 'K', 0x1E}}, 0);
    for (const std::string& name : c.earlier) dir.Write(name, earlier);
    StartInColor().Then([&] { EXPECT_TRUE(ScreenShows("kept in")); });
    script().Press(Key::kEnter).Type("HELLO");  // the note dismissed, the design changed
    Terminate();
    EXPECT_EQ(RunDesigner().status, 143);
    EXPECT_TRUE(script().empty());
    for (const std::string& name : c.earlier) EXPECT_EQ(dir.Read(name), earlier) << name;
    EXPECT_EQ(KeptRow(2, 5, dir, c.expected), "HELLO");
    EXPECT_EQ(dir.Read(c.expected).substr(43, 12), std::string(c.expected) + " ");
    EXPECT_EQ(run.machine.endNote, std::string("the unsaved design was saved to ") + c.expected +
                                       " in the current directory");
}

std::vector<std::string> RescueNames(int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(designer::RescueFileName(i));
    return names;
}

INSTANTIATE_TEST_SUITE_P(
    Names, NextRescueTest,
    testing::Values(NextRescueCase{"BesideTheFirst", {"VITRANO.SAV"}, "VITRANO.SA1"},
                    NextRescueCase{"BesideTwo", {"VITRANO.SAV", "VITRANO.SA1"}, "VITRANO.SA2"},
                    NextRescueCase{"InAGap", {"VITRANO.SAV", "VITRANO.SA2"}, "VITRANO.SA1"},
                    NextRescueCase{"InOtherCase", {"vitrano.sav"}, "VITRANO.SA1"},
                    NextRescueCase{"PastTheNinth", RescueNames(0, 9), "VITRANO.S10"},
                    NextRescueCase{"TheLast", RescueNames(0, 98), "VITRANO.S99"}),
    [](const testing::TestParamInfo<NextRescueCase>& info) {
        return std::string(info.param.what);
    });

// Another designer's rescue that takes the name while this one is being
// written (both ended by one hang-up) is passed over, not replaced.
TEST_F(EmergencySaveTest, ARescueMadeMeanwhileIsPassedOver) {
    struct LateRescue : platform::FileFaults {
        std::filesystem::path arrives;
        int Mkstemp(char* pattern) override {
            if (!std::filesystem::exists(arrives)) std::ofstream(arrives) << "theirs";
            return FileFaults::Mkstemp(pattern);
        }
    } late;
    late.arrives = dir.path() / "VITRANO.SAV";
    StartInColor();
    script().Type("HELLO").Then([&] { run.machine.dos.calls = &late; });
    Terminate();
    EXPECT_EQ(RunDesigner().status, 143);
    EXPECT_TRUE(script().empty());
    EXPECT_EQ(dir.Read("VITRANO.SAV"), "theirs");
    EXPECT_EQ(KeptRow(2, 5, dir, "VITRANO.SA1"), "HELLO");
    EXPECT_EQ(run.machine.endNote,
              "the unsaved design was saved to VITRANO.SA1 in the current directory");
}

TEST(RescueNames, InTheOrderTakenAndAllOpenedAsDesigns) {
    const std::pair<int, const char*> names[] = {
        {0, "VITRANO.SAV"}, {1, "VITRANO.SA1"}, {9, "VITRANO.SA9"}, {10, "VITRANO.S10"},
        {99, "VITRANO.S99"}};
    for (const auto& [index, name] : names) {
        EXPECT_EQ(designer::RescueFileName(index), name);
        EXPECT_TRUE(designer::IsRescueFile(name)) << name;
    }
    EXPECT_TRUE(designer::IsRescueFile("vitrano.s42"));
    EXPECT_TRUE(designer::IsRescueFile("art/VITRANO.SA1"));
    for (const char* other : {"VITRANO.SA0", "VITRANO.S05", "VITRANO.S100", "VITRANO.VTD",
                              "XVITRANO.SAV", "VITRANO.SAVE"})
        EXPECT_FALSE(designer::IsRescueFile(other)) << other;
}

// The note at start names every rescue file there is; past four lines of
// names it says how many more. Each of them opens as a design.
TEST_F(EmergencySaveTest, TheNoteNamesEveryRescueFileAndOpenTakesEach) {
    for (const std::string& name : RescueNames(0, 2))
        dir.Write(name, testing_harness::DesignFileBytes(name, 0x1F, {{5, 5, static_cast<uint8_t>(name[10]), 0x1E}}, 0));
    StartInColor().Then([&] {
        EXPECT_TRUE(ScreenShows("are kept in"));
        EXPECT_TRUE(ScreenShows("VITRANO.SAV, VITRANO.SA1, VITRANO.SA2."));
    });
    script().Press(Key::kEnter);
    for (const char* name : {"VITRANO.SA2", "VITRANO.SAV", "VITRANO.SA1"}) {
        Choose('F', 'O');
        for (int i = 0; i < 5; ++i) script().Press(Key::kBackspace);
        script().Type(name).Press(Key::kEnter).Press(Key::kEnter).Then([&, name] {
            EXPECT_EQ(run.Char(5, 5), name[10]) << name;
            EXPECT_TRUE(ScreenShows(std::string("(") + name + ")")) << name;
        });
    }
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
}

TEST_F(EmergencySaveTest, ManyRescueFilesAreCountedPastTheNotesLines) {
    for (const std::string& name : RescueNames(0, 29)) dir.Write(name, "x");
    StartInColor().Then([&] {
        EXPECT_TRUE(ScreenShows("VITRANO.SAV, VITRANO.SA1, VITRANO.SA2, VITRANO.SA3,"));
        EXPECT_TRUE(ScreenShows(" and 15 more."));
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
}

// A record a front end kept from an earlier run (a page left) goes into
// the next rescue file as the designer starts, and the front end forgets it;
// with no name free it stays kept, and the note says why.
TEST_F(EmergencySaveTest, AFrontEndsEarlierRescueTakesTheNextFreeName) {
    const std::string kept =
        testing_harness::DesignFileBytes("VITRANO.SAV", 0x1F, {{5, 5, 'P', 0x1E}}, 0);
    struct Case {
        int taken;  // rescue files there before
        const char* expected;  // where the record goes, or null
    } cases[] = {{0, "VITRANO.SAV"}, {2, "VITRANO.SA2"}, {designer::kRescueFileCount, nullptr}};
    for (const Case& c : cases) {
        testing_harness::TempDirectory here;
        for (const std::string& name : RescueNames(0, c.taken - 1)) here.Write(name, "x");
        testing_harness::HeadlessRun start;
        start.machine.dos.currentDirectory = here.str();
        start.backend.earlierRescue = kept;
        start.script().Press(Key::kEnter).Then([&] {
            EXPECT_EQ(start.Screen().find("could not") != std::string::npos, !c.expected)
                << c.taken;
            EXPECT_EQ(start.Screen().find(c.expected ? "kept in" : "VITRANO.S99 are all taken") !=
                          std::string::npos,
                      true)
                << c.taken;
        });
        EXPECT_EQ(start.Run([] { designer::StartDesigner(); }).reason, platform::kScriptExhausted);
        EXPECT_TRUE(start.script().empty());
        if (!c.expected) {
            EXPECT_EQ(start.backend.earlierRescue, kept);
            continue;
        }
        EXPECT_TRUE(start.backend.earlierRescue.empty()) << c.expected;
        const std::string written = here.Read(c.expected);
        ASSERT_EQ(written.size(), 4061u) << c.expected;
        EXPECT_EQ(written.substr(43, 12), std::string(c.expected) + " ");
        EXPECT_EQ(written.substr(55), kept.substr(55));
    }
}

// A fault of the program: the rescue record kept ready goes to the next
// rescue file, written with async-signal-safe calls only, and the program
// ends as the signal would have ended it.
enum class Fatal { kRealFault, kSegv, kBus, kAbort };
struct CrashCase {
    const char* what;
    Fatal how;
    int signal;
};

class CrashRescueTest : public EmergencySaveTest, public testing::WithParamInterface<CrashCase> {};

// Ended by the signal; a sanitizer's own handler of a fault ends the run
// with a failing status instead, once it has reported it.
bool EndedBy(int signal, int status) {
    if (WIFSIGNALED(status)) return WTERMSIG(status) == signal;
#ifdef __SANITIZE_ADDRESS__
    return signal != SIGABRT && WIFEXITED(status) && WEXITSTATUS(status) != 0;
#else
    return false;
#endif
}

TEST_P(CrashRescueTest, AFatalSignalWritesTheKeptRecordBesideAnEarlierRescue) {
    const CrashCase& c = GetParam();
    const std::string earlier =
        testing_harness::DesignFileBytes("VITRANO.SAV", 0x1F, {{5, 5, 'K', 0x1E}}, 0);
    dir.Write("VITRANO.SAV", earlier);
    // The script is made in the process that dies: this one runs none of it.
    const auto crashAfterAChange = [&] {
      StartInColor().Press(Key::kEnter).Type("HELLO").Then([&] {
        switch (c.how) {
            case Fatal::kRealFault: {
                // A store into a page that may only be read.
                void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                *static_cast<volatile char*>(page) = 1;
                break;
            }
            case Fatal::kSegv: ::raise(SIGSEGV); break;
            case Fatal::kBus: ::raise(SIGBUS); break;
            case Fatal::kAbort: std::abort();
        }
      });
    };
    const int signal = c.signal;
    EXPECT_EXIT(
        {
            rlimit noCore;  // the signal's end, without a core file
            noCore.rlim_cur = noCore.rlim_max = 0;
            ::setrlimit(RLIMIT_CORE, &noCore);
            crashAfterAChange();
            platform::InstallCrashRescue();
            RunDesigner();
            std::exit(0);  // the fault never came
        },
        [signal](int status) { return EndedBy(signal, status); },
        "vitrano: the program failed; the unsaved design was saved to VITRANO.SA1 in the "
        "current directory");
    EXPECT_EQ(dir.Read("VITRANO.SAV"), earlier);
    ASSERT_EQ(dir.Read("VITRANO.SA1").size(), 4061u);
    EXPECT_EQ(dir.Read("VITRANO.SA1").substr(43, 12), "VITRANO.SA1 ");
    EXPECT_EQ(KeptRow(2, 5, dir, "VITRANO.SA1"), "HELLO");
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashRescueTest,
                         testing::Values(CrashCase{"AFaultOfItsOwn", Fatal::kRealFault, SIGSEGV},
                                         CrashCase{"SIGSEGV", Fatal::kSegv, SIGSEGV},
                                         CrashCase{"SIGBUS", Fatal::kBus, SIGBUS},
                                         CrashCase{"Abort", Fatal::kAbort, SIGABRT}),
                         [](const testing::TestParamInfo<CrashCase>& info) {
                             return std::string(info.param.what);
                         });

// The rescued design is saved as a design file beside it: a file of that
// name is another design, written over only when the user says so.
// A rescue is one wherever it lies: Open takes one in another folder too.
TEST_F(EmergencySaveTest, OpenTakesARescueInAnotherFolder) {
    std::filesystem::create_directory(dir.path() / "art");
    dir.Write("art/VITRANO.SA1",
              testing_harness::DesignFileBytes("VITRANO.SA1", 0x1F, {{5, 5, 'K', 0x1E}}, 0));
    StartInColor();
    Choose('F', 'O');
    for (int i = 0; i < 5; ++i) script().Press(Key::kBackspace);
    script().Type("art/VITRANO.SA1").Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_FALSE(ScreenShows("Not a valid"));
        EXPECT_EQ(run.Char(5, 5), 'K');
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
}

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
// and a VITRANO.SAV already there is never written over: the rescue goes to
// VITRANO.SA1 beside it, or nowhere.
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
    // A pipe at the name takes it too: the rescue goes beside it.
    const bool sixth = c.earlierRescue || c.fault == RescueFault::kPipe;
    const std::string file = sixth ? "VITRANO.SA1" : "VITRANO.SAV";
    StartInColor();
    if (c.earlierRescue) script().Press(Key::kEnter);  // the note that it is there
    script().Type("HELLO").Then([&] {
        using F = platform::FileFaults;
        switch (c.fault) {
            case RescueFault::kDiskFull: faults.DiskFullAfter(100); break;
            case RescueFault::kReadOnlyDisk:
                faults.Fail(F::kMkstemp, EROFS, 0, {}, 0);
                faults.Fail(F::kOpen, EROFS, 0, "VITRANO.SA", 0);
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
    if (c.earlierRescue) {
        EXPECT_EQ(dir.Read("VITRANO.SAV"), earlier);
    }
    if (c.fault == RescueFault::kPipe) {
        EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / "VITRANO.SAV"));
    }
    if (!c.error) {
        EXPECT_EQ(run.machine.endNote,
                  "the unsaved design was saved to " + file + " in the current directory");
        EXPECT_EQ(KeptRow(2, 5, dir, file), "HELLO");
        return;
    }
    EXPECT_EQ(run.machine.endNote,
              "the unsaved design could not be saved to " + file + ": " + c.error);
    EXPECT_FALSE(dir.Exists(file));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().rfind(".vitrano", 0), std::string::npos)
            << "a temporary file left: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RescueFaultTest,
    testing::Values(
        RescueFaultCase{"DiskFull", RescueFault::kDiskFull, false, "Disk full"},
        RescueFaultCase{"DiskFullBesideAnEarlier", RescueFault::kDiskFull, true, "Disk full"},
        RescueFaultCase{"ReadOnlyDisk", RescueFault::kReadOnlyDisk, false, "Permission denied"},
        RescueFaultCase{"ReadOnlyDiskBesideAnEarlier", RescueFault::kReadOnlyDisk, true,
                        "Permission denied"},
        RescueFaultCase{"ReadOnlyDirectory", RescueFault::kReadOnlyDirectory, false,
                        "Permission denied"},
        // The earlier rescue may be written, but it is a design of its own.
        RescueFaultCase{"ReadOnlyDirectoryBesideAnEarlier", RescueFault::kReadOnlyDirectory, true,
                        "Permission denied"},
        RescueFaultCase{"WriteError", RescueFault::kWriteError, false, "Device I/O error"},
        RescueFaultCase{"WriteErrorBesideAnEarlier", RescueFault::kWriteError, true,
                        "Device I/O error"},
        RescueFaultCase{"APipeInItsPlace", RescueFault::kPipe, false, nullptr}),
    [](const testing::TestParamInfo<RescueFaultCase>& info) {
        return std::string(info.param.what);
    });

}  // namespace
