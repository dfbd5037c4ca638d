// The DOS-style file services: wildcard names, the search, file number 1,
// the safe record save, delete, and the error numbers, with faults put in
// beneath them at the host's calls and on real file systems.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include <filesystem>
#include <fstream>
#include <functional>

#include "machine/dos.h"
#include "testing/file_faults.h"
#include "tests/harness/real_file_systems.h"
#include "tests/harness/temp_directory.h"

using platform::Dos;
using platform::DosError;
using platform::FileFaults;

namespace {

// Runs `operation` and returns the DOS error number it raised, or 0.
template <typename F>
int16_t ErrorOf(F&& operation) {
    // Only a DosError becomes a number. Another exception passes through to the test framework and
    // fails the test, and 0 stands for an operation that raised nothing.
    try {
        operation();
    } catch (const DosError& e) { return e.number; }
    return 0;
}

// Every test gets an empty directory of its own and a Dos whose current directory it is, so the
// names a test gives resolve there. The faults act only once a test sets dos.calls = &faults;
// until then the Dos works on the host as it is.
class DosTest : public ::testing::Test {
protected:
    DosTest() { dos.currentDirectory = dir.str(); }
    std::vector<std::string> AllMatches(const std::string& fileSpec) {
        // The state of a search lives in the Dos object: FirstMatch starts it, NextMatch goes on
        // from there, and an empty name ends it. A search that finds nothing therefore gives an
        // empty list, not an error.
        std::vector<std::string> names;
        for (std::string n = dos.FirstMatch(fileSpec); !n.empty(); n = dos.NextMatch())
            names.push_back(n);
        return names;
    }
    struct stat Stat(const std::string& name) {
        // Zeroed first, so that a name which cannot be looked up reads as all zeros and not as
        // leftover memory. stat follows a link to the file it leads to.
        struct stat st {};
        ::stat((dir.path() / name).c_str(), &st);
        return st;
    }
    void Chown(const std::string& name, uid_t owner) {
        // The group gets the same number as the owner. A failed ASSERT leaves only this helper,
        // not the test that called it, though the test is still marked as failed.
        ASSERT_EQ(::chown((dir.path() / name).c_str(), owner, owner), 0);
    }
    testing_harness::TempDirectory dir;
    Dos dos;
    FileFaults faults;
};

TEST_F(DosTest, SearchListsOrdinaryFilesSortedWithoutRegardToCase) {
    // Three spellings of the extension that must match, a dot file that must not be listed, and a
    // file with another extension.
    for (const char* name : {"b.vtd", "A.VTD", "c.VtD", ".hidden.vtd", "notes.txt"})
        dir.Write(name, "x");
    // A directory whose name fits the pattern, to show that the search lists files only.
    std::filesystem::create_directory(dir.path() / "D.VTD");
    EXPECT_EQ(AllMatches("*.vtd"), (std::vector<std::string>{"A.VTD", "b.vtd", "c.VtD"}));
    // The three .vtd files and notes.txt make four; the dot file and the directory D.VTD are left
    // out here too.
    EXPECT_EQ(AllMatches("*.*").size(), 4u);
    EXPECT_EQ(dos.FirstMatch("*.BAS"), "");
    // Asking for more after a search that found nothing stays empty and raises no error.
    EXPECT_EQ(dos.NextMatch(), "");

    std::filesystem::create_directory(dir.path() / "sub");
    dir.Write("sub/inner.vtd", "x");
    // The folder is found whatever its case, either slash separates it, and the drive C: is
    // accepted. The names come back without the folder in front.
    EXPECT_EQ(AllMatches("SUB\\*.VTD"), (std::vector<std::string>{"inner.vtd"}));
    EXPECT_EQ(AllMatches("C:sub/*.VTD"), (std::vector<std::string>{"inner.vtd"}));
}

TEST_F(DosTest, TheFoldersOfASearchAreListedApartAndLongNamesAsTheyAre) {
    // create_directory makes one level at a time, so "art" has to stand before the folders inside
    // it.
    for (const char* folder : {"art", "Old", ".git", "art/inner", "art/日本"})
        std::filesystem::create_directory(dir.path() / folder);
    dir.Write("art/日本/far.vtd", "x");
    dir.Write("x.vtd", "x");
    dir.Write("art/n-silove.ans", "x");
    dir.Write("art/n-silovely.ans", "x");
    dir.Write("a|b <1>.ans", "x");
    // The file part of the pattern does not filter folders: neither "art" nor "Old" fits *.VTD,
    // yet both are listed. The dot folder is left out, and case does not affect the order.
    EXPECT_EQ(dos.Folders("*.VTD"), (std::vector<std::string>{"art", "Old"}));
    EXPECT_EQ(dos.Folders("art/*.*"), (std::vector<std::string>{"??", "inner"}));
    EXPECT_EQ(AllMatches("art/?\?/*.VTD"), (std::vector<std::string>{"far.vtd"}));
    // An existing folder with no folders in it gives an empty list; one that does not exist, as
    // below, is an error.
    EXPECT_EQ(dos.Folders("art/inner/*.*"), (std::vector<std::string>{}));
    EXPECT_EQ(ErrorOf([&] { dos.Folders("nowhere/*.*"); }), platform::kPathNotFound);
    // Text after the star counts: "n-*love.ans" takes n-silove.ans, but n-silovely.ans has "ly"
    // before its dot and is passed over.
    EXPECT_EQ(AllMatches("art/n-*love.ans"), (std::vector<std::string>{"n-silove.ans"}));
    // Only the folder asked for is searched, so the .ans files inside "art" are missing from this
    // list.
    EXPECT_EQ(AllMatches("*.ANS"), (std::vector<std::string>{"a|b <1>.ans"}));
    dos.OpenInput("a|b <1>.ans");  // a name the host allows opens
    dos.Close();
    // A wildcard may stand in the last part of the name only. "a*" would fit the folder "art", but
    // it is refused and not expanded.
    EXPECT_EQ(ErrorOf([&] { dos.FirstMatch("a*/n-silove.ans"); }), platform::kBadFileName);
}

TEST_F(DosTest, SearchErrors) {
    // Three refusals that must stay apart: a folder that does not exist, a drive other than C:,
    // and an empty pattern. None of them may look like a search without matches, which returns an
    // empty name.
    EXPECT_EQ(ErrorOf([&] { dos.FirstMatch("nowhere\\*.VTD"); }), platform::kPathNotFound);
    EXPECT_EQ(ErrorOf([&] { dos.FirstMatch("A:*.VTD"); }), platform::kDeviceUnavailable);
    EXPECT_EQ(ErrorOf([&] { dos.FirstMatch(""); }), platform::kBadFileName);
}

TEST_F(DosTest, RecordsAndBytesOfFileOne) {
    dir.Write("Short.Vtd", "0123456789");
    dos.OpenRecords("SHORT.VTD", 4);  // found whatever the case typed
    // Records count from 1, so with four bytes each, record 2 starts at offset (2 - 1) * 4 = 4 and
    // holds "4567".
    EXPECT_EQ(dos.ReadRecord(2), "4567");
    // Ten bytes make two full records and a rest of two. The short last record comes back short,
    // without padding, and the one after it is empty and not an error.
    EXPECT_EQ(dos.ReadRecord(3), "89");
    EXPECT_EQ(dos.ReadRecord(4), "");
    EXPECT_EQ(ErrorOf([&] { dos.ReadRecord(0); }), platform::kBadRecordNumber);
    // The records opened above still hold file number 1, so a second open is refused, even of the
    // same file.
    EXPECT_EQ(ErrorOf([&] { dos.OpenInput("short.vtd"); }), platform::kFileAlreadyOpen);
    dos.CloseAll();

    dos.OpenBinary("short.vtd");
    // The length of the buffer is the number of bytes asked for, so ReadBytes needs it sized
    // beforehand.
    std::string buffer(3, '0');
    // Positions count from 1 as well: three bytes from position 8 are the last three of the ten,
    // "789".
    dos.ReadBytes(8, buffer);
    EXPECT_EQ(buffer, "789");
    EXPECT_EQ(ErrorOf([&] { dos.ReadBytes(0, buffer); }), platform::kBadRecordNumber);
    // From position 9 only two bytes are left for a buffer of three. Unlike ReadRecord, which
    // hands back a short record, ReadBytes raises an error when it cannot fill the buffer.
    EXPECT_EQ(ErrorOf([&] { dos.ReadBytes(9, buffer); }), platform::kInputPastEnd);
    dos.Close();
    // The position is a good one here; what is refused is reading with no file open.
    EXPECT_EQ(ErrorOf([&] { dos.ReadBytes(1, buffer); }), platform::kBadFileNumber);
}

TEST_F(DosTest, OpenErrorsCreateNothing) {
    std::filesystem::create_directory(dir.path() / "FOLDER");
    // Each name fails for a reason of its own, and the three ways of opening must agree on the
    // error.
    struct Case {
        const char* name;
        int16_t error;
    } cases[] = {
        {"MISSING.FNT", platform::kFileNotFound},  {"FOLDER", platform::kPathFileAccessError},
        {"NODIR\\X.FNT", platform::kPathNotFound}, {"B:X.FNT", platform::kDeviceUnavailable},
        {"*.FNT", platform::kBadFileName},         {"", platform::kBadFileName},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf([&] { dos.OpenInput(c.name); }), c.error) << c.name;
        EXPECT_EQ(ErrorOf([&] { dos.OpenBinary(c.name); }), c.error) << c.name;
        EXPECT_EQ(ErrorOf([&] { dos.OpenRecords(c.name, 4061); }), c.error) << c.name;
    }
    // The folder made above is still the only entry, so no failed open, binary or by records, has
    // left an empty file behind.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"FOLDER"}));
}

TEST_F(DosTest, SavedRecordKeepsTheOldTail) {
    dos.SaveRecordFile("NEW.VTD", "abcd");
    EXPECT_EQ(dir.Read("NEW.VTD"), "abcd");
    dir.Write("old.vtd", "0123456789");
    dos.SaveRecordFile("OLD.VTD", "WXYZ");  // the existing file, not a second one
    // The record covers the first four bytes, and the remaining six, "456789", stay: the save
    // overlays the start of the file and does not shorten it.
    EXPECT_EQ(dir.Read("old.vtd"), "WXYZ456789");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"NEW.VTD", "old.vtd"}));
    // A link to the file just saved. The save must change old.vtd through it and leave the link a
    // link, where a plain rename over LINK.VTD would have replaced the link itself.
    std::filesystem::create_symlink("old.vtd", dir.path() / "LINK.VTD");
    dos.SaveRecordFile("LINK.VTD", "link");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "LINK.VTD"));
    EXPECT_EQ(dir.Read("old.vtd"), "link456789");
}

// A link is kept and the file it leads to written, whether that file exists
// yet or not, wherever the link points.
TEST_F(DosTest, ASaveWritesThroughLinksDanglingOrNot) {
    std::filesystem::create_directory(dir.path() / "sub");
    dir.Write("sub/there.vtd", "0123456789");
    struct Case {
        const char* link;
        // A std::string and not a literal like the others, because the absolute target is put
        // together from the test's directory at run time.
        std::string target;   // what the link holds
        const char* written;  // the file that must hold the save
        const char* expected;
    } cases[] = {
        {"TO_FILE.VTD", "sub/there.vtd", "sub/there.vtd", "WXYZ456789"},
        {"DANGLING.VTD", "later.vtd", "later.vtd", "WXYZ"},
        {"ABSOLUTE.VTD", (dir.path() / "sub/abs.vtd").string(), "sub/abs.vtd", "WXYZ"},
        {"CHAIN.VTD", "DANGLING2.VTD", "chained.vtd", "WXYZ"},
    };
    // The middle of the chain has to exist before the loop: CHAIN.VTD leads to DANGLING2.VTD,
    // which leads to chained.vtd, which is not there yet. The save must follow both links and make
    // the file at the end.
    std::filesystem::create_symlink("chained.vtd", dir.path() / "DANGLING2.VTD");
    for (const Case& c : cases) {
        std::filesystem::create_symlink(c.target, dir.path() / c.link);
        EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile(c.link, "WXYZ"); }), 0) << c.link;
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / c.link)) << c.link;
        // The text of the link is compared too, so a link that was removed and made anew with
        // another target would not pass.
        EXPECT_EQ(std::filesystem::read_symlink(dir.path() / c.link).string(), c.target) << c.link;
        // Only there.vtd existed before, so it alone keeps a tail, "456789"; the files made
        // through dangling links hold just the record.
        EXPECT_EQ(dir.Read(c.written), c.expected) << c.link;
    }
    // A link whose file would stand in a directory that is not there.
    std::filesystem::create_symlink("nodir/x.vtd", dir.path() / "NOWHERE.VTD");
    // A missing file at the end of a link is made, but a missing directory is not.
    EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile("NOWHERE.VTD", "WXYZ"); }), platform::kPathNotFound);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "NOWHERE.VTD"));
}

// A save into a folder removes the temporary files of our naming that an
// earlier run left there when it was killed, and nothing else.
TEST_F(DosTest, ASaveRemovesTemporaryFilesAnEarlierRunLeft) {
    enum Kind { kFile, kDirectory, kOthers };
    // A name is ours only if exactly six letters or digits follow ".vitrano-save-". Ab12C has
    // five, Ab12Cde has seven and Ab-2Cd has a hyphen, so all three stay, however old they are. A
    // fitting name must also be an ordinary file of this user, last changed before this process
    // began.
    struct Case {
        const char* name;
        Kind kind;
        long ageSeconds;  // negative: changed after this process began
        bool removed;
    } cases[] = {
        {".vitrano-save-Ab12Cd", kFile, 3600, true},
        {".vitrano-save-zZ9900", kFile, 3600 * 24 * 400, true},
        {".vitrano-save-Ef34Gh", kFile, -3600, false},  // another run's, of now
        {".vitrano-save-Ab12C", kFile, 3600, false},    // not our naming
        {".vitrano-save-Ab12Cde", kFile, 3600, false},
        {".vitrano-save-Ab-2Cd", kFile, 3600, false},
        {".vitrano-other-Ab12Cd", kFile, 3600, false},
        {".vitrano-save-Qr56St", kDirectory, 3600, false},
        {".vitrano-save-Uv78Wx", kOthers, 3600, false},  // another user's
    };
    const bool root = ::geteuid() == 0;
    // The names expected to remain, starting with the file that the save itself writes.
    std::vector<std::string> left = {"OLD.VTD"};
    for (const Case& c : cases) {
        const std::filesystem::path path = dir.path() / c.name;
        if (c.kind == kDirectory)
            std::filesystem::create_directory(path);
        else
            dir.Write(c.name, "partial");
        if (c.kind == kOthers) {
            if (!root) continue;  // only root can give a file away
            Chown(c.name, testing_harness::kNobody);
        }
        // The age is taken from the present time, so -3600 puts the time an hour ahead, which is
        // surely later than the start of this process.
        const timespec when[2] = {{::time(nullptr) - c.ageSeconds, 0},
                                  {::time(nullptr) - c.ageSeconds, 0}};
        // The times are set after the file is written, since writing would move them to the
        // present again.
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), when, AT_SYMLINK_NOFOLLOW), 0) << c.name;
        if (!c.removed) left.push_back(c.name);
    }
    dir.Write("OLD.VTD", "0123456789");
    // The save is what triggers the clearing; nothing else in this test asks for it.
    dos.SaveRecordFile("OLD.VTD", "WXYZ");
    // The list was gathered in the order of the table, while the directory's entries are compared
    // in sorted order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(dir.Entries(), left);
    EXPECT_EQ(dir.Read("OLD.VTD"), "WXYZ456789");
}

// A new file is made only where nothing stands at its name, even where
// another program makes the name while the file is being written.
TEST_F(DosTest, ANewFileReplacesNothingThatStandsAtItsName) {
    // Another program's file arrives once the temporary file is made.
    struct LateArrival : FileFaults {
        // While this is empty, Mkstemp only does what the base class does.
        std::filesystem::path arrives;
        // The other program's file is written just before the temporary one is made, so by the
        // time the new file is to take its name, the name is no longer free.
        int Mkstemp(char* pattern) override {
            if (!arrives.empty()) std::ofstream(arrives) << "theirs";
            return FileFaults::Mkstemp(pattern);
        }
    } late;
    dir.Write("OLD.VTD", "mine");
    std::filesystem::create_symlink("nowhere.vtd", dir.path() / "LINK.VTD");
    EXPECT_EQ(ErrorOf([&] { dos.SaveNewFile("OLD.VTD", "new"); }), platform::kFileAlreadyExists);
    // The link leads nowhere, yet it stands at the name and that is enough to refuse.
    // SaveRecordFile would follow it and make the file; SaveNewFile must not, as the check on
    // nowhere.vtd below shows.
    EXPECT_EQ(ErrorOf([&] { dos.SaveNewFile("LINK.VTD", "new"); }), platform::kFileAlreadyExists);
    late.arrives = dir.path() / "LATE.VTD";
    dos.calls = &late;
    EXPECT_EQ(ErrorOf([&] { dos.SaveNewFile("LATE.VTD", "new"); }), platform::kFileAlreadyExists);
    // Back to the host's own calls, so that the last save meets no late arrival and the Dos does
    // not keep a pointer to `late`, which goes away before it does.
    dos.calls = &FileFaults::Host();
    EXPECT_EQ(dir.Read("OLD.VTD"), "mine");
    EXPECT_EQ(dir.Read("LATE.VTD"), "theirs");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "nowhere.vtd"));
    dos.SaveNewFile("NEW.VTD", "new");
    EXPECT_EQ(dir.Read("NEW.VTD"), "new");
    // The three refusals have left no temporary file behind.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"LATE.VTD", "LINK.VTD", "NEW.VTD", "OLD.VTD"}));
}

TEST_F(DosTest, EveryChangeToTheDiskIsAnnounced) {
    int changes = 0;
    // The callback only counts, so the test sees how often a change is announced and not what it
    // was.
    dos.changed = [&] { ++changes; };
    dos.SaveRecordFile("A.VTD", "abcd");
    dos.SaveFile("B.BAS", "10 REM");
    // One announcement for each save, however many steps it took on the disk.
    EXPECT_EQ(changes, 2);
    dos.OpenBinary("A.VTD");
    std::string bytes(4, '\0');
    dos.ReadBytes(1, bytes);
    dos.Close();
    EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile(".VTD", "x"); }), platform::kBadFileName);
    EXPECT_EQ(ErrorOf([&] { dos.Delete("NONE.*"); }), platform::kFileNotFound);
    EXPECT_EQ(changes, 2) << "reads and refused writes change nothing";
    // Two files go, A.VTD and B.BAS, but the count rises only from 2 to 3: a Delete is announced
    // once and not once per file.
    dos.Delete("*.*");
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(DosTest, AWholeFileSaveLeavesNoOldTailAndAWholeReadKnowsItsLimit) {
    using F = FileFaults;
    dos.calls = &faults;
    struct Case {
        const char* what;
        // A hard link makes the save write into the existing file, since a new file in its place
        // would part the two names. That is the path on which old bytes could be left over.
        bool hardLink, flushFailsFirst;
    } cases[] = {
        {"replaced by a new file", false, false},
        {"written in place beside a hard link", true, false},
        {"in place, the flush failing at first", true, true},
    };
    for (const Case& c : cases) {
        // The link of the round before has to go first, because create_hard_link fails on a name
        // that exists. Removing a name that is not there does no harm.
        std::filesystem::remove(dir.path() / "TWIN");
        dir.Write("OLD.BAS", "0123456789");
        if (c.hardLink)
            std::filesystem::create_hard_link(dir.path() / "OLD.BAS", dir.path() / "TWIN");
        if (c.flushFailsFirst) {
            faults.Fail(F::kFsync, EIO);
            EXPECT_EQ(ErrorOf([&] { dos.SaveFile("OLD.BAS", "new"); }), platform::kDeviceIoError)
                << c.what;
            EXPECT_EQ(dir.Read("OLD.BAS"), "0123456789")
                << "a failure puts the old file back: " << c.what;
            // Assigning a fresh object clears the faults in place, so the pointer in dos.calls
            // stays good.
            faults = FileFaults();
        }
        // Three bytes over ten: SaveRecordFile would leave "new3456789", and SaveFile must leave
        // "new" alone.
        dos.SaveFile("OLD.BAS", "new");
        EXPECT_EQ(dir.Read("OLD.BAS"), "new") << c.what;
    }
    // ReadFile returns at most one byte more than the limit. With 3 the whole file fits; with 2 a
    // third byte comes back and shows the caller that the limit was passed; with 1 two bytes come,
    // "ne".
    EXPECT_EQ(dos.ReadFile("OLD.BAS", 3), "new");
    EXPECT_EQ(dos.ReadFile("OLD.BAS", 2), "new") << "one byte past the limit tells a longer file";
    EXPECT_EQ(dos.ReadFile("OLD.BAS", 1), "ne");
    EXPECT_EQ(ErrorOf([&] { dos.ReadFile("NONE.TXT", 10); }), platform::kFileNotFound);
    EXPECT_EQ(ErrorOf([&] { dos.ReadFile("OLD.BAS", 10); }), 0) << "file number 1 was closed again";
}

// Each host error beneath the services, at each step of each operation:
// the DOS error it becomes, and a failed save leaves the old file exactly as
// it was and no temporary file beside it.
TEST_F(DosTest, HostErrorsBecomeTheirDosErrorsAndAFailedSaveChangesNothing) {
    using F = FileFaults;
    // Opens and then reads, so the same operation serves for faults at either step. It leaves the
    // file open, which the loop below has to clear up.
    const auto read = [](Dos& d) {
        d.OpenRecords("OLD.VTD", 4);
        d.ReadRecord(1);
    };
    const auto readBytes = [](Dos& d) {
        std::string buffer(4, '0');
        d.OpenBinary("OLD.VTD");
        d.ReadBytes(1, buffer);
    };
    // Four bytes over a file of ten, so the save also has to read the old tail; that is how a
    // fault at read can reach it.
    const auto saveOver = [](Dos& d) { d.SaveRecordFile("OLD.VTD", "WXYZ"); };
    // There is no old file here that could be written in place, so a directory that refuses the
    // temporary file must end in an error.
    const auto saveNew = [](Dos& d) { d.SaveRecordFile("NEW.VTD", "WXYZ"); };
    const auto search = [](Dos& d) { d.FirstMatch("*.VTD"); };
    const auto remove = [](Dos& d) { d.Delete("OLD.VTD"); };
    struct Case {
        const char* what;
        // The call beneath the services that fails, and next to it the errno it fails with.
        F::Call call;
        int error;
        std::function<void(Dos&)> operation;
        int16_t expected;
    } cases[] = {
        {"open, no permission", F::kOpen, EACCES, read, platform::kPermissionDenied},
        {"open, gone", F::kOpen, ENOENT, read, platform::kFileNotFound},
        {"open, I/O error", F::kOpen, EIO, read, platform::kDeviceIoError},
        {"open, no medium", F::kOpen, ENOMEDIUM, read, platform::kDiskNotReady},
        {"open, no device", F::kOpen, ENODEV, read, platform::kDeviceUnavailable},
        {"open, too many files", F::kOpen, EMFILE, read, platform::kTooManyFiles},
        {"open, name too long", F::kOpen, ENAMETOOLONG, read, platform::kBadFileName},
        {"binary open, no permission", F::kOpen, EACCES, readBytes, platform::kPermissionDenied},
        {"read, I/O error", F::kRead, EIO, read, platform::kDeviceIoError},
        {"read bytes, I/O error", F::kRead, EIO, readBytes, platform::kDeviceIoError},
        {"search, no permission", F::kOpendir, EACCES, search, platform::kPermissionDenied},
        {"search, I/O error", F::kReaddir, EIO, search, platform::kDeviceIoError},
        {"delete, no permission", F::kUnlink, EACCES, remove, platform::kPermissionDenied},
        {"save, file not writable", F::kAccess, EACCES, saveOver, platform::kPermissionDenied},
        {"save, file system read-only", F::kOpen, EROFS, saveOver, platform::kPermissionDenied},
        {"save, no room for a new file", F::kMkstemp, ENOSPC, saveOver, platform::kDiskFull},
        {"save, disk full", F::kWrite, ENOSPC, saveOver, platform::kDiskFull},
        {"save, over quota", F::kWrite, EDQUOT, saveOver, platform::kDiskFull},
        {"save, write I/O error", F::kWrite, EIO, saveOver, platform::kDeviceIoError},
        {"save, old tail unreadable", F::kRead, EIO, saveOver, platform::kDeviceIoError},
        {"save, mode refused", F::kFchmod, EPERM, saveOver, platform::kPermissionDenied},
        {"save, flush I/O error", F::kFsync, EIO, saveOver, platform::kDeviceIoError},
        {"save, rename on read-only", F::kRename, EROFS, saveOver, platform::kPermissionDenied},
        {"save new, directory not writable", F::kMkstemp, EACCES, saveNew,
         platform::kPermissionDenied},
        {"save new, disk full", F::kWrite, ENOSPC, saveNew, platform::kDiskFull},
    };
    dir.Write("OLD.VTD", "0123456789");
    dos.calls = &faults;
    for (const Case& c : cases) {
        // A fault given only once could be got round by a second attempt, such as writing in place
        // after a replacement failed, and the case would then test nothing.
        faults.Fail(c.call, c.error, 0, {}, 0);  // every such call, however many are made
        EXPECT_EQ(ErrorOf([&] { c.operation(dos); }), c.expected) << c.what;
        // Without this a case could pass for another reason, or keep passing after the code
        // stopped making the call it names.
        EXPECT_GE(faults.faultsGiven(), 1) << c.what << ": the fault was never reached";
        faults = FileFaults();
        // The reading operations leave file number 1 open, and the next case would then meet "file
        // already open" and not its own fault.
        dos.CloseAll();
        EXPECT_EQ(dir.Read("OLD.VTD"), "0123456789") << c.what;
        // A temporary file left behind by a failed save would show up as a second entry.
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"OLD.VTD"})) << c.what;
    }
    dos.SaveRecordFile("OLD.VTD", "WXYZ");  // the faults were used up
    EXPECT_EQ(dir.Read("OLD.VTD"), "WXYZ456789");
    EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile("NODIR\\PIC.VTD", "x"); }), platform::kPathNotFound);
    // DOS has no name that is all extension; here it would be a hidden file.
    EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile(".VTD", "x"); }), platform::kBadFileName);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"OLD.VTD"}));
}

TEST_F(DosTest, ADiskThatFillsUpStopsTheSaveBeforeTheOldFileChanges) {
    dir.Write("OLD.VTD", "0123456789");
    dos.calls = &faults;
    // The new file needs ten bytes, four of the record and six of the old tail. The disk thus
    // fills before the first byte, within the record, and one byte short of the end.
    for (long long room : {0, 3, 9}) {
        faults.DiskFullAfter(room);
        EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile("OLD.VTD", "WXYZ"); }), platform::kDiskFull)
            << room;
        EXPECT_EQ(dir.Read("OLD.VTD"), "0123456789") << room;
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"OLD.VTD"})) << room;
    }
    faults.DiskFullAfter(10);  // just enough for the new file
    dos.SaveRecordFile("OLD.VTD", "WXYZ");
    EXPECT_EQ(dir.Read("OLD.VTD"), "WXYZ456789");
}

TEST_F(DosTest, ASaveKeepsTheFilesMode) {
    // The last mode carries the set-group-ID bit, which is easily lost when a file is made anew
    // and which the host may clear on a change of owner.
    for (const mode_t mode : {0600, 0640, 0604, 0755, 02750}) {
        dir.Write("OLD.VTD", "0123456789");
        ::chmod((dir.path() / "OLD.VTD").c_str(), mode);
        dos.SaveRecordFile("OLD.VTD", "WXYZ");
        // 07777 keeps the permissions with the set-ID and sticky bits and drops the file type,
        // which st_mode holds as well.
        EXPECT_EQ(Stat("OLD.VTD").st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(dir.Read("OLD.VTD"), "WXYZ456789");
    }
}

// Where a replacement would lose something of the file, the record goes in
// place: the same file (inode) as before, with its links, owner and mode.
TEST_F(DosTest, ASaveKeepsHardLinksAndTheOwner) {
    using F = FileFaults;
    // `arrange` brings about the situation just before the save, and `inPlace` says whether the
    // same inode must still be there afterwards.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool inPlace;
    } cases[] = {
        {"a second hard link",
         [&] { std::filesystem::create_hard_link(dir.path() / "OLD.VTD", dir.path() / "TWIN"); },
         true},
        {"another owner, given to the new file", [&] { Chown("OLD.VTD", 4321); }, false},
        {"another owner that cannot be given",
         [&] {
             // This goes straight to the host and not through dos.calls, so the fault set on the
             // next line hits only the save's own attempt to give the file away.
             Chown("OLD.VTD", 4321);
             faults.Fail(F::kFchown, EPERM);
         },
         true},
        {"a directory that takes no new file", [&] { faults.Fail(F::kMkstemp, EACCES); }, true},
        {"a file that cannot be renamed over", [&] { faults.Fail(F::kRename, EBUSY); }, true},
    };
    dos.calls = &faults;
    for (const Case& c : cases) {
        std::filesystem::remove(dir.path() / "TWIN");
        dir.Write("OLD.VTD", "0123456789");
        ::chmod((dir.path() / "OLD.VTD").c_str(), 0640);
        // Has to come after the file is written and its mode set, since the link and the change of
        // owner need an existing file.
        c.arrange();
        // Taken after `arrange`, so that the link count of two or the other owner is already part
        // of what must be kept.
        const struct stat before = Stat("OLD.VTD");
        dos.SaveRecordFile("OLD.VTD", "WXYZ");
        const struct stat after = Stat("OLD.VTD");
        EXPECT_EQ(dir.Read("OLD.VTD"), "WXYZ456789") << c.what;
        // A replacement is written while the old file still exists, so the two cannot share an
        // inode number. An equal number therefore means written in place, a different one means
        // replaced.
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace) << c.what;
        EXPECT_EQ(after.st_nlink, before.st_nlink) << c.what;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
        EXPECT_EQ(after.st_gid, before.st_gid) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        // Both names lead to one file, so the record must show under the second name too.
        if (before.st_nlink > 1) { EXPECT_EQ(dir.Read("TWIN"), "WXYZ456789") << c.what; }
        std::vector<std::string> entries = {"OLD.VTD"};
        if (before.st_nlink > 1) entries.push_back("TWIN");
        EXPECT_EQ(dir.Entries(), entries) << c.what;
        // Faults of this round must not reach the next, whose case may expect an undisturbed save.
        faults = FileFaults();
    }
}

// Written in place, a failure at any step puts the old bytes back.
TEST_F(DosTest, AFailedSaveInPlaceLeavesTheOldFileAsItWas) {
    using F = FileFaults;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int16_t expected;
    } cases[] = {
        {"no room to grow", [&] { faults.DiskFullAfter(1); }, platform::kDiskFull},
        {"write I/O error", [&] { faults.Fail(F::kWrite, EIO); }, platform::kDeviceIoError},
        {"flush I/O error", [&] { faults.Fail(F::kFsync, EIO); }, platform::kDeviceIoError},
        {"old bytes unreadable", [&] { faults.Fail(F::kRead, EIO); }, platform::kDeviceIoError},
    };
    dir.Write("OLD.VTD", "01");
    // The second link is what forces every save here to go in place.
    std::filesystem::create_hard_link(dir.path() / "OLD.VTD", dir.path() / "TWIN");
    dos.calls = &faults;
    for (const Case& c : cases) {
        // Two bytes under a record of four: the save overwrites both and adds two more. With room
        // for one byte it fails halfway, and putting things back means restoring the length as
        // well as the bytes.
        dir.Write("OLD.VTD", "01");  // shorter than the record: it must grow
        c.arrange();
        EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile("OLD.VTD", "WXYZ"); }), c.expected) << c.what;
        EXPECT_EQ(dir.Read("OLD.VTD"), "01") << c.what;
        faults = FileFaults();
    }
    dos.SaveRecordFile("OLD.VTD", "WXYZ");
    // The record shows under the second name, so the link has held through all the failed saves.
    EXPECT_EQ(dir.Read("TWIN"), "WXYZ");
}

// A pipe would block an open until a writer came, and a device is no file:
// both are refused at once, as a directory of that name is.
TEST_F(DosTest, APipeOrADeviceIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((dir.path() / "PIPE.VTD").c_str(), 0644), 0);
    // A link to a device stands in for the device itself, since making a device node takes
    // privileges. It also shows that the kind of file is judged behind the link.
    std::filesystem::create_symlink("/dev/zero", dir.path() / "DEV.VTD");
    for (const char* name : {"PIPE.VTD", "DEV.VTD"}) {
        std::string buffer(4, '0');
        EXPECT_EQ(ErrorOf([&] { dos.OpenRecords(name, 4); }), platform::kPathFileAccessError);
        EXPECT_EQ(ErrorOf([&] { dos.OpenInput(name); }), platform::kPathFileAccessError);
        EXPECT_EQ(ErrorOf([&] { dos.OpenBinary(name); }), platform::kPathFileAccessError);
        EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile(name, "WXYZ"); }),
                  platform::kPathFileAccessError);
    }
    EXPECT_EQ(dos.FirstMatch("*.VTD"), "");  // and no search lists them
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"DEV.VTD", "PIPE.VTD"}));
}

// The same faults from real file systems: a small disk that is full, and a
// read-only mount.
TEST_F(DosTest, RealFullAndReadOnlyFileSystems) {
    if (const std::string why = testing_harness::PrivateMountsUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    const std::string record(4061, 'R');
    // The small disk is mounted over the test's own directory, so every path through `dir` now
    // leads to it.
    ASSERT_TRUE(testing_harness::MountSmallDisk(dir.str(), 64));
    dir.Write("OLD.VTD", std::string(5000, 'o'));
    dir.Write("SHORT.VTD", "");  // written in place, it needs a block it has not got
    // The second link makes the save of SHORT.VTD go in place, while OLD.VTD is replaced by a new
    // file; the full disk is thus met on both paths.
    std::filesystem::create_hard_link(dir.path() / "SHORT.VTD", dir.path() / "TWIN");
    dir.Write("FILLER", std::string(64 * 1024, 'f'));  // as much as goes in
    EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile("OLD.VTD", record); }), platform::kDiskFull);
    EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile("SHORT.VTD", record); }), platform::kDiskFull);
    EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile("NEW.VTD", record); }), platform::kDiskFull);
    // The failures have changed neither old file, and the entries below show neither NEW.VTD nor a
    // temporary file.
    EXPECT_EQ(dir.Read("OLD.VTD"), std::string(5000, 'o'));
    EXPECT_EQ(dir.Read("SHORT.VTD"), "");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"FILLER", "OLD.VTD", "SHORT.VTD", "TWIN"}));
    // With the filler gone there is room for a second copy of OLD.VTD beside the first, which a
    // replacement needs.
    std::filesystem::remove(dir.path() / "FILLER");
    dos.SaveRecordFile("OLD.VTD", record);
    // The old file had 5000 bytes and the record covers 4061 of them, which leaves a tail of 939.
    EXPECT_EQ(dir.Read("OLD.VTD"), record + std::string(939, 'o'));

    ASSERT_TRUE(testing_harness::MountReadOnly(dir.str()));
    EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile("SHORT.VTD", record); }),
              platform::kPermissionDenied);
    EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile("NEW.VTD", record); }), platform::kPermissionDenied);
    EXPECT_EQ(dir.Read("SHORT.VTD"), "");
    dos.OpenRecords("OLD.VTD", 4061);  // reading still works
    EXPECT_EQ(dos.ReadRecord(1), record);
    // A file still open on the mount would keep it busy, so it is closed before the unmounting.
    dos.Close();
    // Once for the read-only mount and once for the small disk beneath it, so that the test's own
    // directory is uncovered again.
    testing_harness::Unmount(dir.str());
    testing_harness::Unmount(dir.str());
}

// Permissions as a user without root's privileges meets them.
TEST_F(DosTest, PermissionsOfAnOrdinaryUser) {
    using testing_harness::kNobody;
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    ::chmod(dir.str().c_str(), 0755);  // the directory: nobody may look but not write
    dir.Write("LOCKED.FNT", "font");
    ::chmod((dir.path() / "LOCKED.FNT").c_str(), 0);
    dir.Write("READONLY.VTD", "0123456789");
    dir.Write("MINE.VTD", "0123456789");
    // The file belongs to nobody, so the save below is refused for the file's mode and not for its
    // owner.
    Chown("READONLY.VTD", kNobody);
    ::chmod((dir.path() / "READONLY.VTD").c_str(), 0444);
    Chown("MINE.VTD", kNobody);
    // Runs one operation as the unprivileged user and hands back its DOS error number, or 0. It
    // uses a Dos of its own, made inside the call, and not the one of the fixture.
    const auto asNobody = [&](const std::function<void(Dos&)>& operation) {
        return testing_harness::RunUnprivileged([&] {
            Dos own;
            own.currentDirectory = dir.str();
            return static_cast<int>(ErrorOf([&] { operation(own); }));
        });
    };
    EXPECT_EQ(asNobody([](Dos& d) { d.OpenBinary("LOCKED.FNT"); }), platform::kPermissionDenied);
    EXPECT_EQ(asNobody([](Dos& d) { d.SaveRecordFile("READONLY.VTD", "WXYZ"); }),
              platform::kPermissionDenied);
    EXPECT_EQ(asNobody([](Dos& d) { d.SaveRecordFile("NEW.VTD", "WXYZ"); }),
              platform::kPermissionDenied);
    // A file of one's own in a directory one may not write: saved in place.
    EXPECT_EQ(asNobody([](Dos& d) { d.SaveRecordFile("MINE.VTD", "WXYZ"); }), 0);
    EXPECT_EQ(dir.Read("READONLY.VTD"), "0123456789");
    // The directory takes no temporary file from this user, so the old tail was kept by writing
    // into the file itself, which also left its owner as it was.
    EXPECT_EQ(dir.Read("MINE.VTD"), "WXYZ456789");
    EXPECT_EQ(Stat("MINE.VTD").st_uid, kNobody);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"LOCKED.FNT", "MINE.VTD", "READONLY.VTD"}));
}

TEST_F(DosTest, NamesBeyondAsciiAreCodePage437HereAndUtf8OnDisk) {
    dir.Write("café.VTD", "cafe");
    dir.Write("caf€.VTD", "euro");
    // é has a place in code page 437, 82 hex, and € has none, so it shows as "?". That sorts
    // first, being 3F hex.
    EXPECT_EQ(AllMatches("*.VTD"), (std::vector<std::string>{"caf?.VTD", "caf\x82.VTD"}));
    EXPECT_EQ(AllMatches("CAF\x82.*"), (std::vector<std::string>{"caf\x82.VTD"}));
    struct Case {
        const char* name;
        const char* bytes;
    } opened[] = {{"caf?.VTD", "euro"}, {"CAF\x82.vtd", "cafe"}};
    // A name typed as the search listed it must open that very file: "caf?" finds the one with the
    // euro sign and is not refused as a wildcard.
    for (const Case& c : opened) {
        dos.OpenRecords(c.name, 4);
        EXPECT_EQ(dos.ReadRecord(1), c.bytes) << c.name;
        dos.Close();
    }
    dos.SaveRecordFile("caf?.VTD", "EURO");  // the file listed so, not a new one
    // 8B hex is ï in code page 437, so the new file gets its UTF-8 name on disk, as the read below
    // confirms.
    dos.SaveRecordFile("na\x8Bve.VTD", "new");
    EXPECT_EQ(dir.Read("caf€.VTD"), "EURO");
    EXPECT_EQ(dir.Read("naïve.VTD"), "new");
    // A "?" that stands for no file's character is a wildcard.
    EXPECT_EQ(ErrorOf([&] { dos.SaveRecordFile("new?.VTD", "x"); }), platform::kBadFileName);
    // No file here is listed as "cafe?", so the question mark counts as a wildcard, and an open
    // takes no wildcards.
    EXPECT_EQ(ErrorOf([&] { dos.OpenInput("cafe?.VTD"); }), platform::kBadFileName);
    dos.Delete("CAF\x82.VTD");
    // Only the é was meant: 82 hex in the pattern does not take in the file whose character shows
    // as "?".
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"caf€.VTD", "naïve.VTD"}));
}

TEST_F(DosTest, DeleteRemovesEveryMatch) {
    for (const char* name : {"a.bak", "B.BAK", "keep.vtd"}) dir.Write(name, "x");
    dos.Delete("*.BAK");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"keep.vtd"}));
    // A second pass finds nothing to remove, and that is an error and not a quiet success.
    EXPECT_EQ(ErrorOf([&] { dos.Delete("*.BAK"); }), platform::kFileNotFound);
}

TEST(DosErrors, StandardTexts) {
    // The last entry, number 1, has no text of its own here and shows what such a number falls
    // back to.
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
