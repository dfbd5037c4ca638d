// The Font menu and the font file, the loader's error trap and fatal screen,
// and the slide-show viewer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "designer/error_recovery.h"
#include "machine/dos.h"
#include "tests/designer/designer_fixture.h"

namespace {

using testing_harness::DesignerTest;
using testing_harness::DesignFileBytes;
using Key = platform::Key;

// Queues keys and checks on a script, then lets RunDesigner play them against a designer working
// in a temporary directory. The checks inside Then blocks therefore run during RunDesigner,
// between the keys around them, and the locals they capture by reference must outlive that call.
// The fixture's made-up font bytes serve both as the file written to disk and as the expected
// glyphs. The first tests load fonts and provoke loading errors; the later ones, on the same
// fixture, write design files and step through the slide show, comparing the screen with a
// snapshot taken before it.
class FontTest : public DesignerTest {
protected:
    FontTest() {
        // Ten fonts of 4096 bytes. Since 4096 * 13 is a multiple of 256, the first term repeats
        // from font to font, and i / 4096 is what tells them apart: byte 0 is 0 in font 1, 1 in
        // font 2 and 2 in font 3. A load from the wrong record therefore fails GlyphsAreFont.
        for (int i = 0; i < 10 * 4096; ++i) fonts += static_cast<char>((i * 13 + i / 4096) & 0xFF);
    }
    // Font k from the Font menu.
    platform::Script& ChooseFont(char letter) {
        // The step a caller chains on sees the message box still up, so each caller presses Enter
        // afterwards to close it before queuing more.
        return OpenFontMenu().Type(std::string(1, letter));
    }
    bool GlyphsAreFont(int k) {
        for (int c = 0; c < 256; ++c)
            for (int line = 0; line < 14; ++line)
                if (run.machine.glyphs[c][line] !=
                    static_cast<uint8_t>(fonts[(k - 1) * 4096 + 16 * c + line]))
                    return false;
        return true;
    }
    // GlyphsAreFont reads this when it is called, so a test that changes it must write the file
    // again before the next load.
    std::string fonts;
};

TEST_F(FontTest, Font2LoadsFourteenOfEverySixteenBytesFrom4096) {
    dir.Write("vitrano.fnt", fonts);  // any case
    StartInColor();
    ChooseFont('R').Then([&] {
        EXPECT_TRUE(GlyphsAreFont(2));
        EXPECT_TRUE(ScreenShows("You've Selected the Courior Font"));
        EXPECT_TRUE(run.machine.PointerShown());
    });
    // Loading again reads the file again: a changed file gives changed glyphs.
    script().Press(Key::kEnter).Then([&] {
        // Complementing changes every byte, so no glyph left from the first load can pass for a
        // new one; the first byte of font 2 goes from 0x01 to 0xFE. The expected glyphs change
        // with it.
        for (char& b : fonts) b = static_cast<char>(~b);
        dir.Write("vitrano.fnt", fonts);
    });
    ChooseFont('R').Then([&] { EXPECT_TRUE(GlyphsAreFont(2)); });
    script().Press(Key::kEnter);
    RunDesigner();
}

TEST_F(FontTest, TheDataDirectoryServesWhenTheCurrentOneHasNoFontFile) {
    testing_harness::TempDirectory data;
    data.Write("VITRANO.FNT", fonts);
    // The first directory does not exist, so the search has to go past it to reach the second.
    run.machine.dos.dataDirectories = {dir.str() + "/missing", data.str()};
    StartInColor();
    ChooseFont('H').Then([&] { EXPECT_TRUE(GlyphsAreFont(3)); });
    script().Press(Key::kEnter);
    RunDesigner();
}

TEST_F(FontTest, NoFontFileIsReportedAndNoFileIsLeftBehind) {
    // A copy, not a reference, so it still holds the glyphs from before the run when compared at
    // the end.
    const auto glyphs = run.machine.glyphs;
    StartInColor();
    ChooseFont('H').Then([&] {
        EXPECT_NE(run.Row(10).find("Can't find VITRANO.FNT"), std::string::npos);
        EXPECT_EQ(run.Char(10, 26), 0xB3);  // the box's left edge: columns 27..54
        EXPECT_TRUE(run.machine.PointerShown());
    });
    script().Press(Key::kEnter);
    // The number was set all the same: a save records font 3.
    Choose('F', 'A').Type("F").Press(Key::kEnter).Press(Key::kEnter);
    // The run ended because the script had no more steps, not because the missing file stopped the
    // designer.
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
    EXPECT_EQ(run.machine.glyphs, glyphs);
    // The whole listing is compared, so a VITRANO.FNT created by the failed open would show up
    // here.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"F.VTD"});
    // The substring runs to the end of the file, so this also fixes its length at 4061 bytes. The
    // last two are the font number as a word, low byte first.
    EXPECT_EQ(dir.Read("F.VTD").substr(4059), std::string("\x03\x00", 2));
}

// Each case asks for font 2, which lies in bytes 4096 to 8191; the file cut to 5000 bytes holds
// only the first 904 of them. The pipe has no writer, so a plain blocking open for reading would
// hang the test instead of giving an error.
TEST_F(FontTest, FontFileErrorsAreReportedAndTheDesignerCarriesOn) {
    struct Case {
        const char* what;
        // Called from a script step, just before the font is chosen, so that each case finds its
        // own file or fault in place.
        std::function<void()> arrange;
        const char* message;
    } cases[] = {
        {"a directory of that name",
         [&] { std::filesystem::create_directory(dir.path() / "VITRANO.FNT"); },
         "Path/File access error"},
        {"a pipe of that name", [&] { ::mkfifo((dir.path() / "VITRANO.FNT").c_str(), 0644); },
         "Path/File access error"},
        {"a device of that name",
         [&] { std::filesystem::create_symlink("/dev/zero", dir.path() / "VITRANO.FNT"); },
         "Path/File access error"},
        {"a file too short", [&] { dir.Write("VITRANO.FNT", fonts.substr(0, 5000)); },
         "Input past end of file"},
        {"no permission", [&] { faults.Fail(platform::FileFaults::kOpen, EACCES); },
         "Permission denied"},
        {"a read error",
         [&] {
             // The file has to be there and whole, so that the open succeeds and the error comes
             // from the read.
             dir.Write("VITRANO.FNT", fonts);
             faults.Fail(platform::FileFaults::kRead, EIO);
         },
         "Device I/O error"},
        {"a drive not ready", [&] { faults.Fail(platform::FileFaults::kOpen, ENOMEDIUM); },
         "The drive is not ready. Check the drive!"},
        {"a bad drive", [&] { faults.Fail(platform::FileFaults::kOpen, ENODEV); },
         "The drive you named is unavailable."},
        {"too many open files", [&] { faults.Fail(platform::FileFaults::kOpen, EMFILE); },
         "Too many files"},
    };
    const auto glyphs = run.machine.glyphs;
    StartInColor();
    for (const Case& c : cases) {
        script().Then([&] {
            std::error_code ignored;
            // Clears what the case before left: a directory, a pipe, a link or a file. For the
            // link to /dev/zero only the link goes, not its target. The error code overload keeps
            // a failure from throwing inside the script.
            std::filesystem::remove_all(dir.path() / "VITRANO.FNT", ignored);
            c.arrange();
        });
        ChooseFont('R').Then([&] {
            EXPECT_TRUE(ScreenShows(c.message)) << c.what;
            // A failed load must leave the glyphs untouched, including after the short file, where
            // part of the font could be read.
            EXPECT_EQ(run.machine.glyphs, glyphs) << c.what;
        });
        script().Press(Key::kEnter);
    }
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(FontTest, AnUnexpectedErrorShowsTheFatalScreen) {
    dir.Write("VITRANO.FNT", fonts);
    StartInColor();
    // An error the trap does not know, as no file service error now is.
    script().Then([] { designer::FontErrorTrap().Trap(platform::kBadRecordNumber); });
    const platform::ProgramEnd end = RunDesigner();
    EXPECT_EQ(end.status, 1);
    const char* lines[] = {"(Unresolved Error encountered)",
                           "Please Send SASE along with Discription",
                           "of your computer and what you did when this", "Error was encounterd."};
    // Only the start of each row is compared, so what follows the text is left open.
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(run.Row(row).substr(0, std::string(lines[row - 1]).size()), lines[row - 1]);
    EXPECT_EQ(run.Row(5), std::string(80, ' '));
    EXPECT_NE(run.Row(7).find("Issue tracker"), std::string::npos);
    EXPECT_EQ(run.Attr(1, 1), 0x70);
    EXPECT_EQ(run.Row(10), std::string(80, ' '));
    // ASSERT rather than EXPECT, because back() on an empty log would be undefined.
    ASSERT_EQ(run.machine.speakerLog.size(), 1u);  // one beep
    EXPECT_EQ(run.machine.speakerLog.back().kind, platform::SpeakerEvent::kBeep);
}

using ViewerTest = FontTest;

TEST_F(ViewerTest, ShowsEveryDesignWithItsNoteThenTheScreenAsItWas) {
    // B.VTD records font 4, so the show needs the font file to load it from.
    dir.Write("VITRANO.FNT", fonts);
    dir.Write("a.vtd", DesignFileBytes("a.vtd", 0x4F, {{10, 10, 'a', 0x4F}}, 0));
    dir.Write("B.VTD", DesignFileBytes("B.VTD", 0x2E, {{10, 10, 'b', 0x2E}}, 4));
    dir.Write("C.VTD", "not a design at all");
    dir.Write("D.VTD", DesignFileBytes("D.VTD", 0x3F, {{1, 1, 'd', 0x3F}}, 0));
    StartInColor();
    std::string screen, attributes;
    script().Type("mine").Then([&] {
        screen = run.Screen();
        attributes = run.Attributes();
    });
    // Any key goes on, as the note says: a letter, a digit, an arrow; and so
    // does a click.
    struct Note {
        const char* name;
        char atTenTen;
        // Queues the input that dismisses this note, a different kind for each.
        std::function<void(platform::Script&)> goOn;
    } notes[] = {{"A.VTD", 'a', [](auto& s) { s.Type("x"); }},
                 {"B.VTD", 'b', [](auto& s) { s.Type("7"); }},
                 {"C.VTD", 'b', [](auto& s) { s.Press(Key::kRight); }},
                 {"D.VTD", ' ', [](auto& s) { s.Click(12, 40); }}};
    Choose('F', 'V');
    int shown = 0;
    for (const Note& n : notes) {
        script().Then([&] {
            ++shown;
            EXPECT_NE(run.Row(19).find(" * Press any Key *"), std::string::npos) << n.name;
            EXPECT_NE(run.Row(20).find(n.name), std::string::npos) << n.name;
            EXPECT_NE(run.Row(21).find("Tab: hide  Esc: end"), std::string::npos) << n.name;
            // C.VTD is no design, so B's picture stays under its note; D.VTD has its one character
            // at row 1, column 1, which leaves this cell blank.
            EXPECT_EQ(run.Char(10, 10), n.atTenTen) << n.name;
        });
        n.goOn(script());
    }
    script().Then([&] {
        EXPECT_EQ(run.Screen(), screen);
        EXPECT_EQ(run.Attributes(), attributes);
        EXPECT_TRUE(GlyphsAreFont(4));  // the last design's font stays
        EXPECT_TRUE(run.machine.PointerShown());
    });
    RunDesigner();
    // Checks in a step that never ran cannot fail, so the count proves that all four notes came
    // up.
    EXPECT_EQ(shown, 4);
}

// Tab puts the note away, so that the whole design shows, and brings it
// back; Escape ends the show at once, the screen as it was.
TEST_F(ViewerTest, TabHidesTheNoteAndEscapeEndsTheShow) {
    // The character stands at row 20, column 8, under the note, so it can be seen only while the
    // note is hidden.
    for (const char* name : {"A.VTD", "B.VTD"})
        dir.Write(name, DesignFileBytes(name, 0x4F, {{20, 8, 'q', 0x4F}}, 0));
    StartInColor();
    std::string screen;
    script().Type("mine").Then([&] { screen = run.Screen(); });
    Choose('F', 'V').Then([&] { EXPECT_NE(run.Row(20).find("A.VTD"), std::string::npos); });
    script().Press(Key::kTab).Then([&] {
        EXPECT_EQ(run.Row(20).find("A.VTD"), std::string::npos);
        EXPECT_EQ(run.Char(20, 8), 'q');  // the design where the note stood
    });
    script().Press(Key::kTab).Then(
        [&] { EXPECT_NE(run.Row(20).find("A.VTD"), std::string::npos); });
    bool ended = false;
    script().Press(Key::kEscape).Then([&] {
        ended = true;
        EXPECT_EQ(run.Screen(), screen);  // B.VTD was never shown
    });
    RunDesigner();
    EXPECT_TRUE(ended);
}

TEST_F(ViewerTest, AnOnlyMatchThatIsNoDesignShowsItsNoteOverTheScreen) {
    dir.Write("JUNK.VTD", std::string(5000, 'j'));
    StartInColor();
    std::string screen, bar;
    script().Type("mine").Then([&] {
        screen = run.Screen();
        bar = run.Row(1);
    });
    Choose('F', 'V').Then([&] {
        EXPECT_NE(run.Row(20).find("JUNK.VTD"), std::string::npos);
        EXPECT_EQ(run.Row(2).substr(0, 4), "mine");  // the screen stays under the note
        // The note leaves the menu bar alone too.
        EXPECT_EQ(run.Row(1), bar);
    });
    script().Press(Key::kEnter).Then([&] { EXPECT_EQ(run.Screen(), screen); });
    RunDesigner();
}

TEST_F(ViewerTest, NoDesignFilesIsSaid) {
    StartInColor();
    Choose('F', 'V').Then([&] { EXPECT_TRUE(ScreenShows("File not found.")); });
    script().Press(Key::kEnter);
    RunDesigner();
}

// A design that cannot be read is passed over like a file without the
// signature: its note comes over the previous picture, the show goes on, and
// the screen is as before at the end.
TEST_F(ViewerTest, AnUnreadableDesignIsPassedOverAndTheShowGoesOn) {
    using F = platform::FileFaults;
    struct Case {
        const char* what;
        // By the time it runs, B.VTD is already part of the show: its note still comes up when the
        // file has been deleted.
        std::function<void()> spoil;  // B.VTD, while A's note is up
    } cases[] = {
        {"a read error", [&] { faults.Fail(F::kRead, EIO, 0, "B.VTD"); }},
        {"no permission", [&] { faults.Fail(F::kOpen, EACCES, 0, "B.VTD"); }},
        {"gone", [&] { std::filesystem::remove(dir.path() / "B.VTD"); }},
        {"a pipe now",
         [&] {
             std::filesystem::remove(dir.path() / "B.VTD");
             ::mkfifo((dir.path() / "B.VTD").c_str(), 0644);
         }},
    };
    StartInColor();
    std::string screen, attributes;
    script().Type("mine").Then([&] {
        screen = run.Screen();
        attributes = run.Attributes();
    });
    for (const Case& c : cases) {
        script().Then([&] {
            // The round before may have left a pipe here, and opening that for writing would wait
            // for a reader. Where the file is already gone, remove just returns false.
            std::filesystem::remove(dir.path() / "B.VTD");
            dir.Write("A.VTD", DesignFileBytes("A.VTD", 0x4F, {{10, 10, 'a', 0x4F}}, 0));
            dir.Write("B.VTD", DesignFileBytes("B.VTD", 0x2E, {{10, 10, 'b', 0x2E}}, 0));
            dir.Write("C.VTD", DesignFileBytes("C.VTD", 0x3F, {{10, 10, 'c', 0x3F}}, 0));
        });
        Choose('F', 'V').Then([&] {
            EXPECT_NE(run.Row(20).find("A.VTD"), std::string::npos) << c.what;
            c.spoil();
        });
        script().Press(Key::kEnter).Then([&] {
            EXPECT_NE(run.Row(20).find("B.VTD"), std::string::npos) << c.what;
            // B's own picture would put a 'b' here.
            EXPECT_EQ(run.Char(10, 10), 'a') << c.what;  // the previous picture stays
        });
        script().Press(Key::kEnter).Then([&] {
            EXPECT_NE(run.Row(20).find("C.VTD"), std::string::npos) << c.what;
            EXPECT_EQ(run.Char(10, 10), 'c') << c.what;
        });
        script().Press(Key::kEnter).Then([&] {
            EXPECT_EQ(run.Screen(), screen) << c.what;
            EXPECT_EQ(run.Attributes(), attributes) << c.what;
            EXPECT_TRUE(run.machine.PointerShown()) << c.what;
            // Otherwise the fault set for B.VTD could carry over into the next round.
            faults.Clear();
        });
    }
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

}  // namespace
