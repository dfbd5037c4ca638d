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

TEST(DosNames, WildcardsWorkOnNameAndExtensionSeparately) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.VTD", "pic.vtd", true},
        {"*.VTD", "PIC.VTDX", false},
        {"*.VTD", "PIC", false},
        {"*.*", "README", true},
        {"*.*", "a.b", true},
        {"*", "README", true},
        {"*", "a.txt", false},
        {"?.VTD", "A.VTD", true},
        {"??.VTD", "A.VTD", true},
        {"?.VTD", "AB.VTD", false},
        {"P*C.VTD", "PIC.VTD", true},
        {"P*X.VTD", "PIC.VTD", false},  // what follows a "*" counts too
        {"PIC.V?D", "pic.vxd", true},
        {"VITRANO.FNT", "vitrano.fnt", true},
        {"A.B", "a.c", false},
        {"*.", "NOEXT", true},
        // Long names, and the extension from the last point.
        {"n-*love.ans", "n-silove.ans", true},
        {"n-*love.ans", "n-silovely.ans", false},
        {"*.VTD", "importedtext.VTD", true},
        {"*.VTD", "my.own.design.vtd", true},
        {"*.own.*", "my.own.design.vtd", false},
        {"Lat15-*.psf.gz", "Lat15-Fixed16.psf.gz", true},
        {"*[1].ans", "art[1].ANS", true},  // a bracket is a character like any other
        {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DosNameMatches(c.pattern, c.name), c.matches)
            << c.pattern << " " << c.name;
}

TEST(DosNames, EveryFileFieldTakesPathsAsTheHostHasThem) {
    using platform::FileField;
    const std::string longest(platform::kMaxNameBytes, 'n');
    struct Case {
        std::string path;
        bool search, name;  // valid where a field searches, where it names a file
    } cases[] = {
        {"PIC.VTD", true, true},
        {"importedtext.VTD", true, true},
        {"art/n-silove.ans", true, true},
        {"../pics/*.VTD", true, false},
        {"/usr/share/consolefonts/Lat15-*.psf.gz", true, false},
        {"C:\\ART\\*.VTD", true, false},
        {"A:*.VTD", true, false},  // a drive the file services then refuse
        {"LONGNAME1.VTD", true, true},
        {"A.VTDX", true, true},
        {"my design [1].vtd", true, true},
        {longest, true, true},
        {longest + "x", false, false},
        {"dir/" + longest + "x/PIC.VTD", false, false},
        {std::string(127, '\x82'), true, true},  // "é", two bytes each on disk
        {std::string(128, '\x82'), false, false},
        {"", false, false},
        {"art/", false, false},
        {"a*/pic.vtd", false, false},  // wildcards in the file name only
        {"../*/pic.vtd", false, false},
        {"?\?/pic.vtd", true, true},  // a folder with characters the program cannot show
        {"tab\there.vtd", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::IsValidPath(c.path, FileField::kSearch), c.search) << c.path;
        EXPECT_EQ(platform::IsValidPath(c.path, FileField::kName), c.name) << c.path;
    }
}

TEST(DosNames, WalkingIntoAFolderAndBackUp) {
    struct Case {
        const char* path;
        const char* folder;
        const char* walked;
        bool above;  // the path's folder has one above it
    } cases[] = {
        {"*.VTD", "art", "art/*.VTD", true},
        {"art/*.VTD", "..", "*.VTD", true},
        {"*.VTD", "..", "../*.VTD", true},
        {"../*.VTD", "..", "../../*.VTD", true},
        {"./*.VTD", "..", "../*.VTD", true},
        {"ART\\OLD\\*.ANS", "..", "ART\\*.ANS", true},
        {"C:ART\\*.ANS", "..", "C:*.ANS", true},
        {"C:*.ANS", "..", "C:../*.ANS", true},
        {"/usr/share/*.psf", "..", "/usr/*.psf", true},
        {"/usr/*.psf", "..", "/*.psf", true},
        {"/*.psf", "..", "/*.psf", false},
        {"/*.psf", "usr", "/usr/*.psf", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::InFolder(c.path, c.folder), c.walked) << c.path << " " << c.folder;
        EXPECT_EQ(platform::HasFolderAbove(c.path), c.above) << c.path;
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
        // One that has the extension already keeps every point before it.
        {"art/my.best.bas", "art/", "my.best.bas", ".bas", "art/my.best.BAS"},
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
