// Faults on disk for every command that touches files: a disk that fills up,
// a read-only file system, a file that vanishes after the list, I/O errors
// on reading and on writing, a file without permission, a pipe, a device, a
// link to itself or a directory in place of a file. Each time the user is
// told in an alert (or, in the slide show, the file is passed over), the
// designer goes on in its main loop, the design on the screen is as it was,
// and the file the command would have written or read is byte for byte as
// before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "designer/app_menus.h"
#include "menu/menu.h"
#include "testing/file_faults.h"
#include "tests/designer/designer_fixture.h"
#include "window/window.h"

namespace {

using designer::FileItem;
using designer::FontItem;
using platform::FileFaults;
using testing_harness::DesignFileBytes;
using Key = platform::Key;

// The first six commands write a file and the rest read one. The test body lists those six again
// in `writes`, so a new writing command has to be added there as well as to the switch that queues
// its keys.
enum class Command {
    kSave,
    kSaveAs,
    kExportBasic,
    kExportC,
    kExportBatch,
    kExportPicture,
    kOpen,
    kImportText,
    kConvert,
    kImportPicture,
    kFont,
    kExtendedFontSet,
    kSlideShow
};
// The first five faults leave the directory alone and make host calls fail; the last five change
// what stands under the file's name. For a reading command other than kFont, the last five are
// held back until the list is up, because a file already gone could not be picked from it.
enum class Fault {
    kDiskFull,
    kReadOnly,
    kWriteError,
    kReadError,
    kNoPermission,
    kVanished,
    kPipe,
    kDevice,
    kLinkLoop,
    kDirectory
};

// One row of the table. The message is looked for as a piece of text anywhere on the screen, so it
// need not be the whole alert.
struct DiskFaultCase {
    const char* name;
    Command command;
    Fault fault;
    const char* file;     // the file the command writes or reads
    const char* message;  // the alert; null where the file is passed over
};

// GoogleTest finds this by the argument's type when it prints a parameter. Without it a failing
// case would be shown as the raw bytes of the struct, pointers included.
void PrintTo(const DiskFaultCase& c, std::ostream* out) { *out << c.name; }

// The message follows from the fault and not from the command, with one exception: a missing font
// file is reported by name for kFont, while the other commands that raise an alert say "File not
// found". Pipe, device, link loop and directory share one message wherever an alert is expected.
const DiskFaultCase kCases[] = {
    {"SaveOnAFullDisk", Command::kSave, Fault::kDiskFull, "PIC.VTD", "Disk full"},
    {"SaveOnAReadOnlyDisk", Command::kSave, Fault::kReadOnly, "PIC.VTD", "Permission denied"},
    {"SaveWithAWriteError", Command::kSave, Fault::kWriteError, "PIC.VTD", "Device I/O error"},
    {"SaveOverAPipe", Command::kSave, Fault::kPipe, "PIC.VTD", "Path/File access error"},
    {"SaveAsOnAFullDisk", Command::kSaveAs, Fault::kDiskFull, "PIC.VTD", "Disk full"},
    {"SaveAsOnAReadOnlyDisk", Command::kSaveAs, Fault::kReadOnly, "PIC.VTD", "Permission denied"},
    {"SaveAsWithAWriteError", Command::kSaveAs, Fault::kWriteError, "PIC.VTD", "Device I/O error"},
    {"SaveAsOverADevice", Command::kSaveAs, Fault::kDevice, "PIC.VTD", "Path/File access error"},
    {"ExportOnAFullDisk", Command::kExportBasic, Fault::kDiskFull, "PIC.BAS", "Disk full"},
    {"ExportOnAReadOnlyDisk", Command::kExportBasic, Fault::kReadOnly, "PIC.BAS",
     "Permission denied"},
    {"ExportWithAWriteError", Command::kExportBasic, Fault::kWriteError, "PIC.BAS",
     "Device I/O error"},
    {"ExportOverAPipe", Command::kExportBasic, Fault::kPipe, "PIC.BAS", "Path/File access error"},
    {"ExportCOnAFullDisk", Command::kExportC, Fault::kDiskFull, "PIC.C", "Disk full"},
    {"ExportCOnAReadOnlyDisk", Command::kExportC, Fault::kReadOnly, "PIC.C", "Permission denied"},
    {"ExportCWithAWriteError", Command::kExportC, Fault::kWriteError, "PIC.C", "Device I/O error"},
    {"ExportCOverADevice", Command::kExportC, Fault::kDevice, "PIC.C", "Path/File access error"},
    {"ExportBatchOnAFullDisk", Command::kExportBatch, Fault::kDiskFull, "PIC.BAT", "Disk full"},
    {"ExportBatchOnAReadOnlyDisk", Command::kExportBatch, Fault::kReadOnly, "PIC.BAT",
     "Permission denied"},
    {"ExportBatchWithAWriteError", Command::kExportBatch, Fault::kWriteError, "PIC.BAT",
     "Device I/O error"},
    {"ExportBatchOverAPipe", Command::kExportBatch, Fault::kPipe, "PIC.BAT",
     "Path/File access error"},
    {"ExportPictureOnAFullDisk", Command::kExportPicture, Fault::kDiskFull, "PIC.PNG",
     "Disk full"},
    {"ExportPictureWithAWriteError", Command::kExportPicture, Fault::kWriteError, "PIC.PNG",
     "Device I/O error"},
    {"ImportPictureOfALinkLoop", Command::kImportPicture, Fault::kLinkLoop, "PHOTO.BMP",
     "Path/File access error"},
    {"SaveAsOverALinkLoop", Command::kSaveAs, Fault::kLinkLoop, "PIC.VTD",
     "Path/File access error"},
    {"SaveAsOverADirectory", Command::kSaveAs, Fault::kDirectory, "PIC.VTD",
     "Path/File access error"},
    {"OpenALinkLoop", Command::kOpen, Fault::kLinkLoop, "PIC.VTD", "Path/File access error"},
    {"OpenADirectory", Command::kOpen, Fault::kDirectory, "PIC.VTD", "Path/File access error"},
    {"ImportALinkLoop", Command::kImportText, Fault::kLinkLoop, "NOTES.TXT",
     "Path/File access error"},
    {"ConvertADirectory", Command::kConvert, Fault::kDirectory, "ART.ANS",
     "Path/File access error"},
    {"FontFileALinkLoop", Command::kFont, Fault::kLinkLoop, "VITRANO.FNT",
     "Path/File access error"},
    {"ExtendedFontADirectory", Command::kExtendedFontSet, Fault::kDirectory, "VITRANO.FNT",
     "Path/File access error"},
    {"OpenWithAReadError", Command::kOpen, Fault::kReadError, "PIC.VTD", "Device I/O error"},
    {"OpenWithoutPermission", Command::kOpen, Fault::kNoPermission, "PIC.VTD", "Permission denied"},
    {"OpenAVanishedFile", Command::kOpen, Fault::kVanished, "PIC.VTD", "File not found"},
    {"OpenAPipe", Command::kOpen, Fault::kPipe, "PIC.VTD", "Path/File access error"},
    {"OpenADevice", Command::kOpen, Fault::kDevice, "PIC.VTD", "Path/File access error"},
    {"ImportWithAReadError", Command::kImportText, Fault::kReadError, "NOTES.TXT",
     "Device I/O error"},
    {"ImportWithoutPermission", Command::kImportText, Fault::kNoPermission, "NOTES.TXT",
     "Permission denied"},
    {"ImportAVanishedFile", Command::kImportText, Fault::kVanished, "NOTES.TXT", "File not found"},
    {"ImportAPipe", Command::kImportText, Fault::kPipe, "NOTES.TXT", "Path/File access error"},
    {"ImportADevice", Command::kImportText, Fault::kDevice, "NOTES.TXT", "Path/File access error"},
    {"ConvertWithAReadError", Command::kConvert, Fault::kReadError, "ART.ANS", "Device I/O error"},
    {"ConvertWithoutPermission", Command::kConvert, Fault::kNoPermission, "ART.ANS",
     "Permission denied"},
    {"ConvertAVanishedFile", Command::kConvert, Fault::kVanished, "ART.ANS", "File not found"},
    {"ConvertAPipe", Command::kConvert, Fault::kPipe, "ART.ANS", "Path/File access error"},
    {"ConvertADevice", Command::kConvert, Fault::kDevice, "ART.ANS", "Path/File access error"},
    {"FontWithAReadError", Command::kFont, Fault::kReadError, "VITRANO.FNT", "Device I/O error"},
    {"FontWithoutPermission", Command::kFont, Fault::kNoPermission, "VITRANO.FNT",
     "Permission denied"},
    {"FontFileGone", Command::kFont, Fault::kVanished, "VITRANO.FNT", "Can't find VITRANO.FNT"},
    {"FontFileAPipe", Command::kFont, Fault::kPipe, "VITRANO.FNT", "Path/File access error"},
    {"FontFileADevice", Command::kFont, Fault::kDevice, "VITRANO.FNT", "Path/File access error"},
    {"ExtendedFontWithAReadError", Command::kExtendedFontSet, Fault::kReadError, "VITRANO.FNT",
     "Device I/O error"},
    {"ExtendedFontWithoutPermission", Command::kExtendedFontSet, Fault::kNoPermission,
     "VITRANO.FNT", "Permission denied"},
    {"ExtendedFontVanished", Command::kExtendedFontSet, Fault::kVanished, "VITRANO.FNT",
     "File not found"},
    {"ExtendedFontAPipe", Command::kExtendedFontSet, Fault::kPipe, "VITRANO.FNT",
     "Path/File access error"},
    {"ExtendedFontADevice", Command::kExtendedFontSet, Fault::kDevice, "VITRANO.FNT",
     "Path/File access error"},
    {"SlideShowPassesOverAReadError", Command::kSlideShow, Fault::kReadError, "PIC.VTD", nullptr},
    {"SlideShowPassesOverAVanishedFile", Command::kSlideShow, Fault::kVanished, "PIC.VTD", nullptr},
    {"SlideShowPassesOverAPipe", Command::kSlideShow, Fault::kPipe, "PIC.VTD", nullptr},
};

// The change mark's place in the screen's text: just after "(PIC.VTD)" on row 1.
constexpr size_t kChangeMarkAt = 61 + std::string_view("(PIC.VTD)").size();

// GoogleTest builds a new fixture for each row, so directory, machine, fault rules and seen_ start
// fresh. The test body queues keys and callbacks, Spoil puts the fault in place from one of those
// callbacks, and Dismiss then answers windows until none is left.
class DiskFaultTest : public testing_harness::DesignerTest,
                      public ::testing::WithParamInterface<DiskFaultCase> {
protected:
    // The menus as the designer builds them, for their access letters.
    DiskFaultTest() {
        // ChooseMenuItem looks up access letters while the keys are being queued, which is before
        // the designer runs, so the menu tables have to be filled here.
        menu::ResetMenus();
        designer::BuildMenus();
    }
    // ChooseMenuItem presses Right menu - 1 times from File. That count fits the colour bar, where
    // no menu is passed over, so the script has to begin with StartInColor.
    void ChooseItem(int16_t menu, int16_t item) { ChooseMenuItem(menu, item); }
    std::filesystem::path Path(const std::string& name) const { return dir.path() / name; }
    std::string Contents(const std::string& name) const {
        std::error_code loop;  // a link to itself is no file
        return std::filesystem::is_regular_file(Path(name), loop) ? dir.Read(name) : "(not a file)";
    }

    // What stands in for the file or goes wrong with it.
    void Spoil(const DiskFaultCase& c) {
        const std::string file = c.file;
        switch (c.fault) {
            case Fault::kDiskFull: faults.DiskFullAfter(100); break;
            // Both ways to begin a write are refused: creating a temporary file and opening the
            // target itself. The name mkstemp makes up cannot be known beforehand, so that rule
            // carries no name.
            case Fault::kReadOnly:
                faults.Fail(FileFaults::kMkstemp, EROFS, 0, {}, 0);
                faults.Fail(FileFaults::kOpen, EROFS, 0, file, 0);
                break;
            case Fault::kWriteError: faults.Fail(FileFaults::kWrite, EIO, 0, {}, 0); break;
            // The rule names the file because the other reads have to go on working: the slide
            // show must still be able to show A.VTD while PIC.VTD fails.
            case Fault::kReadError: faults.Fail(FileFaults::kRead, EIO, 0, file, 0); break;
            case Fault::kNoPermission: faults.Fail(FileFaults::kOpen, EACCES, 0, file, 0); break;
            case Fault::kVanished: std::filesystem::remove(Path(file)); break;
            case Fault::kPipe:
                // The name has to be free first, since mkfifo fails on an existing one and its
                // result is not looked at here.
                std::filesystem::remove(Path(file));
                ::mkfifo(Path(file).c_str(), 0644);
                break;
            case Fault::kDevice:
                std::filesystem::remove(Path(file));
                // A link reaches a device without the privilege that making a device node takes.
                // /dev/zero never reports an end of file, so a command that simply read to the end
                // would never come back.
                std::filesystem::create_symlink("/dev/zero", Path(file));
                break;
            case Fault::kLinkLoop:
                std::filesystem::remove(Path(file));
                // The target is the bare name, which is resolved from the link's own directory, so
                // PIC.VTD points to PIC.VTD and opening it fails with too many links.
                std::filesystem::create_symlink(file, Path(file));
                break;
            case Fault::kDirectory:
                std::filesystem::remove(Path(file));
                std::filesystem::create_directory(Path(file));
                break;
        }
    }

    // Alerts and questions are answered with Enter until the designer is
    // back in its main loop, and a file to be replaced with Yes (Left of the
    // default No), so that the write meets the fault; the expected alert must
    // be among them.
    void Dismiss(const DiskFaultCase& c, int answered, const std::function<void()>& then) {
        // No window open means the main loop is reached, and the chain of callbacks ends here by
        // handing over to the final checks.
        if (window::CurrentWindow() == 0) return then();
        if (c.message && ScreenShows(c.message)) seen_ = true;
        // With no alert to expect, the proof is the show's note on row 20 naming the file that was
        // passed over.
        if (!c.message && run.Row(20).find(c.file) != std::string::npos) seen_ = true;
        // Answers 0 to 7 are allowed. On the ninth visit the assertion fails and returns, so
        // nothing more is queued and the script runs out, where otherwise an alert that kept
        // returning would be answered forever.
        ASSERT_LT(answered, 8) << "the designer does not come back";
        if (ScreenShows("exists. Replace it?")) script().Press(Key::kLeft);
        // What the next window is can be known only after the designer has handled the key, so
        // this goes on from a callback and not in a loop. The count and `then` are copied because
        // this call has returned by the time the callback runs; the case itself outlives the test.
        script().Press(Key::kEnter).Then([this, &c, answered, then] {
            Dismiss(c, answered + 1, then);
        });
    }

    // Set at whichever step the alert or note appears and never cleared, so later windows do not
    // hide that it was seen.
    bool seen_ = false;
};

// The body mostly queues work: keys and callbacks are played in order once RunDesigner is called
// at the end. Code inside a Then sees the designer at that point of the script, while code outside
// runs before it has started.
TEST_P(DiskFaultTest, IsToldAndLosesNothing) {
    const DiskFaultCase& c = GetParam();
    // This is the one design on disk at the start, so Enter on the open list takes it. The slide
    // show's A.VTD is written only after that open.
    dir.Write("PIC.VTD", DesignFileBytes("PIC.VTD", 0x1E, {{5, 5, 'p', 0x1E}}, 0));
    // The older exports make the replace question come up and give the final comparison real bytes
    // that a failed export could have destroyed.
    dir.Write("PIC.BAS", "10 REM an older export\r\n");
    dir.Write("PIC.C", "/* an older export */\n");
    dir.Write("PIC.BAT", "@ECHO an older export\r\n");
    dir.Write("PIC.PNG", "an older picture");
    dir.Write("PHOTO.BMP", "BM a picture to import");
    dir.Write("NOTES.TXT", "A text to import\r\n");
    dir.Write("ART.ANS", "\x1b[1;33;44mANSI art");
    std::string fonts;
    // Ten blocks of 4096 bytes. Since 4096 * 13 is a multiple of 256, the blocks would be
    // identical without the i / 4096 term; with it, block 0 starts with 0 and block 1 with 1.
    for (int i = 0; i < 10 * 4096; ++i) fonts += static_cast<char>((i * 13 + i / 4096) & 0xFF);
    dir.Write("VITRANO.FNT", fonts);

    StartInColor();
    // The design in PIC.VTD, changed on the screen where a save is to come.
    ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::OpenDesign));
    // Two Enters carry this open through to the end, while the kOpen case below presses one and
    // leaves the list up. It is played before Spoil, so it reads an intact file whatever the
    // fault.
    script().Press(Key::kEnter).Press(Key::kEnter);
    const bool writes = c.command == Command::kSave || c.command == Command::kSaveAs ||
                        c.command == Command::kExportBasic || c.command == Command::kExportC ||
                        c.command == Command::kExportBatch || c.command == Command::kExportPicture;
    // The typed text makes the screen differ from PIC.VTD, so a failed write that lost or reloaded
    // the design would be noticed.
    if (writes) script().Type("new");
    // The show passes over the spoilt file after a design it shows.
    if (c.command == Command::kSlideShow)
        script().Then([&] { dir.Write("A.VTD", DesignFileBytes("A.VTD", 0x2F, {}, 0)); });
    // Filled in by callbacks during the run and read by later ones, all by reference, which holds
    // because RunDesigner returns before this body ends.
    std::string screen, before;
    // A fault that comes once the list was shown is put there; others now.
    const bool afterTheList =
        c.command != Command::kFont &&
        (c.fault == Fault::kVanished || c.fault == Fault::kPipe || c.fault == Fault::kDevice ||
         c.fault == Fault::kLinkLoop || c.fault == Fault::kDirectory) &&
        !writes;
    // Saving over a pipe is spoilt here, before the command starts; opening a pipe waits for the
    // list. A vanished font file is also spoilt here, as choosing Courier shows no list to wait
    // for.
    script().Then([&] {
        screen = run.Screen();
        if (!afterTheList) Spoil(c);
        before = Contents(c.file);  // the file as the fault left it
    });
    // The keys stop at the first window that Dismiss can answer. For the commands with a list, its
    // first Enter is the one that picks the file, by then spoilt.
    switch (c.command) {
        case Command::kSave:
            ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::Save));
            break;
        case Command::kSaveAs:
            ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::SaveAs));
            // Only PIC is typed though the case watches PIC.VTD, so the extension is left to the
            // designer.
            script().Type("PIC").Press(Key::kEnter);
            break;
        case Command::kExportBasic:
            ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::SaveAsBas));
            // No name is typed for an export: Enter accepts the one offered, which has to match
            // the case's file.
            script().Press(Key::kEnter);
            break;
        case Command::kExportC:
            ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::SaveAsC));
            script().Press(Key::kEnter);
            break;
        case Command::kExportBatch:
            ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::SaveAsBat));
            script().Press(Key::kEnter);
            break;
        case Command::kExportPicture:
            ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::SaveAsPicture));
            script().Press(Key::kEnter);
            break;
        case Command::kImportPicture:
            ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::ImportPicture));
            script().Type("PHOTO.BMP").Press(Key::kEnter);
            break;
        case Command::kOpen:
            ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::OpenDesign));
            script().Press(Key::kEnter);
            break;
        case Command::kImportText:
            ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::ImportText));
            script().Press(Key::kEnter);
            break;
        case Command::kConvert:
            ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::ConvertPembrinFile));
            script().Press(Key::kEnter);
            break;
        case Command::kFont:
            ChooseItem(designer::kFontMenu, designer::ItemNumber(FontItem::Courier));
            break;
        case Command::kExtendedFontSet:
            ChooseItem(designer::kFontMenu, designer::ItemNumber(FontItem::ExtendedFontSet));
            script().Press(Key::kEnter);
            break;
        case Command::kSlideShow:
            ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::ViewFiles));
            break;
    }
    // The list (or the first note of the show) is up.
    script().Then([&] {
        // `before` is taken again because the earlier copy was made while the file was still
        // whole; a pipe or a removed file must compare as the fault left it.
        if (afterTheList) {
            Spoil(c);
            before = Contents(c.file);
        }
        Dismiss(c, 0, [&] {
            EXPECT_TRUE(seen_) << (c.message ? c.message : "the note of the file passed over");
            EXPECT_EQ(window::CurrentWindow(), 0);
            // A font chosen is set whether or not it loads: a change to the
            // design, which the bar marks beside the name.
            std::string expected = screen;
            // The mark sits at 61 + 9 = 70, the length of "(PIC.VTD)" being 9. kFont is not a
            // writing command, so "new" was not typed and this is the one expected change.
            if (c.command == Command::kFont) expected[kChangeMarkAt] = '*';
            EXPECT_EQ(run.Screen(), expected) << "the design on the screen";
            faults.Clear();
            EXPECT_EQ(Contents(c.file), before) << c.file;
        });
    });
    // Running out of script shows that the designer was still asking for keys and had not ended by
    // itself.
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

// The row's name becomes the end of the test's name, as in
// EveryCommand/DiskFaultTest.IsToldAndLosesNothing/SaveOnAFullDisk, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryCommand, DiskFaultTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
