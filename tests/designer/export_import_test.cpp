// The exports and imports of the File menu, driven as a user drives them:
// the dialogs, the files written and read, refusals and file errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <functional>
#include <string>

#include "designer/canvas.h"
#include "designer/changes.h"
#include "designer/designer_state.h"
#include "formats/foreign_screens.h"
#include "formats/png_file.h"
#include "formats/screen_exports.h"
#include "formats/text_screen.h"
#include "machine/dos.h"
#include "machine/frame_renderer.h"
#include "machine/machine.h"
#include "tests/designer/designer_fixture.h"
#include "tests/formats/picture_samples.h"

namespace {

using testing_harness::DesignerTest;
using Key = platform::Key;

// Tests fill a queue of keys and checks and then call RunDesigner, which plays it; the checks
// handed to Then run at that point in the play, between the keys before and after them. So a file
// is put in dir before the run, and what a check stores in a local variable can be examined once
// the run has returned.
class ExportImportTest : public DesignerTest {
protected:
    // The design's cells as the program holds them, row 1 included.
    std::function<void()> KeepDesign(std::string& cells) {
        // The string is captured by reference and filled when the script gets there, so it must
        // outlive the run and stays empty if the step is never reached. The design image starts
        // with two bytes that are not cells, and substr skips them.
        return [&cells] { cells = designer::DesignImage().substr(2, formats::kScreenBytes); };
    }
    // Rows and columns count from 1, and a cell is its character byte followed by its attribute
    // byte. The cast matters where char is signed: 0xDA would otherwise come out negative and
    // never equal the code expected.
    uint8_t DesignChar(const std::string& cells, int row, int column) {
        return static_cast<uint8_t>(cells[platform::CellOffset(row, column)]);
    }
    // The attribute holds the background in the high half and the foreground in the low half: 0x17
    // is 7 on 1. The cells must have been filled before this is called, for nothing checks the
    // offset.
    uint8_t DesignAttr(const std::string& cells, int row, int column) {
        return static_cast<uint8_t>(cells[platform::CellOffset(row, column) + 1]);
    }
};

// A SAUCE record's date is the day's: the file's own, checked for its form,
// stands as a mark, so that the comparison holds at midnight too.
constexpr const char* kDateMark = "DDDDDDDD";
// A SAUCE record is the last 128 bytes of a file, with its date of eight digits at offset 82. In a
// file of 4128 bytes the record starts at 4000 and the date covers bytes 4082 to 4089. A file that
// is shorter, or has no such record, comes back as it was, so the exports without a date pass
// through here too.
std::string WithoutDate(std::string file) {
    if (file.size() < 128 || file.compare(file.size() - 128, 7, "SAUCE00") != 0) return file;
    const size_t date = file.size() - 128 + 82;
    // The digits are checked before the mark goes over them, since afterwards a malformed date
    // could not be told from a good one. The cast keeps isdigit within the values it is defined
    // for.
    for (size_t i = date; i < date + 8; ++i) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(file[i])));
    return file.replace(date, 8, kDateMark);
}

// One export: the keys that lead to its dialog, the title and file name looked for on the screen,
// and a function giving the bytes the file must hold. That function is called after the run, with
// the cells the design held just before the export.
struct ExportCase {
    const char* what;
    std::function<void(platform::Script&)> choose;
    const char* title;
    const char* file;
    std::function<std::string(const std::string& cells)> expected;
};

// The File menu from the keyboard: Alt+F, then Down to the item.
std::function<void(platform::Script&)> FileItemByDown(int downs) {
    // The count is captured by value because the returned function is called long after
    // FileItemByDown has returned.
    return [downs](platform::Script& s) {
        s.Alt('F');
        for (int i = 0; i < downs; ++i) s.Press(Key::kDown);
        s.Press(Key::kEnter);
    };
}

// A case gets a directory and a run of its own, so the list of files at the end shows what this
// one export wrote beside the saved design.
TEST_F(ExportImportTest, EachExportAsksForANameAndWritesItsFile) {
    const ExportCase cases[] = {
        {"BASIC", [](platform::Script& s) { s.Alt('F').Type("B"); }, "Save As .BAS", "PIC.BAS",
         [](const std::string& cells) { return formats::ExportBasic(cells, "PIC.VTD", 0); }},
        {"C", [](platform::Script& s) { s.Alt('F').Type("C"); }, "Save As .C", "PIC.C",
         [](const std::string& cells) { return formats::ExportC(cells, "PIC.C", 0); }},
        {"batch", FileItemByDown(6), "Save As .BAT", "PIC.BAT",
         [](const std::string& cells) { return formats::ExportBatch(cells); }},
        {"ANSI art", FileItemByDown(7), "Save As .ANS", "PIC.ANS",
         [](const std::string& cells) { return formats::ExportAnsi(cells, "PIC.VTD", kDateMark); }},
        {"BIN", FileItemByDown(8), "Save As .BIN", "PIC.BIN",
         [](const std::string& cells) { return formats::ExportBin(cells, "PIC.VTD", kDateMark); }},
        {"XBin in the font in force", FileItemByDown(9), "Save As .XB", "PIC.XB",
         [](const std::string& cells) {
             std::string glyphs;
             // The font is handed over as one string, glyph after glyph in the order of the
             // character codes.
             for (const platform::Glyph& g : platform::PowerOnGlyphs()) glyphs.append(g.begin(), g.end());
             return formats::ExportXBin(cells, glyphs);
         }},
        {"a picture as the window shows it", FileItemByDown(11), "Save As .PNG", "PIC.PNG",
         [](const std::string& cells) {
             std::array<uint8_t, platform::kVideoBytes> page;
             // The count is the page's size and not the string's, so cells must hold at least
             // kVideoBytes; an empty string here would be read past its end.
             std::copy_n(cells.begin(), page.size(), page.begin());
             std::string png, error;
             // 640 by 350 pixels is the screen of 80 columns of 8 pixels and 25 rows of 14 lines.
             EXPECT_TRUE(formats::EncodePng(
                 {640, 350, platform::RasteriseScreen(page, platform::PowerOnGlyphs(), 1)},
                 platform::kEgaPalette, png, error));
             return png;
         }},
        {"UTF-8 text", [](platform::Script& s) { s.Alt('F').Type("T"); }, "Save As .TXT", "PIC.TXT",
         [](const std::string& cells) {
             return formats::ExportText(cells, 80, formats::TextColours::kSixteen);
         }},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing_harness::TempDirectory here;
        testing_harness::HeadlessRun fresh;
        fresh.machine.dos.currentDirectory = here.str();
        std::string cells;
        // A design with a little on it, saved as PIC.VTD: the export offers PIC.
        fresh.script()
            .Press(Key::kEnter)
            .Type("Hi%|")
            .Alt('F')
            .Type("A")
            .Type("PIC")
            .Press(Key::kEnter);
        // The cells are kept after the save and before the export's menu opens, so they are the
        // design itself and hold nothing of a dialog drawn over it.
        fresh.script().Press(Key::kEnter).Then([&] {
            cells = designer::DesignImage().substr(2, formats::kScreenBytes);
        });
        // This adds the case's keys to the same queue; the menu opens later, inside fresh.Run.
        c.choose(fresh.script());
        fresh.script().Then([&] {
            EXPECT_NE(fresh.Screen().find(c.title), std::string::npos) << fresh.Screen();
            EXPECT_NE(fresh.Screen().find(c.file), std::string::npos) << "the offered name";
        });
        // Enter alone accepts the offered name, which shows that the name of the saved design was
        // carried over with the export's own extension.
        fresh.script().Press(Key::kEnter).Then([&] {
            EXPECT_NE(fresh.Screen().find(std::string("Saved: ") + c.file), std::string::npos);
        });
        fresh.script().Press(Key::kEnter);
        fresh.Run([] { designer::StartDesigner(); });
        // A missing file ends the whole test here, the later cases included, since there would be
        // nothing to compare.
        ASSERT_TRUE(here.Exists(c.file));
        // The design's own row 1 (blank in the start colours, 15 on 1) is
        // kept under the bar and exported, never the bar.
        std::string blankRow;
        // 0x1F is foreground 15 on background 1, and 80 cells of two bytes make the 160 bytes
        // compared.
        for (int i = 0; i < 80; ++i) blankRow += " \x1F";
        EXPECT_EQ(cells.substr(0, 160), blankRow);
        // The expected bytes were built with the mark for a date, so both sides carry the same
        // eight letters where the file has a SAUCE record.
        EXPECT_EQ(WithoutDate(here.Read(c.file)), c.expected(cells));
        std::vector<std::string> written{c.file, "PIC.VTD"};
        // The place of PIC.VTD depends on the case: PIC.ANS sorts before it and PIC.XB after it.
        // Comparing the whole list also catches a stray file left by the writing.
        std::sort(written.begin(), written.end());
        EXPECT_EQ(here.Entries(), written);
    }
}

// Save As with a name of an export's kind says which export writes it and
// asks again; nothing is written.
TEST_F(ExportImportTest, SaveAsNamesTheExportOfAForeignExtension) {
    StartInColor();
    // The name is typed in small letters and the message names the extension in capitals, so the
    // match must not depend on case.
    Choose('F', 'A').Type("title.ans").Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("A name ending .ANS belongs to File, Save As .ANS."));
    });
    // Enter closes the message, and the dialog must come back with the name exactly as typed,
    // still in small letters.
    script().Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("Save As"));
        EXPECT_TRUE(ScreenShows("title.ans")) << "the name to be mended";
    });
    script().Press(Key::kEscape);
    RunDesigner();
    EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(ExportImportTest, AnEmptyNameIsRefusedAndTheDialogAsksAgain) {
    StartInColor();
    // This design was never saved, so there is no name to offer and Enter sends an empty field.
    Choose('F', 'B').Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("Invalid file specification."));
    });
    script().Press(Key::kEnter).Then([&] { EXPECT_TRUE(ScreenShows("Save As .BAS")); });
    // The name is typed without an extension; the dialog adds .BAS, as the message and the
    // directory both show.
    script().Type("ART").Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("Saved: ART.BAS"));
    });
    script().Press(Key::kEnter);
    RunDesigner();
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"ART.BAS"});
}

TEST_F(ExportImportTest, CancelWritesNothing) {
    StartInColor();
    // A name is already typed when Escape comes, so the test covers leaving a filled dialog and
    // not just an empty one.
    Choose('F', 'C').Type("X").Press(Key::kEscape).Then([&] {
        EXPECT_FALSE(ScreenShows("Save As .C"));
    });
    RunDesigner();
    EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(ExportImportTest, AFileNotToBeReplacedBringsTheDialogBackWithTheNameTyped) {
    dir.Write("OTHER.C", "old contents");
    StartInColor();
    Choose('F', 'C').Type("OTHER").Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("OTHER.C exists. Replace it?"));
    });
    // "No", the default: the dialog again, holding the name to be mended.
    script().Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("Save As .C"));
        EXPECT_TRUE(ScreenShows("OTHER.C"));
    });
    // The field holds OTHER.C. The two Backspaces at its end take away the C and the dot, the 2
    // makes it OTHER2, and the extension is added again to give OTHER2.C.
    script().Press(Key::kEnd).Press(Key::kBackspace).Press(Key::kBackspace).Type("2");
    script().Press(Key::kEnter).Then([&] { EXPECT_TRUE(ScreenShows("Saved: OTHER2.C")); });
    script().Press(Key::kEnter);
    RunDesigner();
    // The refused file must keep its bytes, even though the export went on to succeed under
    // another name.
    EXPECT_EQ(dir.Read("OTHER.C"), "old contents");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"OTHER.C", "OTHER2.C"}));
}

TEST_F(ExportImportTest, AFileErrorIsShownAndTheOldFileStays) {
    dir.Write("OLD.C", "old contents");
    StartInColor();
    // A directory that is not there.
    Choose('F', 'C').Type("NODIR\\PIC").Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("Path not found"));
    });
    script().Press(Key::kEnter);
    // The disk fills while the new contents are written over OLD.C.
    Choose('F', 'C').Type("OLD").Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("OLD.C exists. Replace it?"));
        // The fault is set from within the script, once the question is on the screen, so that
        // nothing written earlier in the run uses up its allowance.
        faults.DiskFullAfter(100);
    });
    // The answer starts on No, so Left is needed before Enter to agree to the replacement.
    script().Press(Key::kLeft).Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("Disk full"));
    });
    script().Press(Key::kEnter);
    RunDesigner();
    // The failed export may leave neither a cut-off OLD.C nor a second, half-written file beside
    // it.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"OLD.C"});
    EXPECT_EQ(dir.Read("OLD.C"), "old contents");
}

TEST_F(ExportImportTest, ImportTextWritesTheLinesFromTheCursorInTheDrawingColours) {
    // The three lines end in three ways: with CR LF, with LF alone and with the end of the file.
    // The middle one is three box-drawing characters in UTF-8, three bytes each, which must become
    // one cell each.
    dir.Write("NOTE.TXT", "ab\tc\r\n\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\nlast");
    StartInColor();
    // Typing goes where the pointer is, and so does the text.
    script().MoveTo(4, 3);
    Choose('F', 'I').Then([&] {
        EXPECT_TRUE(ScreenShows("Import Text"));
        EXPECT_TRUE(ScreenShows("*.TXT"));
    });
    // The first Enter sends the pattern and brings up the list of matching files; the second takes
    // the file.
    script().Press(Key::kEnter).Then([&] { EXPECT_TRUE(ScreenShows("NOTE.TXT")); });
    std::string cells;
    script().Press(Key::kEnter).Then(KeepDesign(cells));
    RunDesigner();
    // Were the cells never kept, the string would be empty and the lookups below would read
    // outside it, so the test stops here instead.
    ASSERT_EQ(cells.size(), formats::kScreenBytes);
    EXPECT_EQ(DesignChar(cells, 4, 3), 'a');
    EXPECT_EQ(DesignChar(cells, 4, 4), 'b');
    // Tab stops count from the column where the text starts, not from the screen's edge: a and b
    // stand at offsets 0 and 1, the tab leads to offset 8, and 3 + 8 is column 11.
    EXPECT_EQ(DesignChar(cells, 4, 11), 'c');
    EXPECT_EQ(DesignAttr(cells, 4, 11), 0x17) << "white on blue, the drawing colours";
    // The box corner arrives as a three-byte UTF-8 character and is stored as the single code 0xDA
    // of the screen's character set.
    EXPECT_EQ(DesignChar(cells, 5, 3), 0xDA);
    EXPECT_EQ(DesignChar(cells, 5, 4), 0xC4);
    EXPECT_EQ(DesignChar(cells, 5, 5), 0xBF);
    // The last line has no line end and must still be written: l, a, s and t fall on columns 3 to
    // 6.
    EXPECT_EQ(DesignChar(cells, 6, 6), 't');
    EXPECT_EQ(DesignChar(cells, 4, 2), ' ') << "nothing left of the cursor";
}

TEST_F(ExportImportTest, ImportTextSaysHowManyLinesDidNotFit) {
    std::string text;
    // The text ends with a line end, which must not count as a line more: 30 lines are expected,
    // not 31.
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
    dir.Write("LONG.TXT", text);
    StartInColor().MoveTo(2, 1);
    std::string cells;
    // From row 2 there is room for rows 2 to 25, which is 24 lines, so 6 of the 30 are left over.
    Choose('F', 'I').Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("6 lines did not fit below the design."));
    });
    script().Press(Key::kEnter).Then(KeepDesign(cells));
    // One undo step takes the whole import back.
    std::string undone;
    script().Ctrl('Z').Then(KeepDesign(undone));
    RunDesigner();
    ASSERT_EQ(cells.size(), formats::kScreenBytes);
    EXPECT_EQ(DesignChar(cells, 25, 6), '2') << "line 24 on the last row";
    EXPECT_EQ(DesignChar(cells, 25, 7), '4');
    // The first and the last row written are both looked at, so an undo that took back one line at
    // a time would fail here.
    EXPECT_EQ(DesignChar(undone, 2, 1), ' ');
    EXPECT_EQ(DesignChar(undone, 25, 6), ' ');
}

TEST_F(ExportImportTest, ImportTextOfAFileWithoutTextSaysSoAndChangesNothing) {
    dir.Write("EMPTY.TXT", "");
    StartInColor();
    Choose('F', 'I').Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("The file holds no text."));
    });
    script().Press(Key::kEnter).Then([&] {
        EXPECT_FALSE(designer::DesignChanged()) << "no step to undo, nothing to save";
    });
    RunDesigner();
}

TEST_F(ExportImportTest, ConvertAsksFirstWhenTheDesignHasChanged) {
    dir.Write("ART.BIN", std::string(4000, 'x'));
    // The typed letter makes the design a changed one, and as it was never saved the question
    // calls it UNTITLED.
    StartInColor().Type("Q");  // at the cursor's first place, row 2 column 1
    Choose('F', 'P').Then([&] { EXPECT_TRUE(ScreenShows("Save changes to UNTITLED?")); });
    // Escape at the question gives up the whole command: the file dialog must not follow, and the
    // letter must still be there.
    script().Press(Key::kEscape).Then([&] {
        EXPECT_FALSE(ScreenShows("Convert Pembrin"));
        EXPECT_EQ(run.Char(2, 1), 'Q');
    });
    RunDesigner();
}

TEST_F(ExportImportTest, AFileThatCannotBeReadIsShownAndChangesNothing) {
    dir.Write("NOTE.TXT", "text");
    dir.Write("ART.BIN", std::string(4000, 'x'));
    StartInColor();
    std::string before, after;
    script().Then(KeepDesign(before));
    for (const char item : {'I', 'P'}) {
        Choose('F', item);
        // Convert's field starts with three characters, which the Backspaces clear. The new
        // pattern keeps NOTE.TXT out of the list, so that Enter picks ART.BIN.
        if (item == 'P')
            script()
                .Press(Key::kBackspace)
                .Press(Key::kBackspace)
                .Press(Key::kBackspace)
                .Type("*.BIN");
        // The fault is set while the list is already showing, so that it strikes the reading of
        // the chosen file and not the steps that lead to it.
        script().Press(Key::kEnter).Then([&] {
            faults.Fail(platform::FileFaults::kRead, EIO);  // the read after the open
        });
        script().Press(Key::kEnter).Then([&] {
            EXPECT_TRUE(ScreenShows("Device I/O error")) << item;
        });
        script().Press(Key::kEnter);
    }
    script().Then(KeepDesign(after));
    RunDesigner();
    EXPECT_EQ(before, after);
    // Two strings that were never filled would also be equal, so this shows that the comparison
    // above had something to compare.
    EXPECT_FALSE(before.empty());
}

TEST_F(ExportImportTest, ConvertReplacesTheDesignAsOpenDoes) {
    std::string screen(formats::kScreenBytes, '\0');
    for (size_t i = 0; i < screen.size(); i += 2) {
        screen[i] = static_cast<char>(i / 2 % 256);
        // 97 is odd, so 256 cells in a row run through all 256 attributes. Cell 3, for example,
        // holds character 3 and attribute 291 % 256 = 35.
        screen[i + 1] = static_cast<char>(i / 2 * 97 % 256);
    }
    dir.Write("ART.ANS", formats::ExportAnsi(screen, "ART", "20260101"));
    // The expected screen is what the reader makes of the same bytes, not the screen they were
    // made from, so the test does not ask that ANSI art keep every cell unchanged.
    const std::string shown =
        formats::ReadAnsi(formats::ExportAnsi(screen, "ART", "20260101")).screen;
    StartInColor();
    // A design saved first, so Convert has nothing to ask.
    script().Alt('F').Type("A").Type("MINE").Press(Key::kEnter).Press(Key::kEnter);
    std::string cells;
    Choose('F', 'P').Then([&] { EXPECT_TRUE(ScreenShows("Convert Pembrin")); });
    script().Press(Key::kEnter).Then([&] { EXPECT_TRUE(ScreenShows("ART.ANS")); });
    // The two checks run one after the other with no key between them, so the cells and the title
    // are taken from the same moment. The name MINE must be gone from the bar, or a later Save
    // could go over that file.
    script().Press(Key::kEnter).Then(KeepDesign(cells)).Then([&] {
        EXPECT_EQ(run.Row(1).substr(61, 10), "(UNTITLED)");
    });
    // Untitled: Save asks for Save As.
    Choose('F', 'S').Then([&] { EXPECT_TRUE(ScreenShows("Select Save As.")); });
    script().Press(Key::kEnter);
    RunDesigner();
    EXPECT_EQ(cells, shown);
}

TEST_F(ExportImportTest, ConvertRefusesDamagedAndUnknownFilesAndChangesNothing) {
    // BAD.XB promises 80 by 25 cells in its header and then holds two bytes of them. The length 11
    // is given because the header contains zero bytes, at the first of which a plain C string
    // would end.
    const std::pair<const char*, std::string> files[] = {
        {"BAD.XB", std::string("XBIN\x1A\x50\x00\x19\x00\x10\x00", 11) + "ab"},
        {"NOTES.DOC", "just words"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        testing_harness::TempDirectory here;
        here.Write(name, bytes);
        testing_harness::HeadlessRun fresh;
        fresh.machine.dos.currentDirectory = here.str();
        // The reader is asked for its own words, so the test checks that the program shows them
        // and does not fix their wording.
        const std::string refusal = formats::ReadForeignScreen(bytes, name).refusal;
        // An empty text is found in any screen, so without this check the search below would pass
        // whatever was shown.
        ASSERT_FALSE(refusal.empty());
        std::string before, after;
        fresh.script()
            .Press(Key::kEnter)
            .Type("keep")
            .Alt('F')
            .Type("A")
            .Type("MINE")
            .Press(Key::kEnter);
        fresh.script().Press(Key::kEnter).Then([&] {
            before = designer::DesignImage().substr(2, formats::kScreenBytes);
        });
        fresh.script().Alt('F').Type("P");
        for (int i = 0; i < 3; ++i) fresh.script().Press(Key::kBackspace);
        fresh.script().Type(name).Press(Key::kEnter).Press(Key::kEnter).Then([&] {
            EXPECT_NE(fresh.Screen().find(refusal), std::string::npos) << fresh.Screen();
        });
        fresh.script().Press(Key::kEnter).Then([&] {
            after = designer::DesignImage().substr(2, formats::kScreenBytes);
            // A refused file must leave the design's name alone as well as its cells.
            EXPECT_EQ(fresh.Row(1).substr(61, 10), "(MINE.VTD)");
        });
        fresh.Run([] { designer::StartDesigner(); });
        EXPECT_EQ(before, after);
        EXPECT_FALSE(before.empty());
    }
}

TEST_F(ExportImportTest, ConvertTakesTheFirstScreenOfTenMegabytesOfArt) {
    std::string art;
    // A row takes at most 19 bytes here, so ten megabytes hold far more than the 52428 rows that
    // are kept. Rows count from 0, and the colour goes round every eight rows.
    for (int row = 0; art.size() < (10u << 20); ++row)
        art += "\x1b[1;3" + std::to_string(row % 8) + "mrow " + std::to_string(row) + "\r\n";
    dir.Write("BIG.ANS", art);
    StartInColor();
    std::string cells;
    // The picture is shown whole, from its top: as many rows as a picture keeps.
    Choose('F', 'P').Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows(" Rows 1-25 of 52428  Columns 1-80 of 80")) << run.Screen();
    });
    // The user is told of the cut after taking the screen, so one more Enter is needed before the
    // cells are kept.
    script().Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("only its first 52428 rows were read."));
    });
    script().Press(Key::kEnter).Then(KeepDesign(cells));
    RunDesigner();
    ASSERT_EQ(cells.size(), formats::kScreenBytes);
    // Row 24 of the art, bold black: dark grey.
    EXPECT_EQ(cells.substr(platform::CellOffset(25, 1), 12), std::string("r\x08o\x08w\x08 \x08"
                                                                         "2\x08"
                                                                         "4\x08",
                                                                         12));
}

TEST_F(ExportImportTest, ConvertLoadsAnXBinFontOfFourteenLinesAndTakesTheScreenChosen) {
    std::string xbin("XBIN\x1A\x50\x00\x1E\x00\x0E\x02", 11);  // 80 x 30, a 14-line font
    std::string glyphs;
    // All 14 lines of glyph g hold the value g, so a single byte tells which glyph was loaded:
    // glyph 65 begins with 65.
    for (int g = 0; g < 256; ++g) glyphs += std::string(14, static_cast<char>(g));
    xbin += glyphs;
    // Each row is filled with one letter, counted up from A, so a cell shows which row of the file
    // it came from: row 1 is A, row 6 is F.
    for (int i = 0; i < 80 * 30; ++i) xbin += {static_cast<char>('A' + i / 80), 0x1E};
    dir.Write("FONT.XB", xbin);
    // A design in font 3, as it was saved.
    StartInColor().Then([] { designer::State().draw.fontNumber = designer::State().savedFontNumber = 3; });
    std::string cells;
    Choose('F', 'P').Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows(" Rows 1-25 of 30")) << run.Screen();
        EXPECT_EQ(run.machine.glyphs[65][0], 65) << "the view shows the file's font";
    });
    // The last screen of 30 rows starts at row 30 - 25 + 1 = 6.
    script().Press(Key::kEnd).Then([&] { EXPECT_TRUE(ScreenShows(" Rows 6-30 of 30")); });
    script().Press(Key::kEnter).Then([&] {
        EXPECT_TRUE(ScreenShows("The file's font is shown; the design file will not keep it."));
        EXPECT_EQ(run.machine.glyphs[65][0], 65);
        // The design was set to font 3 beforehand, so 0 shows that taking the picture cleared the
        // number and did not just leave it unset.
        EXPECT_EQ(designer::State().draw.fontNumber, 0) << "saved, the design names no font";
    });
    script().Press(Key::kEnter).Then(KeepDesign(cells));
    RunDesigner();
    ASSERT_EQ(cells.size(), formats::kScreenBytes);
    EXPECT_EQ(DesignChar(cells, 1, 1), 'F') << "the file's row 6 is the design's row 1";
    // Row 25 of the design is the file's row 30, whose character is 29 past A.
    EXPECT_EQ(DesignChar(cells, 25, 80), 'A' + 29);
}

TEST_F(ExportImportTest, ConvertCancelledInTheViewPutsTheFontBack) {
    std::string xbin("XBIN\x1A\x50\x00\x1E\x00\x0E\x02", 11);  // 80 x 30, a 14-line font
    // This pattern fills every line of every glyph, so the loaded font cannot be mistaken for the
    // one in force before.
    xbin += std::string(256 * 14, '\x55');
    for (int i = 0; i < 80 * 30; ++i) xbin += {'X', 0x1E};
    dir.Write("FONT.XB", xbin);
    StartInColor();
    const platform::Glyph before = platform::PowerOnGlyphs()['A'];
    Choose('F', 'P').Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.machine.glyphs['A'][0], 0x55);
    });
    // The view has already put the file's font in the machine, so Escape must restore the old one.
    // The whole glyph is compared, not just its first line.
    script().Press(Key::kEscape).Then([&] {
        EXPECT_EQ(run.machine.glyphs['A'], before);
        EXPECT_FALSE(ScreenShows(" Rows "));
    });
    RunDesigner();
}

// A picture of 200 rows paged through: PgDn a screen at a time, the arrows a
// row, a drag of the pointer, Enter taking what shows; Escape takes nothing.
TEST_F(ExportImportTest, ConvertPagesThroughATallPictureAndTakesAnyScreen) {
    std::string art;
    // The last row ends in CR LF too, and the view must still count 200 rows and not 201.
    for (int row = 1; row <= 200; ++row) art += "row " + std::to_string(row) + "\r\n";
    dir.Write("TALL.ANS", art);
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take ? "taken" : "cancelled");
        testing_harness::TempDirectory here;
        testing_harness::HeadlessRun fresh;
        fresh.machine.dos.currentDirectory = here.str();
        here.Write("TALL.ANS", art);
        std::string cells, before;
        auto shows = [&fresh](const std::string& text) {
            return fresh.Screen().find(text) != std::string::npos;
        };
        fresh.script().Press(Key::kEnter).Then([&] {
            before = designer::DesignImage().substr(2, formats::kScreenBytes);
        });
        fresh.script().Alt('F').Type("P").Press(Key::kEnter).Press(Key::kEnter).Then([&] {
            EXPECT_TRUE(shows(" Rows 1-25 of 200  Columns 1-80 of 80")) << fresh.Screen();
        });
        // Seven pages of 25 rows lead from row 1 to row 176, the last place a full screen can
        // start; the eighth must change nothing.
        for (int page = 0; page < 8; ++page) fresh.script().Press(Key::kPageDown);
        fresh.script().Then([&] { EXPECT_TRUE(shows(" Rows 176-200 of 200")); });
        fresh.script().Press(Key::kUp).Press(Key::kUp).Then([&] {
            EXPECT_TRUE(shows(" Rows 174-198 of 200"));
            EXPECT_TRUE(shows("row 175")) << "row 2 of the screen";
        });
        // Dragged down by ten rows: the picture follows the pointer, and the
        // ten rows above come into view.
        fresh.script().Drag(5, 40, {{10, 40}, {15, 40}}).Then([&] {
            // The pointer goes from row 5 to row 15, so the top row moves from 174 back to 164.
            EXPECT_TRUE(shows(" Rows 164-188 of 200")) << fresh.Screen();
        });
        // Home goes to row 1 and Down to row 2. The screen taken therefore differs from the
        // picture's first one, so a Convert that ignored the paging would fail.
        fresh.script().Press(Key::kHome).Press(Key::kDown).Then([&] {
            EXPECT_TRUE(shows(" Rows 2-26 of 200"));
        });
        fresh.script().Press(take ? Key::kEnter : Key::kEscape).Then([&] {
            cells = designer::DesignImage().substr(2, formats::kScreenBytes);
            EXPECT_FALSE(shows(" Rows ")) << "the view is gone";
        });
        fresh.Run([] { designer::StartDesigner(); });
        ASSERT_EQ(cells.size(), formats::kScreenBytes);
        if (take) {
            // Five cells of two bytes are compared. The literal is broken before the digit because
            // a hex escape takes in any hex digit that follows it, and the 2 would become part of
            // \x07.
            EXPECT_EQ(cells.substr(0, 10), std::string("r\x07o\x07w\x07 \x07" "2\x07", 10));
            // With row 2 of the art at the top, row 25 of the design is row 26 of the art.
            EXPECT_EQ(cells.substr(platform::CellOffset(25, 1), 12),
                      std::string("r\x07o\x07w\x07 \x07" "2\x07" "6\x07", 12));
        } else {
            EXPECT_EQ(cells, before) << "nothing taken";
        }
    }
}

// Import Picture: a picture of four colour areas, the dithering chosen, the
// result shown before it is taken; Escape in the preview takes nothing.
TEST_F(ExportImportTest, ImportPictureMakesAPictureADesignAfterItsPreview) {
    // The areas meet at x 320, between columns 40 and 41, and at y 175, halfway down row 13. The
    // cells looked at below lie well away from both borders, so no mixed cell is judged.
    const std::string bmp = testing_samples::Bmp(640, 350, [](int x, int y) -> uint32_t {
        if (y < 175) return x < 320 ? 0xAA0000 : 0x00AA00;
        return x < 320 ? 0x0000AA : 0xFFFFFF;
    });
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take ? "taken" : "cancelled");
        testing_harness::TempDirectory here;
        testing_harness::HeadlessRun fresh;
        fresh.machine.dos.currentDirectory = here.str();
        here.Write("QUAD.BMP", bmp);
        std::string cells, before;
        auto shows = [&fresh](const std::string& text) {
            return fresh.Screen().find(text) != std::string::npos;
        };
        fresh.script().Press(Key::kEnter).Then([&] {
            before = designer::DesignImage().substr(2, formats::kScreenBytes);
        });
        fresh.script().Alt('F').Type("M").Press(Key::kEnter).Press(Key::kEnter).Then([&] {
            EXPECT_TRUE(shows("How are the picture's colours to be mixed?")) << fresh.Screen();
        });
        // "None", two answers left of the default.
        fresh.script().Press(Key::kLeft).Press(Key::kLeft).Press(Key::kEnter).Then([&] {
            EXPECT_TRUE(shows(" Rows 1-25 of 25  Columns 1-80 of 80")) << fresh.Screen();
            // The video memory is read here because the design has not been changed yet. The shift
            // brings the background down and the mask drops the top bit, leaving 4.
            EXPECT_EQ(fresh.machine.videoMemory[platform::CellOffset(5, 10) + 1] >> 4 & 7, 4)
                << "the preview shows the red area";
        });
        fresh.script().Press(take ? Key::kEnter : Key::kEscape).Then([&] {
            cells = designer::DesignImage().substr(2, formats::kScreenBytes);
        });
        fresh.Run([] { designer::StartDesigner(); });
        ASSERT_EQ(cells.size(), formats::kScreenBytes);
        if (!take) {
            EXPECT_EQ(cells, before) << "nothing taken";
            continue;
        }
        EXPECT_EQ(testing_samples::ShownColour(cells, 4, 10), 4) << "red";
        EXPECT_EQ(testing_samples::ShownColour(cells, 4, 60), 2) << "green";
        EXPECT_EQ(testing_samples::ShownColour(cells, 20, 10), 1) << "blue";
        // The mask drops the bright bit, so 7 and 15 both pass, while black 0 and dark grey 8 do
        // not.
        EXPECT_NE(testing_samples::ShownColour(cells, 20, 60) & 7, 0) << "white";
    }
}

}  // namespace
