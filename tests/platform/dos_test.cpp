// The DOS-style file services: wildcard names, the search, file number 1,
// the safe record save, delete, and the error numbers.
#include <gtest/gtest.h>

#include "platform/dos.h"
#include "tests/harness/temp_directory.h"

using platform::Dos;
using platform::DosError;

namespace {

// Runs `operation` and returns the DOS error number it raised, or 0.
template <typename F>
int16_t ErrorOf(F&& operation) {
    // Only a DosError becomes a number. Any other exception passes through to gtest and fails the
    // test, so a 0 means the operation ended without raising anything.
    try {
        operation();
    } catch (const DosError& e) { return e.number; }
    return 0;
}

class DosTest : public ::testing::Test {
protected:
    // Relative names in these tests resolve in the temporary directory, not in the process's
    // working directory. Both members already exist when this body runs.
    DosTest() { dos.currentDirectory = dir.str(); }
    // NextMatch takes no file spec, so the search started by FirstMatch is kept inside `dos`. An
    // empty name ends the list.
    std::vector<std::string> AllMatches(const std::string& fileSpec) {
        std::vector<std::string> names;
        for (std::string n = dos.FirstMatch(fileSpec); !n.empty(); n = dos.NextMatch())
            names.push_back(n);
        return names;
    }
    testing_harness::TempDirectory dir;
    Dos dos;
};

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
        {"P*X.VTD", "PIC.VTD", true},
        {"PIC.V?D", "pic.vxd", true},
        {"VITRANO.FNT", "vitrano.fnt", true},
        {"A.B", "a.c", false},
        {"*.", "NOEXT", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DosNameMatches(c.pattern, c.name), c.matches)
            << c.pattern << " " << c.name;
}

TEST_F(DosTest, SearchListsOrdinaryFilesSortedWithoutRegardToCase) {
    for (const char* name : {"b.vtd", "A.VTD", "c.VtD", ".hidden.vtd", "notes.txt"})
        dir.Write(name, "x");
    // A directory whose name fits the pattern must stay out of the list. Of the five files
    // written, the one with a leading dot is left out too, which gives the 4 matches for "*.*"
    // below.
    std::filesystem::create_directory(dir.path() / "D.VTD");
    EXPECT_EQ(AllMatches("*.vtd"), (std::vector<std::string>{"A.VTD", "b.vtd", "c.VtD"}));
    EXPECT_EQ(AllMatches("*.*").size(), 4u);
    // A search without a match answers with an empty name instead of raising an error, and asking
    // for the next match after that gives an empty name again.
    EXPECT_EQ(dos.FirstMatch("*.BAS"), "");
    EXPECT_EQ(dos.NextMatch(), "");

    std::filesystem::create_directory(dir.path() / "sub");
    dir.Write("sub/inner.vtd", "x");
    // The directory part is found whatever its case, with either slash and after "C:". The names
    // come back without it, so a caller that wants to open a match has to put the directory in
    // front again.
    EXPECT_EQ(AllMatches("SUB\\*.VTD"), (std::vector<std::string>{"inner.vtd"}));
    EXPECT_EQ(AllMatches("C:sub/*.VTD"), (std::vector<std::string>{"inner.vtd"}));
}

// A missing directory is an error, unlike an existing directory in which nothing matches. An empty
// spec is refused as a bad name and is not taken to mean all files.
TEST_F(DosTest, SearchErrors) {
    EXPECT_EQ(ErrorOf([&] { dos.FirstMatch("nowhere\\*.VTD"); }), platform::kPathNotFound);
    EXPECT_EQ(ErrorOf([&] { dos.FirstMatch("A:*.VTD"); }), platform::kDeviceUnavailable);
    EXPECT_EQ(ErrorOf([&] { dos.FirstMatch(""); }), platform::kBadFileName);
}

TEST_F(DosTest, RecordsAndBytesOfFileOne) {
    dir.Write("Short.Vtd", "0123456789");
    dos.OpenRecords("SHORT.VTD", 4);  // found whatever the case typed
    // Records count from 1, so with 4-byte records number 2 starts at byte offset (2 - 1) * 4 = 4.
    // Number 3 has just the two bytes left of the ten and comes back short, and number 4 starts
    // past the end and comes back empty, neither being an error.
    EXPECT_EQ(dos.ReadRecord(2), "4567");
    EXPECT_EQ(dos.ReadRecord(3), "89");
    EXPECT_EQ(dos.ReadRecord(4), "");
    EXPECT_EQ(ErrorOf([&] { dos.ReadRecord(0); }), platform::kBadRecordNumber);
    // There is a single file number, so a second open is refused while the first is in use. The
    // CloseAll below is what lets OpenBinary succeed.
    EXPECT_EQ(ErrorOf([&] { dos.OpenInput("short.vtd"); }), platform::kFileAlreadyOpen);
    dos.CloseAll();

    dos.OpenBinary("short.vtd");
    // The length of the buffer says how many bytes to read, and positions count from 1. Position 8
    // with 3 bytes takes the last three of the ten. From position 9 just two are left, and unlike
    // a short record that raises an error.
    std::string buffer(3, '0');
    dos.ReadBytes(8, buffer);
    EXPECT_EQ(buffer, "789");
    EXPECT_EQ(ErrorOf([&] { dos.ReadBytes(0, buffer); }), platform::kBadRecordNumber);
    EXPECT_EQ(ErrorOf([&] { dos.ReadBytes(9, buffer); }), platform::kInputPastEnd);
    dos.Close();
    EXPECT_EQ(ErrorOf([&] { dos.ReadBytes(1, buffer); }), platform::kBadFileNumber);
}

TEST_F(DosTest, OpenErrorsCreateNothing) {
    std::filesystem::create_directory(dir.path() / "FOLDER");
    struct Case {
        const char* name;
        int16_t error;
    } cases[] = {
        {"MISSING.FNT", platform::kFileNotFound},  {"FOLDER", platform::kPathFileAccessError},
        {"NODIR\\X.FNT", platform::kPathNotFound}, {"B:X.FNT", platform::kDeviceUnavailable},
        {"*.FNT", platform::kBadFileName},         {"", platform::kBadFileName},
    };
    // The three ways of opening must agree on the error for each name. The directory listing
    // afterwards shows that none of them created a missing file, not even the binary and record
    // modes.
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf([&] { dos.OpenInput(c.name); }), c.error) << c.name;
        EXPECT_EQ(ErrorOf([&] { dos.OpenBinary(c.name); }), c.error) << c.name;
        EXPECT_EQ(ErrorOf([&] { dos.OpenRecords(c.name, 4061); }), c.error) << c.name;
    }
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"FOLDER"}));
}

TEST_F(DosTest, SavedRecordKeepsTheOldTail) {
    dos.SaveRecordFile("NEW.VTD", "abcd");
    EXPECT_EQ(dir.Read("NEW.VTD"), "abcd");
    dir.Write("old.vtd", "0123456789");
    // Four bytes replace the front of the ten, and bytes 4 to 9 stay: "WXYZ" + "456789".
    dos.SaveRecordFile("OLD.VTD", "WXYZ");  // the existing file, not a second one
    EXPECT_EQ(dir.Read("old.vtd"), "WXYZ456789");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"NEW.VTD", "old.vtd"}));
    // Saving through a link has to change the file it points to and keep the link itself. Putting
    // a new file in the link's place would fail both checks below.
    std::filesystem::create_symlink("old.vtd", dir.path() / "LINK.VTD");
    dos.SaveRecordFile("LINK.VTD", "link");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "LINK.VTD"));
    EXPECT_EQ(dir.Read("old.vtd"), "link456789");
}

TEST_F(DosTest, AFailedSaveAtAnyStepLeavesTheOldFileAsItWas) {
    dir.Write("PIC.VTD", "0123456789");
    for (int step = 0; step < 3; ++step) {
        // Arms one fault for the next save, with `step` choosing which of its operations fails.
        // Whichever it is, the old bytes must survive and no extra file may remain in the
        // directory.
        dos.FailOperation(platform::kDiskFull, step);
        EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile("PIC.VTD", "WXYZ"); }), platform::kDiskFull)
            << step;
        EXPECT_EQ(dir.Read("PIC.VTD"), "0123456789") << step;
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"PIC.VTD"}))
            << "no temporary file left, step " << step;
    }
    dos.SaveRecordFile("PIC.VTD", "WXYZ");  // the fault was used up
    EXPECT_EQ(dir.Read("PIC.VTD"), "WXYZ456789");
    EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile("NODIR\\PIC.VTD", "x"); }), platform::kPathNotFound);
    // DOS has no name that is all extension; here it would be a hidden file.
    EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile(".VTD", "x"); }), platform::kBadFileName);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"PIC.VTD"}));
}

TEST_F(DosTest, NamesBeyondAsciiAreCodePage437HereAndUtf8OnDisk) {
    dir.Write("café.VTD", "cafe");
    dir.Write("caf€.VTD", "euro");
    // Code page 437 has é as 0x82 but no euro sign, so that character is listed as "?". As 0x3F it
    // sorts before 0x82.
    EXPECT_EQ(AllMatches("*.VTD"), (std::vector<std::string>{"caf?.VTD", "caf\x82.VTD"}));
    EXPECT_EQ(AllMatches("CAF\x82.*"), (std::vector<std::string>{"caf\x82.VTD"}));
    struct Case {
        const char* name;
        const char* bytes;
    } opened[] = {{"caf?.VTD", "euro"}, {"CAF\x82.vtd", "cafe"}};
    // A name taken from the listing must open the same file again, so here "?" finds the file with
    // the euro sign instead of being refused as a wildcard.
    for (const Case& c : opened) {
        dos.OpenRecords(c.name, 4);
        EXPECT_EQ(dos.ReadRecord(1), c.bytes) << c.name;
        dos.Close();
    }
    dos.SaveRecordFile("caf?.VTD", "EURO");  // the file listed so, not a new one
    dos.SaveRecordFile("na\x8Bve.VTD", "new");
    EXPECT_EQ(dir.Read("caf€.VTD"), "EURO");
    EXPECT_EQ(dir.Read("naïve.VTD"), "new");
    // A "?" that stands for no file's character is a wildcard.
    EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile("new?.VTD", "x"); }), platform::kBadFileName);
    EXPECT_EQ(ErrorOf([&] { dos.OpenInput("cafe?.VTD"); }), platform::kBadFileName);
    dos.Delete("CAF\x82.VTD");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"caf€.VTD", "naïve.VTD"}));
}

TEST_F(DosTest, DeleteRemovesEveryMatch) {
    for (const char* name : {"a.bak", "B.BAK", "keep.vtd"}) dir.Write(name, "x");
    dos.Delete("*.BAK");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"keep.vtd"}));
    // Deleting with a pattern that matches nothing is an error, whereas FirstMatch would just
    // return an empty name.
    EXPECT_EQ(ErrorOf([&] { dos.Delete("*.BAK"); }), platform::kFileNotFound);
}

// Number 1 shows the fallback text, given for a number that has no text of its own.
TEST(DosErrors, StandardTexts) {
    struct Case {
        int16_t number;
        const char* text;
    } cases[] = {
        {53, "File not found"}, {61, "Disk full"},          {63, "Bad record number"},
        {64, "Bad file name"},  {68, "Device unavailable"}, {70, "Permission denied"},
        {71, "Disk not ready"}, {76, "Path not found"},     {1, "Unprintable error"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::DosErrorText(c.number), c.text) << c.number;
}

}  // namespace
