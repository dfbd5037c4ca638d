// Design files: Save and Save As, the bytes written, Open with its checks,
// loading fonts with a design, damaged files, and file service errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "machine/dos.h"
#include "tests/designer/designer_fixture.h"

namespace {

using testing_harness::DesignCell;
using testing_harness::DesignerTest;
using testing_harness::DesignFileBytes;
using Key = platform::Key;

// These tests queue key presses and checks on a script first; nothing happens in the designer
// until RunDesigner plays the script back. A Then step therefore runs in the middle of the run and
// sees the screen and the directory as they are at that point, while the checks written after
// RunDesigner see only what is left at the end. Each helper stops with an alert, a question or a
// list still open, so the caller has to queue the keys that close it before the next command.
class DesignFileTest : public DesignerTest {
protected:
    // Save As with a typed name.
    platform::Script& SaveAs(const std::string& name) {
        // Only one Enter is pressed, which accepts the name. What comes up next, "Saved:", an
        // error or the question about replacing a file, stays on the screen for the test to check,
        // and the caller must queue the key that answers it.
        return Choose('F', 'A').Type(name).Press(Key::kEnter);
    }
    // Open with a typed file specification; the field starts as "*.VTD".
    platform::Script& OpenWith(const std::string& fileSpec) {
        // Choose takes it for granted that no question comes up. When the design has unsaved
        // changes the designer asks about them first and would receive the keys below, so tests
        // save the design, or answer No, before opening.
        Choose('F', 'O');
        // Five presses match the five characters of "*.VTD", so the typed specification stands
        // alone in the field.
        for (int i = 0; i < 5; ++i) script().Press(Key::kBackspace);
        // The Enter brings up the list or an alert. When it is the list, a second Enter from the
        // caller is what opens the entry at its top.
        return script().Type(fileSpec).Press(Key::kEnter);
    }
    // A way through a dialog and whether it does the dialog's work.
    struct DialogCase {
        const char* what;
        // Queues its keys on the script of a fresh run, after the caller has already opened the
        // dialog there.
        std::function<void(platform::Script&)> steps;
        // The meaning is set by each table: a file was saved for Save As, the list came up for
        // Open.
        bool outcome;
    };
    // The 16-bit font field of a design file.
    int FontField(const std::string& bytes) {
        // The low byte comes first, so the bytes 3 and 0 give 3. The casts stop a byte of 0x80 or
        // above from being sign-extended and filling the upper bits, and at() throws if the file
        // is shorter than 4061 bytes. A stored -1 would read as 65535 here.
        return static_cast<uint8_t>(bytes.at(4059)) | static_cast<uint8_t>(bytes.at(4060)) << 8;
    }
};

TEST_F(DesignFileTest, SaveWithoutANameAsksForSaveAs) {
    StartInColor();
    Choose('F', 'S').Then([&] { EXPECT_TRUE(ScreenShows("Select Save As.")); });
    script().Press(Key::kEnter);
    RunDesigner();
    // The alert alone would not prove that nothing was written, so the directory itself is checked
    // once the run is over.
    EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(DesignFileTest, SaveAsGivesTheDesignExtension) {
    // The typed extension is replaced, and a name with several points is cut at the first one:
    // "a.b.c" becomes "a" and then "a.VTD". The bar shows the name in capitals, while the file on
    // disk keeps its letters as typed.
    struct Case {
        const char* typed;
        const char* file;
        const char* title;
    } cases[] = {
        {"PIC", "PIC.VTD", "(PIC.VTD)"},
        {"PIC.BAK", "PIC.VTD", "(PIC.VTD)"},
        {"a.b.c", "a.VTD", "(A.VTD)"},
    };
    for (const Case& c : cases) {
        // A directory and a run for each case, so that the listing at the end can hold nothing but
        // this case's file, and no name carries over from the case before.
        testing_harness::TempDirectory here;
        testing_harness::HeadlessRun fresh;
        fresh.machine.dos.currentDirectory = here.str();
        // The first Enter answers the question at the start in favour of colour; Alt+F and "A"
        // then open Save As.
        fresh.script()
            .Press(Key::kEnter)
            .Alt('F')
            .Type("A")
            .Type(c.typed)
            .Press(Key::kEnter)
            .Then([&] {
                SCOPED_TRACE(c.typed);
                EXPECT_NE(fresh.Screen().find(std::string("Saved: ") + c.file), std::string::npos);
                // The name begins at index 61 of the row, which is screen column 62. Only as many
                // characters as the expected title has are compared, so what follows it on the bar
                // does not matter here.
                EXPECT_EQ(fresh.Row(1).substr(61, std::string(c.title).size()), c.title);
            });
        // Save now writes under that name without asking.
        fresh.script().Press(Key::kEnter).Type("Q").Alt('F').Type("S").Then([&] {
            EXPECT_NE(fresh.Screen().find(std::string("Saved: ") + c.file), std::string::npos);
        });
        fresh.script().Press(Key::kEnter);
        fresh.Run([] { designer::StartDesigner(); });
        EXPECT_EQ(here.Entries(), std::vector<std::string>{c.file}) << c.typed;
        EXPECT_NE(here.Read(c.file).find('Q'), std::string::npos)
            << "the second save wrote the design";
    }
}

// The point that starts the extension is looked for in the last part of the path only.
// "old.dir/x.b" loses ".b" and keeps the point of "old.dir", and a backslash separates folders
// just as a slash does.
TEST_F(DesignFileTest, SaveAsWithAPathGivesTheExtensionToTheFileName) {
    // A point in a directory's name is not the file name's point.
    struct Case {
        const char* typed;
        const char* saved;  // where the file lands, from the scratch directory
        const char* title;
    } cases[] = {
        {"..\\PIC", "PIC.VTD", "(..\\PIC.VTD)"},
        {"old.dir/x.b", "work/old.dir/x.VTD", "(LD.DIR/X.VTD)"},
    };
    for (const Case& c : cases) {
        testing_harness::TempDirectory here;
        // The run starts inside "work", so "..\PIC" lands one level up, still within the scratch
        // directory, and "old.dir" has to exist before a file can be saved into it.
        std::filesystem::create_directories(here.path() / "work" / "old.dir");
        testing_harness::HeadlessRun fresh;
        fresh.machine.dos.currentDirectory = here.str() + "/work";
        fresh.script()
            .Press(Key::kEnter)
            .Alt('F')
            .Type("A")
            .Type(c.typed)
            .Press(Key::kEnter)
            .Then([&] {
                SCOPED_TRACE(c.typed);
                // The title has room for the last twelve characters of the path. "old.dir/x.VTD"
                // has thirteen, so its first letter is dropped and "(LD.DIR/X.VTD)" is shown;
                // "..\PIC.VTD" has ten and is shown whole.
                EXPECT_EQ(fresh.Row(1).substr(61, std::string(c.title).size()), c.title);
            });
        fresh.script().Press(Key::kEnter);
        fresh.Run([] { designer::StartDesigner(); });
        EXPECT_EQ(here.Read(c.saved).size(), 4061u) << c.typed;
        // Cutting "..\PIC" at its very first point would leave an empty name, and the design would
        // end up in "work/.VTD".
        EXPECT_FALSE(here.Exists("work/.VTD")) << c.typed;
    }
}

TEST_F(DesignFileTest, SaveAsANameWithoutAFileNamePartIsRefused) {
    // These would be saved as ".VTD": a file that no Open can list. A path
    // that ends in its folder is no name at all: the dialog asks again.
    std::filesystem::create_directory(dir.path() / "sub");
    StartInColor();
    for (const char* typed : {".", "..", "sub/", ".hidden"}) {
        // Just "sub/" ends in a separator. It gets the other alert, and also another way out: the
        // dialog comes back after it.
        const bool noName = std::string_view(typed).ends_with('/');
        // The loop variables typed and noName are captured by value because the step runs in
        // RunDesigner, long after the loop has ended.
        SaveAs(typed).Then([&, typed, noName] {
            EXPECT_TRUE(ScreenShows(noName ? "Invalid file specification." : "Bad file name"))
                << typed;
            EXPECT_EQ(run.Row(1).substr(61, 10), "(UNTITLED)") << typed;
        });
        script().Press(Key::kEnter);
        // After "sub/" the dialog is open again and must be cancelled, or the keys of the next
        // command would be typed into its field.
        if (noName) script().Press(Key::kEscape);
    }
    Choose('F', 'S').Then([&] { EXPECT_TRUE(ScreenShows("Select Save As.")); });
    script().Press(Key::kEnter);
    RunDesigner();
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"sub"});
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "sub"));
}

TEST_F(DesignFileTest, SaveAsDialogKeysAndButtons) {
    // Tab goes from the field to OK, to CANCEL and back to the field. Shift+Tab on OK leads to
    // CANCEL, as the fourth case expects no file. The click at row 13, column 29 saves while the
    // field has the focus, but saves nothing once two Tabs have put the focus on CANCEL.
    const DialogCase cases[] = {
        // the outcome: a file was saved
        {"Enter in the field", [](platform::Script& s) { s.Type("P").Press(Key::kEnter); }, true},
        {"Enter on OK",
         [](platform::Script& s) { s.Type("P").Press(Key::kTab).Press(Key::kEnter); }, true},
        {"Space on OK", [](platform::Script& s) { s.Type("P").Press(Key::kTab).Type(" "); }, true},
        {"Enter on CANCEL",
         [](platform::Script& s) {
             s.Type("P").Press(Key::kTab).Press(Key::kShiftTab).Press(Key::kEnter);
         },
         false},
        {"Space on CANCEL",
         [](platform::Script& s) { s.Type("P").Press(Key::kTab).Press(Key::kTab).Type(" "); },
         false},
        {"Tab back to the field",
         [](platform::Script& s) {
             // The third Tab has to bring the focus back to the field: the "Q" is then text, and
             // Enter accepts the name instead of pressing CANCEL.
             s.Type("P").Press(Key::kTab).Press(Key::kTab).Press(Key::kTab).Type("Q").Press(
                 Key::kEnter);
         },
         true},
        {"Escape", [](platform::Script& s) { s.Type("P").Press(Key::kEscape); }, false},
        {"a click on OK while CANCEL has the focus",
         [](platform::Script& s) { s.Type("P").Press(Key::kTab).Press(Key::kTab).Click(13, 29); },
         false},
        {"a click on OK", [](platform::Script& s) { s.Type("P").Click(13, 29); }, true},
    };
    for (const DialogCase& c : cases) {
        testing_harness::TempDirectory here;
        testing_harness::HeadlessRun fresh;
        fresh.machine.dos.currentDirectory = here.str();
        fresh.script().Press(Key::kEnter).Alt('F').Type("A");
        c.steps(fresh.script());
        fresh.script().Press(Key::kEnter);  // closes the "Saved" alert, if any
        fresh.Run([] { designer::StartDesigner(); });
        EXPECT_EQ(!here.Entries().empty(), c.outcome) << c.what;
        // Checked for cancelled dialogs as well as for saves, since each way out has to show the
        // mouse pointer again.
        EXPECT_TRUE(fresh.machine.PointerShown()) << c.what;
    }
}

TEST_F(DesignFileTest, OpenDialogKeysAndButton) {
    const DialogCase cases[] = {
        // the outcome: the list came up
        {"Enter in the field", [](platform::Script& s) { s.Press(Key::kEnter); }, true},
        {"Enter on OK", [](platform::Script& s) { s.Press(Key::kTab).Press(Key::kEnter); }, true},
        {"Space on OK", [](platform::Script& s) { s.Press(Key::kTab).Type(" "); }, true},
        {"Shift+Tab back to the field",
         [](platform::Script& s) {
             // With only a field and OK to move between, Shift+Tab leads back to the field. The
             // "X" makes the specification "*.VTDX", so an empty result proves that the key
             // reached the field.
             s.Press(Key::kTab).Press(Key::kShiftTab).Type("X").Press(Key::kEnter);
         },
         false},
        {"a click on OK", [](platform::Script& s) { s.Click(15, 37); }, true},
        {"Escape", [](platform::Script& s) { s.Press(Key::kEscape); }, false},
    };
    for (const DialogCase& c : cases) {
        testing_harness::TempDirectory here;
        here.Write("PIC.VTD", DesignFileBytes("PIC.VTD", 0x1F, {}, 0));
        testing_harness::HeadlessRun fresh;
        fresh.machine.dos.currentDirectory = here.str();
        fresh.script().Press(Key::kEnter).Alt('F').Type("O");
        c.steps(fresh.script());
        fresh.script().Then([&] {
            // The list shows the design; "*.VTDX" lists nothing.
            EXPECT_EQ(fresh.Screen().find("PIC.VTD") != std::string::npos, c.outcome) << c.what;
            // The dialog must be gone in every case, whether the list, the alert or the plain
            // design took its place.
            EXPECT_EQ(fresh.Screen().find("Enter a file specification:") != std::string::npos,
                      false)
                << c.what;
        });
        fresh.Run([] { designer::StartDesigner(); });
    }
}

TEST(DesignerDialogs, FrameAndFieldColours) {
    // Save As is framed in the bar's title colours, Open in black on grey;
    // each field takes its window's frame colours, the labels black on grey.
    struct Case {
        bool color;
        uint8_t saveAsFrame;
    } cases[] = {{true, 0x30}, {false, 0x70}};
    for (const Case& c : cases) {
        testing_harness::HeadlessRun run;
        // Enter starts the designer in colour and Escape without it, which is how one loop covers
        // both sets of colours.
        run.script().Press(c.color ? Key::kEnter : Key::kEscape).Alt('F').Type("A").Then([&] {
            // 0xDA is the upper left corner of a single-line box in code page 437. Finding it here
            // first makes sure that the colours below are read from the dialog's frame and not
            // from the design behind it.
            EXPECT_EQ(run.Char(7, 19), 0xDA);
            EXPECT_EQ(run.Attr(7, 19), c.saveAsFrame);
            EXPECT_EQ(run.Attr(9, 34), c.saveAsFrame);  // the field
            EXPECT_EQ(run.Attr(9, 21), 0x70);           // "Save as:"
        });
        run.script().Press(Key::kEscape).Alt('F').Type("O").Then([&] {
            EXPECT_EQ(run.Char(7, 19), 0xDA);
            EXPECT_EQ(run.Attr(7, 19), 0x70);
            // "*.VTD" fills columns 24 to 28, so column 29 is the first cell of the field past the
            // offered text. A selected cell has its two colours swapped: 0x70 becomes 0x07.
            EXPECT_EQ(run.Attr(11, 24), 0x07);  // the field's offered "*.VTD", selected
            EXPECT_EQ(run.Attr(11, 29), 0x70);  // and the field after it
        });
        run.script().Press(Key::kEscape);
        run.Run([] { designer::StartDesigner(); });
    }
}

TEST_F(DesignFileTest, AnEmptyNameAsksAgain) {
    StartInColor();
    Choose('F', 'A').Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("Invalid file specification."));
    });
    script().Press(Key::kEnter).Then([&] {
        // Closing the alert has to bring the dialog back, so the name typed next goes into its
        // field and not into the design.
        EXPECT_EQ(run.Row(9).find("Save as:") != std::string::npos, true);
    });
    script().Type("AGAIN").Press(Key::kEnter).Press(Key::kEnter);
    RunDesigner();
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"AGAIN.VTD"});
}

TEST_F(DesignFileTest, SaveAsOffersTheDesignsOwnNameSelected) {
    StartInColor();
    // A design without a name has nothing to offer, so the field starts blank.
    Choose('F', 'A').Then([&] { EXPECT_EQ(run.Cells(9, 34, 8), std::string(8, ' ')); });
    script().Type("PIC").Press(Key::kEnter).Press(Key::kEnter);
    Choose('F', 'A').Then([&] {
        // The eighth cell is compared too, to show that nothing follows the seven characters of
        // the name.
        EXPECT_EQ(run.Cells(9, 34, 8), "PIC.VTD ");
        // 0x03 is 0x30, the colour of the Save As field in colour, with its two halves swapped.
        EXPECT_EQ(run.Attr(9, 34), 0x03);  // selected: the field's colours swapped
    });
    // Enter keeps it (its own name: no question); typing replaces it.
    script().Press(Key::kEnter).Then([&] { EXPECT_TRUE(ScreenShows("Saved: PIC.VTD")); });
    script().Press(Key::kEnter);
    Choose('F', 'A').Type("NEW").Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("Saved: NEW.VTD"));
    });
    script().Press(Key::kEnter);
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"NEW.VTD", "PIC.VTD"}));
}

TEST_F(DesignFileTest, AnEmptyNameForgetsTheCurrentName) {
    StartInColor();
    SaveAs("PIC").Press(Key::kEnter);
    // The name is forgotten when the empty field is accepted, and the Escape that cancels the
    // dialog afterwards does not bring it back. Only the designer forgets it: the file already
    // saved stays on disk.
    Choose('F', 'A')
        .Press(Key::kBackspace)  // the offered name removed
        .Press(Key::kEnter)
        .Press(Key::kEnter)
        .Press(Key::kEscape);  // empty, then cancelled
    Choose('F', 'S').Then([&] { EXPECT_TRUE(ScreenShows("Select Save As.")); });
    script().Press(Key::kEnter);
    RunDesigner();
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"PIC.VTD"});
}

TEST_F(DesignFileTest, ANewDesignFileHoldsExactlyTheRecord) {
    StartInColor();
    script().Type("Hi");
    SaveAs("PIC").Press(Key::kEnter);
    RunDesigner();
    // The record is 4061 bytes long. The name field takes 12 bytes from offset 43, two size bytes
    // follow at 55 and 56, then come 25 rows of 80 cells with two bytes each, from 57 up to 4057,
    // and the font number sits at 4059 and 4060. Typing starts at row 2, column 1, and typed cells
    // get 0x17 while the untouched ones keep 0x1F.
    const std::string expected =
        DesignFileBytes("PIC.VTD", 0x1F, {{2, 1, 'H', 0x17}, {2, 2, 'i', 0x17}}, 0);
    ASSERT_EQ(expected.size(), 4061u);
    EXPECT_EQ(dir.Read("PIC.VTD"), expected);
}

TEST_F(DesignFileTest, SavingOverALongerFileKeepsItsTail) {
    const std::string tail(939, 'T');
    // A whole record's length without a valid signature, plus 939 bytes more, 5000 in all. Open
    // must refuse it, yet a save over it replaces the first 4061 bytes and leaves the rest.
    dir.Write("PIC.VTD", std::string(4061, 'x') + tail);
    StartInColor();
    // Makes the design differ from an empty one, so the bytes compared at the end can come only
    // from this design. It also makes Open ask about the changes first, which the Tab and Enter
    // below answer with No.
    script().Type("Z");
    Choose('F', 'O').Press(Key::kTab).Press(Key::kEnter);  // No to saving the changes first
    script().Press(Key::kEnter);  // lists PIC.VTD; it is refused, the name stays unset
    script().Press(Key::kEnter).Then([&] { EXPECT_TRUE(ScreenShows("Not a Valid .VTD File.")); });
    script().Press(Key::kEnter);
    // No is the default answer to replacing a file, so Left has to move to Yes before Enter is
    // pressed.
    SaveAs("PIC").Press(Key::kLeft).Press(Key::kEnter);  // Yes to replacing it
    RunDesigner();
    EXPECT_EQ(dir.Read("PIC.VTD"), DesignFileBytes("PIC.VTD", 0x1F, {{2, 1, 'Z', 0x17}}, 0) + tail);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"PIC.VTD"});
}

TEST_F(DesignFileTest, OpenChecksTheFileSpecAndTheChosenName) {
    dir.Write("NOTES.TXT", "just text");
    dir.Write("PIC.VTD", DesignFileBytes("PIC.VTD", 0x1F, {}, 0));
    struct Case {
        const char* fileSpec;
        const char* message;
    } cases[] = {
        // Names as long as the host takes them; wildcards in the file name only.
        {"LONGNAME1.VTD", "No match to your file specification could be found."},
        {"A.VTDX", "No match to your file specification could be found."},
        {"*/PIC.VTD", "Not a valid file specification"},
        {"../*/PIC.VTD", "Not a valid file specification"},
        {"*.BAS", "No match to your file specification could be found."},
        {"*", "No match to your file specification could be found."},  // accepted: no name lacks an
                                                                       // extension
        {"NODIR\\*.VTD", "Path not found"},
        {"A:*.VTD", "Device unavailable"},
    };
    StartInColor();
    for (const Case& c : cases) {
        // Capturing c by reference works although the step runs later: c refers to an element of
        // cases, and that array lives until RunDesigner has returned.
        OpenWith(c.fileSpec).Then([&] { EXPECT_TRUE(ScreenShows(c.message)) << c.fileSpec; });
        script().Press(Key::kEnter);
    }
    // *.* lists every file; choosing the text file is refused.
    OpenWith("*.*").Then([&] {
        EXPECT_TRUE(ScreenShows("NOTES.TXT"));
        EXPECT_TRUE(ScreenShows("PIC.VTD"));
    });
    // NOTES.TXT is listed before PIC.VTD, so Enter chooses it. It is refused for its name, with
    // another message than the one for a design file whose signature is wrong.
    script().Press(Key::kEnter).Then([&] { EXPECT_TRUE(ScreenShows("Not a valid '.VTD' file.")); });
    script().Press(Key::kEnter).Then([&] { EXPECT_EQ(run.Row(1).substr(61, 10), "(UNTITLED)"); });
    RunDesigner();
}

TEST_F(DesignFileTest, NamesAndFoldersAsTheHostHasThem) {
    const std::string longName = "n-silove-dreaming-of-spring.VTD";
    std::filesystem::create_directories(dir.path() / "art" / "old");
    dir.Write("art/" + longName, DesignFileBytes(longName, 0x1F, {{9, 9, 'n', 0x1F}}, 0));
    StartInColor();
    script().Type("Hi");
    // Saving here also leaves no unsaved changes, so the Open commands below go straight to their
    // dialog.
    SaveAs("importedtext").Press(Key::kEnter);
    // Wildcards stay in the file name.
    SaveAs("a*").Then([&] { EXPECT_TRUE(ScreenShows("Invalid file specification.")); });
    // Enter closes the alert, which returns to the dialog, and Escape then leaves it.
    script().Press(Key::kEnter).Press(Key::kEscape);

    // The list shows the files whole and the folders to walk into.
    OpenWith("*.VTD").Then([&] {
        EXPECT_TRUE(ScreenShows("importedtext.VTD"));
        EXPECT_TRUE(ScreenShows("../"));
        EXPECT_TRUE(ScreenShows("art/"));
    });
    // The list holds the files first, then "../", then the folders. From importedtext.VTD, two
    // steps down reach "art/"; inside it, two steps down from the long name reach "old/".
    script().Press(Key::kDown).Press(Key::kDown).Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows(longName));
        EXPECT_TRUE(ScreenShows("old/"));
        EXPECT_FALSE(ScreenShows("importedtext"));
    });
    // An empty folder walked into is listed, with its way out.
    script().Press(Key::kDown).Press(Key::kDown).Press(Key::kEnter).Then([&] {
        EXPECT_FALSE(ScreenShows("No match"));
        EXPECT_TRUE(ScreenShows("../"));
        EXPECT_FALSE(ScreenShows(longName));
    });
    // "../" is the one entry of the empty folder, so Enter walks back to "art", where the next
    // Enter opens the long name at the top of the list.
    script().Press(Key::kEnter).Then([&] { EXPECT_TRUE(ScreenShows(longName)); });
    script().Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Char(9, 9), 'n');
        // The title keeps the last twelve characters of a long name, "f-spring.VTD", in capitals.
        EXPECT_EQ(run.Row(1).substr(61, 14), "(F-SPRING.VTD)");
    });
    // A path from the root, with a wildcard in its file name.
    OpenWith(dir.str() + "/art/n-*.VTD").Then([&] { EXPECT_TRUE(ScreenShows(longName)); });
    script().Press(Key::kEscape);
    // A name Save As wrote opens by that name.
    OpenWith("importedtext.VTD").Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Char(2, 1), 'H');
        // The earlier design had an "n" in this cell; the blank shows that opening replaced it
        // whole instead of drawing over it.
        EXPECT_EQ(run.Char(9, 9), ' ');
    });
    // And ".." walks back up.
    OpenWith("art/*.VTD").Press(Key::kDown).Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("importedtext.VTD"));
        EXPECT_TRUE(ScreenShows("art/"));
    });
    script().Press(Key::kEscape);
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"art", "importedtext.VTD"}));
}

TEST_F(DesignFileTest, HowToUseTellsOfNamesAndFoldersOnItsThirdPage) {
    StartInColor();
    // The first page comes up with the command, and two Enters lead on to the third.
    Choose('H', 'H').Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        for (const char* told :
             {"A file name may hold folders, separated by /", "art/n-silove.ans, ../pics/*.VTD",
              "in the file name only", "then ../ and the folders", "choose one to walk into it"})
            EXPECT_TRUE(ScreenShows(told)) << told;
    });
    script().Press(Key::kEnter).Then([&] { EXPECT_FALSE(ScreenShows("may hold folders")); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DesignFileTest, OpenListsDesignsAndLoadsTheChosenOne) {
    // The two designs have different letters in the same cell, row 9, column 9, so that one cell
    // tells which of them was loaded.
    dir.Write("b.vtd", DesignFileBytes("b.vtd", 0x2E, {{1, 1, 'B', 0x2E}, {9, 9, 'b', 0x2E}}, 0));
    dir.Write("A.VTD", DesignFileBytes("A.VTD", 0x4F, {{9, 9, 'a', 0x4F}}, 0));
    // Font 0 needs no font file: any access to this one would be reported.
    std::filesystem::create_directory(dir.path() / "VITRANO.FNT");
    StartInColor();
    Choose('F', 'O').Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Cells(5, 33, 15), "A.VTD          ");  // sorted without regard to case
        EXPECT_EQ(run.Cells(6, 33, 15), "b.vtd          ");
    });
    script().Press(Key::kDown).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Char(9, 9), 'b');
        EXPECT_EQ(run.Attr(9, 9), 0x2E);
        EXPECT_EQ(run.Row(1).substr(61, 7), "(B.VTD)");
    });
    script().Type(" ").Then([&] { EXPECT_EQ(run.Char(1, 1), 'B'); });  // the design's own row 1
    script().Type(" ");
    Choose('F', 'O').Press(Key::kEnter).Press(Key::kEscape);  // a cancelled Open keeps the name
    Choose('F', 'S').Press(Key::kEnter);                      // Save writes the opened file
    RunDesigner();
    // No second file named "b.VTD" appears: the save went to the file on disk under the name it
    // already had.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"A.VTD", "VITRANO.FNT", "b.vtd"}));
    // The name inside the record gets the extension in capitals even though the file stays
    // "b.vtd". It is filled up with spaces to twelve bytes: five characters and seven spaces.
    EXPECT_EQ(dir.Read("b.vtd").substr(43, 12), "b.VTD       ");  // the same file, any case
}

// A long name with points in it: Save writes the file that was opened, not
// one cut at the name's first point.
TEST_F(DesignFileTest, SaveWritesTheOpenedFileWhosNameHasSeveralPoints) {
    // Save As would cut such a typed name at its first point, giving "my.VTD". A name that came
    // from Open must be kept whole when the design is saved.
    dir.Write("my.best.vtd", DesignFileBytes("my.best.vtd", 0x1F, {{9, 9, 'm', 0x1F}}, 0));
    StartInColor();
    Choose('F', 'O');
    for (int i = 0; i < 5; ++i) script().Press(Key::kBackspace);
    script().Type("my.best.vtd").Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Char(9, 9), 'm');
    });
    script().Type("Q");
    Choose('F', 'S').Then([&] { EXPECT_TRUE(ScreenShows("Saved: my.best.VTD")); });
    script().Press(Key::kEnter);
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_TRUE(script().empty());
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"my.best.vtd"});
    EXPECT_NE(dir.Read("my.best.vtd").find('Q'), std::string::npos) << "the save wrote the design";
}

TEST_F(DesignFileTest, NamesBeyondAsciiAreListedTitledAndSavedAsThemselves) {
    // One name the program can show, one with a character it cannot: "?".
    // Their name fields say OLD until a save writes them again.
    dir.Write("café.VTD", DesignFileBytes("OLD.VTD", 0x1F, {{9, 9, 'c', 0x1F}}, 0));
    dir.Write("€uro.VTD", DesignFileBytes("OLD.VTD", 0x1F, {{9, 9, 'e', 0x1F}}, 0));
    StartInColor();
    Choose('F', 'O').Press(Key::kEnter).Then([&] {
        // The character that cannot be shown becomes "?", which sorts before "c", so this file
        // heads the list. Cells gives the raw code page 437 bytes, in which "é" is the single byte
        // 0x82.
        EXPECT_EQ(run.Cells(5, 33, 8), "?uro.VTD");
        EXPECT_EQ(run.Cells(6, 33, 8), "caf\x82.VTD");
    });
    script().Press(Key::kDown).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Char(9, 9), 'c');
        // The bar puts only the plain letters in capitals; the "é" stays as it is.
        EXPECT_NE(run.Row(1).find("(CAFé.VTD)"), std::string::npos) << run.Row(1);
    });
    script().Type("x");
    Choose('F', 'S').Press(Key::kEnter);
    // The save just before means that Open asks nothing. The two Enters then list the files and
    // open the first one, whose shown name differs from its name on disk.
    Choose('F', 'O').Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Char(9, 9), 'e') << "the shown name opens the file on disk";
        EXPECT_NE(run.Row(1).find("(?URO.VTD)"), std::string::npos) << run.Row(1);
    });
    script().Type("y");
    Choose('F', 'S').Press(Key::kEnter);
    RunDesigner();
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"café.VTD", "€uro.VTD"}));
    // The name field counts characters of code page 437, not bytes of the host's name:
    // "caf\x82.VTD" takes eight, and four spaces fill the twelve.
    EXPECT_EQ(dir.Read("café.VTD").substr(43, 12), "caf\x82.VTD    ");
    EXPECT_EQ(dir.Read("€uro.VTD").substr(43, 12), "?uro.VTD    ");
}

TEST_F(DesignFileTest, ASignatureDifferingInCaseIsRefused) {
    std::string bytes = DesignFileBytes("PIC.VTD", 0x4F, {{9, 9, 'p', 0x4F}}, 0);
    // The second byte of the file belongs to the signature, so one letter in the other case is
    // enough for the whole file to be refused.
    bytes[1] = 'v';
    dir.Write("PIC.VTD", bytes);
    StartInColor();
    std::string before;
    // Taken after typing, so the later comparison covers the typed text, the title and the mark of
    // a changed design all together.
    script().Type("keep").Then([&] { before = run.Screen(); });
    Choose('F', 'O').Press(Key::kTab).Press(Key::kEnter);  // No to saving the changes first
    script().Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows(" Not a Valid .VTD File."));
    });
    script().Press(Key::kEnter).Then([&] { EXPECT_EQ(run.Screen(), before); });
    Choose('F', 'S').Then([&] { EXPECT_TRUE(ScreenShows("Select Save As.")); });
    script().Press(Key::kEnter);
    RunDesigner();
}

TEST_F(DesignFileTest, DamagedFilesStayWithinTheRecordAndTheScreen) {
    const std::string whole =
        DesignFileBytes("D.VTD", 0x4E, {{1, 1, 'r', 0x4E}, {3, 1, 'c', 0x4E}}, 0);
    std::string badHeader = whole;
    // The size bytes normally hold 79 and 24. With 10 and 5 the design must still be shown in
    // full, so the size in a file does not decide how much is read or drawn.
    badHeader[55] = 10;
    badHeader[56] = 5;
    std::string badFont = whole;
    badFont[4059] = 77;  // no such font: shown in the current one
    struct Case {
        const char* what;
        std::string bytes;
        bool shown;
        // Tells how far loading got. 0x4E is the file's own colour, 0x17 is what a cell gets when
        // the file ends before it, and 0x1F is the untouched design when the file is refused. The
        // cut inside row 3 keeps 57 + 320 + 2 = 379 bytes: two full rows and the "c", but not the
        // cell after it.
        uint8_t row3Attr;  // of the cell after the 'c'
    } cases[] = {
        {"signature cut short", whole.substr(0, 30), false, 0x1F},
        {"cut inside row 3", whole.substr(0, 57 + 2 * 80 * 2 + 2), true, 0x17},
        {"header not 79 and 24", badHeader, true, 0x4E},
        {"font field 77", badFont, true, 0x4E},
    };
    for (const Case& c : cases) {
        testing_harness::TempDirectory here;
        testing_harness::HeadlessRun fresh;
        fresh.machine.dos.currentDirectory = here.str();
        here.Write("D.VTD", c.bytes);
        // A copy taken before the run, to show that no case, the unknown font number included,
        // changes the letter shapes.
        const auto glyphs = fresh.machine.glyphs;
        fresh.script()
            .Press(Key::kEnter)
            .Alt('F')
            .Type("O")
            .Press(Key::kEnter)
            .Press(Key::kEnter)
            .Then([&] {
                SCOPED_TRACE(c.what);
                EXPECT_EQ(fresh.Screen().find("Not a Valid .VTD File.") == std::string::npos,
                          c.shown);
                if (c.shown) {
                    EXPECT_EQ(fresh.Char(3, 1), 'c');
                    EXPECT_EQ(fresh.Row(1).substr(61, 7), "(D.VTD)");
                }
                EXPECT_EQ(fresh.Attr(3, 2), c.row3Attr);
                EXPECT_EQ(fresh.machine.glyphs, glyphs);
            });
        // Ending because the script ran out means that the designer was still running after it had
        // read the damaged file.
        EXPECT_EQ(fresh.Run([] { designer::StartDesigner(); }).reason, platform::kScriptExhausted)
            << c.what;
    }
}

TEST_F(DesignFileTest, ADesignWithFont3IsShownInItAndSavedWithIt) {
    std::string fonts;
    // Ten fonts of 4096 bytes, 16 for each of 256 characters. Since 4096 * 7 is a multiple of 256,
    // i * 7 alone would make all ten the same; adding i / 4096 sets each apart from the next. Font
    // 3 starts at 8192 with the value 2, font 1 with 0.
    for (int i = 0; i < 10 * 4096; ++i) fonts += static_cast<char>((i * 7 + i / 4096) & 0xFF);
    dir.Write("VITRANO.FNT", fonts);
    dir.Write("F3.VTD", DesignFileBytes("F3.VTD", 0x1F, {{5, 5, 'f', 0x1F}}, 3));
    // The glyphs of font `font` (1..10) of the file are the machine's.
    const auto expectFont = [&](int font) {
        // The machine's letters are 14 lines high, so only the first 14 bytes of each 16-byte slot
        // are compared. A failed ASSERT_EQ leaves just this lambda, and the test goes on.
        for (int c = 0; c < 256; ++c)
            for (int line = 0; line < 14; ++line)
                ASSERT_EQ(run.machine.glyphs[c][line],
                          static_cast<uint8_t>(fonts[(font - 1) * 4096 + 16 * c + line]))
                    << font;
    };
    StartInColor();
    Choose('F', 'O').Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Char(5, 5), 'f');
        expectFont(3);
        EXPECT_FALSE(ScreenShows("You've Selected"));  // only the Font menu confirms
    });
    Choose('F', 'S').Press(Key::kEnter);
    // The last of the ten, too.
    script().Then([&] { dir.Write("F10.VTD", DesignFileBytes("F10.VTD", 0x1F, {}, 10)); });
    // F10.VTD is written by a step that runs only now. It would sort before F3.VTD, so had it been
    // there from the start, the first Open would have picked it instead.
    OpenWith("F10.VTD").Press(Key::kEnter).Then([&] { expectFont(10); });
    Choose('F', 'S').Press(Key::kEnter);
    // A new design starts in no font of its own.
    Choose('F', 'N');
    SaveAs("NEW").Press(Key::kEnter);
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_EQ(FontField(dir.Read("F3.VTD")), 3);
    EXPECT_EQ(FontField(dir.Read("F10.VTD")), 10);
    EXPECT_EQ(FontField(dir.Read("NEW.VTD")), 0);
}

TEST_F(DesignFileTest, ThePointerIsShownAgainAfterEveryWayOutOfACommand) {
    dir.Write("PIC.VTD", DesignFileBytes("PIC.VTD", 0x1F, {}, 2));  // a font and no font file
    dir.Write("BAD.VTD", std::string(4061, 'b'));
    dir.Write("NOTES.TXT", "text");
    using Steps = std::function<void()>;
    // All the cases share one run and one design, so their order matters: Save without a name
    // comes first, because later cases give the design a name. Each one has to close whatever it
    // opened, or its keys would spill into the next.
    struct Case {
        const char* what;
        Steps steps;
    } cases[] = {
        {"Save without a name", [&] { Choose('F', 'S').Press(Key::kEnter); }},
        {"Open, Escape", [&] { Choose('F', 'O').Press(Key::kEscape); }},
        {"Open, a bad file specification", [&] { OpenWith("*/PIC.VTD").Press(Key::kEnter); }},
        {"Open, no match", [&] { OpenWith("*.BAS").Press(Key::kEnter); }},
        {"Open, a missing directory", [&] { OpenWith("NODIR\\*.VTD").Press(Key::kEnter); }},
        {"Open, the list cancelled",
         [&] { Choose('F', 'O').Press(Key::kEnter).Press(Key::kEscape); }},
        {"Open, not a design name",
         [&] { OpenWith("*.TXT").Press(Key::kEnter).Press(Key::kEnter); }},
        {"Open, no signature", [&] { OpenWith("BAD.VTD").Press(Key::kEnter).Press(Key::kEnter); }},
        {"Open, its font missing",
         [&] { OpenWith("PIC.VTD").Press(Key::kEnter).Press(Key::kEnter); }},
        {"Save As, Escape", [&] { Choose('F', 'A').Press(Key::kEscape); }},
        {"Save As, empty then a name",
         [&] {
             Choose('F', 'A')
                 .Press(Key::kEnter)
                 .Press(Key::kEnter)
                 .Type("X")
                 .Press(Key::kEnter)
                 .Press(Key::kEnter);
         }},
        {"Save after Save As", [&] { Choose('F', 'S').Press(Key::kEnter); }},
        // PIC.VTD and X.VTD (saved from it) both name font 2: the viewer
        // says twice that the font file is missing.
        {"View",
         [&] {
             Choose('F', 'V')
                 .Press(Key::kEnter)
                 .Press(Key::kEnter)
                 .Press(Key::kEnter)
                 .Press(Key::kEnter)
                 .Press(Key::kEnter);
         }},
        {"Mouse Mode", [&] { Choose('M', 'M').Press(Key::kEnter); }},
        {"a font without font file", [&] { OpenRightOfFile(5).Type("C").Press(Key::kEnter); }},
        {"New", [&] { Choose('F', 'N'); }},
        {"DOS prompt", [&] { Choose('F', 'D'); }},
        {"About", [&] { Choose('H', 'I').Press(Key::kEnter); }},
    };
    StartInColor();
    for (const Case& c : cases) {
        c.steps();
        // Queued after the steps of each case, so a pointer left hidden is reported under the name
        // of the command that hid it.
        script().Then([&] { EXPECT_TRUE(run.machine.PointerShown()) << c.what; });
    }
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DesignFileTest, AFailedSaveIsReportedAndChangesNothing) {
    dir.Write("PIC.VTD", DesignFileBytes("PIC.VTD", 0x1F, {{2, 1, 'o', 0x17}}, 0));
    const std::string old = dir.Read("PIC.VTD");
    StartInColor();
    Choose('F', 'O').Press(Key::kEnter).Press(Key::kEnter);
    std::string before;
    script().Type("new").Then([&] {
        // Remembered after typing, so the comparisons after each failed save cover the new text,
        // the name and the mark of a changed design.
        before = run.Screen();
        // The limit is set inside a step because a call made directly in the test body would take
        // effect while the script was still being put together, before the design was even opened.
        faults.DiskFullAfter(100);  // while the new contents are written
    });
    Choose('F', 'S').Then([&] { EXPECT_TRUE(ScreenShows("Disk full")); });
    script().Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Screen(), before);
        faults.Clear();  // room again
    });
    // Save As into a directory that is not there: the name stays PIC.VTD.
    SaveAs("NODIR\\OTHER").Then([&] { EXPECT_TRUE(ScreenShows("Path not found")); });
    script().Press(Key::kEnter).Then([&] { EXPECT_EQ(run.Screen(), before); });
    Choose('F', 'S').Then([&] { EXPECT_TRUE(ScreenShows("Saved: PIC.VTD")); });
    script().Press(Key::kEnter);
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    // Neither failed save may leave anything behind, such as a partly written file beside the
    // design.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"PIC.VTD"});
    // Shows that the last save, once there was room again, really put the new design in place of
    // the old one.
    EXPECT_NE(dir.Read("PIC.VTD"), old);
}

TEST_F(DesignFileTest, AnUnreadableDesignIsReported) {
    dir.Write("PIC.VTD", DesignFileBytes("PIC.VTD", 0x4F, {}, 0));
    StartInColor();
    Choose('F', 'O').Press(Key::kEnter).Then([&] {
        // Set while the list is already on the screen, so listing the directory works and the
        // first read to fail is the one that loads the chosen design.
        faults.Fail(platform::FileFaults::kRead, ENOMEDIUM);  // the read after the open
    });
    script().Press(Key::kEnter).Then([&] { EXPECT_TRUE(ScreenShows("Disk not ready")); });
    // A design that could not be read must not leave its name behind, or the next Save would write
    // over that file.
    script().Press(Key::kEnter).Then([&] { EXPECT_EQ(run.Row(1).substr(61, 10), "(UNTITLED)"); });
    Choose('F', 'S').Then([&] { EXPECT_TRUE(ScreenShows("Select Save As.")); });
    script().Press(Key::kEnter);
    RunDesigner();
}

// A design file that changes between the list and the choice: refused with
// the file services' alert at once (a pipe would block an open until a
// writer came), and the design on the screen and its name stay.
TEST_F(DesignFileTest, AFileSwappedAfterTheListIsRefusedWithoutWaiting) {
    // Each swap gets a path that has just been cleared and puts something else there, or leaves it
    // empty. A device such as /dev/zero would supply bytes without end, and a directory cannot be
    // read as a file at all.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> swap;
        const char* message;
    } cases[] = {
        {"a pipe", [](const auto& path) { ::mkfifo(path.c_str(), 0644); },
         "Path/File access error"},
        {"a device", [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "Path/File access error"},
        {"a directory", [](const auto& path) { std::filesystem::create_directory(path); },
         "Path/File access error"},
        {"nothing", [](const auto&) {}, "File not found"},
    };
    dir.Write("KEEP.VTD", DesignFileBytes("KEEP.VTD", 0x1F, {{5, 5, 'k', 0x1F}}, 0));
    StartInColor();
    Choose('F', 'O').Press(Key::kEnter).Press(Key::kEnter);  // KEEP.VTD is the current design
    std::string before;
    script().Then([&] { before = run.Screen(); });
    for (const Case& c : cases) {
        // Written anew by a step in every round, because the end of the round before removed
        // whatever stood at this path.
        script().Then([&] { dir.Write("PIC.VTD", DesignFileBytes("PIC.VTD", 0x4F, {}, 0)); });
        Choose('F', 'O').Press(Key::kEnter).Press(Key::kDown).Then([&] {
            // KEEP.VTD holds row 5 of the list, so one step down is on PIC.VTD. The check makes
            // sure that the right entry is about to change.
            EXPECT_EQ(run.Cells(6, 33, 7), "PIC.VTD") << c.what;
            // The path has to be free first: a pipe, a link or a directory cannot be created where
            // a file already stands.
            std::filesystem::remove(dir.path() / "PIC.VTD");
            c.swap(dir.path() / "PIC.VTD");
        });
        script().Press(Key::kEnter).Then([&] { EXPECT_TRUE(ScreenShows(c.message)) << c.what; });
        script().Press(Key::kEnter).Then([&] {
            EXPECT_EQ(run.Screen(), before) << c.what;
            // This removes the link and not the device it points to, takes away an empty directory
            // too, and does nothing when the path is already empty.
            std::filesystem::remove(dir.path() / "PIC.VTD");
        });
    }
    Choose('F', 'S').Then([&] { EXPECT_TRUE(ScreenShows("Saved: KEEP.VTD")) << "the name stays"; });
    script().Press(Key::kEnter);
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

// A font field outside 0..10 comes only from a damaged file: the design is
// shown in the current font with an alert naming the number, and a save
// writes the number in force.
TEST_F(DesignFileTest, AFontNumberOutsideTheTenIsSaidAndNeverSavedAgain) {
    const auto glyphs = run.machine.glyphs;
    StartInColor();
    // Just past the last font, below zero, a value whose low byte is 0 and so looks like font 0 to
    // a reader of one byte, and the largest the field can hold as a signed number.
    for (const int16_t font : {11, -1, 256, 32767}) {
        // The cast keeps a minus sign out of the file name: -1 becomes "F65535.VTD". The alert
        // names the signed number, so it is still expected to say -1.
        const std::string name = "F" + std::to_string(static_cast<uint16_t>(font)) + ".VTD";
        script().Then([&, font, name] {
            dir.Write(name, DesignFileBytes(name, 0x1F, {{5, 5, 'f', 0x1F}}, font));
        });
        // The whole name as the specification lists one file, so Enter takes this round's design
        // although those of earlier rounds are still in the directory.
        OpenWith(name).Press(Key::kEnter).Then([&, font] {
            EXPECT_TRUE(ScreenShows("font number " + std::to_string(font) + " is unknown")) << font;
            EXPECT_EQ(run.Char(5, 5), 'f') << font;
        });
        script().Press(Key::kEnter);
        Choose('F', 'S').Press(Key::kEnter).Then([&, name] {
            // No font was chosen in this run, so the number in force is 0, and that replaces the
            // unknown one in the file.
            EXPECT_EQ(FontField(dir.Read(name)), 0) << name;
            EXPECT_EQ(run.machine.glyphs, glyphs) << name;
        });
    }
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

}  // namespace
