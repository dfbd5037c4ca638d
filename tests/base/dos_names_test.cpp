// File names between the program's code page 437 and the disk's UTF-8.
#include "base/dos_names.h"

#include <gtest/gtest.h>

namespace {

TEST(DosNameConversion, ConvertBetweenCodePage437AndUtf8) {
    struct Case {
        const char* disk;     // UTF-8, or bytes that are not
        const char* program;  // code page 437
        bool both;            // the program's name leads back to the disk's
    } cases[] = {
        {"PIC.VTD", "PIC.VTD", true},
        {"my design-1.vtd", "my design-1.vtd", true},
        {"café.VTD", "caf\x82.VTD", true},
        {"Ñandú ½ß.VTD",
         "\xA5"
         "and\xA3 \xAB\xE1.VTD",
         true},
        {"╔═╗░.VTD", "\xC9\xCD\xBB\xB0.VTD", true},
        {"⌂ ·.VTD", "\x7F \xFA.VTD", true},
        {"caf€.VTD", "caf?.VTD", false},      // no code page 437 form
        {"日本.VTD", "??.VTD", false},        // one "?" a character, not a byte
        {"caf\xE9.VTD", "caf?.VTD", false},   // a byte that is no UTF-8
        {"a\tb\x7F.VTD", "a?b?.VTD", false},  // control characters
        {"☺♥.VTD", "??.VTD", false},          // the glyphs of the control codes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::DosNameFromDisk(c.disk), c.program) << c.disk;
        if (c.both) { EXPECT_EQ(platform::DiskNameFromDos(c.program), c.disk) << c.disk; }
    }
}

TEST(DosNameConversion, EveryPrintableCodeComesBackFromTheDisk) {
    for (int code = 0x20; code < 0x100; ++code) {
        const std::string name(1, static_cast<char>(code));
        EXPECT_EQ(platform::DosNameFromDisk(platform::DiskNameFromDos(name)), name) << code;
    }
}

}  // namespace

// The parts of a file specification, as the dialogs and the exports take
// them apart: a drive or either slash ends the directory, and only the file
// name's points count.
TEST(DosNames, PartsOfASpecification) {
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
        const char* withBas;
    };
    const Case cases[] = {
        {"PIC.VTD", "", "PIC.VTD", ".VTD", "PIC.BAS"},
        {"pic", "", "pic", "", "pic.BAS"},
        {"C:PIC.VTD", "C:", "PIC.VTD", ".VTD", "C:PIC.BAS"},
        {"..\\PIC", "..\\", "PIC", "", "..\\PIC.BAS"},
        {"OLD.DIR\\PIC", "OLD.DIR\\", "PIC", "", "OLD.DIR\\PIC.BAS"},
        {"art/n.ans", "art/", "n.ans", ".ans", "art/n.BAS"},
        {"a.b.c", "", "a.b.c", ".c", "a.BAS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::DirectoryPart(c.path), c.directory) << c.path;
        EXPECT_EQ(platform::FileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(platform::ExtensionOf(c.path), c.extension) << c.path;
        EXPECT_EQ(platform::WithExtension(c.path, ".BAS"), c.withBas) << c.path;
    }
}

TEST(DosNames, LetterCaseNeverTellsTwoNamesApart) {
    EXPECT_TRUE(platform::SameFileName("vitrano.sav", "VITRANO.SAV"));
    EXPECT_FALSE(platform::SameFileName("VITRANO.SA", "VITRANO.SAV"));
    EXPECT_TRUE(platform::HasExtension("art.vtd", ".VTD"));
    EXPECT_FALSE(platform::HasExtension("VTD", ".VTD"));
    EXPECT_EQ(platform::UpperCase("pic.vtd"), "PIC.VTD");
}
